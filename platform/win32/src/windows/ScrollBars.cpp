// Standard window scroll bars: their geometry, classic painting, tracking (arrows and pages
// repeating on a window timer, the thumb dragged), showing, enabling and GetScrollBarInfo.
#include <algorithm>
#include <shared_mutex>

#include "InputState.h"
#include "win32/CaptureLoop.h"
#include "win32/Gdi.h"
#include "win32/Screen.h"
#include "win32/SysColors.h"

namespace platform::detail {
namespace {

// The window timer of an arrow or page held down: the first repeat after 500 ms, then every 50.
constexpr UINT_PTR kRepeatTimer = 0xFFF0;
constexpr UINT kFirstRepeatMs = 500;
constexpr UINT kRepeatMs = 50;
// The thumb's least length in pixels: on a 100-pixel track, a page of 10 in a range of 1000 works
// out as 1 pixel and is raised to 8.
constexpr int kMinThumb = 8;

// The slot in the per-bar arrays: 1 for SB_VERT, 0 for whatever else is passed, so SB_BOTH has to
// be split up by the caller, as EnableScrollBar does.
int BarIndex(int bar) { return bar == SB_VERT ? 1 : 0; }

SCROLLINFO Values(HWND window, int bar) {
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  GetScrollInfo(window, bar, &info);
  return info;
}

// Looks the window up with find, so asking creates no frame state; a window without one has both
// arrows enabled (0).
UINT DisabledArrows(HWND window, int bar) {
  std::lock_guard lock(InputLock());
  auto it = Input().frames.find(window);
  return it == Input().frames.end() ? 0 : it->second.disabledArrows[BarIndex(bar)];
}

// The positions the thumb can take: min .. max - max(page - 1, 0).
int Span(const SCROLLINFO& info) {
  // For 0..100 with a page of 10 this is 100 - 9 = 91, so nPos runs from 0 to 91. The page is made
  // signed before 1 is taken off, because a page of 0 would otherwise wrap to a huge unsigned
  // number.
  return std::max(0, info.nMax - info.nMin - std::max(int(info.nPage) - 1, 0));
}

}  // namespace

// Works in window coordinates, the same origin ToWindow uses. False means the bar has no
// rectangle; true with thumbStart equal to thumbEnd means arrows and a track without a thumb,
// which callers must test for before they use the thumb.
bool ScrollGeometryOf(HWND window, int bar, ScrollGeometry& geometry) {
  FrameLayout layout;
  if (!LayoutOf(window, layout)) return false;
  const RECT& r = bar == SB_VERT ? layout.vscroll : layout.hscroll;
  if (r.right <= r.left || r.bottom <= r.top) return false;
  geometry.bar = r;
  geometry.vertical = bar == SB_VERT;
  const int start = geometry.vertical ? r.top : r.left;
  const int end = geometry.vertical ? r.bottom : r.right;
  const int length = end - start;
  const int arrowSize = geometry.vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
  // A bar shorter than two arrows is split between them: 20 pixels with 16-pixel arrows gives 10
  // each and an empty track.
  geometry.arrow = std::min(arrowSize, length / 2);
  geometry.trackStart = start + geometry.arrow;
  geometry.trackEnd = end - geometry.arrow;
  geometry.thumbStart = geometry.thumbEnd = 0;
  const SCROLLINFO info = Values(window, bar);
  const int track = geometry.trackEnd - geometry.trackStart;
  const int range = info.nMax - info.nMin + 1;
  // Leaving here on a zero Span also keeps the offset below from being divided by zero.
  if (DisabledArrows(window, bar) == ESB_DISABLE_BOTH || range <= 1 || Span(info) == 0) return true;
  // A vertical bar from 20 to 220 with 16-pixel arrows has a track of 168; a range of 101 with a
  // page of 10 gives 168 * 10 / 101 = 16. The product is taken in 64 bits so that a large page
  // doesn't overflow it. Without a page the thumb has the system's fixed size.
  int thumb = info.nPage ? int((long long)track * info.nPage / range) : GetSystemMetrics(SM_CYVTHUMB);
  thumb = std::max(thumb, kMinThumb);
  if (thumb >= track) return true;
  // Continuing that example, nPos 45 gives (168 - 16) * 45 / 91 = 75, so the thumb runs from 111
  // to 127.
  const int offset = int((long long)(track - thumb) * (info.nPos - info.nMin) / Span(info));
  geometry.thumbStart = geometry.trackStart + offset;
  geometry.thumbEnd = geometry.thumbStart + thumb;
  return true;
}

int ScrollPartAt(const ScrollGeometry& geometry, POINT p) {
  const RECT& r = geometry.bar;
  if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) return kNoPart;
  const int along = geometry.vertical ? p.y : p.x;
  if (along < geometry.trackStart) return kArrowBack;
  if (along >= geometry.trackEnd) return kArrowForward;
  // Without a thumb there is nothing to page towards, so the whole track answers kNoPart and a
  // click there does nothing.
  if (geometry.thumbEnd > geometry.thumbStart) {
    if (along < geometry.thumbStart) return kPageBack;
    if (along >= geometry.thumbEnd) return kPageForward;
    return kThumb;
  }
  return kNoPart;
}

void PaintScrollBar(HWND window, HDC hdc, int bar) {
  ScrollGeometry g;
  if (!ScrollGeometryOf(window, bar, g)) return;
  const UINT disabled = DisabledArrows(window, bar);
  int pressed;
  {
    std::lock_guard lock(InputLock());
    pressed = Input().frames[window].pressedPart[BarIndex(bar)];
  }
  auto span = [&](int from, int to) {
    return g.vertical ? RECT{g.bar.left, from, g.bar.right, to} : RECT{from, g.bar.top, to, g.bar.bottom};
  };
  const int start = g.vertical ? g.bar.top : g.bar.left, end = g.vertical ? g.bar.bottom : g.bar.right;
  RECT back = span(start, g.trackStart), forward = span(g.trackEnd, end);
  DrawFrameControl(hdc, &back, DFC_SCROLL,
                   (g.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | ((disabled & ESB_DISABLE_LTUP) ? DFCS_INACTIVE : 0) |
                       (pressed == kArrowBack ? DFCS_PUSHED | DFCS_FLAT : 0));
  DrawFrameControl(hdc, &forward, DFC_SCROLL,
                   (g.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) |
                       ((disabled & ESB_DISABLE_RTDN) ? DFCS_INACTIVE : 0) |
                       (pressed == kArrowForward ? DFCS_PUSHED | DFCS_FLAT : 0));
  RECT track = span(g.trackStart, g.trackEnd);
  FillRect(hdc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
  if (pressed == kPageBack && g.thumbEnd > g.thumbStart) {
    RECT part = span(g.trackStart, g.thumbStart);
    FillRect(hdc, &part, GetSysColorBrush(COLOR_3DDKSHADOW));
  } else if (pressed == kPageForward && g.thumbEnd > g.thumbStart) {
    RECT part = span(g.thumbEnd, g.trackEnd);
    FillRect(hdc, &part, GetSysColorBrush(COLOR_3DDKSHADOW));
  }
  if (g.thumbEnd > g.thumbStart) {
    RECT thumb = span(g.thumbStart, g.thumbEnd);
    FillRect(hdc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT);
  }
}

namespace {

void RepaintBar(HWND window) {
  if (IsWindowVisible(window)) PaintFrame(window);
}

// The part is stored and the lock released before repainting, because PaintScrollBar reads it back
// under the same lock.
void SetPressed(HWND window, int bar, int part) {
  {
    std::lock_guard lock(InputLock());
    Input().frames[window].pressedPart[BarIndex(bar)] = part;
  }
  RepaintBar(window);
}

// The position travels in 16 bits, so 70000 arrives as 4464; a handler that needs the full value
// reads nTrackPos. The handler has run when this returns, and may have destroyed the window.
void Request(HWND window, int bar, WORD code, int position = 0) {
  SendMessage(window, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, WORD(position)), 0);
}

POINT ToWindow(HWND window, POINT screen) {
  RECT rect;
  GetWindowRect(window, &rect);
  return POINT{screen.x - rect.left, screen.y - rect.top};
}

// The position the thumb stands for when it starts at `thumbStart`.
int PositionFor(HWND window, int bar, const ScrollGeometry& g, int thumbStart) {
  const SCROLLINFO info = Values(window, bar);
  const int room = (g.trackEnd - g.trackStart) - (g.thumbEnd - g.thumbStart);
  if (room <= 0) return info.nMin;
  const int offset = std::clamp(thumbStart - g.trackStart, 0, room);
  // The inverse of the offset in ScrollGeometryOf; adding half of room rounds to the nearest
  // position. With the numbers used there, thumbStart 111 is offset 75, and (75 * 91 + 76) / 152 =
  // 45. Plain truncation would give 44, and a thumb that hadn't moved would change the position.
  return info.nMin + int(((long long)offset * Span(info) + room / 2) / room);
}

// Writes trackPos alone; the position itself stays as it is until the window's own handler sets
// it.
void SetTrackPosition(HWND window, int bar, int position) {
  std::unique_lock lock(UserLock());
  if (WindowRecord* record = FindWindowRecordLocked(window)) record->scroll[BarIndex(bar)].trackPos = position;
}

}  // namespace

// Sends the first step at once, then stays in the capture loop until the button comes up, and
// finishes with SB_ENDSCROLL and an unpressed bar. A disabled arrow or a track without a thumb
// ends it before the mouse is captured.
void TrackScrollBar(HWND window, int bar, POINT screen) {
  ScrollGeometry g;
  if (!ScrollGeometryOf(window, bar, g)) return;
  const int part = ScrollPartAt(g, ToWindow(window, screen));
  const UINT disabled = DisabledArrows(window, bar);
  if (part == kNoPart || disabled == ESB_DISABLE_BOTH) return;
  const bool held = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
  if ((part == kArrowBack && (disabled & ESB_DISABLE_LTUP)) || (part == kArrowForward && (disabled & ESB_DISABLE_RTDN)))
    return;
  const WORD step = part == kArrowBack     ? SB_LINEUP
                    : part == kArrowForward ? SB_LINEDOWN
                    : part == kPageBack     ? SB_PAGEUP
                                            : SB_PAGEDOWN;
  POINT pointer = ToWindow(window, screen);
  // Keeps the thumb from jumping to the pointer: pressed at 115 on a thumb starting at 111, grab
  // is 4, and moving to 145 puts the thumb's start at 141.
  const int grab = (g.vertical ? pointer.y : pointer.x) - g.thumbStart;
  int trackPosition = Values(window, bar).nPos;
  SetTrackPosition(window, bar, trackPosition);
  SetCapture(window);
  SetPressed(window, bar, part);
  // Paging goes on only while the pointer is beyond the thumb on the side it pages to.
  auto stillApplies = [&]() {
    // Measured anew each time, since the window's handler may move the thumb with each page;
    // `pointer` is captured by reference and follows the mouse moves.
    ScrollGeometry now;
    if (!ScrollGeometryOf(window, bar, now)) return false;
    return ScrollPartAt(now, pointer) == part;
  };
  if (part != kThumb) Request(window, bar, step);
  if (!held) {
    // Released already: one step (or nothing for the thumb), no tracking.
    if (GetCapture() == window) ReleaseCapture();
    Request(window, bar, SB_ENDSCROLL);
    SetPressed(window, bar, kNoPart);
    return;
  }
  if (part != kThumb) SetTimer(window, kRepeatTimer, kFirstRepeatMs, nullptr);
  bool firstRepeat = true;
  RunCaptureLoop(window, [&](MSG& msg) {
    if (msg.message == WM_TIMER && msg.hwnd == window && msg.wParam == kRepeatTimer) {
      if (firstRepeat) {
        // Setting the same timer id again replaces the 500 ms interval with the 50 ms one.
        SetTimer(window, kRepeatTimer, kRepeatMs, nullptr);
        firstRepeat = false;
      }
      if (stillApplies()) Request(window, bar, step);
      return CaptureStep::Handled;
    }
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      pointer = ToWindow(window, msg.pt);
      if (part == kThumb) {
        // Uses the geometry from the moment of the press, so a handler that moves the thumb during
        // the drag doesn't shift the reference.
        const int position = PositionFor(window, bar, g, (g.vertical ? pointer.y : pointer.x) - grab);
        if (position != trackPosition) {
          trackPosition = position;
          // Stored before the request so that the handler finds the new value when it asks for
          // SIF_TRACKPOS.
          SetTrackPosition(window, bar, position);
          Request(window, bar, SB_THUMBTRACK, position);
        }
      }
      return msg.message == WM_LBUTTONUP ? CaptureStep::Done : CaptureStep::Handled;
    }
    return CaptureStep::Pass;
  });
  // Handlers run during the loop may have destroyed the window.
  if (IsWindow(window)) KillTimer(window, kRepeatTimer);
  if (!IsWindow(window)) return;
  if (part == kThumb) {
    Request(window, bar, SB_THUMBPOSITION, trackPosition);
    // The 16-bit message can't carry these values (-1 would read as 65535), so a second one brings
    // the whole position in lParam.
    if (trackPosition > 0xFFFF || trackPosition < 0)
      SendMessage(window, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION32, 0), LPARAM(trackPosition));
  }
  Request(window, bar, SB_ENDSCROLL);
  // The handler of SB_ENDSCROLL may destroy the window too, and SetPressed would then add a frame
  // entry for a dead handle.
  if (IsWindow(window)) SetPressed(window, bar, kNoPart);
}

// SetScrollInfo calls this once the new values are stored and its lock is released. The choice is
// made under the input lock and carried out after it, since showing or hiding a bar goes through
// SetWindowPos.
void ScrollInfoChanged(HWND window, int bar, UINT mask, BOOL redraw) {
  if (bar != SB_HORZ && bar != SB_VERT) return;
  const DWORD barStyle = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  const SCROLLINFO info = Values(window, bar);
  const bool needed = info.nMax > info.nMin && Span(info) > 0;
  const bool shown = (GetWindowLong(window, GWL_STYLE) & LONG(barStyle)) != 0;
  bool show = false, hide = false;
  {
    std::lock_guard lock(InputLock());
    FrameState& frame = Input().frames[window];
    // Remembers that too small a range hid the bar, so that a larger one brings back such a bar
    // but not one hidden through ShowScrollBar alone.
    bool& hiddenByRange = frame.hiddenByRange[BarIndex(bar)];
    if (!(mask & (SIF_RANGE | SIF_PAGE))) {
      // Only the position changed: nothing to show or hide.
    } else if (!needed && shown) {
      if (mask & SIF_DISABLENOSCROLL) {
        frame.disabledArrows[BarIndex(bar)] = ESB_DISABLE_BOTH;
      } else {
        hide = true;
        hiddenByRange = true;
      }
    } else if (needed) {
      if (frame.disabledArrows[BarIndex(bar)] == ESB_DISABLE_BOTH && (mask & SIF_DISABLENOSCROLL))
        frame.disabledArrows[BarIndex(bar)] = ESB_ENABLE_BOTH;
      if (hiddenByRange && !shown) show = true;
      hiddenByRange = false;
    }
  }
  if (hide || show) {
    ShowScrollBar(window, bar, show ? TRUE : FALSE);
  } else if (redraw && shown) {
    RepaintBar(window);
  }
}

}  // namespace platform::detail

using namespace platform::detail;

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
  DWORD bits = bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : bar == SB_BOTH ? WS_HSCROLL | WS_VSCROLL : 0;
  if (!bits) return FALSE;
  bool changed = false;
  {
    std::unique_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) return FALSE;
    const DWORD style = show ? record->style | bits : record->style & ~bits;
    changed = style != record->style;
    record->style = style;
  }
  if (changed)
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows) {
  if (!IsWindow(window) || bar > UINT(SB_BOTH) || bar == UINT(SB_CTL)) return FALSE;
  {
    std::lock_guard lock(InputLock());
    FrameState& frame = Input().frames[window];
    if (bar == UINT(SB_HORZ) || bar == UINT(SB_BOTH)) frame.disabledArrows[0] = arrows & ESB_DISABLE_BOTH;
    if (bar == UINT(SB_VERT) || bar == UINT(SB_BOTH)) frame.disabledArrows[1] = arrows & ESB_DISABLE_BOTH;
  }
  RepaintBar(window);
  return TRUE;
}

BOOL GetScrollBarInfo(HWND window, LONG object, SCROLLBARINFO* info) {
  if (!info || (object != OBJID_VSCROLL && object != OBJID_HSCROLL) || !IsWindow(window)) return FALSE;
  const int bar = object == OBJID_VSCROLL ? SB_VERT : SB_HORZ;
  *info = SCROLLBARINFO{};
  RECT windowRect;
  GetWindowRect(window, &windowRect);
  ScrollGeometry g;
  if (!ScrollGeometryOf(window, bar, g)) {
    // Not shown: the place it would take at the client area's edge; invisible when the style
    // leaves the bar out, off screen when the window's frame gives it no room (its state lives on).
    FrameLayout layout;
    LayoutOf(window, layout);
    const int size = bar == SB_VERT ? GetSystemMetrics(SM_CXVSCROLL) : GetSystemMetrics(SM_CYHSCROLL);
    RECT r = bar == SB_VERT ? RECT{layout.client.right, layout.client.top, layout.client.right + size, layout.client.bottom}
                            : RECT{layout.client.left, layout.client.bottom, layout.client.right, layout.client.bottom + size};
    OffsetRect(&r, windowRect.left, windowRect.top);
    info->rcScrollBar = r;
    const DWORD barStyle = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    const bool styled = (DWORD(GetWindowLong(window, GWL_STYLE)) & barStyle) != 0;
    info->rgstate[0] = styled ? STATE_SYSTEM_OFFSCREEN : STATE_SYSTEM_INVISIBLE;
    return TRUE;
  }
  RECT r = g.bar;
  OffsetRect(&r, windowRect.left, windowRect.top);
  info->rcScrollBar = r;
  info->dxyLineButton = g.arrow;
  const int origin = g.vertical ? g.bar.top : g.bar.left;
  // Measured from the bar's own start, not from the screen: a thumb from 111 to 127 in a bar
  // starting at 20 is reported as 91 and 107.
  info->xyThumbTop = g.thumbEnd > g.thumbStart ? g.thumbStart - origin : 0;
  info->xyThumbBottom = g.thumbEnd > g.thumbStart ? g.thumbEnd - origin : 0;
  const UINT disabled = DisabledArrows(window, bar);
  int pressed;
  {
    std::lock_guard lock(InputLock());
    pressed = Input().frames[window].pressedPart[BarIndex(bar)];
  }
  if (disabled == ESB_DISABLE_BOTH) info->rgstate[0] = STATE_SYSTEM_UNAVAILABLE;
  // The part constants serve as indexes into rgstate, whose entry 0 stands for the bar as a whole;
  // renumbering them would put the states on the wrong parts.
  if (disabled & ESB_DISABLE_LTUP) info->rgstate[kArrowBack] |= STATE_SYSTEM_UNAVAILABLE;
  if (disabled & ESB_DISABLE_RTDN) info->rgstate[kArrowForward] |= STATE_SYSTEM_UNAVAILABLE;
  if (g.thumbEnd <= g.thumbStart) {
    info->rgstate[kThumb] |= STATE_SYSTEM_INVISIBLE;
    info->rgstate[kPageBack] |= STATE_SYSTEM_INVISIBLE;
    info->rgstate[kPageForward] |= STATE_SYSTEM_INVISIBLE;
  }
  if (pressed != kNoPart) info->rgstate[pressed] |= STATE_SYSTEM_PRESSED;
  return TRUE;
}
