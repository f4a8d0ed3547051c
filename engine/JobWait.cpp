// The conversion wait on a condition variable that the job's callbacks notify.
#include "engine/JobWait.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// One process-wide flag, guarded by the mutex, carries a wake-up from the posting thread to the
// waiting one, so a post made before the wait begins is not lost.
struct WakeUp {
  std::mutex mutex;
  std::condition_variable posted;
  bool pending = false;
};

WakeUp& TheWakeUp() {
  static WakeUp wakeUp;
  return wakeUp;
}

}  // namespace

void WaitForJobEvent(std::uint32_t timeoutMs) {
  WakeUp& wakeUp = TheWakeUp();
  std::unique_lock lock(wakeUp.mutex);
  wakeUp.posted.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return wakeUp.pending; });
  // Cleared under the lock: several posts before this point count as one wake-up.
  wakeUp.pending = false;
}

void PostJobWakeUp() {
  WakeUp& wakeUp = TheWakeUp();
  std::lock_guard lock(wakeUp.mutex);
  wakeUp.pending = true;
  wakeUp.posted.notify_all();
}
