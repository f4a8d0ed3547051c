// The frame-strip controls: the strip and its frame, the switch, the animation, the frame gauge
// and the regulator with its drag arithmetic.
#include "skin/controls/FrameControls.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/draw/SkinRegion.h"
#include "vcl/ControlMessages.h"
#include "win32/Gdi.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;

namespace SkinControls {

// These controls show one frame at a time from a picture strip, taken from the skin record or,
// when there is none, from a default image. GetSkinData and CalcDefaultFrameSize both write the
// same strip fields (frame count, placement, frame size), and SetFrame, CopyFrame and SetBounds
// rely on whichever ran last. The switch and the animation move the frame number from a timer,
// while the value controls derive it from a value within a range. The regulator adds dragging: a
// pointer position becomes an angle or a coordinate, enough travel from an anchor becomes one
// value step, and the new value selects the frame.
int RoundAngle(int width, int height, int x, int y) {
  const int cx = width / 2, cy = height / 2;
  int base;
  // The four tests overlap on no point and give each axis to one quadrant: straight up falls here,
  // left in the next, down in the third and right in the last.
  if (x <= cx && y < cy) {
    base = 90;
  } else if (x < cx && y >= cy) {
    base = 180;
  } else if (x >= cx && y > cy) {
    base = 270;
  } else if (x > cx && y <= cy) {
    base = 0;
  } else {
    // The exact centre is the one point that reaches this branch. Leaving here also keeps r from
    // being zero in the division below.
    return -1;
  }
  const double dx = cx - x, dy = cy - y;
  const double r = std::sqrt(dx * dx + dy * dy);
  // The sine is taken against the axis where the quadrant starts, so the angle inside it grows
  // from 0 to 90 counter-clockwise. For bases 0 and 180 that axis is horizontal, hence dy; for the
  // others it is vertical, hence dx.
  const double s = (base == 0 || base == 180 ? std::abs(dy) : std::abs(dx)) / r;
  // Rounding can push the ratio slightly above 1, for which asin would return NaN.
  const double a = std::asin(std::min(1.0, s)) * 180.0 / std::numbers::pi;
  const int counterClockwise = int(std::trunc(base + a));
  // Turns the counter-clockwise angle from the right into a clockwise one from the bottom. In a
  // 100 by 100 control the point (50, 0) has base 90 and gives 180, the left edge gives 90 and the
  // right edge 270. A point just right of the bottom goes negative and wraps to about 359, so the
  // seam lies at the bottom.
  const int result = 270 - counterClockwise;
  return result < 0 ? result + 360 : result;
}

// N frames span N - 1 intervals, so 0..100 over 5 frames gives 25. The integer division yields 0
// when the range is smaller than the number of intervals; callers must handle that before dividing
// by the step.
int FrameValueStep(int minValue, int maxValue, int frames) {
  if (frames < 2) return 0;
  return (maxValue - minValue) / (frames - 1);
}

// Returns a 1-based frame number: with 0..100 and 5 frames, 60 / 25 + 1 gives frame 3. The result
// can exceed the strip when the range does not divide evenly: 0..11 over 5 frames has step 2, so
// 11 gives 6, and SetFrame clamps it.
int FrameOfValue(int value, int minValue, int maxValue, int frames) {
  const int step = FrameValueStep(minValue, maxValue, frames);
  if (step <= 0) return 1;
  return std::abs(value - minValue) / step + 1;
}

}  // namespace SkinControls

namespace {

// Out-of-range indexes and empty bitmaps both come back as null, so callers have a single test for
// "no picture". The skin keeps ownership of the bitmap.
TBitmap* PictureAt(TspSkinData* skin, int index) {
  if (!skin || index < 0 || index >= int(skin->ActivePictures.size())) return nullptr;
  TBitmap* picture = skin->ActivePictures[std::size_t(index)].get();
  return picture && !picture->Empty() ? picture : nullptr;
}

}  // namespace

// ---- TspFrameSkinControl ----

TspFrameSkinControl::TspFrameSkinControl(TComponent* owner)
    : TspSkinControl(owner), defaultImage_(std::make_unique<TBitmap>()), defaultMask_(std::make_unique<TBitmap>()) {
  SetShowHint(false);
}

TspFrameSkinControl::~TspFrameSkinControl() = default;

bool TspFrameSkinControl::Drawable() const { return Skinned() || !defaultImage_->Empty(); }

const TspDataSkinFrameControl* TspFrameSkinControl::FrameRecord() const {
  return SkinRecordAs<TspDataSkinFrameControl>();
}

// Measures the default strip into the fields that a skin also fills. With no default image it
// changes nothing, so measurements taken from a skin survive the call.
void TspFrameSkinControl::CalcDefaultFrameSize() {
  if (defaultImage_->Empty()) return;
  stripFrameCount_ = defaultFramesCount_;
  stripFramePlacement_ = defaultFramesPlacement_;
  if (stripFramePlacement_ == fpHorizontal) {
    frameWidth_ = defaultImage_->Width() / stripFrameCount_;
    frameHeight_ = defaultImage_->Height();
  } else {
    frameWidth_ = defaultImage_->Width();
    frameHeight_ = defaultImage_->Height() / stripFrameCount_;
  }
}

// Refreshes the strip fields from the current record. SetBounds, CreateWnd, ChangeSkinData and the
// erase handler call it before they use those fields.
void TspFrameSkinControl::GetSkinData() {
  TspSkinControl::GetSkinData();
  const TspDataSkinFrameControl* record = FrameRecord();
  if (!record) {
    // A record of another class draws nothing of its own: the control shows its default look.
    SkinRecordIndex = -1;
    // The frame size and count are left alone here, so values measured from the default image stay
    // valid for an unskinned control.
    skinPicture_ = skinMaskPicture_ = nullptr;
    return;
  }
  skinPictureRect_ = record->skinrect;
  SkinCursorIndex = record->cursorindex;
  skinPicture_ = PictureAt(skinData_, record->pictureindex);
  skinMaskPicture_ = PictureAt(skinData_, record->maskpictureindex);
  // A strip always has a start and an end frame.
  stripFrameCount_ = std::max(2, record->framescount);
  stripFramePlacement_ = record->framesplacement;
  if (stripFramePlacement_ == fpHorizontal) {
    frameWidth_ = RectWidth(skinPictureRect_) / stripFrameCount_;
    frameHeight_ = RectHeight(skinPictureRect_);
  } else {
    frameWidth_ = RectWidth(skinPictureRect_);
    frameHeight_ = RectHeight(skinPictureRect_) / stripFrameCount_;
  }
}

void TspFrameSkinControl::SetFrame(int number) {
  if (!Drawable()) return;
  // Frame numbers start at 1. The inner max keeps the upper bound from falling below the lower
  // one, which std::clamp requires.
  number = std::clamp(number, 1, std::max(1, stripFrameCount_));
  if (number == frameNumber_) return;
  frameNumber_ = number;
  Repaint();
}

// A drawable control takes the size of its frame: a request that changes the size has its width
// and height replaced, while a pure move passes through. The region is cut after the base call,
// when the new size is in force.
void TspFrameSkinControl::SetBounds(int left, int top, int width, int height) {
  GetSkinData();
  const bool toFrame = (width != Width() || height != Height()) && Drawable() && frameWidth_ > 0 && frameHeight_ > 0;
  if (toFrame) {
    width = frameWidth_;
    height = frameHeight_;
  }
  TspSkinControl::SetBounds(left, top, width, height);
  if (toFrame) {
    SetControlRegion();
    Repaint();
  }
}

void TspFrameSkinControl::ResizeToFrame() {
  if (frameWidth_ > 0 && frameHeight_ > 0) SetBounds(Left(), Top(), frameWidth_, frameHeight_);
}

// Applies a changed skin in a fixed order: read the record, fix the frame number, resize, then cut
// the region and paint.
void TspFrameSkinControl::ChangeSkinData() {
  GetSkinData();
  if (!Skinned() && !defaultImage_->Empty()) {
    CalcDefaultFrameSize();
    SetControlRegion();
    ResizeToFrame();
    Repaint();
    return;
  }
  // A new strip may be shorter than the old one; without this CopyFrame would read beyond its last
  // frame.
  if (Skinned() && frameNumber_ > stripFrameCount_) frameNumber_ = stripFrameCount_;
  if (UseSkinCursor) SetCursor(SkinControls::SkinCursor(skinData_, Skinned() ? SkinCursorIndex : -1));
  const int oldWidth = Width(), oldHeight = Height();
  if (Skinned()) ResizeToFrame();
  // When the size did change, SetBounds has already cut the region and repainted. This covers the
  // case where it stayed the same but the mask or picture may be new.
  if (!Skinned() || (Width() == oldWidth && Height() == oldHeight)) {
    SetControlRegion();
    Repaint();
  }
}

// Shapes the window by the mask of the look in use: the default mask when unskinned, the skin's
// mask otherwise. Without a mask the window returns to its full rectangle.
void TspFrameSkinControl::SetControlRegion() {
  HRGN region = nullptr;
  if (!Skinned() && !defaultMask_->Empty()) {
    SPUtils::CreateSkinSimplyRegion(region, defaultMask_.get());
  } else if (Skinned() && skinMaskPicture_) {
    SPUtils::CreateSkinSimplyRegion(region, skinMaskPicture_);
  }
  if (!region) {
    // A null region removes the shape. The call is skipped when no region was set before, which
    // saves a needless redraw.
    if (frameRegion_ && HandleAllocated()) SetWindowRgn(Handle(), nullptr, TRUE);
    frameRegion_ = nullptr;
    return;
  }
  if (HandleAllocated()) {
    // The window takes the region and frees the one it held.
    SetWindowRgn(Handle(), region, TRUE);
    // Kept as a sign that the window is shaped. The handle belongs to the window from here on and
    // must not be deleted.
    frameRegion_ = region;
  } else {
    // No window yet: CreateWnd cuts it again.
    DeleteObject(region);
    frameRegion_ = nullptr;
  }
}

void TspFrameSkinControl::CreateWnd() {
  TspSkinControl::CreateWnd();
  // A newly created window has no region, so the mask is read again and applied to it.
  GetSkinData();
  SetControlRegion();
}

void TspFrameSkinControl::Loaded() {
  TspSkinControl::Loaded();
  // Image, frame count and placement may be loaded in whatever order, so the frame is measured
  // once more when all are known.
  CalcDefaultFrameSize();
  if (!skinData_) SetControlRegion();
}

// Sizes B to one frame and copies the current frame into it; left and top locate the strip inside
// its picture. Frame 3 of a horizontal strip with 40-pixel frames starts at left + 80.
void TspFrameSkinControl::CopyFrame(TBitmap* B, TBitmap* strip, int left, int top) {
  B->SetSize(frameWidth_, frameHeight_);
  // A frame size of zero leaves B without pixels to copy into.
  if (B->Empty()) return;
  const int n = frameNumber_ - 1;
  const int x = left + (stripFramePlacement_ == fpHorizontal ? frameWidth_ * n : 0);
  const int y = top + (stripFramePlacement_ == fpHorizontal ? 0 : frameHeight_ * n);
  BitBlt(B->Canvas()->Handle(), 0, 0, frameWidth_, frameHeight_, strip->Canvas()->Handle(), x, y, SRCCOPY);
}

void TspFrameSkinControl::CreateControlDefaultImage(TBitmap* B) {
  if (defaultImage_->Empty()) {
    TCanvas* canvas = B->Canvas();
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(Rect(0, 0, B->Width(), B->Height()));
    canvas->Brush()->SetColor(clBtnShadow);
    canvas->FrameRect(Rect(0, 0, B->Width(), B->Height()));
    return;
  }
  // The strip fields may still hold a skin's measurements, so they are taken from the default
  // image again before the copy.
  CalcDefaultFrameSize();
  CopyFrame(B, defaultImage_.get(), 0, 0);
}

void TspFrameSkinControl::CreateControlSkinImage(TBitmap* B) {
  if (!skinPicture_) {
    CreateControlDefaultImage(B);
    return;
  }
  CopyFrame(B, skinPicture_, skinPictureRect_.left, skinPictureRect_.top);
}

void TspFrameSkinControl::Dispatch(TMessage& message) {
  // WParam carries the device context to draw on. Erase messages inside a paint go to the base
  // class.
  if (message.Msg == WM_ERASEBKGND && !InWMPaint && message.WParam != 0) {
    // Asked for the face outside a paint (a parent's image, a print): draw it there.
    const int w = Width(), h = Height();
    if (w > 0 && h > 0) {
      GetSkinData();
      TBitmap face;
      face.SetSize(w, h);
      if (Skinned()) {
        CreateControlSkinImage(&face);
      } else {
        CreateControlDefaultImage(&face);
      }
      // The face's own size is used because CopyFrame may have resized it to the frame.
      BitBlt(HDC(message.WParam), 0, 0, face.Width(), face.Height(), face.Canvas()->Handle(), 0, 0, SRCCOPY);
    }
    // A nonzero result tells Windows that the background is done, so it is not erased over the
    // face.
    message.Result = 1;
    return;
  }
  TspSkinControl::Dispatch(message);
}

bool TspFrameSkinControl::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinFrameControl*>(&record) != nullptr;
}

// The timer is created disabled, so nothing ticks until a control starts it. The control is its
// owner, and callers keep a plain pointer without deleting it.
TTimer* TspFrameSkinControl::NewFrameTimer(int interval, std::function<void()> tick) {
  auto* timer = new TTimer(this);
  timer->SetEnabled(false);
  timer->SetInterval(unsigned(interval));
  timer->SetOnTimer([tick = std::move(tick)](TObject*) { tick(); });
  return timer;
}

void TspFrameSkinControl::SetDefaultImage(TBitmap* value) {
  if (value) {
    defaultImage_->Assign(value);
  } else {
    defaultImage_->SetSize(0, 0);
  }
  // The old frame number may not exist in the new strip, so display restarts at the first frame.
  frameNumber_ = 1;
  CalcDefaultFrameSize();
  if (!defaultImage_->Empty() && !Skinned()) ResizeToFrame();
  Repaint();
}

void TspFrameSkinControl::SetDefaultMask(TBitmap* value) {
  if (value) {
    defaultMask_->Assign(value);
  } else {
    defaultMask_->SetSize(0, 0);
  }
  SetControlRegion();
  Repaint();
}

void TspFrameSkinControl::SetDefaultFramesCount(int value) {
  // The count is a divisor in CalcDefaultFrameSize, so it must never be zero.
  defaultFramesCount_ = std::max(1, value);
  CalcDefaultFrameSize();
  if (!defaultImage_->Empty() && !Skinned()) ResizeToFrame();
  Repaint();
}

void TspFrameSkinControl::SetDefaultFramesPlacement(TFramesPlacement value) {
  defaultFramesPlacement_ = value;
  CalcDefaultFrameSize();
  if (!defaultImage_->Empty() && !Skinned()) ResizeToFrame();
  Repaint();
}

// ---- TspSkinSwitch ----

TspSkinSwitch::TspSkinSwitch(TComponent* owner) : TspFrameSkinControl(owner) {
  SetBounds(Left(), Top(), 25, 50);
  frameTimer_ = NewFrameTimer(50, [this] { Tick(); });
}

// Stores the state before the picture follows, so OnChange can fire while the frames are still
// moving. It fires on each call outside the designer, even when the state is unchanged.
void TspSkinSwitch::SetState(TspSkinSwitchState value) {
  state_ = value;
  ChangeState();
  if (OnChange && !ComponentState().Contains(csDesigning)) OnChange(this);
}

void TspSkinSwitch::ChangeState() {
  if (!Drawable()) {
    Repaint();
  } else if (StripFrameCount() == 2) {
    // With two frames there is nothing between the ends, so the switch jumps without the timer.
    SetFrame(state_ == swOn ? 2 : 1);
  } else {
    frameTimer_->SetEnabled(true);
  }
}

// Moves one frame toward the end that matches state_ and stops the timer on the tick after
// arriving. As the state is read each time, a change midway reverses from the frame on show.
void TspSkinSwitch::Tick() {
  if (!Drawable()) return;
  if (state_ == swOn) {
    if (FrameNumber() < StripFrameCount()) {
      SetFrame(FrameNumber() + 1);
    } else {
      frameTimer_->SetEnabled(false);
    }
  } else if (FrameNumber() > 1) {
    SetFrame(FrameNumber() - 1);
  } else {
    frameTimer_->SetEnabled(false);
  }
}

void TspSkinSwitch::ChangeSkinData() {
  TspFrameSkinControl::ChangeSkinData();
  // A new skin shows the resting frame of the current state at once. A timer still running finds
  // the strip at its end and switches itself off.
  if (Drawable()) SetFrame(state_ == swOn ? StripFrameCount() : 1);
}

void TspSkinSwitch::Dispatch(TMessage& message) {
  TspFrameSkinControl::Dispatch(message);
  if ((message.Msg == CM_MOUSEENTER || message.Msg == CM_MOUSELEAVE) && !ComponentState().Contains(csDesigning))
    mouseOver_ = message.Msg == CM_MOUSEENTER;
}

void TspSkinSwitch::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // The button must be released over the control to toggle it. The state changes, and OnChange
  // runs, before the base class handles the release.
  if (button == mbLeft && mouseOver_) SetState(state_ == swOn ? swOff : swOn);
  TspFrameSkinControl::MouseUp(button, shift, x, y);
}

bool TspSkinSwitch::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinSwitchControl*>(&record) != nullptr;
}

// ---- TspSkinAnimate ----

TspSkinAnimate::TspSkinAnimate(TComponent* owner) : TspFrameSkinControl(owner) {
  SetBounds(Left(), Top(), 50, 50);
  frameTimer_ = NewFrameTimer(50, [this] { Tick(); });
}

// The tick callback captures this, so the timer is silenced before the object is taken apart.
TspSkinAnimate::~TspSkinAnimate() { frameTimer_->SetEnabled(false); }

void TspSkinAnimate::SetActive(bool value) {
  active_ = value;
  if (!Drawable()) return;
  if (value) {
    Start();
  } else {
    Stop();
  }
}

void TspSkinAnimate::Start() {
  // A single run starts from the beginning. Cycling and button animations go on from the current
  // frame.
  if (!CycleMode && !ButtonMode) RewindFrame();
  frameTimer_->SetEnabled(true);
  if (OnStart) OnStart(this);
}

void TspSkinAnimate::Stop() {
  frameTimer_->SetEnabled(false);
  if (OnStop) OnStop(this);
}

// In button mode the frames advance while the mouse is over the control and run back after it
// leaves, stopping at frame 1. Otherwise they only advance, and CycleMode wraps from the last
// frame to the first.
void TspSkinAnimate::Tick() {
  if (!Drawable()) return;
  if (!ButtonMode || mouseOver_) {
    if (FrameNumber() < StripFrameCount()) {
      SetFrame(FrameNumber() + 1);
    } else if (CycleMode) {
      SetFrame(1);
    }
  } else if (FrameNumber() > 1) {
    SetFrame(FrameNumber() - 1);
  } else {
    Stop();
  }
}

void TspSkinAnimate::Dispatch(TMessage& message) {
  TspFrameSkinControl::Dispatch(message);
  if (message.Msg != CM_MOUSEENTER && message.Msg != CM_MOUSELEAVE) return;
  if (ComponentState().Contains(csDesigning) || !Drawable()) return;
  mouseOver_ = message.Msg == CM_MOUSEENTER;
  // Leaving needs a start as well as entering, because the timer must run to play the frames back.
  // OnStart therefore fires for both.
  if (ButtonMode) Start();
}

bool TspSkinAnimate::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinAnimateControl*>(&record) != nullptr;
}

// ---- TspSkinFrameGauge ----

TspFrameValueControl::TspFrameValueControl(TComponent* owner) : TspFrameSkinControl(owner) {
  SetBounds(Left(), Top(), 50, 50);
}

void TspFrameValueControl::CalcFrame() {
  SetFrame(SkinControls::FrameOfValue(value_, minValue_, maxValue_, StripFrameCount()));
}

// Values outside the range are ignored, not clamped, and an equal value causes no notification.
// The frame is updated before ValueChanged, so a handler sees the matching picture.
void TspFrameValueControl::SetValue(int value) {
  if (value == value_ || value < minValue_ || value > maxValue_) return;
  value_ = value;
  if (Drawable()) CalcFrame();
  ValueChanged();
}

void TspFrameValueControl::SetMinValue(int value) {
  minValue_ = value;
  if (!Drawable()) return;
  if (value_ < minValue_) value_ = minValue_;
  // Moving a limit changes the mapping of value to frame, so the frame is recomputed even if the
  // value stays.
  CalcFrame();
}

void TspFrameValueControl::SetMaxValue(int value) {
  maxValue_ = value;
  if (!Drawable()) return;
  if (value_ > maxValue_) value_ = maxValue_;
  CalcFrame();
}

void TspFrameValueControl::ChangeSkinData() {
  TspFrameSkinControl::ChangeSkinData();
  // The new strip may have another number of frames, which puts the same value on a different one.
  if (Drawable()) CalcFrame();
}

bool TspSkinFrameGauge::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinFrameGauge*>(&record) != nullptr;
}

// ---- TspSkinFrameRegulator ----

void TspSkinFrameRegulator::SetDefaultKind(TRegulatorKind value) {
  defaultKind_ = value;
  regulatorKind_ = value;
}

void TspSkinFrameRegulator::CalcDefaultFrameSize() {
  TspFrameSkinControl::CalcDefaultFrameSize();
  // The kind goes with the look: measuring the default image brings back the default kind, and
  // GetSkinData replaces it with the record's.
  regulatorKind_ = defaultKind_;
}

void TspSkinFrameRegulator::GetSkinData() {
  TspFrameSkinControl::GetSkinData();
  if (auto* r = SkinRecordAs<TspDataSkinFrameRegulator>())
    regulatorKind_ = r->kind;
}

void TspSkinFrameRegulator::CalcFrame() {
  // At least 1, so that a drag still moves the value when the range has fewer units than the strip
  // has intervals.
  valueStep_ = std::max(1, SkinControls::FrameValueStep(minValue_, maxValue_, StripFrameCount()));
  TspFrameValueControl::CalcFrame();
}

void TspSkinFrameRegulator::ValueChanged() {
  if (OnChange) OnChange(this);
}

bool TspSkinFrameRegulator::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinFrameRegulator*>(&record) != nullptr;
}

// Reduces the pointer to one number that grows in the direction of a rising value: clockwise
// degrees from the bottom, x to the right, or y negated so that moving up counts as more.
int TspSkinFrameRegulator::PositionOf(int x, int y) const {
  switch (regulatorKind_) {
    case rkRound: {
      // The exact centre has no angle: the previous one holds.
      const int angle = SkinControls::RoundAngle(Width(), Height(), x, y);
      return angle < 0 ? previousPosition_ : angle;
    }
    case rkHorizontal:
      return x;
    case rkVertical:
      return -y;
  }
  return 0;
}

void TspSkinFrameRegulator::StepValue(bool up) {
  // The drag keeps its own value and holds it within the range, since SetValue would reject one
  // beyond it. The inner max keeps the clamp bounds in order.
  dragValue_ = std::clamp(up ? dragValue_ + valueStep_ : dragValue_ - valueStep_, minValue_, std::max(minValue_, maxValue_));
  SetValue(dragValue_);
}

void TspSkinFrameRegulator::CalcRoundValue() {
  if (!Skinned()) CalcDefaultFrameSize();
  const int n = std::max(1, StripFrameCount() - 1);
  // With 5 frames there are 4 intervals, so a quarter turn of 90 degrees makes one step; over
  // 0..100 that step is 25.
  positionStep_ = std::max(1, 360 / n);
  valueStep_ = std::max(1, (maxValue_ - minValue_) / n);
  bool clockwise;
  int distance;
  // A jump of more than 300 degrees between two moves is taken as a wrap from 359 to 0 or back,
  // not as a real turn.
  if (std::abs(currentPosition_ - previousPosition_) <= 300) {
    distance = std::abs(currentPosition_ - stepAnchor_);
    clockwise = currentPosition_ >= stepAnchor_;
  } else {
    // The pointer crossed the seam at the bottom: one step in the direction it went.
    stepAnchor_ = currentPosition_;
    // Across the seam the comparison is reversed: going from 350 to 10 is clockwise although the
    // number fell.
    clockwise = currentPosition_ < previousPosition_;
    distance = positionStep_;
  }
  if (distance < positionStep_) return;
  // The anchor moves to the pointer, so a single mouse move gives at most one step however far it
  // went.
  stepAnchor_ = currentPosition_;
  StepValue(clockwise);
}

// The straight counterpart of CalcRoundValue: travel is measured in pixels along the frame. A
// frame 100 wide with 5 frames in the strip needs 25 pixels for each step.
void TspSkinFrameRegulator::CalcValue() {
  const int length = regulatorKind_ == rkHorizontal ? FrameWidth() : FrameHeight();
  const int n = std::max(1, StripFrameCount() - 1);
  positionStep_ = std::max(1, length / n);
  valueStep_ = std::max(1, (maxValue_ - minValue_) / n);
  if (std::abs(currentPosition_ - stepAnchor_) < positionStep_) return;
  const bool up = currentPosition_ > stepAnchor_;
  stepAnchor_ = currentPosition_;
  StepValue(up);
}

void TspSkinFrameRegulator::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  dragging_ = true;
  // A drag starts from the current value and the pressed point, so pressing alone changes nothing.
  dragValue_ = value_;
  stepAnchor_ = PositionOf(x, y);
  if (regulatorKind_ == rkRound) previousPosition_ = stepAnchor_;
  TspFrameSkinControl::MouseDown(button, shift, x, y);
}

void TspSkinFrameRegulator::MouseMove(TShiftState shift, int x, int y) {
  if (dragging_ && Drawable()) {
    currentPosition_ = PositionOf(x, y);
    if (regulatorKind_ == rkRound) {
      CalcRoundValue();
    } else {
      CalcValue();
    }
    // Updated after the calculation, which compares the new angle with the previous one to detect
    // the seam.
    previousPosition_ = currentPosition_;
  }
  TspFrameSkinControl::MouseMove(shift, x, y);
}

void TspSkinFrameRegulator::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  dragging_ = false;
  TspFrameSkinControl::MouseUp(button, shift, x, y);
}
