// The real and the virtual clock, and the one installed.
#include "win32/Clock.h"

#include <ctime>

#include "Waiter.h"
#include "win32/Threads.h"

namespace platform {
namespace {

// Answers the time from one replaceable source: the clock installed by SetClock or, with none, the
// monotonic real one. Advancing the virtual clock or swapping clocks signals the waiters, so that
// blocked waits check their deadlines again.
RealClock& TheRealClock() {
  static RealClock* clock = new RealClock;  // never destroyed: late threads may still read it
  return *clock;
}

std::atomic<Clock*> g_clock{nullptr};

}  // namespace

std::uint64_t RealClock::NowMs() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1000000u;
}

VirtualClock::VirtualClock(std::uint64_t startMs) : now_(startMs), driver_(GetCurrentThreadId()) {}

void VirtualClock::Advance(DWORD ms) { AdvanceTo(NowMs() + ms); }

void VirtualClock::AdvanceTo(std::uint64_t ms) {
  std::uint64_t current = now_.load(std::memory_order_acquire);
  // The clock does not run backwards: a failed exchange reloads `current`, and the loop ends once
  // another thread has moved the time to `ms` or past it.
  while (current < ms && !now_.compare_exchange_weak(current, ms, std::memory_order_acq_rel)) {
  }
  detail::SignalAllWaiters();
}

Clock& CurrentClock() {
  Clock* clock = g_clock.load(std::memory_order_acquire);
  return clock ? *clock : TheRealClock();
}

Clock* SetClock(Clock* clock) {
  Clock* previous = g_clock.exchange(clock, std::memory_order_acq_rel);
  detail::SignalAllWaiters();
  return previous;
}

}  // namespace platform

// Cut to 32 bits, the count wraps to 0 after about 49.7 days.
DWORD GetTickCount() { return DWORD(platform::CurrentClock().NowMs()); }
ULONGLONG GetTickCount64() { return platform::CurrentClock().NowMs(); }
