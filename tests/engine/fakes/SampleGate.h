// A gate in front of an encoder's sample calls, for tests: it counts the video and audio samples
// that reach the encoder, holds one video sample until the test lets it go (an encoder that does
// not keep up), and refuses one (an encoder that fails mid-run).
#pragma once

#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

struct SampleGate {
  enum class Outcome { Encode, Refuse };

  // Called on the encoder's thread for each sample, before the encoder sees it: whether the
  // sample goes on to the encoder (false: refused). The held sample waits for Let.
  bool Pass(bool video) {
    std::unique_lock lock(mutex);
    const int number = video ? ++videoSamples : ++audioSamples;
    changed.notify_all();
    if (!video) return true;
    if (number == refuseVideo) return false;
    if (number != holdVideo) return true;
    holding = true;
    changed.notify_all();
    changed.wait(lock, [&] { return let; });
    holding = false;
    return outcome == Outcome::Encode;
  }

  // Sets the gate up for a run: video sample `hold` (counted from 1, 0 none) waits for Let, and
  // `refuse` is refused. Counts start again.
  void Arm(int hold, int refuse = 0) {
    std::lock_guard lock(mutex);
    holdVideo = hold;
    refuseVideo = refuse;
    videoSamples = 0;
    audioSamples = 0;
    holding = false;
    let = false;
    outcome = Outcome::Encode;
  }

  // Lets the held sample (and any later one) go with `result`.
  void Let(Outcome result) {
    std::lock_guard lock(mutex);
    outcome = result;
    let = true;
    changed.notify_all();
  }

  // Waits, bounded, until `done` holds under the gate's lock (see Samples); false on time-out.
  template <class Condition>
  bool WaitFor(Condition done, std::chrono::seconds limit = std::chrono::seconds(120)) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, [&] { return done(*this); });
  }

  // Samples that reached the gate, the held one included; read under the lock.
  int Samples() const { return videoSamples + audioSamples; }

  std::mutex mutex;
  std::condition_variable changed;
  int holdVideo = 0;
  int refuseVideo = 0;
  int videoSamples = 0;
  int audioSamples = 0;
  bool holding = false;  // a video sample waits in the gate
  bool let = false;
  Outcome outcome = Outcome::Encode;
};

// The name of the function that hands a gated library's gate to the test.
using SampleGateFunction = SampleGate* (*)();

// What the gated libraries export in place of the real library's function.
#define HELD_EXPORT extern "C" __attribute__((visibility("default")))

// The real library's function `name`, from `library`, already loaded as the gated library's
// dependency; null when it is not there.
template <class Function>
Function RealFunction(const char* library, const char* name) {
  void* const loaded = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
  return loaded ? reinterpret_cast<Function>(dlsym(loaded, name)) : nullptr;
}

// A gated library's gate and its real library's functions; `Library` names the real library,
// a constant of the gated library's own, so that each gated library has its own gate.
template <const char* Library>
struct GatedLibrary {
  static SampleGate& Gate() {
    static SampleGate gate;
    return gate;
  }
  template <class Function>
  static Function Real(const char* name) {
    return RealFunction<Function>(Library, name);
  }
};
