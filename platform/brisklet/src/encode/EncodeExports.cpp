// The engine's C entry points for encoder sessions, frame converters and pixel converters.
#include <new>

#include "brisklet/Brisklet.h"
#include "common/Guarded.h"
#include "encode/EncodeSession.h"
#include "encode/FrameConverter.h"
#include "encode/PixelConverter.h"

using brisklet::Guarded;

extern "C" {

BriskletEncodeSession* Brisklet_CreateEncodeSession(const char* outputPath) {
  return Guarded("Brisklet_CreateEncodeSession", static_cast<BriskletEncodeSession*>(nullptr), [&] {
    return static_cast<BriskletEncodeSession*>(new brisklet::encode::EncodeSession(outputPath ? outputPath : ""));
  });
}

void Brisklet_FreeEncodeSession(BriskletEncodeSession* session) {
  Guarded("Brisklet_FreeEncodeSession", 0, [&] {
    delete static_cast<brisklet::encode::EncodeSession*>(session);
    return 0;
  });
}

BriskletFrameConverter* Brisklet_CreateFrameConverter() {
  return Guarded("Brisklet_CreateFrameConverter", static_cast<BriskletFrameConverter*>(nullptr), [] {
    return static_cast<BriskletFrameConverter*>(new brisklet::encode::FrameConverter());
  });
}

void Brisklet_FreeFrameConverter(BriskletFrameConverter* converter) {
  Guarded("Brisklet_FreeFrameConverter", 0, [&] {
    delete static_cast<brisklet::encode::FrameConverter*>(converter);
    return 0;
  });
}

BriskletPixelConverter* Brisklet_CreatePixelConverter() {
  return Guarded("Brisklet_CreatePixelConverter", static_cast<BriskletPixelConverter*>(nullptr), [] {
    return static_cast<BriskletPixelConverter*>(new brisklet::encode::PixelConverter());
  });
}

void Brisklet_FreePixelConverter(BriskletPixelConverter* converter) {
  Guarded("Brisklet_FreePixelConverter", 0, [&] {
    delete static_cast<brisklet::encode::PixelConverter*>(converter);
    return 0;
  });
}

}  // extern "C"
