// The engine's C entry points for encoder sessions, frame converters and pixel converters.
#include <new>

#include "brisklet/Brisklet.h"
#include "common/FfmpegLog.h"
#include "win32/ExportGuard.h"
#include "encode/EncodeSession.h"
#include "encode/FrameConverter.h"
#include "encode/PixelConverter.h"

namespace {

// Creates and destroys the three engine objects that C callers hold as handles. Each body runs
// inside GuardExport, which is also given a null or 0 result. The create functions route FFmpeg's
// log before they construct the object, and the free functions cast the handle back to its
// concrete class, so a handle must go to the free function of its own kind.
constexpr platform::Logger kEncodeExportsLog("Brisklet");

}  // namespace

extern "C" {

BriskletEncodeSession* Brisklet_CreateEncodeSession(const char* outputPath) {
  return platform::GuardExport(kEncodeExportsLog, "Brisklet_CreateEncodeSession", static_cast<BriskletEncodeSession*>(nullptr), [&] {
    brisklet::RouteFfmpegLog();
    // A null path becomes an empty one, because a std::string must not be built from a null
    // pointer.
    return static_cast<BriskletEncodeSession*>(new brisklet::encode::EncodeSession(outputPath ? outputPath : ""));
  });
}

void Brisklet_FreeEncodeSession(BriskletEncodeSession* session) {
  platform::GuardExport(kEncodeExportsLog, "Brisklet_FreeEncodeSession", 0, [&] {
    // Deleting null does nothing. Freeing a session that is still encoding runs its whole ending
    // in the destructor, so this call can do the work of EndEncode.
    delete static_cast<brisklet::encode::EncodeSession*>(session);
    return 0;
  });
}

BriskletFrameConverter* Brisklet_CreateFrameConverter() {
  return platform::GuardExport(kEncodeExportsLog, "Brisklet_CreateFrameConverter", static_cast<BriskletFrameConverter*>(nullptr), [] {
    brisklet::RouteFfmpegLog();
    return static_cast<BriskletFrameConverter*>(new brisklet::encode::FrameConverter());
  });
}

void Brisklet_FreeFrameConverter(BriskletFrameConverter* converter) {
  platform::GuardExport(kEncodeExportsLog, "Brisklet_FreeFrameConverter", 0, [&] {
    delete static_cast<brisklet::encode::FrameConverter*>(converter);
    return 0;
  });
}

BriskletPixelConverter* Brisklet_CreatePixelConverter() {
  return platform::GuardExport(kEncodeExportsLog, "Brisklet_CreatePixelConverter", static_cast<BriskletPixelConverter*>(nullptr), [] {
    brisklet::RouteFfmpegLog();
    return static_cast<BriskletPixelConverter*>(new brisklet::encode::PixelConverter());
  });
}

void Brisklet_FreePixelConverter(BriskletPixelConverter* converter) {
  platform::GuardExport(kEncodeExportsLog, "Brisklet_FreePixelConverter", 0, [&] {
    delete static_cast<brisklet::encode::PixelConverter*>(converter);
    return 0;
  });
}

}  // extern "C"
