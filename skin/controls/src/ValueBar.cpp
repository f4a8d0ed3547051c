// The focus, wheel and press ends that the skinned scroll bar and track bar share.
#include "skin/controls/ValueBar.h"

#include "vcl/ControlMessages.h"
#include "win32/Input.h"

void TspSkinValueBar::SetCanFocused(bool value) {
  canFocused_ = value;
  SetTabStop(value);
}

bool TspSkinValueBar::IsFocused() { return canFocused_ && HandleAllocated() && Focused(); }

void TspSkinValueBar::Fire(const TNotifyEvent& event) {
  if (!event) return;
  // Called through a copy, so a handler that replaces or clears the event does not destroy itself
  // while running.
  TNotifyEvent handler = event;
  handler(this);
}

void TspSkinValueBar::WndProc(TMessage& message) {
  if (canFocused_ && !ComponentState().Contains(csDesigning) && DropsForFocus(message)) return;
  press_.WndProc(message, [&] { TspSkinCustomControl::WndProc(message); });
}

void TspSkinValueBar::Dispatch(TMessage& message) {
  const auto inherited = [&] { TspSkinCustomControl::Dispatch(message); };
  if (DispatchBarFocus(message, canFocused_, inherited)) return;
  // Messages that may end a press go first. CancelPress ends the bar's own drag, and a change of
  // Enabled also needs a repaint.
  if (press_.DispatchEnd(message, this, inherited, [&] { CancelPress(); })) {
    if (message.Msg == CM_ENABLEDCHANGED) Repaint();
    return;
  }
  if (message.Msg == WM_MOUSEWHEEL && IsFocused()) {
    // The wheel delta is the signed high word, so the sign of the low 32 bits is its direction:
    // 0xFF880000 stands for -120.
    WheelTurned(std::int32_t(message.WParam) > 0);
    message.Result = 1;
    return;
  }
  inherited();
}
