// The skinned scroll bar: range arithmetic, layout, press, drag, the repeat timer, keys and faces.
#include "skin/controls/ScrollBar.h"

#include <algorithm>
#include <memory>

#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/draw/EffectBmp.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/StylePainter.h"
#include "vcl/ControlMessages.h"
#include "vcl/SysUtils.h"
#include "win32/Input.h"
#include "win32/WindowFrame.h"
#include "ControlGeometry.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;
using SkinControls::detail::Contains;
using SkinControls::detail::Empty;
using SkinControls::detail::RoundHalfEven;

namespace {

// This is an edge coordinate, not a width: the default button runs from 1 to 17 and is 16 pixels
// long, and the track begins at 17.
constexpr int kDefaultButton = 17;
constexpr int kDefaultThumb = 16;

// Returns one of its arguments by reference, so neither may be a temporary that dies before the
// result is used. Calls can be chained, as the thumb does from pressed to active to normal.
const TRect& Or(const TRect& r, const TRect& fallback) { return Empty(r) ? fallback : r; }

}  // namespace

TspSkinScrollBar::TspSkinScrollBar(TComponent* owner) : TspSkinValueBar(owner) {
  SetBounds(Left(), Top(), 200, 19);
  SetSkinDataName("hscrollbar");
  SetDefaultHeight(19);
}

TspSkinScrollBar::~TspSkinScrollBar() { repeat_.Kill(); }

// ---- range ----

int TspSkinScrollBar::Clamped(int value) const {
  // The last position still shows a full page. With min 0, max 99 and page 10 it is 90; with page
  // 0 it is 99.
  if (value < min_) return min_;
  return std::min(value, pageSize_ == 0 ? max_ : max_ - pageSize_ + 1);
}

// The comparison uses the clamped value, so pushing against an end neither repaints nor fires. It
// also ends the loop when an OnChange handler sets the same position again.
void TspSkinScrollBar::SetPosition(int value) {
  const int clamped = Clamped(value);
  if (clamped == position_) return;
  position_ = clamped;
  Repaint();
  Fire(OnChange);
}

// For callers that bring the bar in step with a view: no OnChange, so the view is not told about a
// move it made itself.
void TspSkinScrollBar::SimplySetPosition(int value) {
  const int clamped = Clamped(value);
  if (clamped == position_) return;
  position_ = clamped;
  Repaint();
}

void TspSkinScrollBar::SetRange(int min, int max, int position, int pageSize) {
  // A view brings its bars in step after every paint: an unchanged range paints nothing.
  if (min == min_ && max == max_ && pageSize == pageSize_ && Clamped(position) == position_) return;
  min_ = min;
  max_ = max;
  pageSize_ = pageSize;
  // Clamped reads the limits and the page size, so the position can be set only after the three
  // new values are stored.
  position_ = Clamped(position);
  Repaint();
}

void TspSkinScrollBar::SetMax(int value) {
  max_ = value;
  // A lower maximum can pull the position down. Like the other range setters, this repaints but
  // fires no OnChange.
  position_ = Clamped(position_);
  Repaint();
}

void TspSkinScrollBar::SetMin(int value) {
  min_ = value;
  if (position_ < min_) position_ = min_;
  Repaint();
}

void TspSkinScrollBar::SetPageSize(int value) {
  // The page is taken only if it fits behind the current position. With 0 to 99 and position 40, a
  // page of 60 is accepted and 61 is ignored.
  if (value + position_ <= max_ - min_ + 1) pageSize_ = value;
  Repaint();
}

void TspSkinScrollBar::SetSmallChange(int value) {
  if (value == smallChange_) return;
  smallChange_ = value;
  Repaint();
}

void TspSkinScrollBar::SetLargeChange(int value) {
  if (value == largeChange_) return;
  largeChange_ = value;
  Repaint();
}

void TspSkinScrollBar::SetKind(TScrollBarKind value) {
  if (value != kind_) {
    kind_ = value;
    Repaint();
  }
  // The skin name, the bounds and the default sizes are adapted only when the kind is changed in
  // the designer. During loading the stored properties bring their own values, which this would
  // overwrite.
  if (!ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
  const bool vertical = value == sbVertical;
  SetSkinDataName(vertical ? "vscrollbar" : "hscrollbar");
  // Width and height are swapped only if the longer side runs the wrong way, so a bar that already
  // fits its new direction keeps its shape.
  if ((vertical && Width() > Height()) || (!vertical && Height() > Width())) SetBounds(Left(), Top(), Height(), Width());
  if (vertical) {
    // The thickness passes from one default to the other, so it has to be read before the next
    // line clears its source.
    SetDefaultWidth(DefaultHeight());
    SetDefaultHeight(0);
  } else {
    SetDefaultHeight(DefaultWidth());
    SetDefaultWidth(0);
  }
}

void TspSkinScrollBar::SetBoth(bool value) {
  if (value == both_) return;
  both_ = value;
  if (!ComponentState().Contains(csDesigning)) {
    if (both_) {
      // The name in use is remembered so that switching both_ off can bring it back. In the
      // designer the name is left alone.
      savedSkinDataName_ = SkinDataName();
      SetSkinDataName(BothSkinDataName);
    } else if (!savedSkinDataName_.empty()) {
      SetSkinDataName(savedSkinDataName_);
    }
  }
  // Without a skin record a repaint is enough, as painting computes the layout. With one, the
  // changed name may lead to another record, so the skin data is loaded again.
  if (SkinRecordIndex == -1) {
    Repaint();
  } else {
    ChangeSkinData();
  }
}

void TspSkinScrollBar::SetBothMarkerWidth(int value) {
  if (value < 0) return;
  bothMarkerWidth_ = value;
  // The width affects just the layout without a record, so a skinned bar has nothing to repaint.
  if (SkinRecordIndex == -1) Repaint();
}

// ---- skin ----

bool TspSkinScrollBar::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinScrollBarControl*>(&record) != nullptr;
}

void TspSkinScrollBar::GetSkinData() {
  // The base class finds SkinRecordIndex first; the cast after it depends on that index.
  TspSkinCustomControl::GetSkinData();
  record_ = SkinRecordAs<TspDataSkinScrollBarControl>();
  // A record of another class cannot lay the bar out: it draws its own look.
  if (!record_) SkinRecordIndex = -1;
}

void TspSkinScrollBar::Notification(TComponent* component, TOperation operation) {
  TspSkinCustomControl::Notification(component, operation);
  // record_ points into the skin data. Once the base class has let go of that data, keeping the
  // pointer would leave it dangling.
  if (operation == opRemove && !skinData_) record_ = nullptr;
}

void TspSkinScrollBar::CalcSize(int& W, int& H) {
  TspSkinCustomControl::CalcSize(W, H);
  // The base call may change the size, so the parts are laid out after it.
  CalcRects();
}

// ---- layout ----

void TspSkinScrollBar::CalcRects() {
  // Layout runs in two stages: the buttons and the track first, then the thumb from the range.
  // Nothing in the setters updates the rectangles, so painting, a press and a paging tick each
  // call this before they rely on them.
  const bool horizontal = Horizontal();
  int minLength;
  TRect up, down, track;
  if (!record_) {
    if (horizontal) {
      const int w = both_ ? Width() - bothMarkerWidth_ : Width();
      // The down button sits at the left or top and lowers the position; the up button sits at the
      // far end and raises it.
      down = Rect(1, 1, kDefaultButton, Height() - 1);
      up = Rect(w - kDefaultButton, 1, w - 1, Height() - 1);
      track = Rect(kDefaultButton, 1, w - kDefaultButton, Height() - 1);
    } else {
      down = Rect(1, 1, Width() - 1, kDefaultButton);
      up = Rect(1, Height() - kDefaultButton, Width() - 1, Height() - 1);
      track = Rect(1, kDefaultButton, Width() - 1, Height() - kDefaultButton);
    }
    minLength = kDefaultThumb;
  } else {
    const TspDataSkinScrollBarControl& r = *record_;
    // How far the bar has outgrown its skin image. With a skinrect 100 wide and a bar of 160,
    // delta is 60: the track ends 60 later and a button at the far end moves by 60, while one at
    // the near end stays put.
    const int delta = horizontal ? Width() - RectWidth(r.skinrect) : Height() - RectHeight(r.skinrect);
    track = r.trackarea;
    (horizontal ? track.right : track.bottom) += delta;
    up = r.upbuttonrect;
    down = r.downbuttonrect;
    // Buttons past the stretching part move with the bar's far end.
    for (TRect* b : {&up, &down}) {
      if (horizontal && b->left >= r.righttoppoint.x) OffsetRect(b, delta, 0);
      if (!horizontal && b->top >= r.leftbottompoint.y) OffsetRect(b, 0, delta);
    }
    minLength = horizontal ? RectWidth(r.thumbrect) : RectHeight(r.thumbrect);
  }
  const int trackStart = horizontal ? track.left : track.top;
  const int trackEnd = horizontal ? track.right : track.bottom;
  int length = minLength;
  double f;
  if (pageSize_ == 0) {
    // Without a page the thumb keeps its minimum length and the fraction runs over the whole
    // range. Equal limits would divide by zero, so they give 0.
    f = max_ == min_ ? 0 : double(position_ - min_) / double(max_ - min_);
  } else {
    const int range = max_ - min_ + 1;
    // The thumb takes the page's share of the track. A track of 200 with 0 to 99 and page 25 gives
    // 50; the minimum keeps it large enough to grab when the page is tiny.
    length = std::max(range == 0 ? 0 : RoundHalfEven(double(trackEnd - trackStart) * pageSize_ / range), minLength);
    // The number of steps the position can take: with 0 to 99 and page 25 it is 75, so position 30
    // gives the fraction 0.4.
    const int room = max_ - pageSize_ + 1 - min_;
    if (!record_) {
      f = room <= 0 ? 1 : double(position_ - min_) / room;
    } else if (horizontal) {
      f = room == 0 ? 0 : double(position_ - min_) / room;
    } else {
      f = room <= 0 ? 0 : double(position_ - min_) / room;
    }
  }
  const int h = length / 2;
  // The travel describes the thumb's centre, so half a thumb is taken off at both ends. In a track
  // from 0 to 200 a thumb of 50 has its centre between 25 and 175 and never leaves the track.
  travel_.Place(trackStart + h, trackEnd - h, f);
  const int centre = travel_.Start() + travel_.Offset();
  // Both sides use the halved length, so an odd length loses a pixel: 51 becomes 50.
  const int from = centre - h, to = centre + h;
  TRect thumb;
  if (!record_) {
    thumb = horizontal ? Rect(from, track.top, to, track.bottom) : Rect(track.left, from, track.right, to);
  } else {
    const TRect& t = record_->thumbrect;
    if (horizontal) {
      // Across the bar the skin thumb keeps its own height and is centred in the track; it is
      // stretched only along the travel.
      const int top = track.top + RectHeight(track) / 2 - RectHeight(t) / 2;
      thumb = Rect(from, top, to, top + RectHeight(t));
    } else {
      const int left = track.left + RectWidth(track) / 2 - RectWidth(t) / 2;
      thumb = Rect(left, from, left + RectWidth(t), to);
    }
  }
  track_ = track;
  parts_[kThumb].rect = thumb;
  parts_[kUpButton].rect = up;
  parts_[kDownButton].rect = down;
}

// The reverse of the layout, turning a travel offset into a position. With a page the ends are set
// again from the stored track and thumb, and the span is the number of steps: 75 for 0 to 99 with
// page 25.
int TspSkinScrollBar::CalcValue(int offset) {
  if (pageSize_ != 0) {
    const TRect& thumb = parts_[kThumb].rect;
    const int length = Horizontal() ? RectWidth(thumb) : RectHeight(thumb);
    travel_.SetEnds((Horizontal() ? track_.left : track_.top) + length / 2,
                    (Horizontal() ? track_.right : track_.bottom) - length / 2);
  }
  return travel_.ValueAt(offset, min_, pageSize_ != 0 ? max_ - min_ - pageSize_ + 1 : max_ - min_);
}

bool TspSkinScrollBar::BeforeThumb(int x, int y) const {
  const TRect& thumb = parts_[kThumb].rect;
  return Horizontal() ? x < thumb.left : y < thumb.top;
}

bool TspSkinScrollBar::BeyondThumb(int x, int y) const {
  const TRect& thumb = parts_[kThumb].rect;
  // A pointer exactly on the thumb's right or bottom edge does not count as beyond it, so paging
  // stops there.
  return Horizontal() ? x > thumb.right : y > thumb.bottom;
}

// ---- events and steps ----

void TspSkinScrollBar::Step(WORD code, int delta) {
  // A handler takes over the step completely: the bar does not move itself, and delta is dropped.
  // Whoever handles the code has to set the new position.
  if (OnStep) {
    // A copy: the handler may replace the event it runs from.
    const TspScrollStepEvent step = OnStep;
    step(this, code);
  } else {
    SetPosition(position_ + delta);
  }
}

// Three levels, the first one present wins: the button's own click event, then OnStep, then a
// plain change of position. Up means a higher position here, hence SB_LINEDOWN.
void TspSkinScrollBar::StepUp() {
  if (OnUpButtonClick) {
    Fire(OnUpButtonClick);
  } else {
    Step(SB_LINEDOWN, smallChange_);
  }
}

void TspSkinScrollBar::StepDown() {
  if (OnDownButtonClick) {
    Fire(OnDownButtonClick);
  } else {
    Step(SB_LINEUP, -smallChange_);
  }
}

// PageUp lowers the position, the opposite direction to StepUp. The event fires after the step,
// even if the position was already at the end.
void TspSkinScrollBar::PageUp() {
  Step(SB_PAGEUP, -largeChange_);
  Fire(OnPageUp);
}

void TspSkinScrollBar::PageDown() {
  Step(SB_PAGEDOWN, largeChange_);
  Fire(OnPageDown);
}

// ---- timer ----

void TspSkinScrollBar::StopTimer() {
  repeat_.Kill();
  // With mode 0 a tick that still arrives falls into the default case and does nothing.
  repeatMode_ = 0;
}

void TspSkinScrollBar::StartScroll() {
  repeat_.Kill();
  repeat_.Start(50);
}

void TspSkinScrollBar::RepeatTick() {
  // The press has already made one step. The first tick, after 500 ms, only switches to the 50 ms
  // rate, so steps come at about 0, 550, 600 ms and so on while the button is held.
  if (firstTick_) {
    firstTick_ = false;
    StartScroll();
    return;
  }
  switch (repeatMode_) {
    case 1:
      StepDown();
      break;
    case 2:
      StepUp();
      break;
    case 3:
    case 4:
      TestActive(lastMouse_.x, lastMouse_.y);
      // The last page step changed the position but not necessarily the stored rectangles. Without
      // a fresh layout the tests below could compare the pointer with the old thumb.
      CalcRects();
      if (repeatMode_ == 3 && BeforeThumb(lastMouse_.x, lastMouse_.y)) {
        PageUp();
      } else if (repeatMode_ == 4 && BeyondThumb(lastMouse_.x, lastMouse_.y)) {
        PageDown();
      } else {
        // The thumb has reached the pointer or passed it, so paging ends instead of running on to
        // the end of the track.
        StopTimer();
      }
      break;
    default:
      break;
  }
}

// ---- mouse ----

void TspSkinScrollBar::TestActive(int x, int y) {
  previousHot_ = hot_;
  hot_ = -1;
  // The thumb is tested first, in the same order as in MouseDown, so hover and press agree on the
  // part where rectangles overlap.
  for (int i : {kThumb, kUpButton, kDownButton}) {
    if (Contains(parts_[i].rect, x, y)) {
      hot_ = i;
      break;
    }
  }
  // While a part is held no other part lights up; the pointer then counts as being over nothing.
  if (pressed_ != -1 && hot_ != -1 && hot_ != pressed_) hot_ = -1;
  if (hot_ == previousHot_) return;
  if (previousHot_ != -1) ButtonLeave(previousHot_);
  if (hot_ != -1) ButtonEnter(hot_);
}

void TspSkinScrollBar::ButtonEnter(int part) {
  parts_[part].hot = true;
  Repaint();
  // Returning to a button that is still held resumes the repeat at once at the fast rate, without
  // a new 500 ms wait.
  if (part != kThumb && parts_[part].pressed) repeat_.Start(50);
}

void TspSkinScrollBar::ButtonLeave(int part) {
  parts_[part].hot = false;
  Repaint();
  // Only the timer stops. repeatMode_ is kept, because ButtonEnter restarts the timer and needs to
  // know which way to step.
  if (part != kThumb && parts_[part].pressed) repeat_.Kill();
}

void TspSkinScrollBar::ButtonDown(int part) {
  parts_[part].pressed = true;
  Repaint();
  switch (part) {
    case kUpButton:
      StepUp();
      repeatMode_ = 2;
      repeat_.Start(500);
      break;
    case kDownButton:
      StepDown();
      repeatMode_ = 1;
      repeat_.Start(500);
      break;
    default:
      // The drag starts from lastMouse_, so MouseDown has to store the pointer before it calls
      // this.
      travel_.StartDrag(Horizontal() ? lastMouse_.x : lastMouse_.y);
      Repaint();
      break;
  }
}

void TspSkinScrollBar::ButtonUp(int part) {
  parts_[part].pressed = false;
  // The part stays hot if the pointer is still on it, and drops the hover if the release happened
  // elsewhere.
  if (part != hot_) parts_[part].hot = false;
  Repaint();
  if (part == kThumb) {
    travel_.EndDrag();
  } else {
    StopTimer();
  }
}

void TspSkinScrollBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinCustomControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  mouseHeld_ = true;
  lastMouse_ = Point(x, y);
  // The position may have changed since the last paint, so the parts are placed again before the
  // press is matched to one of them.
  CalcRects();
  repeatMode_ = 0;
  firstTick_ = true;
  for (int i : {kThumb, kUpButton, kDownButton}) {
    if (Contains(parts_[i].rect, x, y)) {
      // Set before ButtonDown, since that can run event handlers, and they should find the press
      // already recorded.
      pressed_ = i;
      ButtonDown(i);
      return;
    }
  }
  // A press on the bar's border, outside the track and the parts, starts nothing.
  if (!Contains(track_, x, y)) return;
  if (BeforeThumb(x, y)) {
    // Mode and timer are set before PageUp runs its handlers, so a handler that cancels the press
    // has the last word.
    repeatMode_ = 3;
    repeat_.Start(500);
    PageUp();
  } else {
    repeatMode_ = 4;
    repeat_.Start(500);
    PageDown();
  }
}

// While the bar holds the mouse the class library reports no leave: the moves follow it.
void TspSkinScrollBar::MouseMove(TShiftState shift, int x, int y) {
  lastMouse_ = Point(x, y);
  TestActive(x, y);
  // Each move of a drag goes through SetPosition, so OnChange follows the thumb, but only when the
  // rounded position really differs.
  if (travel_.Dragging()) SetPosition(CalcValue(travel_.DragOffset(Horizontal() ? x : y, false)));
  TspSkinCustomControl::MouseMove(shift, x, y);
}

void TspSkinScrollBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinCustomControl::MouseUp(button, shift, x, y);
  mouseHeld_ = false;
  if (repeatMode_ == 3 || repeatMode_ == 4) StopTimer();
  // Copied and cleared first, so the handlers fired below already see the bar as released.
  const int pressed = pressed_;
  pressed_ = -1;
  if (pressed != -1) ButtonUp(pressed);
  // OnChange has reported the moves in between; this tells once that the drag is over.
  if (button == mbLeft && pressed == kThumb) Fire(OnLastChange);
}

void TspSkinScrollBar::CancelPress() {
  mouseHeld_ = false;
  // Done before the early return, because paging in the track runs the timer without any pressed
  // part.
  StopTimer();
  const int pressed = pressed_;
  if (pressed == -1) return;
  pressed_ = -1;
  parts_[pressed].pressed = false;
  for (Part& p : parts_) p.hot = false;
  hot_ = -1;
  travel_.EndDrag();
  Repaint();
  // A drag cut short still ends where the thumb was left: the bar's users settle on it.
  if (pressed == kThumb) Fire(OnLastChange);
}

// ---- keys and messages ----

void TspSkinScrollBar::KeyDown(WORD& key, TShiftState shift) {
  // The base class handles the key first and may change it, since it is passed by reference; the
  // tests below use what it leaves.
  TspSkinCustomControl::KeyDown(key, shift);
  if (!CanFocused()) return;
  if (key == VK_LEFT || key == VK_UP) Step(SB_LINEUP, -smallChange_);
  if (key == VK_RIGHT || key == VK_DOWN) Step(SB_LINEDOWN, smallChange_);
}

void TspSkinScrollBar::WheelTurned(bool away) {
  if (away) {
    Step(SB_LINEUP, -smallChange_);
  } else {
    Step(SB_LINEDOWN, smallChange_);
  }
}

void TspSkinScrollBar::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_TIMER:
      // The base class sees each tick too, as other timers may share the window. Ticked then picks
      // out the repeat timer's own.
      TspSkinValueBar::Dispatch(message);
      if (repeat_.Ticked(message)) RepeatTick();
      return;
    case CM_MOUSELEAVE:
      TspSkinValueBar::Dispatch(message);
      if (ComponentState().Contains(csDesigning)) return;
      // During a press or a drag the hover survives the leave; MouseMove and the release settle it
      // later.
      if (hot_ != -1 && pressed_ == -1 && !travel_.Dragging()) {
        parts_[hot_].hot = false;
        hot_ = -1;
        Repaint();
      }
      if (mouseHeld_ && repeatMode_ == 4) StopTimer();
      return;
    default:
      break;
  }
  TspSkinValueBar::Dispatch(message);
}

// ---- faces ----

void TspSkinScrollBar::DrawDefaultPart(TCanvas* canvas, int part) {
  const Part& p = parts_[part];
  // A button looks pressed only while the pointer is over it, which shows whether letting go still
  // counts. The thumb stays pressed when a drag strays off it, and also uses this look to show the
  // focus.
  const bool pressedLook = (p.pressed && p.hot) || (part == kThumb && (p.pressed || IsFocused()));
  StylePainter::DrawButtonFace(canvas, p.rect, {.hot = p.hot, .pressed = pressedLook});
  if (part == kThumb) return;
  TRect inner = p.rect;
  InflateRect(&inner, -1, -1);
  using Direction = StylePainter::TspArrowDirection;
  // The arrow follows the part's place: the up button at the far end points right or down.
  const Direction direction = part == kUpButton ? (Horizontal() ? Direction::Right : Direction::Down)
                                                : (Horizontal() ? Direction::Left : Direction::Up);
  StylePainter::DrawArrow(canvas, inner, direction, {});
}

void TspSkinScrollBar::CreateControlDefaultImage(TBitmap* B) {
  CalcRects();
  TCanvas* c = B->Canvas();
  c->Brush()->SetColor(clBtnFace);
  c->Brush()->SetStyle(bsSolid);
  // The face-coloured frame around the parts is the fill itself.
  c->FillRect(Rect(0, 0, B->Width(), B->Height()));
  // A disabled bar shows no thumb, in this look as in the skinned one.
  if (Enabled()) DrawDefaultPart(c, kThumb);
  DrawDefaultPart(c, kUpButton);
  DrawDefaultPart(c, kDownButton);
}

void TspSkinScrollBar::DrawSkinArrow(TCanvas* canvas, int part) {
  const Part& p = parts_[part];
  const bool up = part == kUpButton;
  const TRect& active = up ? record_->activeupbuttonrect : record_->activedownbuttonrect;
  const TRect& down = Or(up ? record_->downupbuttonrect : record_->downdownbuttonrect, active);
  // The normal state needs no copy, because the base image already contains the buttons; just the
  // hot and pressed faces are laid over it.
  const TRect* source = p.pressed && p.hot ? &down : p.hot ? &active : nullptr;
  if (source && !Empty(*source) && Face.SkinPicture) canvas->CopyRect(p.rect, Face.SkinPicture->Canvas(), *source);
}

void TspSkinScrollBar::DrawSkinThumb(TBitmap* face) {
  const Part& p = parts_[kThumb];
  const int w = RectWidth(p.rect), h = RectHeight(p.rect);
  // The thumb can shrink to nothing on a very short bar, and a bitmap without a size cannot be
  // composed.
  if (w <= 0 || h <= 0 || !Face.SkinPicture) return;
  const TspDataSkinScrollBarControl& r = *record_;
  const TRect& activeThumb = Or(r.activethumbrect, r.thumbrect);
  const TRect& downThumb = Or(r.downthumbrect, activeThumb);
  const TRect& activeGlyph = Or(r.activeglyphrect, r.glyphrect);
  const TRect& downGlyph = Or(r.downglyphrect, activeGlyph);
  const bool down = p.pressed || IsFocused();
  const TRect& source = down ? downThumb : p.hot ? activeThumb : r.thumbrect;
  const TRect& glyph = down ? downGlyph : p.hot ? activeGlyph : r.glyphrect;
  auto thumb = std::make_unique<TBitmap>();
  thumb->SetSize(w, h);
  // Without a page the thumb has a fixed length and a plain copy will do. With one it varies, so
  // the image is split at the two offsets and lengthened between its ends.
  if (pageSize_ == 0) {
    thumb->Canvas()->CopyRect(Rect(0, 0, w, h), Face.SkinPicture->Canvas(), source);
  } else if (Horizontal()) {
    SPUtils::CreateHSkinImage(r.thumboffset1, r.thumboffset2, thumb.get(), Face.SkinPicture, source, w, h, false);
  } else {
    SPUtils::CreateVSkinImage(r.thumboffset1, r.thumboffset2, thumb.get(), Face.SkinPicture, source, w, h, false);
  }
  if (!Empty(glyph)) {
    const int gw = RectWidth(glyph), gh = RectHeight(glyph);
    // The glyph keeps its size and is centred: on a thumb 50 wide a glyph of 8 runs from 21 to 29.
    const int left = thumb->Width() / 2 - gw / 2, top = thumb->Height() / 2 - gh / 2;
    thumb->Canvas()->CopyRect(Rect(left, top, left + gw, top + gh), Face.SkinPicture->Canvas(), glyph);
  }
  if (AlphaBlend()) {
    auto under = std::make_unique<TBitmap>();
    under->SetSize(thumb->Width(), thumb->Height());
    // The background is taken from the face where the thumb will lie, so this has to happen before
    // the thumb is drawn there.
    under->Canvas()->CopyRect(Rect(0, 0, under->Width(), under->Height()), face->Canvas(),
                              Bounds(p.rect.left, p.rect.top, under->Width(), under->Height()));
    TspEffectBmp a(thumb->Handle());
    TspEffectBmp b(under->Handle());
    // The weight runs against the setting: AlphaBlendValue 255 passes 0, 51 passes 0.8 and 0
    // passes 1.
    a.Morph(&b, 1.0 - double(AlphaBlendValue()) / 255.0);
    a.Draw(thumb->Canvas()->Handle(), 0, 0);
  }
  if (r.thumbtransparent) {
    thumb->SetTransparentMode(tmFixed);
    thumb->SetTransparentColor(r.thumbtransparentcolor);
    thumb->SetTransparent(true);
  }
  face->Canvas()->Draw(p.rect.left, p.rect.top, thumb.get());
}

void TspSkinScrollBar::CreateControlSkinImage(TBitmap* B) {
  // The base class paints the bar's body first; arrows and thumb go on top of it, and the thumb's
  // blending reads what is already there.
  TspSkinCustomControl::CreateControlSkinImage(B);
  if (!record_) return;
  CalcRects();
  DrawSkinArrow(B->Canvas(), kUpButton);
  DrawSkinArrow(B->Canvas(), kDownButton);
  if (Enabled()) DrawSkinThumb(B);
}
