// The step buttons' hot tracking, repeat and faces.
#include "skin/boxctrls/StepButtons.h"

#include "skin/boxctrls/ResizeButton.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/draw/Glyphs.h"
#include "vcl/Graphics.h"
#include "BoxGeometry.h"

using SkinBoxCtrls::detail::Empty;
using SkinBoxCtrls::detail::Or;

namespace SkinBoxCtrls {

// Keeps the hover, press and repeat state of two buttons and tells the owner which step to take;
// it changes no value itself. Mouse events come in through Press, Track and Release, timer
// messages through Tick, and the drawing methods read the flags these leave in buttons_. hot_ and
// pressed_ hold a button index, or -1 for none.
TspStepButtons::TspStepButtons(TWinControl& control, TspStepEdges edges, TspStepHot hot)
    : control_(control), edges_(edges), hotRule_(hot) {}

void TspStepButtons::Track(int x, int y) {
  const auto contains = [&](const TRect& r) {
    // With inclusive edges a rect ending at 10 still takes x = 10, so two buttons sharing an edge
    // both match there; the loop gives that edge to kUp.
    if (edges_ == TspStepEdges::Inclusive) return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
    return detail::Contains(r, x, y);
  };
  previousHot_ = hot_;
  hot_ = -1;
  for (int i : {kUp, kDown}) {
    if (contains(buttons_[i].rect)) {
      hot_ = i;
      break;
    }
  }
  // While one button is held the other cannot turn hot. Dragging from one to the other counts as
  // leaving both, which pauses the repeat.
  if (pressed_ != -1 && hot_ != -1 && hot_ != pressed_) hot_ = -1;
  if (hot_ == previousHot_) return;
  if (previousHot_ != -1) Leave(previousHot_);
  if (hot_ != -1) Enter(hot_);
}

void TspStepButtons::Enter(int i) {
  if (hotRule_ == TspStepHot::Exclusive) {
    previousHot_ = 1 - i;
    buttons_[1 - i].hot = false;
  }
  buttons_[i].hot = true;
  control_.Repaint();
  // Coming back to the held button resumes the repeat at 50, not after the long wait. If the
  // pointer left before the first tick, firstTick_ is still set, so the next tick makes no step.
  if (repeats_ && buttons_[i].pressed) repeat_.Start(50);
}

// The pressed flag stays set, so Enter can resume the repeat when the pointer returns.
void TspStepButtons::Leave(int i) {
  buttons_[i].hot = false;
  control_.Repaint();
  if (repeats_ && buttons_[i].pressed) repeat_.Kill();
}

void TspStepButtons::Press(int x, int y, bool repeats) {
  repeats_ = repeats;
  Track(x, y);
  if (hotRule_ == TspStepHot::Exclusive) buttons_[hot_ == kUp ? kDown : kUp].hot = false;
  if (hot_ == -1) return;
  pressed_ = hot_;
  buttons_[pressed_].hot = true;
  buttons_[pressed_].pressed = true;
  control_.Repaint();
  if (!repeats_) return;
  // Tick turns mode 2 into +1 and mode 1 into -1; 0 means no repeat.
  repeatMode_ = pressed_ == kUp ? 2 : 1;
  firstTick_ = true;
  repeat_.Start(500);
}

void TspStepButtons::StopRepeat() {
  repeat_.Kill();
  repeatMode_ = 0;
}

// Gives the pressed button even when the pointer has moved off it, and -1 when nothing was
// pressed.
int TspStepButtons::Release() {
  const int i = pressed_;
  pressed_ = -1;
  if (i == -1) return -1;
  StopRepeat();
  buttons_[i].pressed = false;
  if (i != hot_) buttons_[i].hot = false;
  control_.Repaint();
  return i;
}

// Returns 0 for messages of other kinds. A held button waits 500, then 100 more, so its first step
// comes at 600.
int TspStepButtons::Tick(const TMessage& message) {
  if (!repeat_.Ticked(message)) return 0;
  if (firstTick_) {
    // The first wait is the long one; no step at its end.
    firstTick_ = false;
    repeat_.Start(100);
    return 0;
  }
  return repeatMode_ == 2 ? 1 : repeatMode_ == 1 ? -1 : 0;
}

void TspStepButtons::LeaveControl() {
  hot_ = -1;
  if (!buttons_[kUp].hot && !buttons_[kDown].hot) return;
  buttons_[kUp].hot = buttons_[kDown].hot = false;
  control_.Repaint();
}

// Drops the press without a step: a later Release returns -1.
void TspStepButtons::Cancel() {
  StopRepeat();
  if (pressed_ == -1) return;
  buttons_[pressed_].pressed = false;
  buttons_[kUp].hot = buttons_[kDown].hot = false;
  pressed_ = hot_ = -1;
  control_.Repaint();
}

void TspStepButtons::DrawPlain(TCanvas* canvas, int i, StylePainter::TspArrowDirection arrow) const {
  const TspStepButton& b = buttons_[i];
  // A held button looks pressed only while the pointer is on it.
  StylePainter::DrawButtonFace(canvas, b.rect, {.hot = b.hot, .pressed = b.pressed && b.hot});
  StylePainter::DrawArrow(canvas, b.rect, arrow, {});
}

void TspStepButtons::DrawSkinned(TCanvas* canvas, int i, const TRect& activeSource, const TRect& pressedSource,
                                 TBitmap* picture) const {
  const TspStepButton& b = buttons_[i];
  const TRect& down = Or(pressedSource, activeSource);
  // An idle button copies nothing, so what the canvas already shows stays.
  const TRect* source = b.pressed && b.hot ? &down : b.hot ? &activeSource : nullptr;
  if (source && !Empty(*source) && picture) canvas->CopyRect(b.rect, picture->Canvas(), *source);
}

void TspStepButtons::DrawResized(TCanvas* canvas, int i, StylePainter::TspArrowDirection arrow, TspSkinData* skin,
                                 const TspDataSkinButtonControl* record) const {
  const TspStepButton& b = buttons_[i];
  if (!skin || !record) {
    // Without the record the button stays an empty face; it still works.
    canvas->Brush()->SetColor(clBlack);
    canvas->FillRect(b.rect);
    return;
  }
  const bool down = b.pressed && b.hot;
  DrawResizeButton(*skin, *record, canvas, b.rect, b.hot, down);
  const TRect glyph = down ? SPUtils::Moved(b.rect, 2, 2) : b.rect;
  SPUtils::DrawArrowImage(canvas, glyph, down ? record->downfontcolor : b.hot ? record->activefontcolor : record->fontcolor,
                          int(arrow));
}

}  // namespace SkinBoxCtrls
