// The move and size loop: the window manager's where it offers one (the window follows what it
// reports), else the window layer's own, under a pointer grab (capture), with full-window
// dragging. The window may change the rectangle in WM_MOVING and WM_SIZING of its own loop.
#include <algorithm>
#include <optional>
#include <shared_mutex>

#include "InputState.h"
#include "host/Host.h"
#include "win32/CaptureLoop.h"
#include "win32/Screen.h"

namespace platform::detail {
namespace {

RECT PlaceOf(HWND window) {
  std::shared_lock lock(UserLock());
  const WindowRecord* record = FindWindowRecordLocked(window);
  return record ? record->rect : RECT{};
}

}  // namespace

MINMAXINFO TrackLimits(HWND window) {
  const DWORD style = DWORD(GetWindowLong(window, GWL_STYLE)), exStyle = DWORD(GetWindowLong(window, GWL_EXSTYLE));
  const int border = FrameInsets(style, exStyle).left;
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  MINMAXINFO limits{};
  limits.ptMaxPosition = POINT{-border, -border};
  limits.ptMaxSize = POINT{work.right - work.left + 2 * border, work.bottom - work.top + 2 * border};
  if ((style & WS_CAPTION) == WS_CAPTION) {
    limits.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  } else {
    limits.ptMinTrackSize = POINT{2 * border, 2 * border};
  }
  limits.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK) + 2 * border, GetSystemMetrics(SM_CYMAXTRACK) + 2 * border};
  SendMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  return limits;
}

bool HasTrackLimits(DWORD style) {
  return (style & WS_THICKFRAME) || (style & WS_CAPTION) == WS_CAPTION || !(style & (WS_POPUP | WS_CHILD));
}

SIZE ClampToTrackLimits(SIZE size, const MINMAXINFO& limits) {
  const LONG minW = std::max<LONG>(limits.ptMinTrackSize.x, 0), minH = std::max<LONG>(limits.ptMinTrackSize.y, 0);
  const LONG maxW = std::max(limits.ptMaxTrackSize.x, minW), maxH = std::max(limits.ptMaxTrackSize.y, minH);
  return SIZE{std::clamp<LONG>(size.cx, minW, maxW), std::clamp<LONG>(size.cy, minH, maxH)};
}

namespace {

// The dragged edges follow the pointer; the size stays within the track limits, the edge
// opposite the dragged one staying put.
RECT SizedRect(const RECT& start, LRESULT hit, POINT delta, const MINMAXINFO& limits) {
  RECT r = start;
  const bool left = hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
  const bool right = hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT;
  const bool top = hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
  const bool bottom = hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT;
  if (left) r.left += delta.x;
  if (right) r.right += delta.x;
  if (top) r.top += delta.y;
  if (bottom) r.bottom += delta.y;
  const LONG minW = limits.ptMinTrackSize.x, minH = limits.ptMinTrackSize.y;
  const LONG maxW = std::max(limits.ptMaxTrackSize.x, minW), maxH = std::max(limits.ptMaxTrackSize.y, minH);
  const LONG width = std::clamp<LONG>(r.right - r.left, minW, maxW);
  const LONG height = std::clamp<LONG>(r.bottom - r.top, minH, maxH);
  if (left) {
    r.left = r.right - width;
  } else {
    r.right = r.left + width;
  }
  if (top) {
    r.top = r.bottom - height;
  } else {
    r.bottom = r.top + height;
  }
  return r;
}

WPARAM SizingEdge(LRESULT hit) { return WPARAM(hit - HTLEFT) + WMSZ_LEFT; }

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A move keeps the size, so the window is not asked for its tracking sizes again.
void Place(HWND window, const RECT& r, bool moving) {
  SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE | (moving ? SWP_NOSIZE : 0));
}

std::optional<host::MoveResize> MoveResizeOf(LRESULT hit) {
  using host::MoveResize;
  switch (hit) {
    case HTCAPTION: return MoveResize::Move;
    case HTLEFT: return MoveResize::Left;
    case HTRIGHT: return MoveResize::Right;
    case HTTOP: return MoveResize::Top;
    case HTTOPLEFT: return MoveResize::TopLeft;
    case HTTOPRIGHT: return MoveResize::TopRight;
    case HTBOTTOM: return MoveResize::Bottom;
    case HTBOTTOMLEFT: return MoveResize::BottomLeft;
    case HTBOTTOMRIGHT: return MoveResize::BottomRight;
    default: return std::nullopt;
  }
}

// A window manager's drag snaps, keeps clear of panels and crosses monitors. The button's release
// goes to it, so the window layer lets go of the button at once.
bool HandToWindowManager(HWND window, LRESULT hit, POINT screen) {
  host::Host* host = CurrentHost();
  const std::optional<host::MoveResize> what = MoveResizeOf(hit);
  if (!host || !what || (GetWindowLong(window, GWL_STYLE) & LONG(WS_CHILD))) return false;
  const host::HostWindow id = HostWindowOf(window);
  if (!id || !host->BeginMoveResize(id, *what, screen)) return false;
  {
    std::lock_guard lock(InputLock());
    Input().keys[VK_LBUTTON] &= 0x01;
  }
  if (GetCapture()) ReleaseCapture();
  SendMessage(window, WM_ENTERSIZEMOVE, 0, 0);
  if (IsWindow(window)) SendMessage(window, WM_EXITSIZEMOVE, 0, 0);
  return true;
}

}  // namespace

void MoveSizeLoop(HWND window, LRESULT hit, POINT screen) {
  const bool moving = hit == HTCAPTION;
  if (!moving && (hit < HTLEFT || hit > HTBOTTOMRIGHT)) return;
  // The press that started it was released already (a click, or the first of a double click).
  if (!(GetKeyState(VK_LBUTTON) & 0x8000)) return;
  if (HandToWindowManager(window, hit, screen)) return;
  SendMessage(window, WM_ENTERSIZEMOVE, 0, 0);
  if (!IsWindow(window)) return;
  const MINMAXINFO limits = TrackLimits(window);
  const RECT start = PlaceOf(window);
  RECT current = start;
  const POINT anchor = screen;
  POINT last = anchor;
  SetCapture(window);
  const CaptureEnd end = RunCaptureLoop(window, [&](MSG& msg) {
    if (msg.message == WM_LBUTTONUP && msg.pt.x == last.x && msg.pt.y == last.y) return CaptureStep::Done;
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      last = msg.pt;
      const POINT delta{msg.pt.x - anchor.x, msg.pt.y - anchor.y};
      RECT next = start;
      if (moving) {
        OffsetRect(&next, delta.x, delta.y);
        SendMessage(window, WM_MOVING, 0, reinterpret_cast<LPARAM>(&next));
      } else {
        next = SizedRect(start, hit, delta, limits);
        SendMessage(window, WM_SIZING, SizingEdge(hit), reinterpret_cast<LPARAM>(&next));
      }
      if (!IsWindow(window)) return CaptureStep::Done;
      if (!Same(next, current)) {
        Place(window, next, moving);
        current = next;
      }
      return msg.message == WM_LBUTTONUP ? CaptureStep::Done : CaptureStep::Handled;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) return CaptureStep::Done;
    return CaptureStep::Pass;
  });
  // Escape puts the window back where it was.
  if (end == CaptureEnd::Cancelled && IsWindow(window) && !Same(current, start)) Place(window, start, moving);
  if (IsWindow(window)) SendMessage(window, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace platform::detail
