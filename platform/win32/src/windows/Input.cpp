// Mouse routing: hit tests, WM_SETCURSOR, mouse activation, capture, double clicks, wheel
// steps, leave tracking, and the pointer itself.
#include <algorithm>
#include <cstdlib>
#include <shared_mutex>
#include <vector>

#include "../threading/ThreadState.h"
#include "Composition.h"
#include "InputState.h"
#include "win32/Icons.h"
#include "win32/LastError.h"
#include "win32/Mdi.h"
#include "win32/RawInput.h"
#include "win32/Screen.h"
#include "win32/Threads.h"
#include "win32/WindowRole.h"

namespace platform::detail {

// Not recursive: MouseKeys, GetCapture, GetFocus and others take it themselves, so it must be
// released before calling them or sending a message whose handler may do so.
std::mutex& InputLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

// Read and written under InputLock. Like the lock, the state is not destroyed at exit.
InputState& Input() {
  static InputState* state = new InputState;
  return *state;
}

// Posts straight to the window's queue so that the message carries the time and position the host
// reported. If the window is gone the input is dropped. The user lock keeps the record in place
// while posting.
void PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT screen, DWORD time) {
  MSG posted;
  posted.hwnd = window;
  posted.message = message;
  posted.wParam = wParam;
  posted.lParam = lParam;
  posted.time = time;
  posted.pt = screen;
  std::shared_lock lock(UserLock());
  if (WindowRecord* record = FindWindowRecordLocked(window)) record->queue->Post(posted);
}

namespace {

// Right and bottom edges are outside, so windows side by side never share a pixel: with left 0 and
// right 10, 9 is in and 10 is out.
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Whether the window's rectangle and region hold the point given in its parent's client
// coordinates (screen coordinates for top-level windows).
bool Holds(const WindowRecord& record, POINT inParent) {
  if (!Contains(record.rect, inParent)) return false;
  if (!record.windowRegion) return true;
  // The region is kept in the window's own coordinates, hence the subtraction.
  return record.windowRegion->Contains(inParent.x - record.rect.left, inParent.y - record.rect.top);
}

// The deepest window below `record` (itself included) at a point in its parent's coordinates.
HWND Descend(const WindowRecord& record, POINT inParent, const std::set<HWND>& skip) {
  // The client rectangle is relative to the window. With the window at (100, 100) and its client
  // area starting at (4, 24), the point (110, 130) is (10, 30) in the window and (6, 6) in the
  // client area.
  const POINT inClient{inParent.x - record.rect.left - record.client.left, inParent.y - record.rect.top - record.client.top};
  const POINT inWindow{inParent.x - record.rect.left, inParent.y - record.rect.top};
  // A point on the frame belongs to the window itself, because children lie within the client
  // area.
  if (!Contains(record.client, inWindow)) return record.handle;
  for (HWND handle : record.children) {
    const WindowRecord* child = FindWindowRecordLocked(handle);
    // The first child in the list that holds the point wins, so list order decides between
    // overlapping siblings. Skipping a child skips everything inside it.
    if (!child || !(child->style & WS_VISIBLE) || skip.count(handle) || !Holds(*child, inClient)) continue;
    // A disabled child takes no input; its parent answers for it, and siblings beneath are not
    // tried.
    if (child->style & WS_DISABLED) return record.handle;
    return Descend(*child, inClient, skip);
  }
  return record.handle;
}

// Runs the window's own handler, so no lock may be held here. Each coordinate keeps its low 16
// bits: -5 travels as 0xFFFB.
LRESULT HitTest(HWND window, POINT screen) {
  return SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(WORD(screen.x), WORD(screen.y)));
}

// The window that gets a pointer event at `screen` and its hit-test code, following
// HTTRANSPARENT answers to the windows below.
HWND RouteTarget(POINT screen, HWND root, LRESULT& hit) {
  // The host's window is a hint: under a host's implicit grab it may not be the one the point is in.
  if (root && !WindowAtPoint(screen, root, {})) root = nullptr;
  std::set<HWND> skip;
  // Each transparent answer adds one window to the skip set; the bound ends the search if too many
  // windows answer that way.
  for (int round = 0; round < 64; ++round) {
    HWND target = WindowAtPoint(screen, root, skip);
    if (!target) return nullptr;
    if (!IsWindowEnabled(target)) {
      // HTERROR tells the callers that the target is disabled. Such a window is not sent
      // WM_NCHITTEST.
      hit = HTERROR;
      return target;
    }
    hit = HitTest(target, screen);
    if (hit != HTTRANSPARENT) return target;
    skip.insert(target);
  }
  return nullptr;
}

// The high bit of a key's byte means it is down. PointerButton updates these bytes before posting,
// so a press message includes its own button.
WPARAM MouseKeys() {
  std::lock_guard lock(InputLock());
  const BYTE* keys = Input().keys;
  WPARAM flags = 0;
  if (keys[VK_LBUTTON] & 0x80) flags |= MK_LBUTTON;
  if (keys[VK_RBUTTON] & 0x80) flags |= MK_RBUTTON;
  if (keys[VK_MBUTTON] & 0x80) flags |= MK_MBUTTON;
  if (keys[VK_SHIFT] & 0x80) flags |= MK_SHIFT;
  if (keys[VK_CONTROL] & 0x80) flags |= MK_CONTROL;
  return flags;
}

// Under capture the pointer may be left of or above the client area, giving negative coordinates
// that the receiver must read back as signed words.
LPARAM ClientPoint(HWND window, POINT screen) {
  POINT p = screen;
  ScreenToClient(window, &p);
  return MAKELPARAM(WORD(p.x), WORD(p.y));
}

LPARAM ScreenPoint(POINT screen) { return MAKELPARAM(WORD(screen.x), WORD(screen.y)); }

// Mouse messages by button: down, up, double click; client then non-client.
struct ButtonMessages {
  UINT down, up, dbl, ncDown, ncUp, ncDbl, key;
};
// Indexed by the numeric value of the button, so the rows must stay in the order left, right,
// middle.
constexpr ButtonMessages kButtons[] = {
    {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK, VK_LBUTTON},
    {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_NCRBUTTONDBLCLK, VK_RBUTTON},
    {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, WM_NCMBUTTONDOWN, WM_NCMBUTTONUP, WM_NCMBUTTONDBLCLK, VK_MBUTTON},
};

void MoveCursor(POINT screen) {
  std::lock_guard lock(InputLock());
  InputState& state = Input();
  if (state.clip) {
    // The right edge is exclusive, so the last allowed column is right - 1. The maximum keeps the
    // upper bound from falling below the lower one, which std::clamp requires: an empty clip with
    // left and right at 100 pins the pointer to 100.
    screen.x = std::clamp(screen.x, state.clip->left, std::max(state.clip->left, state.clip->right - 1));
    screen.y = std::clamp(screen.y, state.clip->top, std::max(state.clip->top, state.clip->bottom - 1));
  }
  state.cursor = screen;
  state.messagePos = screen;
}

// Posts the leave notification when the pointer left the tracked window or area.
void CheckLeave(HWND under, bool client) {
  HWND tracked = nullptr;
  DWORD flags = 0;
  {
    std::lock_guard lock(InputLock());
    InputState& state = Input();
    if (!state.tracked) return;
    // Moving between the client area and the frame of the same window counts as leaving, depending
    // on which of the two was tracked.
    const bool wantsClient = !(state.trackFlags & TME_NONCLIENT);
    if (state.tracked == under && wantsClient == client) return;
    tracked = state.tracked;
    flags = state.trackFlags;
    // Tracking ends with the notification, so one request gives one message and the window must
    // ask again.
    state.tracked = nullptr;
    state.trackFlags = 0;
  }
  if (IsWindow(tracked)) PostMessage(tracked, (flags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
}

// Also records the press, so it must run exactly once for each press that is to count as a click.
bool IsDoubleClick(HWND window, int button, bool client, DWORD time, POINT at) {
  std::lock_guard lock(InputLock());
  InputState& state = Input();
  LastClick& last = state.lastClick;
  // The metrics give the full box around the first click, so half is allowed each way: a width of
  // 4 permits 2 pixels left or right.
  const int boxX = GetSystemMetrics(SM_CXDOUBLECLK) / 2, boxY = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  // The unsigned time difference survives a wrap of the clock: from 0xFFFFFFF0 to 0x10 is 32 ms.
  const bool dbl = last.valid && last.window == window && last.button == button && last.client == client &&
                   time - last.time <= state.doubleClickTime && std::abs(at.x - last.at.x) <= boxX &&
                   std::abs(at.y - last.at.y) <= boxY;
  if (dbl) {
    last.valid = false;  // a third click starts over
  } else {
    // A press that does not pair with the last one becomes the first click of a possible new pair.
    last = LastClick{true, window, button, client, time, at};
  }
  return dbl;
}

// Asked for client presses only; non-client double clicks are posted whatever the class style.
bool HasDoubleClicks(HWND window) { return (GetClassLong(window, GCL_STYLE) & CS_DBLCLKS) != 0; }

// Clicking a disabled window brings forward the enabled window it waits for (a modal dialog).
void ClickOnDisabled(HWND window) {
  if (host::Host* host = CurrentHost()) host->Bell(0);
  const HWND root = GetAncestor(window, GA_ROOT);
  HWND modal = nullptr;
  {
    std::shared_lock lock(UserLock());
    for (HWND handle : TopLevelsLocked()) {
      const WindowRecord* record = FindWindowRecordLocked(handle);
      // The dialog is recognised as the first visible, enabled top-level window owned by the
      // disabled root.
      if (record && record->owner == root && (record->style & WS_VISIBLE) && !(record->style & WS_DISABLED)) {
        modal = handle;
        break;
      }
    }
  }
  // Activation sends messages, so it waits until the user lock is released.
  if (modal) ActivateWindow(modal, WA_ACTIVE);
}

// A press inside an MDI child that is not the active one activates it within its client.
void ActivateMdiChild(HWND target) {
  // Nothing changes within the MDI client if the press failed to activate the top-level window.
  const HWND root = GetAncestor(target, GA_ROOT);
  if (root != GetActiveWindow()) return;
  // Climbs until the parent is an MDI client, so the window reached is the MDI child holding the
  // target. Only the innermost client is dealt with.
  for (HWND w = target; w && w != root; w = GetAncestor(w, GA_PARENT)) {
    const HWND parent = GetAncestor(w, GA_PARENT);
    char name[16] = {};
    if (parent && GetClassName(parent, name, sizeof name) && std::string(name) == "MDICLIENT") {
      // The child is told only when the client names a different one as active.
      if (reinterpret_cast<HWND>(SendMessage(parent, WM_MDIGETACTIVE, 0, 0)) != w) SendMessage(w, WM_CHILDACTIVATE, 0, 0);
      return;
    }
  }
}

// Mouse activation on a press; true when the press is eaten.
bool MouseActivate(HWND target, LRESULT hit, UINT message) {
  const HWND root = GetAncestor(target, GA_ROOT);
  // An active root is not asked again, so its presses are never eaten here.
  if (!root || root == GetActiveWindow()) return false;
  const LRESULT answer = SendMessage(target, WM_MOUSEACTIVATE, WPARAM(root), MAKELPARAM(WORD(hit), WORD(message)));
  const bool refuse = answer == MA_NOACTIVATE || answer == MA_NOACTIVATEANDEAT ||
                      (GetWindowLong(root, GWL_EXSTYLE) & LONG(WS_EX_NOACTIVATE));
  {
    std::lock_guard lock(InputLock());
    if (refuse) {
      // Remembered so that SetFocus and other activation paths checking RefusesActivation also
      // leave the window inactive, until a later press gets a different answer.
      Input().refusedActivation.insert(root);
    } else {
      Input().refusedActivation.erase(root);
    }
  }
  if (!refuse && IsWindow(root)) ActivateWindow(root, WA_CLICKACTIVE);
  // Eating the press is independent of activating: MA_ACTIVATEANDEAT activates and swallows it,
  // while MA_NOACTIVATE does neither.
  return answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
}

// The open menus and drop-down lists: what a press outside them closes.
std::vector<HWND> OpenPopups() {
  // Visible windows are collected under the lock, and their roles are asked for only after it is
  // released.
  std::vector<HWND> shown;
  {
    std::shared_lock lock(UserLock());
    for (HWND handle : TopLevelsLocked()) {
      const WindowRecord* record = FindWindowRecordLocked(handle);
      if (record && (record->style & WS_VISIBLE)) shown.push_back(handle);
    }
  }
  std::erase_if(shown, [](HWND window) {
    const WindowRole role = GetWindowRole(window);
    return role != WindowRole::PopupMenu && role != WindowRole::DropDownList;
  });
  return shown;
}

// A press outside every open menu and list closes them and goes no further, as on every desktop:
// the focus window (whose control closes its list), the active window (whose form closes its
// menus) and the pop-ups themselves are told WM_CANCELMODE (a drop-down hands it to the control
// that opened it). True when a pop-up went: the press is eaten, lest it act on the control beneath
// (select a row, clear a selection). A pop-up nobody closed lets the press through. A null target
// is a press outside every window of the program.
bool DismissPopups(HWND target) {
  const std::vector<HWND> open = OpenPopups();
  if (open.empty()) return false;
  // A press on an open pop-up, or on a child inside one, goes through to it.
  if (target && std::find(open.begin(), open.end(), GetAncestor(target, GA_ROOT)) != open.end()) return false;
  std::vector<HWND> told;
  if (HWND focus = GetFocus()) told.push_back(focus);
  if (HWND active = GetActiveWindow()) told.push_back(active);
  told.insert(told.end(), open.begin(), open.end());
  for (HWND window : told)
    if (IsWindow(window)) SendMessage(window, WM_CANCELMODE, 0, 0);
  // Hiding counts as closing, because a pop-up may be kept for reuse instead of destroyed.
  return std::any_of(open.begin(), open.end(), [](HWND window) { return !IsWindow(window) || !IsWindowVisible(window); });
}

}  // namespace

// A pop-up that nobody closed keeps no grab: the next press goes to whatever lies there.
void ReleasePopupGrab() {
  {
    std::lock_guard lock(InputLock());
    // With no pop-up grab recorded the host is left alone, so a grab made for SetCapture survives.
    if (!Input().popupGrab) return;
    Input().popupGrab = 0;
  }
  if (host::Host* host = CurrentHost()) host->ReleasePointer();
}

// Brings the host's grab in line with the pop-ups now open. It does nothing when the two already
// agree, so it can be called repeatedly.
void SyncPopupGrab() {
  host::Host* host = CurrentHost();
  if (!host || GetCapture()) return;  // the capture holds the pointer itself
  const std::vector<HWND> open = OpenPopups();
  const std::uint64_t wanted = open.empty() ? 0 : HostWindowOf(open.front());
  {
    std::lock_guard lock(InputLock());
    if (Input().popupGrab == wanted) return;
    // Cleared before grabbing, so a failed grab leaves none recorded and the next call tries
    // again.
    Input().popupGrab = 0;
  }
  if (!wanted) {
    host->ReleasePointer();
    return;
  }
  if (!host->GrabPointer(wanted)) return;
  std::lock_guard lock(InputLock());
  Input().popupGrab = wanted;
}

// Searches the top-level windows in list order, or just the given root, and descends into the
// first that holds the point. The shared user lock covers the whole descent, whose record lookups
// need it.
HWND WindowAtPoint(POINT screen, HWND root, const std::set<HWND>& skip) {
  std::shared_lock lock(UserLock());
  for (HWND handle : TopLevelsLocked()) {
    if (root && handle != root) continue;
    const WindowRecord* record = FindWindowRecordLocked(handle);
    if (!record || !(record->style & WS_VISIBLE) || (record->style & WS_MINIMIZE) || skip.count(handle)) continue;
    if (!Holds(*record, screen)) continue;
    // Key-coloured and fully transparent pixels of a layered window let the pointer through.
    if (!ShownAtLocked(*record, POINT{screen.x - record->rect.left, screen.y - record->rect.top})) continue;
    // Nothing inside a disabled window takes input: it answers for its children.
    if (record->style & WS_DISABLED) return handle;
    return Descend(*record, screen, skip);
  }
  return nullptr;
}

// Lets the window under a resting pointer choose the cursor, as if the pointer had moved. During
// capture nobody is asked.
void AskPointerShape() {
  if (GetCapture()) return;
  POINT screen;
  GetCursorPos(&screen);
  LRESULT hit = HTNOWHERE;
  HWND target = RouteTarget(screen, nullptr, hit);
  if (!target || hit == HTERROR) return;
  SendMessage(target, WM_SETCURSOR, WPARAM(target), MAKELPARAM(WORD(hit), WORD(WM_MOUSEMOVE)));
}

}  // namespace platform::detail

namespace platform::input {

using namespace platform::detail;

void PointerMoved(HostWindow hostWindow, POINT screen, DWORD time) {
  MoveCursor(screen);
  // The clip rectangle may have shifted the pointer, so everything below uses the stored position,
  // not the reported one.
  GetCursorPos(&screen);
  if (HWND capture = GetCapture()) {
    PostInput(capture, WM_MOUSEMOVE, MouseKeys(), ClientPoint(capture, screen), screen, time);
    RECT client;
    GetClientRect(capture, &client);
    POINT p = screen;
    ScreenToClient(capture, &p);
    // Under capture, moving outside the capturing window's client area counts as leaving, although
    // it still receives the moves.
    CheckLeave(p.x >= 0 && p.y >= 0 && p.x < client.right && p.y < client.bottom ? capture : nullptr, true);
    return;
  }
  LRESULT hit = HTNOWHERE;
  HWND target = RouteTarget(screen, TopLevelOfHostWindow(hostWindow), hit);
  if (!target || hit == HTERROR) {
    CheckLeave(nullptr, true);
    return;
  }
  // Sent at once, while the move itself is queued, so the cursor shape is chosen before the window
  // handles the move.
  SendMessage(target, WM_SETCURSOR, WPARAM(target), MAKELPARAM(WORD(hit), WORD(WM_MOUSEMOVE)));
  const bool client = hit == HTCLIENT;
  CheckLeave(target, client);
  if (client) {
    PostInput(target, WM_MOUSEMOVE, MouseKeys(), ClientPoint(target, screen), screen, time);
  } else {
    PostInput(target, WM_NCMOUSEMOVE, WPARAM(hit), ScreenPoint(screen), screen, time);
  }
}

void PointerButton(HostWindow hostWindow, Button button, bool down, POINT screen, DWORD time) {
  MoveCursor(screen);
  GetCursorPos(&screen);
  const int index = int(button);
  const ButtonMessages& messages = kButtons[index];
  {
    std::lock_guard lock(InputLock());
    BYTE& key = Input().keys[messages.key];
    // The high bit says the button is down and the low bit flips with each press: 0x00, pressed
    // 0x81, released 0x01, pressed 0x80, released 0x00.
    key = BYTE(down ? ((key & 0x01) ^ 0x01) | 0x80 : key & 0x01);
    const unsigned bit = 1u << index;
    // The release of a press that closed a pop-up is swallowed too, or a control would get a
    // button-up without its button-down. The key state above is updated regardless.
    if (!down && (Input().eatenReleases & bit)) {
      Input().eatenReleases &= ~bit;
      return;
    }
  }
  if (HWND capture = GetCapture()) {
    UINT message = down ? messages.down : messages.up;
    // IsDoubleClick comes first so that the press is recorded even if the class takes no double
    // clicks.
    if (down && IsDoubleClick(capture, index, true, time, screen) && HasDoubleClicks(capture)) message = messages.dbl;
    PostInput(capture, message, MouseKeys(), ClientPoint(capture, screen), screen, time);
    return;
  }
  LRESULT hit = HTNOWHERE;
  HWND target = RouteTarget(screen, TopLevelOfHostWindow(hostWindow), hit);
  if (!target) {
    // Outside every window of the program, which hears of it only through a pop-up's grab.
    if (down && DismissPopups(nullptr)) {
      std::lock_guard lock(InputLock());
      Input().eatenReleases |= 1u << index;
    } else if (down) {
      // The pop-up did not close, so its grab is given up and later presses can reach other
      // programs.
      ReleasePopupGrab();
    }
    return;
  }
  if (hit == HTERROR) {
    // A press beeps and brings up the dialog in the way; a release over a disabled window is
    // ignored.
    if (down) ClickOnDisabled(target);
    return;
  }
  const bool client = hit == HTCLIENT;
  // Checked before activation, so a press that only closes a pop-up neither activates nor reaches
  // the window beneath.
  if (down && DismissPopups(target)) {
    std::lock_guard lock(InputLock());
    Input().eatenReleases |= 1u << index;
    return;
  }
  if (down) {
    // Activation, the MDI child and the cursor are settled by sent messages before the press is
    // queued. Any of their handlers may destroy the target, hence the repeated checks.
    const bool eaten = MouseActivate(target, hit, client ? messages.down : messages.ncDown);
    if (!IsWindow(target)) return;
    ActivateMdiChild(target);
    if (!IsWindow(target)) return;
    SendMessage(target, WM_SETCURSOR, WPARAM(target), MAKELPARAM(WORD(hit), WORD(client ? messages.down : messages.ncDown)));
    // An eaten press returns before it is recorded, so it cannot be the first half of a double
    // click.
    if (eaten || !IsWindow(target)) return;
    const bool dbl = IsDoubleClick(target, index, client, time, screen);
    if (client) {
      // A class without CS_DBLCLKS gets a second plain button-down.
      PostInput(target, dbl && HasDoubleClicks(target) ? messages.dbl : messages.down, MouseKeys(),
                ClientPoint(target, screen), screen, time);
    } else {
      PostInput(target, dbl ? messages.ncDbl : messages.ncDown, WPARAM(hit), ScreenPoint(screen), screen, time);
    }
    return;
  }
  if (client) {
    PostInput(target, messages.up, MouseKeys(), ClientPoint(target, screen), screen, time);
  } else {
    PostInput(target, messages.ncUp, WPARAM(hit), ScreenPoint(screen), screen, time);
  }
}

// The wheel goes to the focus window, or failing that the active one, not to the window under the
// pointer.
void PointerWheel(HostWindow, UINT message, int steps, POINT screen, DWORD time) {
  MoveCursor(screen);
  GetCursorPos(&screen);
  HWND target = GetFocus();
  if (!target) target = GetActiveWindow();
  if (!target || !IsWindowEnabled(target)) return;
  // The signed step is stored in a word, so a backward step of -120 travels as 0xFF88. Three steps
  // give three messages, and zero steps give none.
  const WORD delta = WORD(std::int16_t(steps > 0 ? WHEEL_DELTA : -WHEEL_DELTA));
  for (int i = 0; i < std::abs(steps); ++i)
    PostInput(target, message, MAKEWPARAM(WORD(MouseKeys()), delta), ScreenPoint(screen), screen, time);
}

}  // namespace platform::input

using namespace platform::detail;

HWND SetCapture(HWND window) {
  if (window && !IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HWND previous;
  {
    std::lock_guard lock(InputLock());
    previous = Input().capture;
    // Swapped before anything is sent, so the loser's WM_CAPTURECHANGED handler already sees the
    // new owner.
    Input().capture = window;
  }
  if (previous != window) {
    if (platform::host::Host* host = platform::CurrentHost()) {
      const auto id = platform::HostWindowOf(GetAncestor(window, GA_ROOT));
      if (id && host->GrabPointer(id)) {
        std::lock_guard lock(InputLock());
        Input().popupGrab = 0;  // the capture's grab replaced a pop-up's
      }
    }
    if (previous && IsWindow(previous)) SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  }
  return previous;
}

BOOL ReleaseCapture() {
  HWND previous;
  {
    std::lock_guard lock(InputLock());
    previous = Input().capture;
    // Cleared before the message below, so a handler that releases the capture again finds none
    // and the calls do not recurse.
    Input().capture = nullptr;
  }
  if (previous) {
    if (platform::host::Host* host = platform::CurrentHost()) host->ReleasePointer();
    {
      std::lock_guard lock(InputLock());
      // The host has just dropped its grab. Without this reset SyncPopupGrab could find the old
      // value equal to the wanted one and not grab again.
      Input().popupGrab = 0;
    }
    if (IsWindow(previous)) SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    // A menu or list still open takes the grab back.
    SyncPopupGrab();
  }
  return TRUE;
}

HWND GetCapture() {
  std::lock_guard lock(InputLock());
  return Input().capture;
}

// Answers from the position stored by the last input or SetCursorPos, without asking the host.
BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  std::lock_guard lock(InputLock());
  *point = Input().cursor;
  return TRUE;
}

// Obeys the clip rectangle as real movement does, but leaves the position reported by
// GetMessagePos unchanged.
BOOL SetCursorPos(int x, int y) {
  POINT at{x, y};
  {
    std::lock_guard lock(InputLock());
    InputState& state = Input();
    if (state.clip) {
      at.x = std::clamp(at.x, state.clip->left, std::max(state.clip->left, state.clip->right - 1));
      at.y = std::clamp(at.y, state.clip->top, std::max(state.clip->top, state.clip->bottom - 1));
    }
    state.cursor = at;
  }
  if (platform::host::Host* host = platform::CurrentHost()) host->WarpPointer(at);
  return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
  std::lock_guard lock(InputLock());
  InputState& state = Input();
  if (rect) {
    state.clip = *rect;
    // The stored position is pulled inside at once instead of waiting for the next move.
    state.cursor.x = std::clamp(state.cursor.x, rect->left, std::max(rect->left, rect->right - 1));
    state.cursor.y = std::clamp(state.cursor.y, rect->top, std::max(rect->top, rect->bottom - 1));
  } else {
    state.clip.reset();
  }
  return TRUE;
}

BOOL GetClipCursor(RECT* rect) {
  if (!rect) return FALSE;
  RECT screen;
  // The desktop rectangle is read before the input lock is taken and stands in for the answer when
  // no clip is set.
  GetWindowRect(GetDesktopWindow(), &screen);
  std::lock_guard lock(InputLock());
  *rect = Input().clip.value_or(screen);
  return TRUE;
}

UINT GetDoubleClickTime() {
  std::lock_guard lock(InputLock());
  return Input().doubleClickTime;
}

BOOL SetDoubleClickTime(UINT ms) {
  std::lock_guard lock(InputLock());
  // Zero restores the default of 500 ms.
  Input().doubleClickTime = ms ? ms : 500;
  return TRUE;
}

// Follows HTTRANSPARENT answers as RouteTarget does, without a host window as hint. A disabled
// window is returned without being asked.
HWND WindowFromPoint(POINT point) {
  LRESULT hit = HTNOWHERE;
  std::set<HWND> skip;
  for (int round = 0; round < 64; ++round) {
    HWND target = WindowAtPoint(point, nullptr, skip);
    if (!target) return nullptr;
    if (!IsWindowEnabled(target)) return target;
    hit = SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(WORD(point.x), WORD(point.y)));
    if (hit != HTTRANSPARENT) return target;
    skip.insert(target);
  }
  return nullptr;
}

// Looks at direct children only. The point is in the parent's client coordinates: outside that
// area the result is null, and inside it but over no matching child it is the parent.
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  std::shared_lock lock(UserLock());
  const WindowRecord* record = FindWindowRecordLocked(parent);
  if (!record) return nullptr;
  // Moved to start at zero: a client area from (4, 24) to (204, 124) becomes 200 by 100.
  const RECT client{0, 0, record->client.right - record->client.left, record->client.bottom - record->client.top};
  if (point.x < client.left || point.y < client.top || point.x >= client.right || point.y >= client.bottom) return nullptr;
  for (HWND handle : record->children) {
    const WindowRecord* child = FindWindowRecordLocked(handle);
    if (!child) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(child->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (child->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (child->exStyle & WS_EX_TRANSPARENT)) continue;
    if (point.x < child->rect.left || point.y < child->rect.top || point.x >= child->rect.right ||
        point.y >= child->rect.bottom)
      continue;
    if (child->windowRegion && !child->windowRegion->Contains(point.x - child->rect.left, point.y - child->rect.top))
      continue;
    return handle;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) { return ChildWindowFromPointEx(parent, point, CWP_ALL); }

namespace {

// Whether the pointer is over the window's client area (or, for the non-client flavour, over
// the rest of the window), as the routing would find it.
bool PointerOverArea(HWND window, bool nonClient) {
  POINT screen;
  HWND capture;
  {
    std::lock_guard lock(InputLock());
    screen = Input().cursor;
    capture = Input().capture;
  }
  RECT rect;
  GetWindowRect(window, &rect);
  // A capturing window receives the pointer even when another covers it, so only its own rectangle
  // is then checked.
  if (capture != window && WindowAtPoint(screen, nullptr, {}) != window) return false;
  if (!Contains(rect, screen)) return false;
  POINT client = screen;
  ScreenToClient(window, &client);
  RECT area;
  GetClientRect(window, &area);
  // The comparison serves both flavours: in the client area it is true for client tracking, and on
  // the frame it is true for non-client tracking.
  return Contains(area, client) != nonClient;
}

BOOL TrackLocked(TRACKMOUSEEVENT* track) {
  std::lock_guard lock(InputLock());
  InputState& state = Input();
  // A query wins over a cancel when both flags are set, and it answers through the caller's
  // structure.
  if (track->dwFlags & TME_QUERY) {
    track->hwndTrack = state.tracked;
    track->dwFlags = state.tracked ? state.trackFlags : 0;
    return TRUE;
  }
  if (track->dwFlags & TME_CANCEL) {
    // Only the window being tracked can be cancelled; a request naming another changes nothing.
    if (state.tracked == track->hwndTrack) {
      state.tracked = nullptr;
      state.trackFlags = 0;
    }
    return TRUE;
  }
  if (!(track->dwFlags & TME_LEAVE)) return TRUE;  // hover notification is not offered
  // One window is tracked at a time, so a new request replaces the previous one without notifying
  // it.
  state.tracked = track->hwndTrack;
  state.trackFlags = track->dwFlags & (TME_LEAVE | TME_NONCLIENT);
  return TRUE;
}

}  // namespace

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (!track) return FALSE;
  const DWORD flags = track->dwFlags;
  if ((flags & (TME_QUERY | TME_CANCEL)) || !(flags & TME_LEAVE)) return TrackLocked(track);
  if (!IsWindow(track->hwndTrack)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A pointer already elsewhere is told at once, and nothing is tracked: a move handled late
  // (the pointer left meanwhile) would otherwise leave the window lit until the pointer returns.
  if (!PointerOverArea(track->hwndTrack, (flags & TME_NONCLIENT) != 0)) {
    // Registering first lets CheckLeave do the rest: no window matches its null argument, so it
    // posts the leave message and ends the tracking.
    TrackLocked(track);
    CheckLeave(nullptr, true);
    return TRUE;
  }
  return TrackLocked(track);
}

BOOL MessageBeep(UINT type) {
  if (platform::host::Host* host = platform::CurrentHost()) host->Bell(type);
  return TRUE;
}

DWORD GetMessagePos() {
  std::lock_guard lock(InputLock());
  const POINT p = Input().messagePos;
  // x fills the low word and y the high one: (-1, 5) gives 0x0005FFFF.
  return DWORD(LOWORD(DWORD(p.x))) | (DWORD(LOWORD(DWORD(p.y))) << 16);
}

namespace {

// Maps a cursor handle onto what the host shows.
platform::host::CursorImage CursorImageOf(HCURSOR cursor) {
  using platform::host::StandardCursor;
  platform::host::CursorImage image;
  if (!cursor) {
    image.shape = StandardCursor::None;
    return image;
  }
  static const std::pair<const char*, StandardCursor> kShapes[] = {
      {IDC_ARROW, StandardCursor::Arrow},       {IDC_IBEAM, StandardCursor::IBeam},
      {IDC_WAIT, StandardCursor::Wait},         {IDC_CROSS, StandardCursor::Cross},
      {IDC_SIZENWSE, StandardCursor::SizeNWSE}, {IDC_SIZENESW, StandardCursor::SizeNESW},
      {IDC_SIZEWE, StandardCursor::SizeWE},     {IDC_SIZENS, StandardCursor::SizeNS},
      {IDC_SIZEALL, StandardCursor::SizeAll},   {IDC_HAND, StandardCursor::Hand},
      {IDC_APPSTARTING, StandardCursor::AppStarting}, {IDC_NO, StandardCursor::No},
  };
  for (const auto& [name, shape] : kShapes) {
    // Relies on LoadCursor returning the same handle for a standard cursor each time.
    if (LoadCursor(nullptr, name) == cursor) {
      image.shape = shape;
      return image;
    }
  }
  if (auto picture = platform::IconImageFromHandle(cursor)) {
    // A custom cursor: its pixels with alpha, the AND mask made transparent.
    image.shape = StandardCursor::Arrow;
    image.hotSpot = picture->hotSpot;
    image.pixels = platform::SurfaceFromIcon(cursor);
  }
  return image;
}

void ShowOnHost(HCURSOR cursor) {
  platform::host::Host* host = platform::CurrentHost();
  if (!host) return;
  int count;
  POINT at;
  {
    std::lock_guard lock(InputLock());
    count = Input().cursorCount;
    at = Input().cursor;
  }
  HWND under = WindowAtPoint(at, nullptr, {});
  // Id 0 is passed when the pointer is over none of the program's windows.
  const auto id = under ? platform::HostWindowOf(GetAncestor(under, GA_ROOT)) : 0;
  // A negative count hides the cursor whatever its shape, using the image of a null handle.
  host->SetCursor(id, count < 0 ? CursorImageOf(nullptr) : CursorImageOf(cursor));
}

// The host shows every cursor change.
const bool kCursorObserver = [] {
  // Registered during static initialisation; the constant exists for that side effect.
  platform::SetCursorObserver([](HCURSOR cursor) { ShowOnHost(cursor); });
  return true;
}();

}  // namespace

int ShowCursor(BOOL show) {
  int count;
  {
    std::lock_guard lock(InputLock());
    // Hiding nests: from a count of 0, two FALSE calls give -2, and two TRUE calls are needed
    // before the cursor shows again.
    count = Input().cursorCount += show ? 1 : -1;
  }
  ShowOnHost(GetCursor());
  return count;
}
