// Focus and activation: SetFocus, the active and foreground window, WM_ACTIVATE and friends,
// and what happens to them when windows are disabled, hidden or destroyed.
#include <shared_mutex>

#include "Composition.h"
#include "InputState.h"
#include "win32/LastError.h"
#include "win32/RawInput.h"
#include "win32/Threads.h"

namespace platform::detail {
namespace {

// Climbs parents, not owners, and stops below the desktop. A window counts as inside its own tree,
// and a null window is in none.
bool InTree(HWND window, HWND root) {
  for (HWND w = window; w; w = GetAncestor(w, GA_PARENT) == GetDesktopWindow() ? nullptr : GetAncestor(w, GA_PARENT)) {
    if (w == root) return true;
  }
  return false;
}

// Enabled itself and every ancestor.
bool EnabledChain(HWND window) {
  for (HWND w = window; w; w = GetAncestor(w, GA_PARENT) == GetDesktopWindow() ? nullptr : GetAncestor(w, GA_PARENT)) {
    if (!IsWindowEnabled(w)) return false;
  }
  return true;
}

// Copies the handles so that callers can send messages without holding the user lock.
std::vector<HWND> ThreadTopLevels() {
  std::vector<HWND> out;
  std::shared_lock lock(UserLock());
  const DWORD self = GetCurrentThreadId();
  for (HWND handle : TopLevelsLocked()) {
    const WindowRecord* record = FindWindowRecordLocked(handle);
    if (record && record->threadId == self) out.push_back(handle);
  }
  return out;
}

// A null root means every focus is outside. The focus is cleared before WM_KILLFOCUS goes out, so
// a handler calling GetFocus sees none.
void KillFocusOutside(HWND root) {
  HWND focus;
  {
    std::lock_guard lock(InputLock());
    focus = Input().focus;
    if (!focus || (root && InTree(focus, root))) return;
    Input().focus = nullptr;
  }
  if (IsWindow(focus)) SendMessage(focus, WM_KILLFOCUS, 0, 0);
}

}  // namespace

// Refusal comes from the window's style or from its last answer to WM_MOUSEACTIVATE, which
// MouseActivate records. A null root is not refused, so deactivating stays possible.
bool RefusesActivation(HWND root) {
  if (!root) return false;
  if (GetWindowLong(root, GWL_EXSTYLE) & LONG(WS_EX_NOACTIVATE)) return true;
  std::lock_guard lock(InputLock());
  return Input().refusedActivation.count(root) > 0;
}

// Going from A to B, A hears that it is inactive while it is still recorded as active, then B is
// recorded, then B hears that it is active, and last any focus outside B is dropped. No window is
// given the focus here.
void ActivateWindow(HWND root, WPARAM how) {
  HWND old;
  {
    std::lock_guard lock(InputLock());
    old = Input().active;
  }
  if (old == root) return;
  // SWP_NOACTIVATE keeps raising the window from starting another activation.
  if (root && GetTopWindow(nullptr) != root)
    SetWindowPos(root, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (old && IsWindow(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(root));
    SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WORD(WA_INACTIVE), WORD(IsIconic(old))), reinterpret_cast<LPARAM>(root));
  }
  {
    std::lock_guard lock(InputLock());
    Input().active = root;
  }
  // True only when the program as a whole gains or loses activation: none to A sends TRUE, A to
  // none sends FALSE, and A to B sends nothing.
  const bool appChanges = (old == nullptr || !IsWindow(old)) != (root == nullptr);
  if (appChanges) {
    for (HWND top : ThreadTopLevels()) SendMessage(top, WM_ACTIVATEAPP, root ? TRUE : FALSE, 0);
  }
  // Handlers run by the messages above may have destroyed the new window.
  if (root && IsWindow(root)) {
    SendMessage(root, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
    SendMessage(root, WM_ACTIVATE, MAKEWPARAM(WORD(how), WORD(IsIconic(root))), reinterpret_cast<LPARAM>(old));
    if (host::Host* host = CurrentHost()) {
      const auto id = HostWindowOf(root);
      if (id && IsWindowVisible(root)) host->RequestActivation(id);
    }
  }
  KillFocusOutside(root);
}

// The owner comes first, so closing a dialog returns to the window that owns it; otherwise the
// first fitting top-level window of this thread is taken. Null makes ActivateWindow leave nothing
// active.
HWND NextActivationCandidate(HWND leaving) {
  auto takes = [leaving](HWND w) {
    return w && w != leaving && IsWindow(w) && IsWindowVisible(w) && IsWindowEnabled(w) && !IsIconic(w) &&
           !RefusesActivation(w) && !(GetWindowLong(w, GWL_STYLE) & LONG(WS_CHILD));
  };
  HWND owner = GetWindow(leaving, GW_OWNER);
  if (takes(owner)) return owner;
  for (HWND top : ThreadTopLevels()) {
    if (takes(top) && !IsChild(leaving, top)) return top;
  }
  return nullptr;
}

// Must run while the window can still receive messages. Capture and focus are given up if they lie
// anywhere in its tree, but activation moves on only if the window itself was active.
void BeforeDestroyInput(HWND window) {
  HWND capture, focus, active;
  {
    std::lock_guard lock(InputLock());
    capture = Input().capture;
    focus = Input().focus;
    active = Input().active;
  }
  if (capture && InTree(capture, window)) ReleaseCapture();
  if (focus && InTree(focus, window)) {
    {
      std::lock_guard lock(InputLock());
      Input().focus = nullptr;
    }
    SendMessage(focus, WM_KILLFOCUS, 0, 0);
  }
  if (active == window) ActivateWindow(NextActivationCandidate(window), WA_ACTIVE);
}

// Clears the remaining references silently, without sending messages, so that no state keeps a
// handle to a window that is gone. The drop and MDI tables are handled before the input lock is
// taken.
void ForgetInputWindow(HWND window) {
  ForgetDrops(window);
  ForgetMdiWindow(window);
  std::lock_guard lock(InputLock());
  InputState& state = Input();
  if (state.capture == window) state.capture = nullptr;
  if (state.focus == window) state.focus = nullptr;
  if (state.active == window) state.active = nullptr;
  if (state.focusPending == window) state.focusPending = nullptr;
  if (state.tracked == window) state.tracked = nullptr;
  if (state.lastClick.window == window) state.lastClick.valid = false;
  state.refusedActivation.erase(window);
  state.frames.erase(window);
  std::erase_if(state.pendingText, [window](const PendingText& text) { return text.window == window; });
}

// Takes capture and focus away from the whole tree but leaves the active window as it is.
void WindowDisabled(HWND window) {
  HWND capture, focus;
  {
    std::lock_guard lock(InputLock());
    capture = Input().capture;
    focus = Input().focus;
  }
  if (capture && InTree(capture, window)) ReleaseCapture();
  if (focus && InTree(focus, window)) SetFocus(nullptr);
}

void WindowShown(HWND window) {
  if (GetWindowLong(window, GWL_STYLE) & LONG(WS_CHILD)) return;
  if (GetAncestor(window, GA_PARENT) != GetDesktopWindow()) return;  // message-only windows
  if (!IsWindowEnabled(window) || RefusesActivation(window)) return;
  ActivateWindow(window, WA_ACTIVE);
}

// Activation moves first, which already drops a focus outside the new active window. The second
// call covers what remains, such as hiding a child that holds the capture or focus.
void WindowHidden(HWND window) {
  HWND active;
  {
    std::lock_guard lock(InputLock());
    active = Input().active;
  }
  if (active == window) ActivateWindow(NextActivationCandidate(window), WA_ACTIVE);
  WindowDisabled(window);
}

}  // namespace platform::detail

using namespace platform::detail;

// Returns the previous focus, or null when refused. The old window gets WM_KILLFOCUS before the
// new focus is stored, and WM_SETFOCUS follows once GetFocus already reports the new window.
HWND SetFocus(HWND window) {
  HWND old;
  {
    std::lock_guard lock(InputLock());
    old = Input().focus;
  }
  if (!window) {
    {
      std::lock_guard lock(InputLock());
      Input().focus = nullptr;
    }
    if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, 0, 0);
    return old;
  }
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (!EnabledChain(window)) return nullptr;
  const HWND root = GetAncestor(window, GA_ROOT);
  // Focus must lie in the active window, so the root is activated first, unless it refuses.
  if (root != GetActiveWindow()) {
    if (RefusesActivation(root)) return nullptr;
    {
      std::lock_guard lock(InputLock());
      Input().focusPending = window;
    }
    ActivateWindow(root, WA_ACTIVE);
    {
      std::lock_guard lock(InputLock());
      Input().focusPending = nullptr;
      // Read again, because activation may have dropped or moved the focus. If a handler already
      // gave it to this window, the function returns below without a second pair of messages.
      old = Input().focus;
    }
    if (!IsWindow(window)) return nullptr;
  }
  if (old == window) return old;
  if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  // The WM_KILLFOCUS handler may have destroyed the window about to receive the focus.
  if (!IsWindow(window)) return nullptr;
  {
    std::lock_guard lock(InputLock());
    Input().focus = window;
  }
  SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() {
  std::lock_guard lock(InputLock());
  return Input().focus;
}

// A child stands for its root, and null deactivates. The return value is the window active before
// the call, which is null after a success from an inactive state.
HWND SetActiveWindow(HWND window) {
  HWND old = GetActiveWindow();
  if (window && !IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
  if (root && !IsWindowEnabled(root)) return nullptr;
  ActivateWindow(root, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow() {
  std::lock_guard lock(InputLock());
  return Input().active;
}

// Success is judged by the resulting active window, since SetActiveWindow's return value cannot
// tell success from failure.
BOOL SetForegroundWindow(HWND window) {
  if (!IsWindow(window)) return FALSE;
  SetActiveWindow(window);
  return GetActiveWindow() == GetAncestor(window, GA_ROOT) ? TRUE : FALSE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

namespace platform::input {

// A loss counts only while the window is still the active one. If B's gain arrives before A's
// loss, the loss finds B active and is ignored.
void HostFocusChanged(HostWindow hostWindow, bool focused) {
  HWND root = TopLevelOfHostWindow(hostWindow);
  if (!root) return;
  if (focused) {
    if (!RefusesActivation(root) && IsWindowEnabled(root)) ActivateWindow(root, WA_ACTIVE);
  } else if (GetActiveWindow() == root) {
    ActivateWindow(nullptr, WA_INACTIVE);
  }
}

}  // namespace platform::input
