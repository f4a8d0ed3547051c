// Track bars, gauges, frame gauges and regulators: value and position arithmetic, dragging and drawing.
#include "skin/forms/SkinValueObjects.h"

#include <cmath>
#include <cstdlib>

#include "skin/controls/FrameControls.h"
#include "skin/data/Geometry.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/SysUtils.h"

using SPUtils::IsNullRect;
using SPUtils::RectHeight;
using SPUtils::RectWidth;

namespace {
// The lower bound is tested last, so it wins when the bounds are crossed: Clamp(5, 10, 3) gives
// 10.
int Clamp(int v, int lo, int hi) {
  if (v > hi) v = hi;
  if (v < lo) v = lo;
  return v;
}

// The fraction of the range a value has reached; 0 for an empty range.
double Fraction(int value, int minValue, int maxValue) {
  // Not limited to 0 to 1; callers pass values already inside the range. 30 in a range of 10 to 50
  // gives 0.5.
  return maxValue == minValue ? 0.0 : double(value - minValue) / double(maxValue - minValue);
}

bool HasPicture(const TBitmap* picture) { return picture && !picture->Empty(); }

// Copies `source` of `picture` unscaled to (x, y) of `canvas`, when both exist and the part is not empty.
void CopyPart(TCanvas* canvas, int x, int y, const TBitmap* picture, int sx, int sy, int w, int h) {
  if (!HasPicture(picture) || w <= 0 || h <= 0) return;
  // The cast is needed to reach the canvas of the picture, which is only read from.
  canvas->CopyRect(TRect{x, y, x + w, y + h}, const_cast<TBitmap*>(picture)->Canvas(), TRect{sx, sy, sx + w, sy + h});
}
}  // namespace

// ---- Track bar ----

TspSkinTrackBarObject::TspSkinTrackBarObject(TspSkinnedForm* form, const TspDataSkinTrackBar* record)
    : TspActiveSkinObject(form, record) {
  // The longer extent between the two points decides; a tie, including two equal points, counts as
  // vertical.
  FTrackOrientation =
      std::abs(BeginPoint().y - EndPoint().y) >= std::abs(EndPoint().x - BeginPoint().x) ? tkVertical : tkHorizontal;
  FTrackValue = TrackRecord().minvalue;
  FButtonPoint = prevButtonPoint_ = CalcButtonPos(FTrackValue);
}

// The position comes from FTrackValue, so callers store the value before they ask. A vertical
// track has its minimum at BeginPoint, the bottom, and its maximum at EndPoint, the top. With y
// from 100 up to 20 and a quarter of the range reached, the button is at 20 + 80 * 0.75 = 80.
TPoint TspSkinTrackBarObject::CalcButtonPos(int) const {
  const double k = Fraction(FTrackValue, MinValue(), MaxValue());
  if (FTrackOrientation == tkHorizontal)
    return TPoint{BeginPoint().x + int(Round((EndPoint().x - BeginPoint().x) * k)), BeginPoint().y};
  return TPoint{BeginPoint().x, EndPoint().y + int(Round((BeginPoint().y - EndPoint().y) * (1 - k)))};
}

// The inverse of CalcButtonPos. On the vertical track from 100 up to 20, y = 80 gives 1 - 60 / 80
// = 0.25, which is 10 in a range of 0 to 40. Equal end points give the minimum and avoid a
// division by zero.
int TspSkinTrackBarObject::CalcValue() const {
  double x;
  if (FTrackOrientation == tkHorizontal) {
    const int span = EndPoint().x - BeginPoint().x;
    x = span == 0 ? 0.0 : double(FButtonPoint.x - BeginPoint().x) / span;
  } else {
    const int span = BeginPoint().y - EndPoint().y;
    x = span == 0 ? 0.0 : 1.0 - double(FButtonPoint.y - EndPoint().y) / span;
  }
  return MinValue() + int(Round((MaxValue() - MinValue()) * x));
}

// Centres the button on the point, in coordinates relative to the object. The full size is added
// to the rounded left edge, so an odd size loses no pixel: width 7 at x = 10 gives 7 to 14.
TRect TspSkinTrackBarObject::CalcButtonRect(const TPoint& p) const {
  const int w = RectWidth(ButtonRect()), h = RectHeight(ButtonRect());
  return TRect{p.x - w / 2, p.y - h / 2, p.x - w / 2 + w, p.y - h / 2 + h};
}

void TspSkinTrackBarObject::Changed() { skinForm_->TrackBarChangeValueEvent(IDName, FTrackValue); }

// Skips the repaint but, despite being the simpler form, still raises the change event, even for
// the value already held.
void TspSkinTrackBarObject::SimplySetValue(int value) {
  FTrackValue = Clamp(value, MinValue(), MaxValue());
  prevButtonPoint_ = FButtonPoint;
  FButtonPoint = CalcButtonPos(FTrackValue);
  Changed();
}

void TspSkinTrackBarObject::SetValue(int value) {
  if (value == FTrackValue) return;
  FTrackValue = Clamp(value, MinValue(), MaxValue());
  // The point is updated before drawing because Draw places the button by FButtonPoint and not by
  // the value. The event comes last, after the track is repainted.
  prevButtonPoint_ = FButtonPoint;
  FButtonPoint = CalcButtonPos(FTrackValue);
  skinForm_->DrawSkinObject(this);
  Changed();
}

// Here the position leads and the value follows. The button stays on the exact pixel and does not
// snap: with 0 to 4 over 100 pixels, x = 30 rounds to value 1 and the button remains at 30. The
// event is raised for each new position, even if the rounded value is the same.
void TspSkinTrackBarObject::SetButtonPos(const TPoint& point) {
  if (point.x == FButtonPoint.x && point.y == FButtonPoint.y) return;
  prevButtonPoint_ = FButtonPoint;
  FButtonPoint = point;
  FTrackValue = CalcValue();
  skinForm_->DrawSkinObject(this);
  Changed();
}

void TspSkinTrackBarObject::MouseDown(int x, int y, TMouseButton button) {
  // Mouse coordinates are turned into the object's own, which the button rectangle and the end
  // points use.
  const TPoint p{x - ObjectRect.left, y - ObjectRect.top};
  const TRect b = CalcButtonRect(FButtonPoint);
  if (button == mbLeft && p.x >= b.left && p.x < b.right && p.y >= b.top && p.y < b.bottom) {
    FDragActive = true;
    dragPoint_ = p;
    // Starting a drag changes the picture only if there is a separate image for the held button.
    if (!IsNullRect(ActiveButtonRect())) skinForm_->DrawSkinObject(this);
  } else if (MouseDownChangeValue() && button == mbLeft) {
    // A press beside the button moves it there at once, limited to the track. The vertical bounds
    // are given as EndPoint, then BeginPoint, since the top has the smaller y.
    if (FTrackOrientation == tkHorizontal)
      SetButtonPos(TPoint{Clamp(p.x, BeginPoint().x, EndPoint().x), BeginPoint().y});
    else
      SetButtonPos(TPoint{BeginPoint().x, Clamp(p.y, EndPoint().y, BeginPoint().y)});
  }
  TspActiveSkinObject::MouseDown(x, y, button);
}

void TspSkinTrackBarObject::MouseMove(int x, int y) {
  const TPoint p{x - ObjectRect.left, y - ObjectRect.top};
  if (FDragActive) {
    // A move that would carry the button past an end leaves it where it is.
    if (FTrackOrientation == tkHorizontal) {
      // Moves by the distance since the last report, which keeps the spot where the button was
      // gripped under the mouse.
      const int candidate = FButtonPoint.x + p.x - dragPoint_.x;
      if (candidate >= BeginPoint().x && candidate <= EndPoint().x) SetButtonPos(TPoint{candidate, FButtonPoint.y});
    } else {
      const int candidate = FButtonPoint.y + p.y - dragPoint_.y;
      if (candidate >= EndPoint().y && candidate <= BeginPoint().y) SetButtonPos(TPoint{FButtonPoint.x, candidate});
    }
  }
  // Renewed even after a refused move. When the mouse has run past the end and turns back, the
  // button follows at once by the distance moved, without waiting for the mouse to reach it.
  dragPoint_ = p;
  TspActiveSkinObject::MouseMove(x, y);
}

void TspSkinTrackBarObject::MouseUp(int x, int y, TMouseButton button) {
  if (button == mbLeft && FDragActive) {
    FDragActive = false;
    if (!IsNullRect(ActiveButtonRect())) skinForm_->DrawSkinObject(this);
  }
  TspActiveSkinObject::MouseUp(x, y, button);
}

void TspSkinTrackBarObject::Draw(TCanvas* canvas, bool) {
  const int w = RectWidth(skinrect), h = RectHeight(skinrect);
  if (w <= 0 || h <= 0) return;
  // Composed in a bitmap of its own and copied out once, so the half-drawn track never appears on
  // the canvas.
  TBitmap image(w, h);
  TCanvas* c = image.Canvas();
  // The part the button has passed comes from the active picture, when there is one.
  const bool split = HasPicture(FActiveBitmap) && !IsNullRect(activeskinrect);
  if (!split) {
    CopyPart(c, 0, 0, formPicture_, skinrect.left, skinrect.top, w, h);
  } else if (FTrackOrientation == tkHorizontal) {
    // The button's centre is the seam. On a track 100 wide with the button at 40, the active
    // picture fills 0 to 40 and the form picture 40 to 100.
    const int bx = Clamp(FButtonPoint.x, 0, w);
    CopyPart(c, 0, 0, FActiveBitmap, activeskinrect.left, activeskinrect.top, bx, h);
    CopyPart(c, bx, 0, formPicture_, skinrect.left + bx, skinrect.top, w - bx, h);
  } else {
    // Vertically the passed part lies below the button, so the active picture fills from the seam
    // down.
    const int by = Clamp(FButtonPoint.y, 0, h);
    CopyPart(c, 0, 0, formPicture_, skinrect.left, skinrect.top, w, by);
    CopyPart(c, 0, by, FActiveBitmap, activeskinrect.left, activeskinrect.top + by, w, h - by);
  }
  // The button images lie in the active picture; without one the track shows no button.
  const TRect source = FDragActive && !IsNullRect(ActiveButtonRect()) ? ActiveButtonRect() : ButtonRect();
  const TRect place = CalcButtonRect(FButtonPoint);
  if (HasPicture(FActiveBitmap) && !IsNullRect(source)) {
    const int bw = RectWidth(source), bh = RectHeight(source);
    if (ButtonTransparent()) {
      // The button image is cut out into its own bitmap first, because the transparent colour is a
      // property of a whole bitmap and is applied when that bitmap is drawn.
      TBitmap button(bw, bh);
      CopyPart(button.Canvas(), 0, 0, FActiveBitmap, source.left, source.top, bw, bh);
      button.SetTransparent(true);
      button.SetTransparentColor(ButtonTransparentColor());
      c->Draw(place.left, place.top, &button);
    } else {
      CopyPart(c, place.left, place.top, FActiveBitmap, source.left, source.top, bw, bh);
    }
  }
  canvas->Draw(ObjectRect.left, ObjectRect.top, &image);
}

// ---- Gauge ----

TspSkinGaugeObject::TspSkinGaugeObject(TspSkinnedForm* form, const TspDataSkinGauge* record)
    : TspActiveSkinObject(form, record) {
  FGaugeValue = GaugeRecord().minvalue;
  FProgressPoint = prevProgressPoint_ = CalcProgressPos();
}

// Horizontally this is the right edge of the fill, vertically its top edge. With a height of 50
// and a fifth of the range reached, y is 40, so the fill covers the lowest 10 pixels.
TPoint TspSkinGaugeObject::CalcProgressPos() const {
  const double k = Fraction(FGaugeValue, MinValue(), MaxValue());
  if (Kind() == gkHorizontal) return TPoint{int(Round(k * RectWidth(skinrect))), 0};
  return TPoint{0, int(Round(RectHeight(skinrect) * (1 - k)))};
}

// Updates value and fill position without painting; Draw reads the position, so both must change
// together.
void TspSkinGaugeObject::SimplySetValue(int value) {
  if (value == FGaugeValue) return;
  FGaugeValue = Clamp(value, MinValue(), MaxValue());
  prevProgressPoint_ = FProgressPoint;
  FProgressPoint = CalcProgressPos();
}

void TspSkinGaugeObject::SetValue(int value) {
  SimplySetValue(value);
  skinForm_->DrawSkinObject(this);
}

void TspSkinGaugeObject::Draw(TCanvas* canvas, bool update) {
  // The form picture shows the empty gauge already.
  if (FGaugeValue == MinValue() && !update) return;
  const int w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
  if (w <= 0 || h <= 0) return;
  TBitmap image(w, h);
  TCanvas* c = image.Canvas();
  // Without an active picture the fill is left out and the empty gauge shows.
  const TBitmap* fill = HasPicture(FActiveBitmap) && !IsNullRect(activeskinrect) ? FActiveBitmap : nullptr;
  if (Kind() == gkHorizontal) {
    // Limits the seam to the image, so neither of the two parts gets a negative width or reaches
    // past the edge.
    const int px = Clamp(FProgressPoint.x, 0, w);
    if (fill)
      CopyPart(c, 0, 0, fill, activeskinrect.left, activeskinrect.top, px, h);
    else
      CopyPart(c, 0, 0, formPicture_, skinrect.left, skinrect.top, px, h);
    CopyPart(c, px, 0, formPicture_, skinrect.left + px, skinrect.top, w - px, h);
  } else {
    const int py = Clamp(FProgressPoint.y, 0, h);
    CopyPart(c, 0, 0, formPicture_, skinrect.left, skinrect.top, w, py);
    if (fill)
      CopyPart(c, 0, py, fill, activeskinrect.left, activeskinrect.top + py, w, h - py);
    else
      CopyPart(c, 0, py, formPicture_, skinrect.left, skinrect.top + py, w, h - py);
  }
  canvas->Draw(ObjectRect.left, ObjectRect.top, &image);
}

void TspSkinGaugeObject::MouseEnter() {
  FIsActive = true;
  NoteHover(true);
}

void TspSkinGaugeObject::MouseLeave() {
  FIsActive = false;
  NoteHover(false);
}

// ---- Frame strips ----

TspSkinFrameObject::TspSkinFrameObject(TspSkinnedForm* form, const TspDataSkinObject* record, int frames,
                                       TFramesPlacement placement)
    : TspActiveSkinObject(form, record), countframes(frames), framesplacement(placement) {
  // Leaves before the division by the number of frames.
  if (countframes <= 0) return;
  if (framesplacement == fpHorizontal) {
    // Whole pixels only: a strip 100 wide with 3 frames gives frames of 33, and the last pixel
    // column belongs to none.
    frameWidth_ = RectWidth(activeskinrect) / countframes;
    frameHeight_ = RectHeight(activeskinrect);
  } else {
    frameHeight_ = RectHeight(activeskinrect) / countframes;
    frameWidth_ = RectWidth(activeskinrect);
  }
}

int TspSkinFrameObject::FrameOf(int value, int minValue, int maxValue) const {
  if (countframes < 2) return 1;
  // The range is split into one step fewer than there are frames, so that both ends have a frame.
  // From 0 to 100 with 5 frames the step is 25: 60 gives frame 3 and 100 gives frame 5.
  const int step = (maxValue - minValue) / (countframes - 1);
  // A range smaller than the number of steps rounds to 0; frame 1 is then shown instead of
  // dividing by zero.
  if (step == 0) return 1;
  const int frame = std::abs(value - minValue) / step + 1;
  // Rounding the step down can count past the strip: 0 to 5 with 4 frames has step 1, so 5 would
  // give frame 6 and is held at 4.
  return frame > countframes ? countframes : frame;
}

void TspSkinFrameObject::SetFrame(int index) {
  frameIndex_ = index;
  skinForm_->DrawSkinObject(this);
}

void TspSkinFrameObject::Draw(TCanvas* canvas, bool update) {
  if (!HasPicture(FActiveBitmap) || IsNullRect(activeskinrect) || frameWidth_ <= 0 || frameHeight_ <= 0) {
    // Nothing to cut frames from: the normal image of the form picture.
    if (update) CopyImage(canvas, formPicture_, skinrect);
    return;
  }
  // Frames count from 1. In a vertical strip with top 10 and frames 30 high, frame 2 covers 40 to
  // 70.
  const int n = frameIndex_;
  const TRect source = framesplacement == fpHorizontal
                           ? TRect{activeskinrect.left + frameWidth_ * (n - 1), activeskinrect.top,
                                   activeskinrect.left + frameWidth_ * n, activeskinrect.top + frameHeight_}
                           : TRect{activeskinrect.left, activeskinrect.top + frameHeight_ * (n - 1),
                                   activeskinrect.left + frameWidth_, activeskinrect.top + frameHeight_ * n};
  CopyImage(canvas, FActiveBitmap, source);
}

// ---- Frame gauge ----

TspSkinFrameGaugeObject::TspSkinFrameGaugeObject(TspSkinnedForm* form, const TspDataSkinFrameGaugeObject* record)
    : TspSkinFrameObject(form, record, record ? record->countframes : 0,
                         record ? record->framesplacement : fpHorizontal) {}

void TspSkinFrameGaugeObject::Draw(TCanvas* canvas, bool update) {
  // The frame is worked out from the value at each paint, so setters need not keep it up to date,
  // and an index given to SetFrame is replaced here.
  frameIndex_ = CalcFrame();
  TspSkinFrameObject::Draw(canvas, update);
}

// A value outside the range is dropped and the old one stays, unlike the plain gauge, which takes
// the nearest bound.
void TspSkinFrameGaugeObject::SimplySetValue(int value) {
  if (value != FGaugeValue && value >= MinValue() && value <= MaxValue()) FGaugeValue = value;
}

void TspSkinFrameGaugeObject::SetValue(int value) {
  if (value == FGaugeValue || value < MinValue() || value > MaxValue()) return;
  FGaugeValue = value;
  skinForm_->DrawSkinObject(this);
}

void TspSkinFrameGaugeObject::MouseEnter() {
  FIsActive = true;
  NoteHover(true);
}

void TspSkinFrameGaugeObject::MouseLeave() {
  FIsActive = false;
  NoteHover(false);
}

// ---- Frame regulator ----

TspSkinFrameRegulatorObject::TspSkinFrameRegulatorObject(TspSkinnedForm* form,
                                                         const TspDataSkinFrameRegulatorObject* record)
    : TspSkinFrameObject(form, record, record ? record->countframes : 0, record ? record->framesplacement : fpHorizontal) {
  // Starts at 0 or at the bound nearest to it: a range of 10 to 50 starts at 10.
  if (record) FRegulatorValue = Clamp(0, record->minvalue, record->maxvalue);
}

void TspSkinFrameRegulatorObject::Draw(TCanvas* canvas, bool update) {
  // As with the frame gauge, the value alone decides the frame at each paint.
  frameIndex_ = CalcFrame();
  TspSkinFrameObject::Draw(canvas, update);
}

// Leaves out the repaint but not the event. Equal and out-of-range values change nothing and raise
// nothing.
void TspSkinFrameRegulatorObject::SimplySetValue(int value) {
  if (value == FRegulatorValue || value < MinValue() || value > MaxValue()) return;
  FRegulatorValue = value;
  skinForm_->FrameRegulatorChangeValueEvent(IDName, FRegulatorValue);
}

void TspSkinFrameRegulatorObject::SetValue(int value) {
  if (value == FRegulatorValue || value < MinValue() || value > MaxValue()) return;
  FRegulatorValue = value;
  // Painted before the event, so a handler finds the new position on screen.
  skinForm_->DrawSkinObject(this);
  skinForm_->FrameRegulatorChangeValueEvent(IDName, FRegulatorValue);
}

int TspSkinFrameRegulatorObject::GetRoundValue(int x, int y) const {
  const int w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
  // A point outside the knob counts from its edge; the angle is the skinned regulator control's.
  return SkinControls::RoundAngle(w, h, Clamp(x, 0, w), Clamp(y, 0, h));
}

// Turns a mouse point into one number that grows in the direction of rising values: an angle for a
// round knob, otherwise a distance in pixels.
int TspSkinFrameRegulatorObject::PositionOf(int x, int y) const {
  const int px = x - ObjectRect.left, py = y - ObjectRect.top;
  switch (Kind()) {
    case rkRound: {
      // The exact centre has no angle: the previous one holds.
      const int angle = GetRoundValue(px, py);
      return angle < 0 ? FPrevPos : angle;
    }
    case rkHorizontal: return px;
    // Negated because y grows downwards, while dragging up has to raise the value.
    case rkVertical: return -py;
  }
  return 0;
}

// Works from FDragValue, which is limited to the range. At a bound further steps give the same
// value, and SetValue then neither repaints nor raises the event.
void TspSkinFrameRegulatorObject::Step(bool up) {
  FDragValue = Clamp(up ? FDragValue + FValueStep : FDragValue - FValueStep, MinValue(), MaxValue());
  SetValue(FDragValue);
}

void TspSkinFrameRegulatorObject::CalcValue() {
  if (countframes < 2) return;
  // One frame's extent is spread over the steps between the frames. A frame 60 wide with 7 frames
  // needs 10 pixels per step, and a range of 0 to 100 moves by 100 / 6 = 16 each time.
  const int k = Kind() == rkHorizontal ? frameWidth_ : frameHeight_;
  pixelStep_ = k / (countframes - 1);
  FValueStep = (MaxValue() - MinValue()) / (countframes - 1);
  // Both steps are at least 1, so a small knob or a narrow range can still be moved.
  if (pixelStep_ == 0) pixelStep_ = 1;
  if (FValueStep == 0) FValueStep = 1;
  // Short moves add up, since FPressPos stays until a full step is reached. A long jump counts as
  // a single step and FPressPos then starts again from the current point.
  if (std::abs(FCurrentPos - FPressPos) < pixelStep_) return;
  const bool up = FCurrentPos >= FPressPos;
  FPressPos = FCurrentPos;
  Step(up);
}

void TspSkinFrameRegulatorObject::CalcRoundValue() {
  if (countframes < 2) return;
  // A full turn is divided among the steps: 11 frames need 36 degrees each.
  pixelStep_ = 360 / (countframes - 1);
  FValueStep = (MaxValue() - MinValue()) / (countframes - 1);
  if (pixelStep_ == 0) pixelStep_ = 1;
  if (FValueStep == 0) FValueStep = 1;
  // Ordinary moves change the angle little; a difference above 300 means it has passed from one
  // end of the scale to the other.
  if (std::abs(FCurrentPos - FPrevPos) > 300) {
    // Crossed the seam at the bottom.
    FPressPos = FCurrentPos;
    // The direction is the reverse of what the numbers suggest: from 355 to 5 the angle falls, but
    // the knob was turned on upwards. The step is taken without regard to pixelStep_.
    Step(FCurrentPos < FPrevPos);
    return;
  }
  const bool up = FCurrentPos >= FPressPos;
  if (std::abs(FCurrentPos - FPressPos) < pixelStep_) return;
  FPressPos = FCurrentPos;
  Step(up);
}

void TspSkinFrameRegulatorObject::MouseDown(int x, int y, TMouseButton button) {
  FDragActive = true;
  // The drag has its own value, taken from the current one at the press, so a change made by other
  // means between drags is picked up.
  FDragValue = FRegulatorValue;
  FPressPos = PositionOf(x, y);
  // Gives the seam test of the first move a starting angle, and PositionOf something to fall back
  // on at the centre.
  if (Kind() == rkRound) FPrevPos = FPressPos;
  TspActiveSkinObject::MouseDown(x, y, button);
}

void TspSkinFrameRegulatorObject::MouseMove(int x, int y) {
  if (FDragActive) {
    FCurrentPos = PositionOf(x, y);
    if (Kind() == rkRound)
      CalcRoundValue();
    else
      CalcValue();
    // Renewed only after the calculation, because CalcRoundValue compares the new angle with the
    // previous one.
    FPrevPos = FCurrentPos;
  }
  TspActiveSkinObject::MouseMove(x, y);
}

void TspSkinFrameRegulatorObject::MouseUp(int x, int y, TMouseButton button) {
  FDragActive = false;
  TspActiveSkinObject::MouseUp(x, y, button);
}
