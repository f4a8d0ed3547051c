// The skinned up/down: layout, hot tracking under the press, the repeat timer and its faces.
#include "skin/boxctrls/UpDown.h"

#include "skin/boxctrls/ResizeButton.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/draw/Glyphs.h"
#include "skin/draw/StylePainter.h"
#include "vcl/ControlMessages.h"
#include "win32/Input.h"
#include "BoxGeometry.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;
using SkinBoxCtrls::detail::Empty;
using SkinBoxCtrls::detail::Or;

namespace {

// Edges inclusive: a point on the shared middle line belongs to the button tested first.
bool ContainsWithEdges(const TRect& r, int x, int y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

}  // namespace

TspSkinUpDown::TspSkinUpDown(TComponent* owner) : TspSkinCustomControl(owner) {
  SetSkinDataName("hupdown");
  SetBounds(Left(), Top(), 25, 50);
}

TspSkinUpDown::~TspSkinUpDown() { repeat_.Kill(); }

void TspSkinUpDown::SetOrientation(TUDOrientation value) {
  orientation_ = value;
  if (ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading))
    SetSkinDataName(value == udVertical ? "vupdown" : "hupdown");
  CalcRects();
  Repaint();
}

void TspSkinUpDown::SetPosition(int value) {
  if (value > max_ || value < min_) return;
  position_ = value;
  if (!ComponentState().Contains(csDesigning) && OnChange) {
    TNotifyEvent handler = OnChange;
    handler(this);
  }
}

void TspSkinUpDown::SetMin(int value) {
  min_ = value;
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
  record_ = SkinRecordIndex == -1
                ? nullptr
                : dynamic_cast<const TspDataSkinUpDownControl*>(
                      skinData_->ControlRecords[std::size_t(SkinRecordIndex)].get());
  // The record has no frame: its face keeps no corner points.
  if (record_) {
    Face.LeftTopPoint = Face.RightTopPoint = Face.LeftBottomPoint = Face.RightBottomPoint = TPoint{};
    Face.SkinResizeMode = Face.GetResizeMode();
  }
  CalcRects();
}

void TspSkinUpDown::Notification(TComponent* component, TOperation operation) {
  TspSkinCustomControl::Notification(component, operation);
  if (operation == opRemove && !skinData_) record_ = nullptr;
}

void TspSkinUpDown::CalcSize(int& W, int& H) {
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
    buttons_[kUpButton].rect = Rect(0, 0, Width(), Height() / 2);
    buttons_[kDownButton].rect = Rect(0, Height() / 2, Width(), Height());
  } else {
    buttons_[kDownButton].rect = Rect(0, 0, Width() / 2, Height());
    buttons_[kUpButton].rect = Rect(Width() / 2, 0, Width(), Height());
  }
}

void TspSkinUpDown::TestActive(int x, int y) {
  previousHot_ = hot_;
  hot_ = -1;
  for (int i : {kUpButton, kDownButton}) {
    if (ContainsWithEdges(buttons_[i].rect, x, y)) {
      hot_ = i;
      break;
    }
  }
  if (pressed_ != -1 && hot_ != -1 && hot_ != pressed_) hot_ = -1;
  if (hot_ == previousHot_) return;
  if (previousHot_ != -1) ButtonLeave(previousHot_);
  if (hot_ != -1) ButtonEnter(hot_);
}

void TspSkinUpDown::StopTimer() {
  repeat_.Kill();
  repeatMode_ = 0;
}

void TspSkinUpDown::ButtonDown(int i) {
  buttons_[i].hot = true;
  buttons_[i].pressed = true;
  Repaint();
  if (increment_ == 0) return;
  repeatMode_ = i == kUpButton ? 2 : 1;
  firstTick_ = true;
  repeat_.Start(500);
}

void TspSkinUpDown::ButtonEnter(int i) {
  const int other = 1 - i;
  previousHot_ = other;
  buttons_[other].hot = false;
  buttons_[i].hot = true;
  Repaint();
  if (increment_ != 0 && buttons_[i].pressed) repeat_.Start(50);
}

void TspSkinUpDown::ButtonLeave(int i) {
  buttons_[i].hot = false;
  Repaint();
  if (increment_ != 0 && buttons_[i].pressed) repeat_.Kill();
}

void TspSkinUpDown::ButtonUp(int i) {
  if (increment_ != 0) StopTimer();
  buttons_[i].pressed = false;
  if (i != hot_) buttons_[i].hot = false;
  Repaint();
  // The step comes at the release, wherever the pointer is now.
  if (i == kUpButton) {
    if (increment_ != 0) SetPosition(position_ + increment_);
    if (OnUpButtonClick) {
      TNotifyEvent handler = OnUpButtonClick;
      handler(this);
    }
  } else {
    if (increment_ != 0) SetPosition(position_ - increment_);
    if (OnDownButtonClick) {
      TNotifyEvent handler = OnDownButtonClick;
      handler(this);
    }
  }
}

void TspSkinUpDown::CancelPress() {
  StopTimer();
  if (pressed_ == -1) return;
  buttons_[pressed_].pressed = false;
  buttons_[kUpButton].hot = buttons_[kDownButton].hot = false;
  pressed_ = hot_ = -1;
  Repaint();
}

void TspSkinUpDown::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TestActive(x, y);
  buttons_[hot_ == kUpButton ? kDownButton : kUpButton].hot = false;
  if (hot_ != -1) {
    pressed_ = hot_;
    ButtonDown(hot_);
  }
  TspSkinCustomControl::MouseDown(button, shift, x, y);
}

void TspSkinUpDown::MouseMove(TShiftState shift, int x, int y) {
  // While the control holds the mouse the class library reports no leave: this follows it.
  TestActive(x, y);
  TspSkinCustomControl::MouseMove(shift, x, y);
}

void TspSkinUpDown::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const int pressed = pressed_;
  pressed_ = -1;
  if (pressed != -1) ButtonUp(pressed);
  // The click's handler may have freed or hidden the control.
  if (HandleAllocated()) TspSkinCustomControl::MouseUp(button, shift, x, y);
}

void TspSkinUpDown::WndProc(TMessage& message) {
  if (press_.Release(message, [&] { TspSkinCustomControl::WndProc(message); })) return;
  TspSkinCustomControl::WndProc(message);
}

void TspSkinUpDown::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      message.Result = 1;
      return;
    case WM_SIZE:
      TspSkinCustomControl::Dispatch(message);
      CalcRects();
      return;
    case WM_TIMER:
      TspSkinCustomControl::Dispatch(message);
      if (!repeat_.Ticked(message)) return;
      if (firstTick_) {
        firstTick_ = false;
        repeat_.Start(100);
        return;
      }
      if (repeatMode_ == 1) SetPosition(position_ - increment_);
      if (repeatMode_ == 2) SetPosition(position_ + increment_);
      return;
    case CM_MOUSEENTER:
      hot_ = previousHot_ = -1;
      TspSkinCustomControl::Dispatch(message);
      return;
    case CM_MOUSELEAVE:
      TspSkinCustomControl::Dispatch(message);
      if (buttons_[kUpButton].hot || buttons_[kDownButton].hot) {
        buttons_[kUpButton].hot = buttons_[kDownButton].hot = false;
        Repaint();
      }
      return;
    case WM_CAPTURECHANGED:
    case CM_CANCELMODE:
    case WM_CANCELMODE:
    case CM_ENABLEDCHANGED:
    case CM_VISIBLECHANGED:
      TspSkinCustomControl::Dispatch(message);
      if (press_.Ends(message, this)) CancelPress();
      return;
    default:
      break;
  }
  TspSkinCustomControl::Dispatch(message);
}

StylePainter::TspArrowDirection TspSkinUpDown::ArrowDirection(int i) const {
  using Direction = StylePainter::TspArrowDirection;
  if (i == kUpButton) return orientation_ == udVertical ? Direction::Up : Direction::Right;
  return orientation_ == udVertical ? Direction::Down : Direction::Left;
}

void TspSkinUpDown::DrawButton(TCanvas* canvas, int i) {
  const Button& b = buttons_[i];
  if (!record_) {
    StylePainter::DrawButtonFace(canvas, b.rect, {.hot = b.hot, .pressed = b.pressed && b.hot});
    StylePainter::DrawArrow(canvas, b.rect, ArrowDirection(i), {});
    return;
  }
  const bool up = i == kUpButton;
  const TRect& active = up ? record_->activeupbuttonrect : record_->activedownbuttonrect;
  const TRect& down = Or(up ? record_->downupbuttonrect : record_->downdownbuttonrect, active);
  const TRect* source = b.pressed && b.hot ? &down : b.hot ? &active : nullptr;
  if (source && !Empty(*source) && Face.SkinPicture) canvas->CopyRect(b.rect, Face.SkinPicture->Canvas(), *source);
}

void TspSkinUpDown::DrawResizeButton(TCanvas* canvas, int i) {
  const Button& b = buttons_[i];
  const int index = SkinControls::LookupRecord(skinData_, "resizebutton");
  const auto* record =
      index == -1 ? nullptr
                  : dynamic_cast<const TspDataSkinButtonControl*>(skinData_->ControlRecords[std::size_t(index)].get());
  if (!record) {
    // Without the record the button stays an empty face.
    canvas->Brush()->SetColor(clBlack);
    canvas->FillRect(b.rect);
    return;
  }
  const bool down = b.pressed && b.hot;
  SkinBoxCtrls::DrawResizeButton(*skinData_, *record, canvas, b.rect, b.hot, down);
  TRect arrow = b.rect;
  if (down) OffsetRect(&arrow, 2, 2);
  SPUtils::DrawArrowImage(canvas, arrow,
                          down ? record->downfontcolor : b.hot ? record->activefontcolor : record->fontcolor,
                          int(ArrowDirection(i)));
}

void TspSkinUpDown::CreateControlDefaultImage(TBitmap* B) {
  CalcRects();
  DrawButton(B->Canvas(), kUpButton);
  DrawButton(B->Canvas(), kDownButton);
}

void TspSkinUpDown::CreateControlSkinImage(TBitmap* B) {
  CalcRects();
  if (UseSkinSize) {
    TspSkinCustomControl::CreateControlSkinImage(B);
    DrawButton(B->Canvas(), kUpButton);
    DrawButton(B->Canvas(), kDownButton);
  } else {
    DrawResizeButton(B->Canvas(), kUpButton);
    DrawResizeButton(B->Canvas(), kDownButton);
  }
}
