// Minimized and maximized windows: ShowWindow's state commands, the normal place they keep,
// and Get/SetWindowPlacement.
#include <shared_mutex>

#include "Composition.h"
#include "InputState.h"
#include "win32/Screen.h"

namespace platform::detail {
namespace {

// The window's rectangle in its parent's client coordinates (the screen for top-level ones).
RECT WindowPlaceOf(HWND window) {
  std::shared_lock lock(UserLock());
  const WindowRecord* record = FindWindowRecordLocked(window);
  return record ? record->rect : RECT{};
}

SIZE ClientSize(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return SIZE{client.right, client.bottom};
}

void SetStateBits(HWND window, DWORD set, DWORD clear) {
  std::unique_lock lock(UserLock());
  if (WindowRecord* record = FindWindowRecordLocked(window)) record->style = (record->style & ~clear) | set;
}

bool IsChildWindow(HWND window) { return (GetWindowLong(window, GWL_STYLE) & LONG(WS_CHILD)) != 0; }

void RememberNormal(HWND window) {
  if (IsIconic(window) || IsZoomed(window)) return;
  const RECT place = WindowPlaceOf(window);
  std::lock_guard lock(InputLock());
  FrameState& frame = Input().frames[window];
  frame.normal = place;
  frame.haveNormal = true;
}

std::optional<RECT> NormalOf(HWND window) {
  std::lock_guard lock(InputLock());
  auto it = Input().frames.find(window);
  if (it == Input().frames.end() || !it->second.haveNormal) return std::nullopt;
  return it->second.normal;
}

// What maximizing gives: the monitor's work area (a child: its parent's client area) with the
// frame's border outside it, as WM_GETMINMAXINFO may change it.
RECT MaximizedPlace(HWND window) {
  const DWORD style = DWORD(GetWindowLong(window, GWL_STYLE)), exStyle = DWORD(GetWindowLong(window, GWL_EXSTYLE));
  const RECT insets = FrameInsets(style, exStyle);
  // An MDI child hides its whole frame, caption included.
  const bool mdiChild = (exStyle & WS_EX_MDICHILD) != 0;
  const int border = insets.left, top = mdiChild ? insets.top : insets.left;
  const int bottom = mdiChild ? insets.bottom : insets.left;
  RECT area;
  if (IsChildWindow(window)) {
    GetClientRect(GetAncestor(window, GA_PARENT), &area);
  } else {
    MONITORINFO info;
    GetMonitorInfo(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    area = info.rcWork;
  }
  MINMAXINFO limits{};
  limits.ptMaxPosition = POINT{-border, -top};
  limits.ptMaxSize = POINT{area.right - area.left + 2 * border, area.bottom - area.top + top + bottom};
  limits.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  limits.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK) + 2 * border, GetSystemMetrics(SM_CYMAXTRACK) + 2 * border};
  SendMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  return RECT{area.left + limits.ptMaxPosition.x, area.top + limits.ptMaxPosition.y,
              area.left + limits.ptMaxPosition.x + limits.ptMaxSize.x, area.top + limits.ptMaxPosition.y + limits.ptMaxSize.y};
}

void ShowAt(HWND window, const RECT& place, bool show, bool activate) {
  if (show && !IsWindowVisible(window)) SendMessage(window, WM_SHOWWINDOW, TRUE, 0);
  SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
               SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : 0));
  if (!activate || IsChildWindow(window) || !IsWindow(window)) return;
  SetActiveWindow(window);
  // Activated while it was minimized (the window manager gives the focus as it restores), the
  // window took no focus then: it takes it now.
  if (GetActiveWindow() == window && !GetFocus() && !IsIconic(window)) SetFocus(window);
}

// WM_SIZE with the new kind goes out even when the client size stayed the same.
void SizeKindChanged(HWND window, SIZE before, WPARAM kind) {
  const SIZE after = ClientSize(window);
  if (after.cx == before.cx && after.cy == before.cy)
    SendMessage(window, WM_SIZE, kind, MAKELPARAM(WORD(after.cx), WORD(after.cy)));
}

void Maximize(HWND window, bool activate) {
  const SIZE before = ClientSize(window);
  const bool wasIconic = IsIconic(window);
  RememberNormal(window);
  SetStateBits(window, WS_MAXIMIZE, WS_MINIMIZE);
  if (wasIconic) {
    if (host::Host* host = CurrentHost(); host && HostWindowOf(window)) host->Restore(HostWindowOf(window));
  }
  ShowAt(window, MaximizedPlace(window), true, activate);
  SizeKindChanged(window, before, SIZE_MAXIMIZED);
}

void Minimize(HWND window) {
  // A window the host could not give back once iconified stays as it is: minimizing would lose it.
  if (!CanMinimizeWindow(window)) return;
  const SIZE before = ClientSize(window);
  const bool wasZoomed = IsZoomed(window);
  RememberNormal(window);
  {
    std::lock_guard lock(InputLock());
    Input().frames[window].restoreToMaximized = wasZoomed;
  }
  SetStateBits(window, WS_MINIMIZE, WS_MAXIMIZE);
  ShowAt(window, WindowPlaceOf(window), true, false);
  if (host::Host* host = CurrentHost(); host && HostWindowOf(window)) host->Iconify(HostWindowOf(window));
  SizeKindChanged(window, before, SIZE_MINIMIZED);
  if (GetActiveWindow() == window) ActivateWindow(NextActivationCandidate(window), WA_ACTIVE);
}

void Restore(HWND window, bool activate) {
  const SIZE before = ClientSize(window);
  if (IsIconic(window)) {
    bool toMaximized;
    {
      std::lock_guard lock(InputLock());
      toMaximized = Input().frames[window].restoreToMaximized;
      Input().frames[window].restoreToMaximized = false;
    }
    if (host::Host* host = CurrentHost(); host && HostWindowOf(window)) host->Restore(HostWindowOf(window));
    SetStateBits(window, 0, WS_MINIMIZE);
    if (toMaximized) {
      SetStateBits(window, WS_MAXIMIZE, 0);
      ShowAt(window, MaximizedPlace(window), true, activate);
      SizeKindChanged(window, before, SIZE_MAXIMIZED);
      return;
    }
  }
  SetStateBits(window, 0, WS_MAXIMIZE);
  const RECT place = NormalOf(window).value_or(WindowPlaceOf(window));
  {
    std::lock_guard lock(InputLock());
    Input().frames[window].haveNormal = false;
  }
  ShowAt(window, place, true, activate);
  SizeKindChanged(window, before, SIZE_RESTORED);
}

}  // namespace

bool ShowWindowState(HWND window, int command, BOOL& result) {
  if (!IsWindow(window)) return false;
  result = IsWindowVisible(window);
  switch (command) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case 11:  // SW_FORCEMINIMIZE
      if (!IsIconic(window)) Minimize(window);
      return true;
    case SW_SHOWMAXIMIZED:
      if (!IsZoomed(window)) {
        Maximize(window, true);
      } else if (!IsWindowVisible(window)) {
        return false;
      }
      return true;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      if (!IsIconic(window) && !IsZoomed(window)) return false;
      Restore(window, true);
      return true;
    default:
      return false;
  }
}

}  // namespace platform::detail

using namespace platform::detail;

BOOL CanMinimizeWindow(HWND window) {
  if (!IsWindow(window)) return FALSE;
  platform::host::Host* host = platform::CurrentHost();
  if (!host || (GetWindowLong(window, GWL_STYLE) & WS_CHILD)) return TRUE;
  // Before it first shows, the window has no host window: the host answers for windows at large.
  return host->CanIconify(platform::HostWindowOf(window)) ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
  if (!placement || !IsWindow(window)) return FALSE;
  placement->flags = 0;
  placement->showCmd = IsIconic(window) ? SW_SHOWMINIMIZED
                       : IsZoomed(window) ? SW_SHOWMAXIMIZED
                       : IsWindowVisible(window) ? SW_SHOWNORMAL
                                                 : SW_HIDE;
  const RECT place = [&] {
    std::shared_lock lock(UserLock());
    const WindowRecord* record = FindWindowRecordLocked(window);
    return record ? record->rect : RECT{};
  }();
  placement->rcNormalPosition = place;
  placement->ptMinPosition = POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  std::lock_guard lock(InputLock());
  auto it = Input().frames.find(window);
  if (it != Input().frames.end()) {
    if (it->second.haveNormal && (IsIconic(window) || IsZoomed(window))) placement->rcNormalPosition = it->second.normal;
    if (it->second.restoreToMaximized) placement->flags |= WPF_RESTORETOMAXIMIZED;
  }
  if (IsZoomed(window)) placement->ptMaxPosition = POINT{place.left, place.top};
  return TRUE;
}

BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) {
  if (!placement || !IsWindow(window)) return FALSE;
  const RECT& normal = placement->rcNormalPosition;
  if (IsIconic(window) || IsZoomed(window)) {
    std::lock_guard lock(InputLock());
    FrameState& frame = Input().frames[window];
    frame.normal = normal;
    frame.haveNormal = true;
  } else {
    SetWindowPos(window, nullptr, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (placement->showCmd == SW_SHOWMINIMIZED || placement->showCmd == SW_MINIMIZE) {
    std::lock_guard lock(InputLock());
    if (!IsIconic(window) && !IsZoomed(window)) {
      FrameState& frame = Input().frames[window];
      frame.normal = normal;
      frame.haveNormal = true;
    }
  }
  ShowWindow(window, int(placement->showCmd));
  if (placement->flags & WPF_RESTORETOMAXIMIZED) {
    std::lock_guard lock(InputLock());
    Input().frames[window].restoreToMaximized = true;
  }
  return TRUE;
}
