// The range bar (a float position over a range, a window of which shows) and the gauge bar (an
// integer position between Min and Max): handle placement, dragging, repeat steps and the wheel.
#include <algorithm>
#include <cstdint>

#include "bitmap32/LowLevel.h"
#include "bitmap32/RangeBars.h"

namespace Bmp32 {
namespace {

// Turns drags, repeat steps and wheel turns into a position, and places the handle from that
// position. In both bars SetPosition limits the value, then calls Invalidate and DoChange if it
// really moved. Drags and repeat steps reach it through UserMove, which holds a UserChange object
// meanwhile and reports whether anything moved. MouseDown must note the position at the press,
// because MouseMove measures from there. The range bar sizes its handle by the share of the range
// in view, while the gauge bar has a set handle length and maps Min..Max onto the free track.
constexpr int kMinHandle = 17;

int Along(const TRect& r, bool horz) { return horz ? r.right - r.left : r.bottom - r.top; }

// The handle of length `size` at `offset` along the track.
TRect HandleAt(const TRect& track, bool horz, int offset, int size) {
  if (horz) return TRect{track.left + offset, track.top, track.left + offset + size, track.bottom};
  return TRect{track.left, track.top + offset, track.right, track.top + offset + size};
}

}  // namespace

// ---- TCustomRangeBar ----

TCustomRangeBar::TCustomRangeBar(TComponent* owner) : TArrowBar(owner) { UpdateEffectiveWindow(); }

void TCustomRangeBar::SetIncrement(TRBIncrement value) { increment_ = std::clamp(value, 1, 32768); }

void TCustomRangeBar::UpdateEffectiveWindow() {
  // A window of zero stands for automatic: the length of the control along the bar is used.
  effectiveWindow_ = window_ > 0 ? window_ : (Horizontal() ? Width() : Height());
}

void TCustomRangeBar::AdjustPosition() {
  // The upper limit goes first because it can be negative. Range 100 with window 300 gives -200,
  // and the zero test then settles on 0.
  if (position_ > float(range_ - effectiveWindow_)) position_ = float(range_ - effectiveWindow_);
  if (position_ < 0) position_ = 0;
}

// Keeps the middle of the view at the same fraction of the range. Window 100 at position 100 of
// range 400 has its middle at 0.375; when the range grows to 800 the position becomes 300 - 50 =
// 250. If the old view covered the whole range, the new one starts in the middle.
void TCustomRangeBar::Recentre(int oldWindow, int oldRange) {
  if (!centering_ || effectiveWindow_ >= range_) return;
  const float centre =
      oldWindow < oldRange && oldRange != 0 ? (float(oldWindow) * 0.5f + position_) / float(oldRange) : 0.5f;
  position_ = float(range_) * centre - float(effectiveWindow_) * 0.5f;
}

void TCustomRangeBar::SetPosition(float value) {
  if (value == position_) return;
  const float old = position_;
  position_ = value;
  AdjustPosition();
  // A request past an end may be limited back to the old position, and then there is no repaint
  // and no change event.
  if (position_ == old) return;
  Invalidate();
  DoChange();
}

bool TCustomRangeBar::UserMove(float value) {
  // Must stay alive across SetPosition, since DoChange runs inside that call.
  UserChange user(*this);
  const float old = position_;
  SetPosition(value);
  return position_ != old;
}

void TCustomRangeBar::SetParams(int newRange, int newWindow) {
  newRange = std::max(newRange, 0);
  newWindow = std::max(newWindow, 0);
  if (newRange == range_ && newWindow == window_) return;
  // Taken before the fields are overwritten, because Recentre needs the old proportions. The
  // position is then written directly, so DoChange is not called from here.
  const int oldWindow = effectiveWindow_;
  const int oldRange = range_;
  range_ = newRange;
  window_ = newWindow;
  UpdateEffectiveWindow();
  Recentre(oldWindow, oldRange);
  AdjustPosition();
  Invalidate();
}

void TCustomRangeBar::Resize() {
  if (centering_) {
    const int oldWindow = effectiveWindow_;
    UpdateEffectiveWindow();
    Recentre(oldWindow, range_);
    AdjustPosition();
  }
  TArrowBar::Resize();
}

bool TCustomRangeBar::DrawEnabled() { return Enabled() && effectiveWindow_ < range_; }

TRect TCustomRangeBar::GetHandleRect() {
  const TRect track = GetTrackBoundary();
  const bool horz = Horizontal();
  const int length = Along(track, horz);
  // A track no longer than the smallest handle has no room for one, so the rectangle is empty.
  if (length <= kMinHandle) return TRect{0, 0, 0, 0};
  if (range_ <= effectiveWindow_) return track;
  // The handle takes the share of the track that the window takes of the range: track 200, range
  // 1000 and window 250 give 50 pixels, and position 300 puts it at 60. The 64-bit product avoids
  // overflow.
  int size = RoundEven(double(std::int64_t(length) * effectiveWindow_) / double(range_));
  int offset;
  // A handle raised to the minimum needs its own mapping. With window 20 the true size is 4;
  // position 980 scaled by the range would start at 196 and stick out, whereas 183 * 980 / 980
  // ends exactly at 200.
  if (size < kMinHandle) {
    size = kMinHandle;
    offset = RoundEven(double(length - kMinHandle) * double(position_) / double(range_ - effectiveWindow_));
  } else {
    offset = RoundEven(double(length) * double(position_) / double(range_));
  }
  return HandleAt(track, horz, offset, size);
}

void TCustomRangeBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Tested before the inherited handler, so that one does not see the press either.
  if (effectiveWindow_ >= range_) {
    // Nothing to scroll: the press is ignored altogether.
    dragZone_ = zNone;
    return;
  }
  TArrowBar::MouseDown(button, shift, x, y);
  if (button == mbLeft && dragZone_ == zHandle) {
    StopDragTracking();
    posBeforeDrag_ = position_;
  }
}

void TCustomRangeBar::MouseMove(TShiftState shift, int x, int y) {
  TArrowBar::MouseMove(shift, x, y);
  if (dragZone_ != zHandle || range_ <= effectiveWindow_) return;
  const bool horz = Horizontal();
  const int d = horz ? x - pressPoint_.x : y - pressPoint_.y;
  const int track = ClientLength() - 2 * GetButtonSize() - (BorderStyle() == bsSingle ? 2 : 0);
  if (track <= 0) return;
  float delta;
  // Makes the same choice as GetHandleRect and inverts its mapping, so the handle keeps up with
  // the pointer. On a track of 200 and a range of 1000, 10 pixels move the position by 50 with
  // window 250, and by 54 with window 20.
  if (RoundEven(double(std::int64_t(track) * effectiveWindow_) / double(range_)) < kMinHandle) {
    if (track <= kMinHandle) return;  // no room for the handle to travel
    delta = float(RoundEven(double(range_ - effectiveWindow_) * d / double(track - kMinHandle)));
  } else {
    delta = float(double(range_) * d / double(track));
  }
  // Added to the position at the press, not the current one, so rounding does not build up and
  // returning to the press point restores the start.
  UserMove(posBeforeDrag_ + delta);
}

void TCustomRangeBar::TimerHandler(TObject* sender) {
  TArrowBar::TimerHandler(sender);
  // A page step moves by one visible window, a plain step by the increment; the result tells
  // RepeatStep whether the bar still moved.
  RepeatStep([this](int sign, bool page) {
    return UserMove(position_ + float(sign) * float(page ? effectiveWindow_ : increment_));
  });
}

bool TCustomRangeBar::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  if (!TArrowBar::DoMouseWheel(shift, wheelDelta, mousePos)) {
    // One wheel notch is 120 units and moves one increment. Smaller turns count too, as the
    // position is a float: 60 units with increment 1 add 0.5.
    SetPosition(position_ + float(increment_) * float(wheelDelta) / 120.0f);
  }
  return true;
}

// ---- TCustomGaugeBar ----

TCustomGaugeBar::TCustomGaugeBar(TComponent* owner) : TArrowBar(owner) {}

void TCustomGaugeBar::SetHandleSize(int value) {
  value = std::max(value, 0);
  if (value == handleSize_) return;
  handleSize_ = value;
  Invalidate();
}

void TCustomGaugeBar::SetMin(int value) {
  // Outside loading, Min stays below Max: with Max 100, a Min of 150 becomes 99. While loading,
  // the two may arrive in either order, so the value is taken as it is.
  if (!ComponentState().Contains(csLoading) && value >= max_) value = max_ - 1;
  if (value == min_) return;
  min_ = value;
  // Sends the old position through the new limits, which raises DoChange if it had to move.
  SetPosition(position_);
  Invalidate();
}

void TCustomGaugeBar::SetMax(int value) {
  if (!ComponentState().Contains(csLoading) && min_ >= value) value = min_ + 1;
  if (value == max_) return;
  max_ = value;
  SetPosition(position_);
  Invalidate();
}

void TCustomGaugeBar::SetPosition(int value) {
  // Min and Max may stand out of order while a form loads: Min wins then.
  value = std::max(std::min(value, max_), min_);
  if (value == position_) return;
  position_ = value;
  Invalidate();
  DoChange();
}

bool TCustomGaugeBar::UserMove(int value) {
  UserChange user(*this);
  const int old = position_;
  SetPosition(value);
  return position_ != old;
}

// Used for both drawing and dragging so that they agree on the free track. A handle size of zero
// takes the bar's thickness. A handle that would fill the track is cut to leave one pixel of
// travel, and a track of zero length gives a handle of 0.
void TCustomGaugeBar::HandleMetrics(int& trackLength, int& handleLength) {
  trackLength = Along(GetTrackBoundary(), Horizontal());
  handleLength = handleSize_ > 0 ? handleSize_ : ClientThickness();
  if (trackLength - handleLength <= 0) handleLength = trackLength - 1;
  handleLength = std::max(handleLength, 0);
}

TRect TCustomGaugeBar::GetHandleRect() {
  const TRect track = GetTrackBoundary();
  int length, size;
  HandleMetrics(length, size);
  const int span = max_ - min_;
  // Min maps to the start of the track and Max to the last place where the handle fits: 80 free
  // pixels and position 5 of 0..10 give 40. An empty or reversed span puts the handle at the start
  // instead of dividing by it.
  const int offset = span > 0 ? RoundEven(double(length - size) * double(position_ - min_) / double(span)) : 0;
  return HandleAt(track, Horizontal(), offset, size);
}

void TCustomGaugeBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TArrowBar::MouseDown(button, shift, x, y);
  if (button == mbLeft && dragZone_ == zHandle) {
    StopDragTracking();
    posBeforeDrag_ = float(position_);
  }
}

void TCustomGaugeBar::MouseMove(TShiftState shift, int x, int y) {
  TArrowBar::MouseMove(shift, x, y);
  if (dragZone_ != zHandle) return;
  int length, size;
  HandleMetrics(length, size);
  // Without free track the division below has no meaning.
  if (length - size <= 0) return;
  const int d = Horizontal() ? x - pressPoint_.x : y - pressPoint_.y;
  // The inverse of the placement in GetHandleRect: with 80 free pixels for 0..10, a drag of 12
  // pixels from 0 gives 1.5, which rounds to 2.
  UserMove(RoundEven(double(posBeforeDrag_) + double(max_ - min_) * d / double(length - size)));
}

void TCustomGaugeBar::TimerHandler(TObject* sender) {
  TArrowBar::TimerHandler(sender);
  RepeatStep([this](int sign, bool page) { return UserMove(position_ + sign * (page ? largeChange_ : smallChange_)); });
}

bool TCustomGaugeBar::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  // Multiplying before the integer division keeps part of a small turn: step 5 and 60 units give
  // 2. The fraction is dropped, so step 1 and 60 units give 0.
  if (!TArrowBar::DoMouseWheel(shift, wheelDelta, mousePos)) SetPosition(position_ + smallChange_ * wheelDelta / 120);
  return true;
}

}  // namespace Bmp32
