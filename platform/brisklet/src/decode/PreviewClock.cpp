// Preview pacing on the platform clock.
#include "decode/PreviewClock.h"

#include <algorithm>
#include <stdexcept>

#include "win32/Clock.h"
#include "win32/Log.h"
#include "win32/Messages.h"

namespace brisklet::decode {
namespace {

constexpr platform::Logger kPreviewClockLog("Brisklet");

}  // namespace

PreviewClock::PreviewClock() : wake_(CreateEvent(nullptr, FALSE, FALSE, nullptr)) {
  if (!wake_) throw std::runtime_error("cannot make the preview's wake-up event");
}

std::int64_t PreviewClock::NowMs() const { return std::int64_t(platform::CurrentClock().NowMs()); }

void PreviewClock::Wake() { SetEvent(wake_.get()); }

// A timed wait counts its time-out from the moment it reads the clock, so a virtual clock that
// moves just before the wait begins would push the deadline out by the whole step. A thread
// timer holds the deadline as a time on the clock instead; it is trusted only when the clock
// stood still while it was set. Timers run in whole USER_TIMER_MINIMUM steps, so the wait's own
// time-out keeps shorter deadlines exact when nothing moves in between.
bool PreviewClock::WaitUntil(std::int64_t deadlineMs) {
  const HANDLE wake = wake_.get();
  UINT_PTR timer = 0;
  bool reached = false;
  for (;;) {
    const std::int64_t now = NowMs();
    if (now >= deadlineMs) {
      reached = true;
      break;
    }
    const auto remaining = DWORD(std::min<std::int64_t>(deadlineMs - now, USER_TIMER_MAXIMUM));
    timer = SetTimer(nullptr, timer, std::max<DWORD>(remaining, USER_TIMER_MINIMUM), nullptr);
    if (timer != 0 && NowMs() != now) continue;  // the clock moved while the timer was set
    const DWORD result = MsgWaitForMultipleObjects(1, &wake, FALSE, remaining, QS_TIMER);
    if (result == WAIT_OBJECT_0) break;  // woken
    if (result == WAIT_FAILED) {
      kPreviewClockLog("the preview's clock wait failed");
      break;
    }
  }
  if (timer != 0) KillTimer(nullptr, timer);
  return reached;
}

}  // namespace brisklet::decode
