// The one clock of the process: GetTickCount, every timer and every timed wait read it.
// The program runs on the real clock; tests install a VirtualClock and move time themselves.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "win32/Types.h"

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start; never goes back.
  virtual std::uint64_t NowMs() const = 0;
  virtual bool IsVirtual() const { return false; }
};

// Monotonic time (CLOCK_MONOTONIC: milliseconds since boot, as GetTickCount counts).
class RealClock final : public Clock {
 public:
  std::uint64_t NowMs() const override;
};

// Time that moves only when told. On its driver thread (by default the thread that made it),
// Sleep and timed waits do not block: they advance the clock to their time-out, or to the next
// timer of the thread when a message wait ends there first, and the timers that fall due fire.
// Waits on other threads block until the clock passes their deadline.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(std::uint64_t startMs = 0);

  std::uint64_t NowMs() const override { return now_.load(std::memory_order_acquire); }
  bool IsVirtual() const override { return true; }

  // Moves time forward by ms (or to ms; an earlier time is ignored) and wakes every waiting
  // thread so that it checks its deadline and its timers. Any thread may call these.
  void Advance(DWORD ms);
  void AdvanceTo(std::uint64_t ms);

  DWORD DriverThreadId() const { return driver_.load(std::memory_order_acquire); }
  void SetDriverThread(DWORD threadId) { driver_.store(threadId, std::memory_order_release); }

  // Called on the driver thread when one of its message waits finds nothing to do, before
  // time is advanced or the thread blocks. Returning true means "something happened, look
  // again" (a test script ran a step); false lets the wait go on as usual. Set it before
  // the driver thread waits; it runs on that thread only.
  using WouldBlockHandler = std::function<bool()>;
  void SetWouldBlockHandler(WouldBlockHandler handler) { wouldBlock_ = std::move(handler); }
  bool RunWouldBlockHandler() const { return wouldBlock_ && wouldBlock_(); }

  // Called on the driver thread when one of its message waits has nothing left to wait for
  // but other threads, and none of them woke it for a few seconds of real time: no step ran, no
  // timer and no time-out is pending. Returning true means "look again" (a test script reported
  // that it ran out and queued WM_QUIT).
  void SetStuckHandler(WouldBlockHandler handler) { stuck_ = std::move(handler); }
  bool RunStuckHandler() const { return stuck_ && stuck_(); }
  bool HasStuckHandler() const { return bool(stuck_); }

 private:
  std::atomic<std::uint64_t> now_;
  std::atomic<DWORD> driver_;
  WouldBlockHandler wouldBlock_;
  WouldBlockHandler stuck_;
};

// The clock in force. The real clock unless a test installed another.
Clock& CurrentClock();

// Installs a clock (nullptr: the real clock) and returns the previous one. The caller keeps
// the clock alive while it is installed; install it before threads that use it start, and
// restore the previous one after they are joined. Timers keep their due times across a change.
Clock* SetClock(Clock* clock);

// Installs a clock for a scope and restores the previous one at its end.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock) : previous_(SetClock(&clock)) {}
  ~ScopedClock() { SetClock(previous_); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  Clock* previous_;
};

// A virtual clock driven by the constructing thread, installed for the scope.
class ScopedVirtualClock {
 public:
  explicit ScopedVirtualClock(std::uint64_t startMs = 0) : clock_(startMs), scope_(clock_) {}
  VirtualClock& clock() { return clock_; }
  VirtualClock* operator->() { return &clock_; }

 private:
  VirtualClock clock_;
  ScopedClock scope_;
};

}  // namespace platform

// Milliseconds of the current clock; wraps after 49.7 days as on Windows.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
