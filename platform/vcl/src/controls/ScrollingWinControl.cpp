// TScrollingWinControl and TControlScrollBar: content larger than the client area, shown through
// the window's standard scroll bars.
#include <algorithm>

#include "vcl/Controls.h"
#include "win32/Screen.h"
#include "win32/WindowFrame.h"

// --- TControlScrollBar --------------------------------------------------------------------------

void TControlScrollBar::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TControlScrollBar*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  // The fields are written directly, not through SetRange and SetVisible, so that the window's
  // bars are worked out once, at the end.
  Increment = other->Increment;
  Tracking = other->Tracking;
  Margin = other->Margin;
  visible_ = other->visible_;
  range_ = other->range_;
  SetPosition(other->position_);
  control_->UpdateScrollBars();
}

// A negative range counts as 0. While the owner's autoScroll_ is on, the next full
// UpdateScrollBars replaces this value with the one from CalcAutoRange.
void TControlScrollBar::SetRange(int value) {
  value = std::max(value, 0);
  if (value == range_) return;
  range_ = value;
  control_->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool value) {
  if (value == visible_) return;
  visible_ = value;
  control_->UpdateScrollBars();
}

int TControlScrollBar::PageSize() const {
  TRect client = control_->ClientRect();
  return kind_ == sbHorizontal ? client.right - client.left : client.bottom - client.top;
}

// The furthest position still fills the page: a range of 300 with a page of 100 ends at 200. A bar
// that is not shown has nowhere to go, so SetPosition takes it to 0 whatever is asked.
int TControlScrollBar::MaxPosition() const {
  if (!shown_) return 0;
  return std::max(0, range_ - PageSize());
}

void TControlScrollBar::SetPosition(int value) {
  value = std::clamp(value, 0, MaxPosition());
  if (value == position_) return;
  // The content moves against the position: going from 30 to 50 gives a delta of -20, which shifts
  // the children up or left by 20. position_ is stored before ScrollBy so that code reading it
  // during the scroll gets the new value.
  const int delta = position_ - value;
  position_ = value;
  if (kind_ == sbHorizontal) {
    control_->ScrollBy(delta, 0);
  } else {
    control_->ScrollBy(0, delta);
  }
  if (shown_ && control_->HandleAllocated()) {
    SCROLLINFO info;
    // Just the position is sent; the range and page that UpdateScrollBars set stay as they are.
    info.fMask = SIF_POS;
    info.nPos = position_;
    SetScrollInfo(control_->Handle(), kind_ == sbHorizontal ? SB_HORZ : SB_VERT, &info, TRUE);
  }
}

// Serves both directions, because the platform gives the left and right codes the same values as
// the up and down ones. Positions beyond either end are left to SetPosition to clamp.
void TControlScrollBar::Scroll(WORD code, int thumbPosition) {
  // At least 1, so that a page request still moves the content when the client area is empty.
  const int page = std::max(PageSize(), 1);
  switch (code) {
    case SB_LINEUP:
      SetPosition(position_ - Increment);
      break;
    case SB_LINEDOWN:
      SetPosition(position_ + Increment);
      break;
    case SB_PAGEUP:
      SetPosition(position_ - page);
      break;
    case SB_PAGEDOWN:
      SetPosition(position_ + page);
      break;
    case SB_THUMBTRACK:
      // Without Tracking the content stays put during the drag and jumps when the thumb is
      // released, through SB_THUMBPOSITION.
      if (Tracking) SetPosition(thumbPosition);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBPOSITION32:
      SetPosition(thumbPosition);
      break;
    case SB_TOP:
      SetPosition(0);
      break;
    case SB_BOTTOM:
      SetPosition(MaxPosition());
      break;
    default:
      break;
  }
}

// --- TScrollingWinControl -----------------------------------------------------------------------

TScrollingWinControl::TScrollingWinControl(TComponent* owner)
    : TWinControl(owner),
      horzScrollBar_(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      vertScrollBar_(std::make_unique<TControlScrollBar>(this, sbVertical)) {}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::SetAutoScroll(bool value) {
  if (value == autoScroll_) return;
  autoScroll_ = value;
  if (!value) {
    // Without automatic ranges nothing is left to scroll to: the content goes home.
    horzScrollBar_->SetPosition(0);
    vertScrollBar_->SetPosition(0);
    // Written directly after the positions are home, so that the single UpdateScrollBars below
    // sees both ranges cleared.
    horzScrollBar_->range_ = 0;
    vertScrollBar_->range_ = 0;
  }
  UpdateScrollBars();
}

// Finds the far edges of the visible, unaligned children. Scrolling has shifted their Left and
// Top, so the position is added back: a child at Left 150, 75 wide, with the bar at 50, reaches
// 275 in the content. Margin is added to a real extent; with no such child the range is 0.
void TScrollingWinControl::CalcAutoRange() {
  int right = 0, bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* control = Controls(i);
    // Aligned children fill whatever room there is; they ask for none.
    if (!control->Visible() || control->Align() != alNone) continue;
    right = std::max(right, control->Left() + control->Width() + horzScrollBar_->position_);
    bottom = std::max(bottom, control->Top() + control->Height() + vertScrollBar_->position_);
  }
  horzScrollBar_->range_ = right > 0 ? right + horzScrollBar_->Margin : 0;
  vertScrollBar_->range_ = bottom > 0 ? bottom + vertScrollBar_->Margin : 0;
}

// Ends one level of a nested hold on UpdateScrollBars. The bars are worked out when the last level
// goes; a surplus call does nothing.
void TScrollingWinControl::EnableAutoRange() {
  if (autoRangeLevel_ > 0 && --autoRangeLevel_ == 0) UpdateScrollBars();
}

// Decides which bars show, gives the window their range, page and position, and moves the content
// if a position had to change. Showing or hiding a bar resizes the client area, and the resulting
// WM_SIZE leads back here, so updatingScrollBars_ turns nested calls away.
void TScrollingWinControl::UpdateScrollBars() {
  if (updatingScrollBars_ || autoRangeLevel_ > 0 || !HandleAllocated()) return;
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  updatingScrollBars_ = true;
  if (autoScroll_) CalcAutoRange();
  const HWND window = Handle();
  // The client area without any bar, then each bar that must show takes its room, which may
  // make the other one necessary.
  RECT client;
  GetClientRect(window, &client);
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
  const DWORD style = DWORD(GetWindowLong(window, GWL_STYLE));
  // Bars now on the window have already been taken out of the client area, so their room is added
  // back.
  int width = client.right + ((style & WS_VSCROLL) ? barWidth : 0);
  int height = client.bottom + ((style & WS_HSCROLL) ? barHeight : 0);
  TControlScrollBar& horz = *horzScrollBar_;
  TControlScrollBar& vert = *vertScrollBar_;
  // With a 200 by 100 area, bars of 17, and ranges of 250 across and 95 down, the vertical bar is
  // not needed at first. The horizontal one is, and it leaves 83 rows, so 95 no longer fits and
  // both show.
  bool showVert = vert.visible_ && vert.range_ > height;
  bool showHorz = horz.visible_ && horz.range_ > width - (showVert ? barWidth : 0);
  if (showHorz && !showVert) showVert = vert.visible_ && vert.range_ > height - barHeight;
  const int pageWidth = std::max(width - (showVert ? barWidth : 0), 0);
  const int pageHeight = std::max(height - (showHorz ? barHeight : 0), 0);

  struct Plan {
    TControlScrollBar& bar;
    bool show;
    int page;
    int nativeBar;
  };
  const Plan plans[] = {{horz, showHorz, pageWidth, SB_HORZ}, {vert, showVert, pageHeight, SB_VERT}};
  int deltaX = 0, deltaY = 0;
  for (const Plan& plan : plans) {
    // A bar that goes or a page that grows may leave the position beyond the end.
    const int position = plan.show ? std::clamp(plan.bar.position_, 0, std::max(0, plan.bar.range_ - plan.page)) : 0;
    (plan.bar.kind_ == sbHorizontal ? deltaX : deltaY) = plan.bar.position_ - position;
    plan.bar.position_ = position;
    plan.bar.shown_ = plan.show;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The platform's last reachable position is nMax - nPage + 1. Taking 1 off the range makes
    // that range - page, the same end that MaxPosition gives.
    info.nMax = plan.show ? plan.bar.range_ - 1 : 0;
    info.nPage = plan.show ? UINT(plan.page) : 0;
    info.nPos = position;
    if (plan.show) ShowScrollBar(window, plan.nativeBar, TRUE);
    SetScrollInfo(window, plan.nativeBar, &info, TRUE);
    if (!plan.show) ShowScrollBar(window, plan.nativeBar, FALSE);
  }
  if (deltaX || deltaY) ScrollBy(deltaX, deltaY);
  RECT after;
  GetClientRect(window, &after);
  // Cleared before Realign, so that an UpdateScrollBars from AlignControls is not turned away and
  // can fit the bars to the new layout.
  updatingScrollBars_ = false;
  // Aligned children follow the client area the bars left.
  if (after.right != client.right || after.bottom != client.bottom) Realign();
}

void TScrollingWinControl::ScrollInView(TControl* control) {
  if (!control || control->Parent() != this) return;
  TRect client = ClientRect();
  // Scrolls by the least that shows the control. With a page of 100, a control from 130 to 160
  // moves by 60. One from 30 to 180 is too large to fit, so the smaller value, 30, wins and its
  // start is lined up with the edge.
  auto bring = [](TControlScrollBar& bar, int start, int end, int page) {
    if (end > page) bar.SetPosition(bar.Position() + std::min(end - page, start));
    else if (start < 0) bar.SetPosition(bar.Position() + start);
  };
  bring(*horzScrollBar_, control->Left(), control->Left() + control->Width(), client.right);
  bring(*vertScrollBar_, control->Top(), control->Top() + control->Height(), client.bottom);
}

void TScrollingWinControl::AdjustClientRect(TRect& rect) {
  TWinControl::AdjustClientRect(rect);
  // The content's origin, at least the client area's size, so that aligned children scroll along.
  rect = Bounds(rect.left - horzScrollBar_->position_, rect.top - vertScrollBar_->position_,
                std::max(horzScrollBar_->shown_ ? horzScrollBar_->range_ : 0, int(rect.right - rect.left)),
                std::max(vertScrollBar_->shown_ ? vertScrollBar_->range_ : 0, int(rect.bottom - rect.top)));
}

// Alignment may have moved or resized children, so the ranges are taken again afterwards.
void TScrollingWinControl::AlignControls(TControl* control, TRect& rect) {
  TWinControl::AlignControls(control, rect);
  UpdateScrollBars();
}

// Prefers the vertical bar and falls back to the horizontal one. A positive count goes towards the
// end. The result is true even when the position is already at its limit; it is false just when
// neither bar shows.
bool TScrollingWinControl::WheelScroll(int lines) {
  TControlScrollBar& bar = vertScrollBar_->shown_ ? *vertScrollBar_ : *horzScrollBar_;
  if (!bar.shown_) return false;
  bar.SetPosition(bar.Position() + lines * bar.Increment);
  return true;
}

bool TScrollingWinControl::DoMouseWheelDown(TShiftState shift, TPoint mousePos) {
  // The inherited handling comes first, and if it reports the turn as handled the content does not
  // scroll.
  return TWinControl::DoMouseWheelDown(shift, mousePos) || WheelScroll(Mouse()->WheelScrollLines());
}

bool TScrollingWinControl::DoMouseWheelUp(TShiftState shift, TPoint mousePos) {
  return TWinControl::DoMouseWheelUp(shift, mousePos) || WheelScroll(-Mouse()->WheelScrollLines());
}

void TScrollingWinControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_HSCROLL:
    case WM_VSCROLL: {
      const WORD code = LOWORD(message.WParam);
      // A scroll bar control's own request goes to that control; lParam is its window.
      if (message.LParam != 0 && code != SB_THUMBPOSITION32) break;
      TControlScrollBar& bar = message.Msg == WM_HSCROLL ? *horzScrollBar_ : *vertScrollBar_;
      // The standard codes carry the thumb in 16 bits of wParam; SB_THUMBPOSITION32 brings the
      // full position in lParam, which is why the test above lets it through.
      const int thumb = code == SB_THUMBPOSITION32 ? int(message.LParam) : int(HIWORD(message.WParam));
      bar.Scroll(code, thumb);
      message.Result = 0;
      return;
    }
    case WM_SIZE:
      TWinControl::Dispatch(message);
      // After the inherited handling, so that the bars are worked out from the new size.
      UpdateScrollBars();
      return;
    default:
      break;
  }
  TWinControl::Dispatch(message);
}
