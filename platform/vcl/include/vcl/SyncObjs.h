// TCriticalSection and TEvent, the class library's synchronisation objects, over the platform's
// critical sections and events: waits are measured on the one clock and run the messages other
// threads send to the waiting thread.
#pragma once

#include <cstdint>

#include "vcl/Object.h"
#include "win32/Threads.h"

// Recursive, as the platform's critical sections are.
class TCriticalSection : public TObject {
 public:
  void Acquire() { section_.Enter(); }
  void Release() { section_.Leave(); }
  void Enter() { Acquire(); }
  void Leave() { Release(); }
  bool TryEnter() { return section_.TryEnter(); }

 private:
  platform::CriticalSection section_;
};

enum TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError };

class TEvent : public TObject {
 public:
  // A manual-reset event stays set until ResetEvent; an automatic one releases one waiter.
  explicit TEvent(bool manualReset = true, bool initialState = false);

  void SetEvent();
  void ResetEvent();
  // Waits up to `timeoutMs` milliseconds of the clock (INFINITE: for ever).
  TWaitResult WaitFor(DWORD timeoutMs = INFINITE);
  HANDLE Handle() const { return handle_.get(); }

 private:
  platform::UniqueHandle handle_;
};

// A manual-reset event, initially not set.
class TSimpleEvent : public TEvent {
 public:
  TSimpleEvent() : TEvent(true, false) {}
};
