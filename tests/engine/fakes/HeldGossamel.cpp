// The Windows Media encoder library with a gate in front of its sample calls: every other WMV_*
// name comes from libGossamel.so, on which this library depends, so that a binding loading it
// gets the real library with samples that a test can hold or refuse.
#include "SampleGate.h"
#include "gossamel/Gossamel.h"

namespace {

constexpr char kReal[] = "libGossamel.so";
using Held = GatedLibrary<kReal>;

}  // namespace

HELD_EXPORT SampleGate* HeldGossamel_Gate() { return &Held::Gate(); }

HELD_EXPORT WMV_BOOL WMV_EncodeVideoSample(const uint8_t* frame, double start) {
  static const auto real = Held::Real<decltype(&WMV_EncodeVideoSample)>("WMV_EncodeVideoSample");
  if (!Held::Gate().Pass(true)) return 0;
  return real ? real(frame, start) : 0;
}

HELD_EXPORT WMV_BOOL WMV_EncodeAudioSample(const uint8_t* data, int bytes, double start) {
  static const auto real = Held::Real<decltype(&WMV_EncodeAudioSample)>("WMV_EncodeAudioSample");
  if (!Held::Gate().Pass(false)) return 0;
  return real ? real(data, bytes, start) : 0;
}
