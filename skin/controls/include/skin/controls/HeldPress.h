// What the skinned bars and the up/down share while a press is held: its repeat on a window timer,
// and which messages end it without a release on the control.
#pragma once

#include "vcl/Controls.h"

namespace SkinControls {

// The repeat of a held press on window timer kId of its control; without a window nothing repeats.
class TspRepeatTimer {
 public:
  static constexpr UINT_PTR kId = 1;

  explicit TspRepeatTimer(TWinControl& control) : control_(control) {}
  TspRepeatTimer(const TspRepeatTimer&) = delete;
  TspRepeatTimer& operator=(const TspRepeatTimer&) = delete;

  // Starts or restarts the timer at `interval` ms.
  void Start(unsigned interval);
  void Kill();
  bool Running() const { return running_; }
  bool Ticked(const TMessage& message) const { return message.Msg == WM_TIMER && message.WParam == kId; }

 private:
  TWinControl& control_;
  bool running_ = false;
};

// Tells the capture a control gives back at its own release from the capture another window takes.
class TspPressWatch {
 public:
  // Runs `wndProc` with the release flag set when `message` is a button release; false otherwise.
  template <class F>
  bool Release(const TMessage& message, F&& wndProc) {
    if (message.Msg != WM_LBUTTONUP && message.Msg != WM_RBUTTONUP && message.Msg != WM_MBUTTONUP) return false;
    releasing_ = true;
    wndProc();
    releasing_ = false;
    return true;
  }
  // The press on `control` is over: another window took the mouse (a dialog opened from a
  // handler, say), a press started elsewhere (CM_CANCELMODE reaches the focused control for
  // every press, this one's own included), the mode was cancelled, or the control was hidden,
  // enabled or disabled.
  bool Ends(const TMessage& message, const TControl* control) const;

 private:
  bool releasing_ = false;
};

}  // namespace SkinControls
