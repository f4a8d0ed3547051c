// The skinned up/down: layout, the steps of its buttons and its faces.
#include "skin/boxctrls/UpDown.h"

#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"
#include "vcl/ControlMessages.h"

// Steps a position between a minimum and a maximum with two buttons. The mouse handlers hand their
// events to buttons_, which keeps the press and the repeat; the steps come back to SetPosition, at
// the release or from repeat ticks in Dispatch. CalcRects sets the areas used for both hit testing
// and drawing, so it runs again whenever the size, orientation or skin record changes. record_
// points into the skin's data, and without it the buttons get plain faces.
TspSkinUpDown::TspSkinUpDown(TComponent* owner) : TspSkinCustomControl(owner) {
  SetSkinDataName("hupdown");
  SetBounds(Left(), Top(), 25, 50);
}

TspSkinUpDown::~TspSkinUpDown() = default;

void TspSkinUpDown::SetOrientation(TUDOrientation value) {
  orientation_ = value;
  // The skin name follows the orientation only while designing; during loading and at run time the
  // name already set stays.
  if (ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading))
    SetSkinDataName(value == udVertical ? "vupdown" : "hupdown");
  CalcRects();
  Repaint();
}

void TspSkinUpDown::SetPosition(int value) {
  // A value outside the range is ignored, not clamped: at 95 with a maximum of 100, a step of 10
  // leaves 95. Setting the present value again still raises OnChange.
  if (value > max_ || value < min_) return;
  position_ = value;
  if (!ComponentState().Contains(csDesigning) && OnChange) {
    // Runs a copy, so the handler stays alive even if it replaces OnChange or frees the control.
    TNotifyEvent handler = OnChange;
    handler(this);
  }
}

void TspSkinUpDown::SetMin(int value) {
  min_ = value;
  // The position is pulled into the range without raising OnChange.
  if (position_ < min_) position_ = min_;
}

void TspSkinUpDown::SetMax(int value) {
  max_ = value;
  if (position_ > max_) position_ = max_;
}

bool TspSkinUpDown::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinUpDownControl*>(&record) != nullptr;
}

void TspSkinUpDown::GetSkinData() {
  TspSkinCustomControl::GetSkinData();
  record_ = SkinRecordAs<TspDataSkinUpDownControl>();
  // The record has no frame: its face keeps no corner points.
  if (record_) {
    Face.LeftTopPoint = Face.RightTopPoint = Face.LeftBottomPoint = Face.RightBottomPoint = TPoint{};
    Face.SkinResizeMode = Face.GetResizeMode();
  }
  // The areas depend on record_, so they follow its lookup.
  CalcRects();
}

void TspSkinUpDown::Notification(TComponent* component, TOperation operation) {
  TspSkinCustomControl::Notification(component, operation);
  // record_ belongs to the skin data; once the inherited call has let that go, the pointer must
  // not be kept.
  if (operation == opRemove && !skinData_) record_ = nullptr;
}

void TspSkinUpDown::CalcSize(int& W, int& H) {
  // Without the skin's size, W and H stay as the caller gave them.
  if (UseSkinSize) TspSkinCustomControl::CalcSize(W, H);
}

void TspSkinUpDown::SetControlRegion() {
  if (UseSkinSize) TspSkinCustomControl::SetControlRegion();
}

void TspSkinUpDown::CalcRects() {
  if (record_ && UseSkinSize) {
    buttons_[kUpButton].rect = record_->upbuttonrect;
    buttons_[kDownButton].rect = record_->downbuttonrect;
  } else if (orientation_ == udVertical) {
    // The halves share one cut, so no pixel is lost: a height of 25 gives 0 to 12 for up and 12 to
    // 25 for down.
    buttons_[kUpButton].rect = Rect(0, 0, Width(), Height() / 2);
    buttons_[kDownButton].rect = Rect(0, Height() / 2, Width(), Height());
  } else {
    // Lying flat, the down button is on the left and the up button on the right.
    buttons_[kDownButton].rect = Rect(0, 0, Width() / 2, Height());
    buttons_[kUpButton].rect = Rect(Width() / 2, 0, Width(), Height());
  }
}

void TspSkinUpDown::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // With an increment of 0 the button still shows its press but does not repeat.
  buttons_.Press(x, y, increment_ != 0);
  TspSkinCustomControl::MouseDown(button, shift, x, y);
}

void TspSkinUpDown::MouseMove(TShiftState shift, int x, int y) {
  // While the control holds the mouse the class library reports no leave: this follows it.
  buttons_.Track(x, y);
  TspSkinCustomControl::MouseMove(shift, x, y);
}

void TspSkinUpDown::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // The step comes at the release, wherever the pointer is now.
  const int released = buttons_.Release();
  const int sign = released == SkinBoxCtrls::TspStepButtons::kUp ? 1 : -1;
  // The release steps even after a repeat: two repeat steps and the release move the position by
  // three increments, as far as the range allows.
  if (released != -1 && increment_ != 0) SetPosition(position_ + sign * increment_);
  const TNotifyEvent& click = released == kUpButton ? OnUpButtonClick : OnDownButtonClick;
  if (released != -1 && click) {
    TNotifyEvent handler = click;
    handler(this);
  }
  // The click's handler may have freed or hidden the control.
  if (HandleAllocated()) TspSkinCustomControl::MouseUp(button, shift, x, y);
}

void TspSkinUpDown::WndProc(TMessage& message) {
  buttons_.WndProc(message, [&] { TspSkinCustomControl::WndProc(message); });
}

void TspSkinUpDown::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      // 1 tells Windows that the background is done, which avoids a flicker before the control
      // paints.
      message.Result = 1;
      return;
    case WM_SIZE:
      TspSkinCustomControl::Dispatch(message);
      // Comes after the inherited handling, so that Width and Height are already the new ones.
      CalcRects();
      return;
    case CM_MOUSEENTER:
      buttons_.ForgetHot();
      TspSkinCustomControl::Dispatch(message);
      return;
    case CM_MOUSELEAVE:
      TspSkinCustomControl::Dispatch(message);
      buttons_.LeaveControl();
      return;
    default:
      break;
  }
  const auto inherited = [&] { TspSkinCustomControl::Dispatch(message); };
  // A repeat step is +1 or -1: with an increment of 5, a step of -1 takes 20 to 15. Messages that
  // buttons_ does not finish go on to the base class.
  if (buttons_.Dispatch(message, inherited, [&](int step) { SetPosition(position_ + step * increment_); })) return;
  inherited();
}

StylePainter::TspArrowDirection TspSkinUpDown::ArrowDirection(int i) const {
  using Direction = StylePainter::TspArrowDirection;
  if (i == kUpButton) return orientation_ == udVertical ? Direction::Up : Direction::Right;
  return orientation_ == udVertical ? Direction::Down : Direction::Left;
}

void TspSkinUpDown::DrawButton(TCanvas* canvas, int i) {
  if (!record_) {
    buttons_.DrawPlain(canvas, i, ArrowDirection(i));
    return;
  }
  const bool up = i == kUpButton;
  buttons_.DrawSkinned(canvas, i, up ? record_->activeupbuttonrect : record_->activedownbuttonrect,
                       up ? record_->downupbuttonrect : record_->downdownbuttonrect, Face.SkinPicture);
}

void TspSkinUpDown::DrawResizeButton(TCanvas* canvas, int i) {
  const int index = SkinControls::LookupRecord(skinData_, "resizebutton");
  const auto* record =
      index == -1 ? nullptr
                  : dynamic_cast<const TspDataSkinButtonControl*>(skinData_->ControlRecords[std::size_t(index)].get());
  buttons_.DrawResized(canvas, i, ArrowDirection(i), skinData_, record);
}

void TspSkinUpDown::CreateControlDefaultImage(TBitmap* B) {
  // Painting works out the areas afresh, so it does not rely on an earlier size message.
  CalcRects();
  DrawButton(B->Canvas(), kUpButton);
  DrawButton(B->Canvas(), kDownButton);
}

void TspSkinUpDown::CreateControlSkinImage(TBitmap* B) {
  CalcRects();
  // At the skin's size the base class draws the picture and DrawButton adds only hot or pressed
  // faces. Otherwise the two resized buttons cover the whole control, so no base image is needed.
  if (UseSkinSize) {
    TspSkinCustomControl::CreateControlSkinImage(B);
    DrawButton(B->Canvas(), kUpButton);
    DrawButton(B->Canvas(), kDownButton);
  } else {
    DrawResizeButton(B->Canvas(), kUpButton);
    DrawResizeButton(B->Canvas(), kDownButton);
  }
}
