// What the skinned bars and the up/down share while a press is held: its repeat on a window timer,
// and which messages end it without a release on the control.
#pragma once

#include "vcl/Controls.h"
#include "win32/Input.h"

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
  // Runs the control's window procedure `wndProc` for `message`, with the release flag set while
  // it handles a button release.
  template <class F>
  void WndProc(const TMessage& message, F&& wndProc) {
    const bool release = message.Msg == WM_LBUTTONUP || message.Msg == WM_RBUTTONUP || message.Msg == WM_MBUTTONUP;
    if (release) releasing_ = true;
    wndProc();
    if (release) releasing_ = false;
  }
  // The press on `control` is over: another window took the mouse (a dialog opened from a
  // handler, say), a press started elsewhere (CM_CANCELMODE reaches the focused control for
  // every press, this one's own included), the mode was cancelled, or the control was hidden,
  // enabled or disabled.
  bool Ends(const TMessage& message, const TControl* control) const;
  // Answers the messages that can end a press without a release: `inherited` (the control's
  // inherited handling) runs first, then `cancel` when the press on `control` is over. False for
  // any other message.
  template <class F, class C>
  bool DispatchEnd(const TMessage& message, const TControl* control, F&& inherited, C&& cancel) {
    if (!CanEnd(message.Msg)) return false;
    inherited();
    if (Ends(message, control)) cancel();
    return true;
  }

 private:
  static bool CanEnd(UINT msg);

  bool releasing_ = false;
};

}  // namespace SkinControls
