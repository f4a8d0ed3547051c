// The skinned up/down: two step buttons that move Position between Min and Max by Increment,
// stepping at the release and repeating while held, drawn from an up/down record or flat.
#pragma once

#include "skin/boxctrls/StepButtons.h"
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

  // On: size and button places come from the skin; off: any size, the buttons split by Orientation.
  bool UseSkinSize = true;
  TUDOrientation Orientation() const { return orientation_; }
  void SetOrientation(TUDOrientation value);
  // 0 leaves the buttons inert: no step and no repeat.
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
  int HotButton() const { return buttons_.Hot(); }
  int PressedButton() const { return buttons_.Pressed(); }
  // The repeat timer runs (paused while the pointer is off the held button).
  bool Repeating() const { return buttons_.Repeating(); }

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
  void CalcRects();
  void DrawButton(TCanvas* canvas, int i);
  void DrawResizeButton(TCanvas* canvas, int i);
  StylePainter::TspArrowDirection ArrowDirection(int i) const;

  TUDOrientation orientation_ = udHorizontal;
  int increment_ = 1;
  int position_ = 0;
  int min_ = 0;
  int max_ = 100;
  // The up button is tested first, so it wins the line the two buttons share; only one is hot at a
  // time.
  SkinBoxCtrls::TspStepButtons buttons_{*this, SkinBoxCtrls::TspStepEdges::Inclusive,
                                        SkinBoxCtrls::TspStepHot::Exclusive};
  // The up/down record in use, or null; owned by the skin.
  const TspDataSkinUpDownControl* record_ = nullptr;
};
