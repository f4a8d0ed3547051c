// The clock that paces a preview: milliseconds and a wait that other threads can cut short.
// Kept this small so that the platform's replaceable clock can stand behind it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace brisklet::decode {

class PreviewClock {
 public:
  virtual ~PreviewClock() = default;
  virtual std::int64_t NowMs() = 0;
  // Returns when NowMs() has reached the deadline or Wake was called (a wake that comes before
  // the wait is not lost). True when the deadline was reached.
  virtual bool WaitUntil(std::int64_t deadlineMs) = 0;
  // Safe from any thread.
  virtual void Wake() = 0;
};

// The monotonic system clock.
class SteadyPreviewClock final : public PreviewClock {
 public:
  std::int64_t NowMs() override;
  bool WaitUntil(std::int64_t deadlineMs) override;
  void Wake() override;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool woken_ = false;
};

std::unique_ptr<PreviewClock> MakePreviewClock();

}  // namespace brisklet::decode
