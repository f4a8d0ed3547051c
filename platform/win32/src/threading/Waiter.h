// What a blocked thread sleeps on: one per thread, signalled by whatever may end its wait.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace platform::detail {

class Waiter {
 public:
  Waiter();
  ~Waiter();
  Waiter(const Waiter&) = delete;
  Waiter& operator=(const Waiter&) = delete;

  // Clears the signal; the owner calls it before it checks its conditions, so that a signal
  // that comes after the check is never lost.
  void Arm();
  // Any thread: wakes the owner, or makes its next Block return at once.
  void Signal();
  // Owner: sleeps until signalled since Arm, or until the deadline; tells whether it was signalled.
  bool Block(std::optional<std::chrono::steady_clock::time_point> until);

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool signalled_ = false;
  bool sleeping_ = false;
};

// Wakes every thread's waiter: the clock moved or was replaced, deadlines must be checked.
void SignalAllWaiters();

}  // namespace platform::detail
