// The holder of the two encoder-library bindings, Windows Media and RealMedia.
#include "engine/EncoderLibraries.h"

#include <memory>
#include <utility>

#include "engine/RealEncoderDllWarper.h"
#include "engine/WM9EncoderDllWarper.h"
#include "win32/Log.h"

namespace {

constexpr platform::Logger kEncoderLibrariesLog("engine");

struct EncoderLibraries {
  std::unique_ptr<WM9EncoderDllWarper> wm9;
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
  held.wm9 = CreateWM9Encoder();
  // RealMedia: create the binding, and its first session (which the audio format list uses) when
  // the module bound; else drop it.
  auto real = std::make_unique<RealEncoderDllWarper>();
  if (real->Loaded()) {
    real->CreateEncoderHandle();
    held.real = std::move(real);
  } else {
    kEncoderLibrariesLog("RealMedia encoder module binding not available: RealMedia output cannot be written");
  }
}

void FreeEncoderLibraries() {
  EncoderLibraries& held = Held();
  if (held.wm9) held.wm9->Uninit();
  held.wm9.reset();
  held.real.reset();
  held.created = false;
}

WM9EncoderDllWarper* WM9Encoder() { return Held().wm9.get(); }

std::unique_ptr<WM9EncoderDllWarper> ReplaceWM9Encoder(std::unique_ptr<WM9EncoderDllWarper> binding) {
  Held().created = true;
  std::swap(Held().wm9, binding);
  return binding;
}

RealEncoderDllWarper* RealEncoder() { return Held().real.get(); }

std::unique_ptr<RealEncoderDllWarper> ReplaceRealEncoder(std::unique_ptr<RealEncoderDllWarper> binding) {
  Held().created = true;
  std::swap(Held().real, binding);
  return binding;
}
