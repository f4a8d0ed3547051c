// The base of the skinned bars whose value the user moves with the mouse, the arrow keys and the
// wheel (the scroll bar and the track bar): their focus, the wheel, and the end of a press that
// comes without a release on the bar.
#pragma once

#include "skin/controls/HeldPress.h"
#include "skin/controls/SkinControl.h"

class TspSkinValueBar : public TspSkinCustomControl {
 public:
  explicit TspSkinValueBar(TComponent* owner) : TspSkinCustomControl(owner) {}

  bool CanFocused() const { return canFocused_; }
  void SetCanFocused(bool value);
  bool IsFocused();

  void WndProc(TMessage& message) override;
  void Dispatch(TMessage& message) override;

 protected:
  // The press ended without a release on the bar (capture lost, cancel, hidden, disabled).
  virtual void CancelPress() = 0;
  // The wheel turned while the bar had the focus; `away` from the user.
  virtual void WheelTurned(bool away) = 0;
  // Runs a copy of `event`: the handler may replace the event it runs from.
  void Fire(const TNotifyEvent& event);

 private:
  bool canFocused_ = false;
  SkinControls::TspPressWatch press_;
};
