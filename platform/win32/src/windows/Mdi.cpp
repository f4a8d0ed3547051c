// The MDI client window: its children, which one is active inside it, maximizing, restoring,
// cascading and tiling; and the default procedures of MDI frames and children.
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "InputState.h"
#include "win32/Input.h"
#include "win32/Mdi.h"
#include "win32/Screen.h"
#include "win32/SysColors.h"

namespace platform::detail {
namespace {

// Keeps, for each MDI client window, which child is active, and carries out the WM_MDI messages
// that create, activate, arrange and destroy children. Requests reach ClientProc as messages, many
// of them sent on by DefFrameProc, DefMDIChildProc and TranslateMDISysAccel; a switch from one
// child to another goes through Activate, which tells both children and moves the focus. The state
// lives in one map behind MdiLock. That lock is not recursive and is not held while a message is
// sent, because the handlers read the map again through ActiveChild.
struct MdiClient {
  HWND active = nullptr;
  // The base of the child ids: with 100 here the first child gets 100, the second 101.
  UINT firstChildId = 0;
  // Only goes up, even when a creation fails or a child is destroyed, so ids are not reused.
  UINT created = 0;
};

// The lock and the map are allocated once and never destroyed, so they stay usable for windows
// torn down while static objects are being destroyed.
std::mutex& MdiLock() {
  static std::mutex* lock = new std::mutex;  // a leaf
  return *lock;
}

std::map<HWND, MdiClient>& Clients() {
  static auto* clients = new std::map<HWND, MdiClient>;
  return *clients;
}

// An unknown client answers null and gets no entry; SetActiveChild does add one.
HWND ActiveChild(HWND client) {
  std::lock_guard lock(MdiLock());
  auto it = Clients().find(client);
  return it == Clients().end() ? nullptr : it->second.active;
}

void SetActiveChild(HWND client, HWND child) {
  std::lock_guard lock(MdiLock());
  Clients()[client].active = child;
}

// The client's MDI children front to back; visible ones only when asked.
std::vector<HWND> Children(HWND client, bool visibleOnly) {
  std::vector<HWND> out;
  for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!(GetWindowLong(child, GWL_EXSTYLE) & LONG(WS_EX_MDICHILD))) continue;
    if (visibleOnly && !IsWindowVisible(child)) continue;
    out.push_back(child);
  }
  return out;
}

// Does nothing when the child is active already, which also ends the recursion when SetFocus below
// leads back here through DefMDIChildProc. The old child hears of the change while ActiveChild
// still names it, the new one after ActiveChild names the new one. A null child just deactivates
// the old one.
void Activate(HWND client, HWND child) {
  const HWND old = ActiveChild(client);
  if (old == child) return;
  const bool wasMaximized = old && IsWindow(old) && IsZoomed(old);
  if (old && IsWindow(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  }
  SetActiveChild(client, child);
  // The handlers of the old child have run by now and may have destroyed the new one.
  if (!child || !IsWindow(child)) return;
  SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The maximized state passes to the new child, so switching between maximized children keeps the
  // client area filled.
  if (wasMaximized && !IsZoomed(child)) {
    ShowWindow(child, SW_MAXIMIZE);
    ShowWindow(old, SW_RESTORE);
  }
  SendMessage(child, WM_NCACTIVATE, TRUE, 0);
  SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  // The focus moves only when the client's top-level window is the active one, so a switch in a
  // background frame takes no focus from elsewhere. A focus already inside the child stays on its
  // control.
  if (GetActiveWindow() == GetAncestor(client, GA_ROOT)) {
    const HWND focus = GetFocus();
    if (focus != child && !IsChild(child, focus)) SetFocus(child);
  }
}

// Works on the visible, enabled children, front to back. With A B C and from = A, "next" activates
// B and sends A to the bottom, giving B C A; "previous" then brings A back to the front, giving A
// B C. If from is not in the list, the front-most child is activated.
void ActivateNext(HWND client, HWND from, bool previous) {
  std::vector<HWND> order = Children(client, true);
  std::erase_if(order, [](HWND w) { return !IsWindowEnabled(w); });
  if (order.empty()) {
    Activate(client, nullptr);
    return;
  }
  auto at = std::find(order.begin(), order.end(), from);
  if (at == order.end()) {
    Activate(client, order.front());
    return;
  }
  // A sole child stays active. Callers about to destroy it must therefore clear the active child
  // themselves.
  if (order.size() == 1) return;
  const std::size_t index = std::size_t(at - order.begin());
  const HWND next = previous ? order.back() : order[(index + 1) % order.size()];
  Activate(client, next);
  // The window left behind goes to the bottom so that "next" walks through them all.
  if (!previous) SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

int CascadeStep() { return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME); }

// The children to arrange, with any maximized one restored first.
std::vector<HWND> Arranged(HWND client) {
  std::vector<HWND> order = Children(client, true);
  // Minimized children are left where they are and take up no place in the arrangement.
  std::erase_if(order, [](HWND w) { return IsIconic(w) != FALSE; });
  for (HWND w : order) {
    if (IsZoomed(w)) SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(w), 0);
  }
  return order;
}

// Windows overlap down and right by a caption and a frame each, the active one in front; each
// is as large as the last one's offset leaves, but at least half the client area.
LRESULT Cascade(HWND client) {
  const std::vector<HWND> order = Arranged(client);
  if (order.empty()) return FALSE;
  RECT area;
  GetClientRect(client, &area);
  const int n = int(order.size()), step = CascadeStep();
  // With a client area 800 wide, a step of 30 and 4 windows the width is 800 - 90 = 710, so the
  // front window, at 90, ends exactly at the right edge. With 20 windows 800 - 570 = 230 is less
  // than half, so 400 is used.
  const int width = std::max<int>(area.right - step * (n - 1), area.right / 2);
  const int height = std::max<int>(area.bottom - step * (n - 1), area.bottom / 2);
  for (int i = 0; i < n; ++i) {
    const HWND w = order[std::size_t(n - 1 - i)];  // the back-most first
    SetWindowPos(w, nullptr, i * step, i * step, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}

// MDITILE_VERTICAL: side by side in equal columns; MDITILE_HORIZONTAL: stacked in equal rows;
// front-most first. More than three windows take a grid of ceil(sqrt(n)) columns (rows).
LRESULT Tile(HWND client, WPARAM how) {
  std::vector<HWND> order = Arranged(client);
  if (how & MDITILE_SKIPDISABLED) std::erase_if(order, [](HWND w) { return !IsWindowEnabled(w); });
  if (order.empty()) return FALSE;
  RECT area;
  GetClientRect(client, &area);
  const int n = int(order.size());
  // Five windows give ceil(2.24) = 3 across and (5 + 2) / 3 = 2 down, with one cell left empty.
  // For horizontal tiling the two are swapped: 2 across, 3 down.
  int across = n <= 3 ? n : int(std::ceil(std::sqrt(double(n))));
  int down = (n + across - 1) / across;
  const bool horizontal = (how & MDITILE_HORIZONTAL) != 0;
  if (horizontal) std::swap(across, down);
  for (int i = 0; i < n; ++i) {
    // Horizontal tiling fills column by column, vertical row by row. With five windows, window 3
    // is at column 1, row 0 when horizontal and at column 0, row 1 when vertical.
    const int column = horizontal ? i / down : i % across;
    const int row = horizontal ? i % down : i / across;
    // Both edges come from the same formula, so neighbours meet without gaps and the last one
    // reaches the border: 100 pixels in 3 columns split at 0, 33, 66 and 100.
    const int left = area.right * column / across, right = area.right * (column + 1) / across;
    const int top = area.bottom * row / down, bottom = area.bottom * (row + 1) / down;
    SetWindowPos(order[std::size_t(i)], nullptr, left, top, right - left, bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}

HWND CreateChild(HWND client, const MDICREATESTRUCT* create) {
  if (!create) return nullptr;
  UINT id;
  int index;
  {
    // The id and the cascade index are taken in one step under the lock, which is released before
    // the window is created, since creation sends messages.
    std::lock_guard lock(MdiLock());
    MdiClient& state = Clients()[client];
    id = state.firstChildId + state.created;
    index = int(state.created++);
  }
  RECT area;
  GetClientRect(client, &area);
  const int step = CascadeStep();
  int x = create->x, y = create->y, cx = create->cx, cy = create->cy;
  // A default x replaces y as well, and a default cx replaces cy. The offset starts again at the
  // corner with every ninth child.
  if (x == CW_USEDEFAULT) {
    x = (index % 8) * step;
    y = (index % 8) * step;
  }
  if (cx == CW_USEDEFAULT) {
    cx = area.right * 3 / 4;
    cy = area.bottom * 3 / 4;
  }
  // Read before the new child exists, because showing or activating it can change the active
  // child.
  const bool maximized = ActiveChild(client) && IsZoomed(ActiveChild(client));
  const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                      WS_MINIMIZEBOX | WS_MAXIMIZEBOX | (create->style & ~WS_MAXIMIZE);
  // The child is created hidden and not maximized, and shown below in its final state. Its id
  // travels in the menu argument, as for any child window, and the MDICREATESTRUCT reaches its
  // WM_CREATE as the creation parameter.
  HWND child = CreateWindowEx(WS_EX_MDICHILD, create->szClass, create->szTitle, style & ~WS_VISIBLE, x, y, cx, cy, client,
                              reinterpret_cast<HMENU>(std::uintptr_t(id)), create->hOwner,
                              const_cast<MDICREATESTRUCT*>(create));
  if (!child) return nullptr;
  if (maximized || (create->style & WS_MAXIMIZE)) {
    ShowWindow(child, SW_SHOWMAXIMIZED);
  } else {
    ShowWindow(child, SW_SHOW);
  }
  Activate(client, child);
  return child;
}

LRESULT ClientProc(HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
      const auto* params = create ? static_cast<const CLIENTCREATESTRUCT*>(create->lpCreateParams) : nullptr;
      std::lock_guard lock(MdiLock());
      // Without creation parameters the ids start at 0.
      Clients()[client].firstChildId = params ? params->idFirstChild : 0;
      return 0;
    }
    case WM_MDICREATE:
      return reinterpret_cast<LRESULT>(CreateChild(client, reinterpret_cast<const MDICREATESTRUCT*>(lParam)));
    case WM_MDIDESTROY: {
      const HWND child = reinterpret_cast<HWND>(wParam);
      // A handle that is no window, or a child of some other window, is ignored; the other
      // requests that name a child check the same.
      if (!IsWindow(child) || GetParent(child) != client) return 0;
      // The activation is handed on while the child still exists, so that it gets its deactivation
      // messages and its place in the order can still be found.
      if (ActiveChild(client) == child) ActivateNext(client, child, false);
      // Still active means it was the only candidate, which ActivateNext leaves alone.
      if (ActiveChild(client) == child) SetActiveChild(client, nullptr);
      DestroyWindow(child);
      return 0;
    }
    case WM_MDIACTIVATE: {
      const HWND child = reinterpret_cast<HWND>(wParam);
      if (IsWindow(child) && GetParent(child) == client) Activate(client, child);
      return 0;
    }
    case WM_MDIGETACTIVE: {
      const HWND active = ActiveChild(client);
      // The caller may pass null when it does not want the maximized state.
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = active && IsZoomed(active) ? TRUE : FALSE;
      return reinterpret_cast<LRESULT>(active);
    }
    case WM_MDIMAXIMIZE: {
      const HWND child = reinterpret_cast<HWND>(wParam);
      if (IsWindow(child) && GetParent(child) == client) {
        ShowWindow(child, SW_MAXIMIZE);
        Activate(client, child);
      }
      return 0;
    }
    case WM_MDIRESTORE: {
      const HWND child = reinterpret_cast<HWND>(wParam);
      if (IsWindow(child) && GetParent(child) == client) ShowWindow(child, SW_RESTORE);
      return 0;
    }
    case WM_MDINEXT: {
      // Without a window in wParam the step starts from the active child. A nonzero lParam means
      // "previous".
      HWND from = wParam ? reinterpret_cast<HWND>(wParam) : ActiveChild(client);
      ActivateNext(client, from, lParam != 0);
      return 0;
    }
    case WM_MDICASCADE:
      return Cascade(client);
    case WM_MDITILE:
      return Tile(client, wParam);
    case WM_MDIICONARRANGE:
    case WM_MDISETMENU:
      return 0;
    case WM_SETFOCUS:
      // The client does not keep the focus while it has an active child: it goes from the frame to
      // the client and on to the child.
      if (HWND active = ActiveChild(client); active && IsWindow(active)) SetFocus(active);
      return 0;
    case WM_SIZE: {
      const HWND active = ActiveChild(client);
      if (active && IsZoomed(active)) {
        // A maximized child keeps filling the client area.
        ShowWindow(active, SW_RESTORE);
        ShowWindow(active, SW_MAXIMIZE);
      }
      return DefWindowProc(client, message, wParam, lParam);
    }
    default:
      return DefWindowProc(client, message, wParam, lParam);
  }
}

// A window counts as an MDI child by the class of its parent alone. The class name has to fit the
// buffer, 15 characters and the terminator, for the comparison to succeed.
HWND ClientOf(HWND child) {
  HWND parent = GetParent(child);
  char name[16] = {};
  if (parent && GetClassName(parent, name, sizeof name) && std::string(name) == kMdiClientClass) return parent;
  return nullptr;
}

}  // namespace

// The window may be a client or a child, so it is removed in both roles. No other child is
// activated here.
void ForgetMdiWindow(HWND window) {
  std::lock_guard lock(MdiLock());
  Clients().erase(window);
  for (auto& [client, state] : Clients()) {
    if (state.active == window) state.active = nullptr;
  }
}

}  // namespace platform::detail

namespace platform {

void RegisterMdiClientClass() {
  // The static makes the registration run once, however often and from however many threads this
  // is called.
  static const bool registered = [] {
    WNDCLASS windowClass;
    windowClass.lpszClassName = kMdiClientClass;
    windowClass.lpfnWndProc = detail::ClientProc;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
    windowClass.style = CS_GLOBALCLASS;
    return RegisterClass(&windowClass) != 0;
  }();
  (void)registered;
}

namespace {
// The class is there before any program code runs.
const bool kMdiClassRegistered = (RegisterMdiClientClass(), true);
}  // namespace

}  // namespace platform

using namespace platform::detail;

LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      // The client is given the whole client area of the frame; the message then still goes to
      // DefWindowProc.
      if (client && IsWindow(client)) MoveWindow(client, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      break;
    case WM_SETFOCUS:
      if (client && IsWindow(client)) {
        SetFocus(client);
        return 0;
      }
      break;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are not part of the command and are masked off.
      if (client && (wParam & 0xFFF0) == SC_NEXTWINDOW) {
        SendMessage(client, WM_MDINEXT, 0, 0);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProc(frame, message, wParam, lParam);
}

// Under a parent that is not an MDI client this is plain DefWindowProc. Otherwise activation,
// closing, maximizing and restoring are sent to the client, which keeps track of the active child.
LRESULT DefMDIChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND client = ClientOf(child);
  if (!client) return DefWindowProc(child, message, wParam, lParam);
  switch (message) {
    case WM_CHILDACTIVATE:
      SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
      return 0;
    case WM_SETFOCUS:
      // The check stops the round trip when Activate itself set the focus, since the child is
      // recorded as active by then.
      if (ActiveChild(client) != child) SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
      break;
    case WM_CLOSE:
      // The client destroys the child, after handing the activation on. DefWindowProc is not
      // called, so the child is not closed a second time.
      SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
      return 0;
    case WM_DESTROY:
      // A child destroyed directly, not through WM_MDIDESTROY, hands the activation on all the same.
      if (ActiveChild(client) == child) ActivateNext(client, child, false);
      // Reached with the child still active when it was the only candidate; the client must not
      // keep its handle.
      if (ActiveChild(client) == child) SetActiveChild(client, nullptr);
      break;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
          SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
          return 0;
        case SC_RESTORE:
          SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0);
          return 0;
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
          // The child itself is the starting point, and the comparison gives the nonzero lParam
          // that means "previous".
          SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(child), (wParam & 0xFFF0) == SC_PREVWINDOW);
          return 0;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return DefWindowProc(child, message, wParam, lParam);
}

// TRUE means the key was used up and the message must not be translated or dispatched as well. The
// commands go to the child as WM_SYSCOMMAND, so its own procedure sees them first.
BOOL TranslateMDISysAccel(HWND client, MSG* message) {
  if (!client || !message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) return FALSE;
  // GetKeyState is negative while a key is down: Ctrl must be held and Alt must not.
  if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return FALSE;
  const HWND child = ActiveChild(client);
  if (!child || !IsWindowEnabled(child)) return FALSE;
  switch (message->wParam) {
    case VK_F4:
      SendMessage(child, WM_SYSCOMMAND, SC_CLOSE, 0);
      return TRUE;
    case VK_F1 + 5:  // F6
      SendMessage(child, WM_SYSCOMMAND, GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW, 0);
      return TRUE;
    default:
      return FALSE;
  }
}
