// Quaverlin with a gate in front of its sample calls: every other Real_* name comes from
// libQuaverlin.so, on which this library depends, so that a binding loading it gets the real
// module (and its SDK stand-in) with samples that a test can hold or refuse.
#include "SampleGate.h"
#include "quaverlin/Quaverlin.h"

namespace {

SampleGate& Gate() {
  static SampleGate gate;
  return gate;
}

template <class Function>
Function Real(const char* name) {
  return RealFunction<Function>("libQuaverlin.so", name);
}

}  // namespace

HELD_EXPORT SampleGate* HeldQuaverlin_Gate() { return &Gate(); }

HELD_EXPORT BOOL Real_EncodeVideoSample(RealEncoderHandle handle, const void* frame, double start, double end) {
  static const auto real = Real<decltype(&Real_EncodeVideoSample)>("Real_EncodeVideoSample");
  if (!Gate().Pass(true)) return FALSE;
  return real ? real(handle, frame, start, end) : FALSE;
}

HELD_EXPORT BOOL Real_EncodeAudioSample(RealEncoderHandle handle, const void* data, int bytes, double start,
                                        double end) {
  static const auto real = Real<decltype(&Real_EncodeAudioSample)>("Real_EncodeAudioSample");
  if (!Gate().Pass(false)) return FALSE;
  return real ? real(handle, data, bytes, start, end) : FALSE;
}
