// The monotonic clock behind preview pacing.
#include "decode/PreviewClock.h"

#include <chrono>

namespace brisklet::decode {

std::int64_t SteadyPreviewClock::NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool SteadyPreviewClock::WaitUntil(std::int64_t deadlineMs) {
  std::unique_lock lock(mutex_);
  const auto deadline = std::chrono::steady_clock::time_point(std::chrono::milliseconds(deadlineMs));
  changed_.wait_until(lock, deadline, [&] { return woken_; });
  const bool woken = woken_;
  woken_ = false;
  return !woken && NowMs() >= deadlineMs;
}

void SteadyPreviewClock::Wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  changed_.notify_all();
}

std::unique_ptr<PreviewClock> MakePreviewClock() { return std::make_unique<SteadyPreviewClock>(); }

}  // namespace brisklet::decode
