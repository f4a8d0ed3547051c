// The scroll arrows of the tool bar and the scroll panel: range, steps, timer, non-client arrows.
#include "skin/controls/ScrollArrows.h"

#include <algorithm>

#include "skin/controls/NonClientPaint.h"
#include "skin/controls/ResizeButtonFace.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/draw/Glyphs.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/StylePainter.h"
#include "vcl/Bitmap.h"
#include "vcl/ControlMessages.h"
#include "win32/Input.h"
#include "win32/Messages.h"
#include "win32/Windows.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;

namespace SkinControls {

// The callback receives a signed distance, not a position: positive when Position rises, negative
// when it falls. The control is held by reference and is still used by the destructor, so it has
// to outlive this object.
TspScrollArrows::TspScrollArrows(TWinControl& control, std::function<void(int)> moveContent)
    : control_(control), moveContent_(std::move(moveContent)) {}

TspScrollArrows::~TspScrollArrows() {
  if (timerRunning_ && control_.HandleAllocated()) KillTimer(control_.Handle(), kTimerId);
}

void TspScrollArrows::SetScrollOffset(int value) {
  // Zero is accepted and has a meaning of its own: Step then moves by a whole client width.
  // Negative values leave the old offset in place.
  if (value >= 0) scrollOffset_ = value;
}

void TspScrollArrows::SetScrollTimerInterval(int value) {
  if (value > 0) timerInterval_ = value;
}

// The growth is kept until ComputeRange uses it. Going from 100 to 130 stores 30, while shrinking,
// or a first sizing from 0, stores 0 and so never pulls scrolled content back.
void TspScrollArrows::NoteResize(int oldWidth, int oldHeight, int newWidth, int newHeight) {
  WidthGrowth = oldWidth != 0 && newWidth > oldWidth ? newWidth - oldWidth : 0;
  HeightGrowth = oldHeight != 0 && newHeight > oldHeight ? newHeight - oldHeight : 0;
}

// The far edge is measured where the children stand now, already shifted by the scrolling.
// ComputeRange adds Position to get the full length: content of 400 scrolled by 120 ends at 280
// here.
int TspScrollArrows::Extent() const {
  int extent = 0;
  for (int i = 0; i < control_.ControlCount(); ++i) {
    const TControl* child = control_.Controls(i);
    if (!child->Visible()) continue;
    extent = std::max(extent, Vertical ? child->Top() + child->Height() : child->Left() + child->Width());
  }
  return extent;
}

int TspScrollArrows::ClientExtent() const { return Vertical ? control_.ClientHeight() : control_.ClientWidth(); }

void TspScrollArrows::ComputeRange() {
  // Moving the content or showing the arrows can realign the control and lead back here. The
  // nested call returns at once, and the catch below releases the guard so that an exception does
  // not block later calls.
  if (computing_) return;
  computing_ = true;
  try {
    // Showing or hiding the arrows changes the client: the range is computed once more for it.
    for (int pass = 0; pass < 2; ++pass) {
      const bool wasVisible = First.Visible;
      const int right = Extent();
      // A reference, so that clearing it below uses up the stored growth of the axis in use.
      int& growth = Vertical ? HeightGrowth : WidthGrowth;
      if (right == 0) {
        SetArrowsVisible(false);
      } else if (const int cw = ClientExtent(); right + Position > cw) {
        if (!Second.Visible) SetArrowsVisible(true);
        if (Position > 0 && right < cw && growth > 0) {
          // Widened while scrolled: the growth brings the content back first.
          const int back = std::min(growth, Position);
          // Range is taken before Position changes, since the content's length stays the same.
          // With a client of 300, Position 120, right 280 and growth 50, Range is 399, Position
          // drops to 70 and the content moves by -50. The minimum above keeps Position from going
          // below zero.
          Range = Position + right - 1;
          Position -= back;
          Page = cw;
          moveContent_(-back);
        } else if (growth == 0 && Position + right - 1 < Range && Position > 0 && right < cw) {
          // The content shrank while scrolled: no empty band stays at the end.
          Range = Position + right - 1;
          // The gap at the end is cw - right. With a client of 300, Position 120 and right 260,
          // Position becomes 80 and the content ends at 300 again. The overflow test above
          // guarantees that Position is larger than the gap, so it stays positive.
          Position -= cw - right;
          Page = cw;
          moveContent_(-(cw - right));
        } else {
          // Range holds the last pixel's index rather than the length, which is why Step adds 1
          // when it works out the last position.
          Range = Position + right - 1;
          Page = cw;
        }
        // A growth is used once, however often the range is computed after it.
        growth = 0;
        // The branches above have already moved the content, so Step must count its next distance
        // from here or the same shift would be applied twice.
        AppliedPosition = Position;
      } else {
        // Everything fits again. The content returns to its unscrolled place first, because the
        // next line wipes the distance needed for it.
        if (Position > 0) moveContent_(-Position);
        growth = Range = Position = Page = AppliedPosition = 0;
        SetArrowsVisible(false);
      }
      // Unchanged visibility means the client used for this pass still holds, so a second pass
      // would find nothing new.
      if (First.Visible == wasVisible) break;
    }
  } catch (...) {
    computing_ = false;
    throw;
  }
  computing_ = false;
}

// Position is clamped first, then the content moves by the difference from AppliedPosition, and
// the range is computed last from where the children now stand.
void TspScrollArrows::Step(bool forward) {
  const int step = scrollOffset_ != 0 ? scrollOffset_ : control_.ClientWidth();
  if (forward) {
    // Without an overflow there is nothing to scroll to.
    const int last = Range > 0 ? std::max(0, Range - Page + 1) : 0;
    // With Range 399 and Page 300 the last position is 100, so a step of 80 from Position 50 ends
    // at 100 and not at 130.
    Position = std::min(Position + step, last);
  } else {
    Position = std::max(0, Position - step);
  }
  // Nothing moved, so an end has been reached and the repeat timer has no more work.
  if (Position == AppliedPosition) {
    StopTimer();
    return;
  }
  moveContent_(Position - AppliedPosition);
  AppliedPosition = Position;
  ComputeRange();
}

// This clears the numbers without calling moveContent_, so the children stay where they are. The
// old guard value is restored rather than set to false, which keeps a ComputeRange that may be
// running further up the stack protected.
void TspScrollArrows::Reset() {
  StopTimer();
  Range = Position = AppliedPosition = Page = WidthGrowth = HeightGrowth = 0;
  // Hiding the arrows realigns the control: the range waits for the next change.
  const bool computing = computing_;
  computing_ = true;
  try {
    SetArrowsVisible(false);
  } catch (...) {
    computing_ = computing;
    throw;
  }
  computing_ = computing;
}

// Both arrows appear and vanish together, so First.Visible stands for the pair here and in
// ComputeRange and the painting.
void TspScrollArrows::SetArrowsVisible(bool value) {
  if (First.Visible == value) return;
  First.Visible = Second.Visible = value;
  if (!value) {
    // Hidden arrows get no more hits that would end a hover or a press. Left set, these flags
    // would show a stale look when the arrows return, and the timer would go on stepping.
    First.Hot = First.Down = Second.Hot = Second.Down = false;
    StopTimer();
  }
  // The rectangles have to be ready before the frame change below, which can trigger a non-client
  // paint that uses them.
  LayoutArrows();
  // The arrows are the non-client area: the window computes it again, keeping its handle (inside
  // a cool bar the band holds the handle; elsewhere this runs inside the window's own sizing).
  if (control_.HandleAllocated()) {
    SetWindowPos(control_.Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The children are laid out again for the changed client. This is the path that can re-enter
    // ComputeRange.
    control_.Realign();
  }
}

// These rectangles are in window coordinates, with the origin at the window's corner, as
// non-client painting needs. HitTest works in client coordinates and does not use them.
void TspScrollArrows::LayoutArrows() {
  const int W = control_.Width(), H = control_.Height();
  if (Vertical) {
    First.Rect = Rect(0, 0, W, kArrowSize);
    Second.Rect = Rect(0, H - kArrowSize, W, H);
  } else {
    First.Rect = Rect(0, 0, kArrowSize, H);
    Second.Rect = Rect(W - kArrowSize, 0, W, H);
  }
}

void TspScrollArrows::CalcClient(RECT& r) const {
  if (Vertical) {
    if (First.Visible) r.top += kArrowSize;
    if (Second.Visible) r.bottom -= kArrowSize;
    // In a window shorter than both arrows together the edges would cross; the client collapses to
    // zero height instead.
    r.bottom = std::max(r.bottom, r.top);
  } else {
    if (First.Visible) r.left += kArrowSize;
    if (Second.Visible) r.right -= kArrowSize;
    r.right = std::max(r.right, r.left);
  }
}

void TspScrollArrows::CalcClient(const TMessage& ncCalcSize) const {
  // WM_NCCALCSIZE passes a parameter block when WParam is set and a bare rectangle otherwise. In
  // the block the first rectangle is the proposed window on entry and the client on return, so it
  // is edited in place.
  RECT* r = ncCalcSize.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(ncCalcSize.LParam)->rgrc[0]
                              : reinterpret_cast<RECT*>(ncCalcSize.LParam);
  CalcClient(*r);
}

bool TspScrollArrows::HandleHit(TMessage& message) const {
  if (message.Msg == WM_NCHITTEST) {
    // The signed macros matter: on a monitor to the left of or above the primary one, screen
    // coordinates are negative.
    const POINT p{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
    const LRESULT hit = HitTest(p);
    if (hit) message.Result = hit;
    return hit != 0;
  }
  if (message.Msg == WM_SETCURSOR) {
    const WORD hit = LOWORD(message.LParam);
    // The arrows' own hit codes mean nothing to the default cursor handling. Rewriting the code to
    // HTCLIENT and returning false lets the message go on and get the cursor of the client area.
    if (hit == kFirstArrowHit || hit == kSecondArrowHit) message.LParam = MAKELPARAM(HTCLIENT, HIWORD(message.LParam));
  }
  return false;
}

LRESULT TspScrollArrows::HitTest(POINT screen) const {
  if (!control_.HandleAllocated()) return 0;
  POINT p = screen;
  ScreenToClient(control_.Handle(), &p);
  // In client coordinates the first arrow lies below zero. With a client 300 wide, -1 hits the
  // first arrow, 0 to 299 hit neither, and 300 hits the second.
  const int along = Vertical ? p.y : p.x;
  if (First.Visible && along < 0) return kFirstArrowHit;
  // The arrow starts right at the client's end.
  if (Second.Visible && along >= ClientExtent()) return kSecondArrowHit;
  return 0;
}

void TspScrollArrows::StartTimer(int direction) {
  // Stopping comes first because StopTimer also clears TimerDirection; the other way round the new
  // direction would be lost. Direction 1 steps back and 2 steps forward.
  StopTimer();
  TimerDirection = direction;
  if (!control_.HandleAllocated()) return;
  SetTimer(control_.Handle(), kTimerId, UINT(timerInterval_), nullptr);
  timerRunning_ = true;
}

void TspScrollArrows::StopTimer() {
  if (timerRunning_ && control_.HandleAllocated()) KillTimer(control_.Handle(), kTimerId);
  timerRunning_ = false;
  TimerDirection = 0;
}

void TspScrollArrows::RepaintArrows() {
  // Sent rather than posted, so the new look is on screen before the caller goes on. Dispatch
  // answers the message by painting the arrows.
  if (control_.HandleAllocated()) SendMessage(control_.Handle(), WM_NCPAINT, 0, 0);
}

// For the non-client messages WParam carries the hit code that HandleHit returned earlier; for
// WM_TIMER it is the timer's id. A press starts the repeat, and the release adds one step of its
// own.
void TspScrollArrows::HandleMouse(const TMessage& message) {
  const LRESULT hit = LRESULT(message.WParam);
  switch (message.Msg) {
    case WM_NCMOUSEMOVE:
      if ((hit == kFirstArrowHit || hit == kSecondArrowHit) && control_.HandleAllocated()) {
        // The class library follows the pointer over client areas only: the arrows ask for the
        // leave of the non-client area themselves.
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE | TME_NONCLIENT;
        track.hwndTrack = control_.Handle();
        TrackMouseEvent(&track);
      }
      // Only the change to hot starts the timer. Restarting it on each move would keep pushing the
      // first tick back while the pointer travels over the arrow.
      if (hit == kFirstArrowHit && !First.Hot) {
        First.Hot = true;
        Second.Hot = false;
        RepaintArrows();
        if (HotScroll) StartTimer(1);
      } else if (hit == kSecondArrowHit && !Second.Hot) {
        Second.Hot = true;
        First.Hot = false;
        RepaintArrows();
        if (HotScroll) StartTimer(2);
      }
      return;
    case WM_NCLBUTTONDOWN:
    // Windows sends a double click in place of the second press of a fast pair, so it has to act
    // as a press or quick clicking would lose its repeat.
    case WM_NCLBUTTONDBLCLK:
      if (hit == kFirstArrowHit) {
        First.Down = true;
        RepaintArrows();
        StartTimer(1);
      } else if (hit == kSecondArrowHit) {
        Second.Down = true;
        RepaintArrows();
        StartTimer(2);
      }
      return;
    case WM_NCLBUTTONUP:
      if (hit == kFirstArrowHit) {
        First.Down = false;
        RepaintArrows();
        StopTimer();
        // A click shorter than the timer interval has made no step yet; this one makes it count.
        // The timer is stopped first so that no tick follows it.
        Step(false);
      } else if (hit == kSecondArrowHit) {
        Second.Down = false;
        RepaintArrows();
        StopTimer();
        Step(true);
      }
      return;
    case WM_MOUSEMOVE:
      // Back in the client area.
      for (Arrow* arrow : {&First, &Second}) {
        if (!arrow->Hot || !arrow->Visible) continue;
        StopTimer();
        arrow->Hot = false;
        RepaintArrows();
        // Entering one arrow clears the other's Hot, so there is never a second hot arrow to look
        // for.
        return;
      }
      return;
    case WM_TIMER:
      // The window may run timers under other ids; their ticks must not scroll.
      if (message.WParam != kTimerId) return;
      if (TimerDirection == 1) Step(false);
      if (TimerDirection == 2) Step(true);
      return;
    default:
      return;
  }
}

// True means the message is finished and the caller must not pass it on. Mouse messages return
// false so that normal handling follows, while WM_TIMER calls inherited itself and returns true to
// avoid running it twice.
bool TspScrollArrows::WndProc(TMessage& message, bool active, const std::function<void()>& inherited) {
  switch (message.Msg) {
    case WM_NCHITTEST:
      // In the designer the arrows claim no hits, which leaves the control's own hit test in
      // charge there.
      return active && !control_.ComponentState().Contains(csDesigning) && HandleHit(message);
    case WM_SETCURSOR:
      HandleHit(message);
      return false;
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCLBUTTONUP:
    case WM_MOUSEMOVE:
      if (active) HandleMouse(message);
      return false;
    case WM_TIMER:
      inherited();
      if (active) HandleMouse(message);
      return true;
    default:
      return false;
  }
}

bool TspScrollArrows::Dispatch(TMessage& message, bool active, const std::function<void()>& refresh,
                               const std::function<void()>& inherited) {
  switch (message.Msg) {
    case WM_NCCALCSIZE:
      // Without the arrows the client is the whole window.
      if (active) {
        // The refresh comes before the margins are taken off, since CalcClient reads the arrows'
        // visibility as it stands at that moment.
        refresh();
        CalcClient(message);
      }
      message.Result = 0;
      return true;
    case WM_NCPAINT:
      refresh();
      if (active) PaintInWindow();
      message.Result = 0;
      return true;
    case WM_SIZE:
      // The control must have taken its new size before LayoutArrows reads Width and Height.
      inherited();
      if (!active) return true;
      LayoutArrows();
      if (ArrowsVisible() && control_.HandleAllocated()) SendMessage(control_.Handle(), WM_NCPAINT, 0, 0);
      return true;
    case WM_NCMOUSELEAVE:
    case CM_MOUSELEAVE:
      inherited();
      if (active && !control_.ComponentState().Contains(csDesigning)) MouseLeave();
      return true;
    case WM_DESTROY:
      // The window handle is still valid here. After the inherited call it may be gone, and
      // KillTimer would have nothing to work on.
      StopTimer();
      inherited();
      return true;
    default:
      return false;
  }
}

void TspScrollArrows::MouseLeave() {
  if (!control_.HandleAllocated()) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  // Moving from the client onto an arrow also raises a leave although the pointer is still over
  // this window. The hover then stays as it is and HandleMouse goes on managing it.
  if (WindowFromPoint(cursor) == control_.Handle()) return;
  for (Arrow* arrow : {&First, &Second}) {
    if (!arrow->Hot) continue;
    arrow->Hot = false;
    arrow->Down = false;
    StopTimer();
    RepaintArrows();
    return;
  }
}

// look_ points into the skin's records and is not owned, so this has to run again whenever the
// skin or its records change. It stays null unless the record has the right class and a usable
// picture, and DrawArrow relies on that by indexing the pictures without checks.
void TspScrollArrows::LoadLook(const TspSkinData* skin) {
  skin_ = skin;
  look_ = nullptr;
  const int index = LookupRecord(skin, "resizebutton");
  if (index < 0 || index >= int(skin->ControlRecords.size())) return;
  const auto* record = dynamic_cast<const TspDataSkinButtonControl*>(skin->ControlRecords[std::size_t(index)].get());
  if (!record || record->pictureindex < 0 || record->pictureindex >= int(skin->ActivePictures.size())) return;
  const TBitmap* picture = skin->ActivePictures[std::size_t(record->pictureindex)].get();
  if (!picture || picture->Empty()) return;
  look_ = record;
}

void TspScrollArrows::DrawArrow(TCanvas* canvas, const Arrow& arrow, int kind) {
  const int w = RectWidth(arrow.Rect), h = RectHeight(arrow.Rect);
  if (w <= 0 || h <= 0) return;
  TBitmap face;
  face.SetSize(w, h);
  TColor ink = clBtnText;
  // With HotScroll the hover alone already scrolls, so it shows the pressed face too. A press
  // whose pointer is no longer over the arrow does not.
  const bool pressedLook = arrow.Hot && (arrow.Down || HotScroll);
  if (look_) {
    const TspDataSkinButtonControl& r = *look_;
    TRect source = r.skinrect;
    ink = r.fontcolor;
    // A record without a pressed face falls through to the active one, and without that to the
    // normal one. The ink changes together with the face, so text colour and background stay
    // matched.
    if (pressedLook && !SPUtils::IsNullRect(r.downskinrect)) {
      source = r.downskinrect;
      ink = r.downfontcolor;
    } else if (arrow.Hot && !SPUtils::IsNullRect(r.activeskinrect)) {
      source = r.activeskinrect;
      ink = r.activefontcolor;
    }
    TBitmap* picture = skin_->ActivePictures[std::size_t(r.pictureindex)].get();
    ComposeResizedFace(&face, picture, source, r.skinrect,
                       {r.lefttoppoint, r.righttoppoint, r.leftbottompoint, r.rightbottompoint, r.clientrect},
                       {r.leftstretch, r.topstretch, r.rightstretch, r.bottomstretch, r.stretcheffect, r.stretchtype},
                       w, h);
  } else {
    StylePainter::DrawButtonFace(face.Canvas(), Rect(0, 0, w, h), {.hot = arrow.Hot, .pressed = pressedLook});
  }
  SPUtils::DrawArrowImage(face.Canvas(), Rect(0, 0, w, h), ink, kind);
  canvas->Draw(arrow.Rect.left, arrow.Rect.top, &face);
}

void TspScrollArrows::PaintInWindow() {
  if (!First.Visible || !control_.HandleAllocated()) return;
  PaintOnWindowDC(control_.Handle(), [this](HDC dc) { Paint(dc); });
}

void TspScrollArrows::Paint(HDC dc) {
  if (!dc || !First.Visible) return;
  TCanvas canvas;
  // The device context comes from the caller, so the canvas borrows it and is detached again
  // before it goes out of scope.
  canvas.SetHandle(dc);
  DrawArrow(&canvas, First, Vertical ? 3 : 1);
  DrawArrow(&canvas, Second, Vertical ? 4 : 2);
  canvas.SetHandle(nullptr);
}

}  // namespace SkinControls
