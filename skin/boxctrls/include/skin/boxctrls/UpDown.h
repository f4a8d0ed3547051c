// The skinned up/down: two step buttons that move Position between Min and Max by Increment,
// stepping at the release and repeating while held, drawn from an up/down record or flat.
#pragma once

#include "skin/controls/HeldPress.h"
#include "skin/controls/SkinControl.h"
#include "skin/draw/StylePainter.h"

class TspDataSkinUpDownControl;

enum TUDOrientation { udHorizontal, udVertical };

class TspSkinUpDown : public TspSkinCustomControl {
 public:
  static constexpr int kUpButton = 0;
  static constexpr int kDownButton = 1;

  explicit TspSkinUpDown(TComponent* owner);
  ~TspSkinUpDown() override;

  // Skinned: the skin's size and button rectangles; off: any size, buttons laid out by Orientation.
  bool UseSkinSize = true;
  TUDOrientation Orientation() const { return orientation_; }
  void SetOrientation(TUDOrientation value);
  // 0 turns the repeat off and makes the buttons step by nothing.
  int Increment() const { return increment_; }
  void SetIncrement(int value) { increment_ = value; }
  int Position() const { return position_; }
  // A value outside Min..Max is ignored; any other fires OnChange, also when unchanged.
  void SetPosition(int value);
  int Min() const { return min_; }
  void SetMin(int value);
  int Max() const { return max_; }
  void SetMax(int value);
  TNotifyEvent OnChange;
  // A button was released (after its step).
  TNotifyEvent OnUpButtonClick;
  TNotifyEvent OnDownButtonClick;

  // The button's rectangle in control coordinates.
  TRect ButtonRect(int button) const { return buttons_[button].rect; }
  bool ButtonHot(int button) const { return buttons_[button].hot; }
  bool ButtonPressed(int button) const { return buttons_[button].pressed; }
  int HotButton() const { return hot_; }
  int PressedButton() const { return pressed_; }
  // The repeat timer runs (paused while the pointer is off the held button).
  bool Repeating() const { return repeat_.Running(); }

  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  void GetSkinData() override;
  void CalcSize(int& W, int& H) override;
  void SetControlRegion() override;
  void Dispatch(TMessage& message) override;
  void WndProc(TMessage& message) override;

 protected:
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  struct Button {
    TRect rect{};
    bool hot = false;
    bool pressed = false;
  };

  void CalcRects();
  void TestActive(int x, int y);
  void ButtonDown(int i);
  void ButtonUp(int i);
  void ButtonEnter(int i);
  void ButtonLeave(int i);
  void StopTimer();
  // The press ended without a release on the control (capture lost, cancel, hidden, disabled):
  // no step, no event.
  void CancelPress();
  void DrawButton(TCanvas* canvas, int i);
  void DrawResizeButton(TCanvas* canvas, int i);
  StylePainter::TspArrowDirection ArrowDirection(int i) const;

  TUDOrientation orientation_ = udHorizontal;
  int increment_ = 1;
  int position_ = 0;
  int min_ = 0;
  int max_ = 100;
  Button buttons_[2];
  int previousHot_ = -1;
  int hot_ = -1;
  int pressed_ = -1;
  // 0 none, 1 step down, 2 step up.
  int repeatMode_ = 0;
  bool firstTick_ = false;
  SkinControls::TspRepeatTimer repeat_{*this};
  SkinControls::TspPressWatch press_;
  // The up/down record in use, or null; owned by the skin.
  const TspDataSkinUpDownControl* record_ = nullptr;
};
