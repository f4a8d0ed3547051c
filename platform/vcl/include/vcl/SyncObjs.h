// TCriticalSection and TEvent, the class library's synchronisation objects.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "vcl/Object.h"

inline constexpr std::uint32_t INFINITE_WAIT = 0xFFFFFFFF;

// Recursive, as the platform's critical sections are.
class TCriticalSection : public TObject {
 public:
  void Acquire() { mutex_.lock(); }
  void Release() { mutex_.unlock(); }
  void Enter() { Acquire(); }
  void Leave() { Release(); }
  bool TryEnter() { return mutex_.try_lock(); }

 private:
  std::recursive_mutex mutex_;
};

enum TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError };

class TEvent : public TObject {
 public:
  // A manual-reset event stays set until ResetEvent; an automatic one releases one waiter.
  explicit TEvent(bool manualReset = true, bool initialState = false)
      : manualReset_(manualReset), signaled_(initialState) {}

  void SetEvent();
  void ResetEvent();
  // Waits up to `timeoutMs` milliseconds (INFINITE_WAIT: for ever).
  TWaitResult WaitFor(std::uint32_t timeoutMs = INFINITE_WAIT);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  const bool manualReset_;
  bool signaled_;
};

// A manual-reset event, initially not set.
class TSimpleEvent : public TEvent {
 public:
  TSimpleEvent() : TEvent(true, false) {}
};
