// TTimer: OnTimer every Interval milliseconds while Enabled, from a window timer of its own
// hidden window, on the thread that made it, measured on the one clock.
#pragma once

#include "vcl/Component.h"
#include "win32/Types.h"

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  unsigned Interval() const { return interval_; }
  // 0 stops the timer.
  void SetInterval(unsigned interval);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Setting the handler starts the timer when it is enabled.
  void SetOnTimer(TNotifyEvent handler);
  const TNotifyEvent& OnTimer() const { return onTimer_; }

 protected:
  // Fires OnTimer; the handler may free the timer.
  virtual void Timer();

 private:
  // Raises EOutOfResources "Not enough timers available" when the platform refuses a timer.
  void UpdateTimer();
  HWND window_ = nullptr;
  unsigned interval_ = 1000;
  bool enabled_ = true;
  bool running_ = false;
  TNotifyEvent onTimer_;
};
