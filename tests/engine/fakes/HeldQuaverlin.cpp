// Quaverlin with a gate in front of its sample calls: every other Real_* name comes from
// libQuaverlin.so, on which this library depends, so that a binding loading it gets the real
// module (and its SDK stand-in) with samples that a test can hold or refuse.
#include "SampleGate.h"
#include "quaverlin/Quaverlin.h"

namespace {

constexpr char kReal[] = "libQuaverlin.so";
using Held = GatedLibrary<kReal>;

}  // namespace

HELD_EXPORT SampleGate* HeldQuaverlin_Gate() { return &Held::Gate(); }

HELD_EXPORT BOOL Real_EncodeVideoSample(RealEncoderHandle handle, const void* frame, double start, double end) {
  static const auto real = Held::Real<decltype(&Real_EncodeVideoSample)>("Real_EncodeVideoSample");
  if (!Held::Gate().Pass(true)) return FALSE;
  return real ? real(handle, frame, start, end) : FALSE;
}

HELD_EXPORT BOOL Real_EncodeAudioSample(RealEncoderHandle handle, const void* data, int bytes, double start,
                                        double end) {
  static const auto real = Held::Real<decltype(&Real_EncodeAudioSample)>("Real_EncodeAudioSample");
  if (!Held::Gate().Pass(false)) return FALSE;
  return real ? real(handle, data, bytes, start, end) : FALSE;
}
