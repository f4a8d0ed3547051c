// A preview clock that only the test moves, so that pacing is checked without real time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "decode/PreviewClock.h"

namespace decodetest {

class ManualPreviewClock final : public brisklet::decode::PreviewClock {
 public:
  std::int64_t NowMs() override {
    std::lock_guard lock(mutex_);
    return now_;
  }

  bool WaitUntil(std::int64_t deadlineMs) override {
    std::unique_lock lock(mutex_);
    waitingFor_ = deadlineMs;
    changed_.notify_all();
    changed_.wait(lock, [&] { return now_ >= deadlineMs || woken_; });
    const bool reached = !woken_ && now_ >= deadlineMs;
    woken_ = false;
    waitingFor_ = -1;
    changed_.notify_all();
    return reached;
  }

  void Wake() override {
    std::lock_guard lock(mutex_);
    woken_ = true;
    changed_.notify_all();
  }

  void Advance(std::int64_t milliseconds) {
    std::lock_guard lock(mutex_);
    now_ += milliseconds;
    changed_.notify_all();
  }

  // Waits (bounded) until the decoder waits for a time still to come: it has handed out all
  // that is due.
  bool WaitUntilBlocked() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return waitingFor_ > now_ && !woken_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t now_ = 1000000;
  std::int64_t waitingFor_ = -1;
  bool woken_ = false;
};

}  // namespace decodetest
