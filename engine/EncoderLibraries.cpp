// The holder of the encoder-library bindings. The Windows Media binding arrives with its encoder
// object; until then its place stays empty.
#include "engine/EncoderLibraries.h"

#include <memory>

#include "engine/RealEncoderDllWarper.h"
#include "win32/Log.h"

namespace {

constexpr platform::Logger kLog("engine");

struct EncoderLibraries {
  WM9EncoderDllWarper* wm9 = nullptr;
  std::unique_ptr<RealEncoderDllWarper> real;
  bool created = false;
};

EncoderLibraries& Held() {
  static EncoderLibraries libraries;
  return libraries;
}

}  // namespace

void CreateEncoderLibraries() {
  EncoderLibraries& held = Held();
  if (held.created) return;
  held.created = true;
  // Windows Media: create the binding, Init, and drop it when the low byte of the result is 0.
  kLog("Windows Media encoder library binding not available: WMV output cannot be written");
  // RealMedia: create the binding, and its first session (which the audio format list uses) when
  // the module bound; else drop it.
  auto real = std::make_unique<RealEncoderDllWarper>();
  if (real->Loaded()) {
    real->CreateEncoderHandle();
    held.real = std::move(real);
  } else {
    kLog("RealMedia encoder module binding not available: RealMedia output cannot be written");
  }
}

void FreeEncoderLibraries() {
  EncoderLibraries& held = Held();
  held.wm9 = nullptr;
  held.real.reset();
  held.created = false;
}

WM9EncoderDllWarper* WM9Encoder() { return Held().wm9; }

RealEncoderDllWarper* RealEncoder() { return Held().real.get(); }
