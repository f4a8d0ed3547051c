// The holder of the encoder-library bindings. The bindings themselves arrive with the Windows
// Media and RealMedia encoder objects; until then both places stay empty.
#include "engine/EncoderLibraries.h"

#include "win32/Log.h"

namespace {

constexpr platform::Logger kLog("engine");

struct EncoderLibraries {
  WM9EncoderDllWarper* wm9 = nullptr;
  RealEncoderDllWarper* real = nullptr;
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
  // RealMedia: create the binding, and its session when the library loaded; else drop it.
  kLog("RealMedia encoder module binding not available: RealMedia output cannot be written");
}

void FreeEncoderLibraries() {
  EncoderLibraries& held = Held();
  held.wm9 = nullptr;
  held.real = nullptr;
  held.created = false;
}

WM9EncoderDllWarper* WM9Encoder() { return Held().wm9; }

RealEncoderDllWarper* RealEncoder() { return Held().real; }
