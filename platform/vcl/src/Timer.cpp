// TTimer over a message-only window and SetTimer.
#include "vcl/Timer.h"

#include "win32/MessageLoop.h"
#include "win32/Messages.h"

// Turns the WM_TIMER messages of a hidden window into calls of onTimer_. Each setter passes
// through UpdateTimer, which runs the system timer only while the interval is above zero, the
// timer is enabled and a handler is set.
TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  window_ = platform::CreateMessageWindow([this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    // KillTimer leaves a WM_TIMER already queued in place; running_ keeps such a late one from
    // firing a stopped timer.
    if (message == WM_TIMER && running_) {
      Timer();  // may free this timer: nothing after it
      return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
  });
  if (!window_) throw EOutOfResources("Not enough timers available");
}

TTimer::~TTimer() {
  running_ = false;
  onTimer_ = nullptr;
  if (window_) {
    KillTimer(window_, 1);
    DestroyWindow(window_);
  }
}

void TTimer::UpdateTimer() {
  // Stopping first leaves running_ false if SetTimer then fails.
  KillTimer(window_, 1);
  running_ = false;
  if (interval_ == 0 || !enabled_ || !onTimer_) return;
  if (!SetTimer(window_, 1, interval_, nullptr)) throw EOutOfResources("Not enough timers available");
  running_ = true;
}

void TTimer::SetInterval(unsigned interval) {
  if (interval == interval_) return;
  interval_ = interval;
  UpdateTimer();
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  onTimer_ = std::move(handler);
  UpdateTimer();
}

void TTimer::Timer() {
  // A copy: the handler may replace itself or free the timer.
  TNotifyEvent handler = onTimer_;
  if (handler) handler(this);
}
