// Quaverlin with a gate in front of its sample calls: every other Real_* name comes from
// libQuaverlin.so, on which this library depends, so that a binding loading it gets the real
// module (and its SDK stand-in) with samples that a test can hold or refuse.
#include <dlfcn.h>

#include "SampleGate.h"
#include "quaverlin/Quaverlin.h"

#define HELD_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

SampleGate& Gate() {
  static SampleGate gate;
  return gate;
}

// The real module's `name`: already loaded as this library's dependency.
template <class Function>
Function Real(const char* name) {
  static void* const library = dlopen("libQuaverlin.so", RTLD_NOW | RTLD_NOLOAD);
  return library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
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
