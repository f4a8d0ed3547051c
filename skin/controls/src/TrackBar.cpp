// The skinned track bar: value arithmetic, thumb layout, drag and jump, keys, wheel and faces.
#include "skin/controls/TrackBar.h"

#include <algorithm>
#include <memory>

#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/draw/EffectBmp.h"
#include "skin/draw/StylePainter.h"
#include "vcl/ControlMessages.h"
#include "vcl/SysUtils.h"
#include "win32/Input.h"
#include "ControlGeometry.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;
using SkinControls::detail::Empty;


TspSkinTrackBar::TspSkinTrackBar(TComponent* owner) : TspSkinValueBar(owner) {
  SetBounds(Left(), Top(), 100, 20);
  SetSkinDataName("htrackbar");
}

TspSkinTrackBar::~TspSkinTrackBar() {
  // Going away ends the drag unreported: the capture change this sends finds none.
  if (ownCapture_ && HandleAllocated() && GetCapture() == Handle()) {
    // Ended before the release, because ReleaseCapture sends the capture change at once.
    travel_.EndDrag();
    ReleaseCapture();
  }
}

// Brings the value into range, and repaints and fires OnChange only if that leaves a different
// value. With a maximum of 100, setting 150 while at 100 does nothing.
void TspSkinTrackBar::SetValue(int value) {
  const int clamped = value > maxValue_ ? maxValue_ : value < minValue_ ? minValue_ : value;
  if (clamped == value_) return;
  value_ = clamped;
  Repaint();
  Fire(OnChange);
}

void TspSkinTrackBar::SetMinValue(int value) {
  minValue_ = value;
  // Moving a limit pulls the value along without firing OnChange; SetMaxValue does the same.
  if (value_ < minValue_) value_ = minValue_;
  Repaint();
}

void TspSkinTrackBar::SetMaxValue(int value) {
  maxValue_ = value;
  if (value_ > maxValue_) value_ = maxValue_;
  Repaint();
}

void TspSkinTrackBar::SetVertical(bool value) {
  vertical_ = value;
  // The matching skin name is chosen only when the switch is made in the designer. While loading,
  // the stored name must not be overwritten.
  if (ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading))
    SetSkinDataName(value ? "trackbar" : "htrackbar");
  Repaint();
}

// ---- skin and layout ----

bool TspSkinTrackBar::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinTrackBarControl*>(&record) != nullptr;
}

// Refreshes record_ and the track that layout and painting rely on. A record's own direction
// overrides the one set through SetVertical.
void TspSkinTrackBar::GetSkinData() {
  TspSkinCustomControl::GetSkinData();
  record_ = SkinRecordAs<TspDataSkinTrackBarControl>();
  // A record of another class cannot lay the thumb out: the bar draws its own look.
  if (!record_) {
    SkinRecordIndex = -1;
    return;
  }
  vertical_ = record_->vertical;
  UpdateWorkTrack(Width(), Height());
}

// Stretches the record's track area by as much as the bar exceeds its skin picture. A picture 100
// wide with a track from 5 to 95 gives 5 to 155 on a bar 160 wide. Needs record_ to be set.
void TspSkinTrackBar::UpdateWorkTrack(int W, int H) {
  workTrack_ = record_->trackarea;
  // A face that does not resize keeps the track exactly as the record has it.
  if (Face.SkinResizeMode <= 0) return;
  if (vertical_) {
    workTrack_.bottom += H - RectHeight(record_->skinrect);
  } else {
    workTrack_.right += W - RectWidth(record_->skinrect);
  }
}

void TspSkinTrackBar::Notification(TComponent* component, TOperation operation) {
  TspSkinCustomControl::Notification(component, operation);
  // record_ points into the skin data, so it must go when the skin does.
  if (operation == opRemove && !skinData_) record_ = nullptr;
}

void TspSkinTrackBar::CalcSize(int& W, int& H) {
  TspSkinCustomControl::CalcSize(W, H);
  if (record_) UpdateWorkTrack(W, H);
}

TRect TspSkinTrackBar::LayoutTrack() const {
  return record_ ? workTrack_ : Rect(2, 2, Width() - 2, Height() - 2);
}

// Places the thumb for the current value inside K and leaves the result in thumb_ and travel_. Hit
// test, jump and painting read these, so each calls this first.
void TspSkinTrackBar::CalcButtonRect(const TRect& K) {
  // Equal limits would divide by zero; the thumb then rests at the start.
  const double f = maxValue_ == minValue_ ? 0 : double(value_ - minValue_) / double(maxValue_ - minValue_);
  int w, h;
  if (record_) {
    w = RectWidth(record_->buttonrect);
    h = RectHeight(record_->buttonrect);
  } else if (vertical_) {
    w = Width() - 4;
    h = w / 2;
  } else {
    h = Height() - 4;
    w = h / 2;
  }
  if (vertical_) {
    // The thumb's centre travels, so half a thumb is taken off at both ends. A vertical bar counts
    // its offset up from the bottom, which is why the top is reckoned from End().
    travel_.Place(K.top + h / 2, K.bottom - h / 2, f);
    const int top = travel_.End() - travel_.Offset() - h / 2;
    const int left = K.left + RectWidth(K) / 2 - w / 2;
    thumb_ = Rect(left, top, left + w, top + h);
  } else {
    // An unskinned bar of 100 by 20 has K from 2 to 98 and a thumb 8 wide, so the centre travels
    // from 6 to 94. Value 25 of 0 to 100 gives offset 22 and a thumb from 24 to 32.
    travel_.Place(K.left + w / 2, K.right - w / 2, f);
    const int left = travel_.Start() + travel_.Offset() - w / 2;
    const int top = K.top + RectHeight(K) / 2 - h / 2;
    thumb_ = Rect(left, top, left + w, top + h);
  }
}

int TspSkinTrackBar::CalcValue(int offset) const {
  // The reverse of CalcButtonRect: offset 22 on a travel of 88 is a quarter, so 25 of 0 to 100.
  // Offsets beyond the travel are clamped to its ends.
  return travel_.ValueAt(offset, minValue_, maxValue_ - minValue_);
}

// ---- mouse ----

void TspSkinTrackBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinCustomControl::MouseDown(button, shift, x, y);
  if (!MouseSupport) return;
  // Skin, size or value may have changed since the last paint, so the thumb is placed anew before
  // the hit test.
  GetSkinData();
  CalcButtonRect(LayoutTrack());
  // A press beside the thumb starts no drag; MouseUp may turn it into a jump.
  if (x < thumb_.left || x > thumb_.right || y < thumb_.top || y > thumb_.bottom) return;
  travel_.StartDrag(vertical_ ? y : x);
  // The class library captures only for the left button; a drag with another follows the
  // pointer outside the bar too.
  if (HandleAllocated() && GetCapture() != Handle()) {
    SetCapture(Handle());
    ownCapture_ = true;
  }
  Repaint();
  Fire(OnStartDragButton);
}

void TspSkinTrackBar::MouseMove(TShiftState shift, int x, int y) {
  if (MouseSupport && travel_.Dragging()) SetValue(CalcValue(travel_.DragOffset(vertical_ ? y : x, vertical_)));
  // The inherited call comes last, so a mouse handler already sees the new value.
  TspSkinCustomControl::MouseMove(shift, x, y);
}

void TspSkinTrackBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinCustomControl::MouseUp(button, shift, x, y);
  if (!MouseSupport) return;
  if (travel_.Dragging()) {
    // The drag ends before the capture is released: the capture change that follows then finds
    // nothing in CancelPress, and OnLastChange fires once.
    travel_.EndDrag();
    if (ownCapture_) {
      ownCapture_ = false;
      if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
    }
    Repaint();
    Fire(OnLastChange);
    return;
  }
  if (!JumpWhenClick) return;
  // Needed for the thumb's size and for the travel that CalcValue divides by.
  CalcButtonRect(LayoutTrack());
  const int w = RectWidth(thumb_), h = RectHeight(thumb_);
  if (vertical_) {
    const int margin = record_ ? workTrack_.top : 2;
    SetValue(CalcValue(Height() - y - h / 2 - margin));
  } else {
    const int margin = record_ ? workTrack_.left : 2;
    // Centres the thumb on the click. On the unskinned 100 by 20 bar x = 50 gives 50 - 4 - 2 = 44,
    // half of the travel of 88.
    SetValue(CalcValue(x - w / 2 - margin));
  }
}

// Ends a drag that finishes without a button release. The value reached so far is kept, not put
// back.
void TspSkinTrackBar::CancelPress() {
  if (!travel_.Dragging()) return;
  travel_.EndDrag();
  ownCapture_ = false;
  Repaint();
  // A drag cut short ends where the thumb was left: the bar's users settle on it.
  Fire(OnLastChange);
}

// ---- keys and messages ----

void TspSkinTrackBar::StepBy(int delta) {
  SetValue(value_ + delta);
  // Fires even when the value already stood at its limit and SetValue changed nothing.
  Fire(OnLastChange);
}

// Gives the step for one arrow key message. With a PageSize of 100 the limit is 20: the press and
// its first seven repeats step by 1, the eighth by 2, the sixteenth by 4, and from the fortieth on
// by 20.
int TspSkinTrackBar::ArrowStep(WORD key) {
  if (PageSize <= 0) return 1;
  if (key != heldArrow_) {
    heldArrow_ = key;
    heldRepeats_ = 0;
    return 1;
  }
  // The key repeats while held: the step doubles every eight repeats.
  ++heldRepeats_;
  const int limit = std::max(1, PageSize / 5);
  // Capped at 30 so that the shift below stays within an int however long the key is held.
  const int doublings = std::min(heldRepeats_ / 8, 30);
  return doublings >= 30 ? limit : std::min(limit, 1 << doublings);
}

void TspSkinTrackBar::KeyDown(WORD& key, TShiftState shift) {
  TspSkinCustomControl::KeyDown(key, shift);
  if (!CanFocused()) return;
  if (key == VK_LEFT || key == VK_DOWN) StepBy(-ArrowStep(key));
  if (key == VK_UP || key == VK_RIGHT) StepBy(ArrowStep(key));
  // Without a page size only the arrow keys work, each by 1.
  if (PageSize <= 0) return;
  // Page Down moves towards the end, as in a document; a vertical bar grows upwards.
  switch (key) {
    case VK_HOME: StepBy(minValue_ - value_); break;
    case VK_END: StepBy(maxValue_ - value_); break;
    case VK_PRIOR: StepBy(vertical_ ? PageSize : -PageSize); break;
    case VK_NEXT: StepBy(vertical_ ? -PageSize : PageSize); break;
    // Arrow keys leave here with the key intact; only the four paging keys are cleared as used.
    default: return;
  }
  key = 0;
}

void TspSkinTrackBar::KeyUp(WORD& key, TShiftState shift) {
  // Letting go forgets the key, so the next press starts again at a step of 1.
  if (key == heldArrow_) heldArrow_ = 0;
  TspSkinCustomControl::KeyUp(key, shift);
}

// Turning away raises a vertical bar and lowers a horizontal one; turning towards the user does
// the opposite.
void TspSkinTrackBar::WheelTurned(bool away) { StepBy(away == vertical_ ? 1 : -1); }

// ---- faces ----

void TspSkinTrackBar::CreateControlDefaultImage(TBitmap* B) {
  TCanvas* c = B->Canvas();
  const int w = B->Width(), h = B->Height();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clBtnFace);
  const TRect r = Rect(0, 0, w, h);
  c->FillRect(r);
  StylePainter::DrawFrame(c, r, TspSkinBorderStyle::bvFrame);
  // Places the thumb for this bitmap; the button face further down is drawn at thumb_.
  CalcButtonRect(Rect(2, 2, w - 2, h - 2));
  const TRect groove = vertical_ ? Rect(w / 2 - 1, 4, w / 2 + 1, h - 4) : Rect(4, h / 2 - 1, w - 4, h / 2 + 1);
  StylePainter::DrawFrame(c, groove, TspSkinBorderStyle::bvLowered);
  StylePainter::DrawButtonFace(c, thumb_, {.pressed = travel_.Dragging(), .focused = IsFocused()});
  DrawFocusMark(B);
}

void TspSkinTrackBar::DrawFocusMark(TBitmap* B) {
  // A skin's thumb may look the same focused or not: the dotted frame shows where the keys go.
  if (!IsFocused() || B->Width() < 3 || B->Height() < 3) return;
  B->Canvas()->DrawFocusRect(Rect(1, 1, B->Width() - 1, B->Height() - 1));
}

void TspSkinTrackBar::CreateControlSkinImage(TBitmap* B) {
  TspSkinCustomControl::CreateControlSkinImage(B);
  if (!record_ || !Face.SkinPicture) return;
  const TspDataSkinTrackBarControl& r = *record_;
  CalcButtonRect(workTrack_);
  const int w = B->Width(), h = B->Height();
  const int tw = RectWidth(thumb_), th = RectHeight(thumb_);
  // The active picture is rendered at full size, then only the part on the low side of the thumb's
  // centre is copied over: below it on a vertical bar, left of it on a horizontal one.
  if (!Empty(r.activeskinrect)) {
    auto active = std::make_unique<TBitmap>();
    active->SetSize(w, h);
    CreateSkinControlImage(active.get(), Face.SkinPicture, r.activeskinrect);
    if (vertical_) {
      const int from = thumb_.top + th / 2;
      if (from < h) B->Canvas()->CopyRect(Rect(0, from, w, h), active->Canvas(), Rect(0, from, w, h));
    } else {
      const int to = thumb_.left + tw / 2;
      if (to > 0) B->Canvas()->CopyRect(Rect(0, 0, to, h), active->Canvas(), Rect(0, 0, to, h));
    }
  }
  // A record without a button still shows its track and the focus frame.
  if (tw <= 0 || th <= 0) {
    DrawFocusMark(B);
    return;
  }
  const TRect& source = (travel_.Dragging() || IsFocused()) && !Empty(r.activebuttonrect) ? r.activebuttonrect : r.buttonrect;
  auto button = std::make_unique<TBitmap>();
  button->SetSize(tw, th);
  button->Canvas()->CopyRect(Rect(0, 0, tw, th), Face.SkinPicture->Canvas(), source);
  // A button with a transparent colour is never blended, even with AlphaBlend on.
  if (AlphaBlend() && !r.buttontransparent) {
    auto under = std::make_unique<TBitmap>();
    under->SetSize(tw, th);
    // Takes the track from under the thumb, so it has to happen before the button is drawn onto B.
    under->Canvas()->CopyRect(Rect(0, 0, tw, th), B->Canvas(), thumb_);
    TspEffectBmp a(button->Handle());
    TspEffectBmp b(under->Handle());
    // An AlphaBlendValue of 255 gives a factor of 0, and 128 gives about 0.5.
    a.Morph(&b, 1.0 - double(AlphaBlendValue()) / 255.0);
    a.Draw(button->Canvas()->Handle(), 0, 0);
  } else if (r.buttontransparent) {
    button->SetTransparentMode(tmFixed);
    button->SetTransparentColor(r.buttontransparentcolor);
    button->SetTransparent(true);
  }
  B->Canvas()->Draw(thumb_.left, thumb_.top, button.get());
  DrawFocusMark(B);
}
