// Internal state of input routing, focus, activation and the default frame: who has capture,
// focus and activation, the key table, the pointer, click history and per-window frame state.
// Guarded by InputLock(), a leaf lock taken after the user lock; nothing is sent under it.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "WindowManager.h"
#include "win32/WindowFrame.h"

namespace platform::detail {

// The text a host key press made, waiting for TranslateMessage of its key message. Marked taken
// when the message leaves the queue: a taken entry still here when the next key press leaves the
// queue belongs to a message nobody translated (a short cut took it), and goes.
struct PendingText {
  HWND window;
  UINT message;
  WPARAM virtualKey;
  LPARAM lParam;
  std::string text;
  bool taken = false;
};

struct LastClick {
  bool valid = false;
  HWND window = nullptr;
  int button = 0;
  bool client = true;
  DWORD time = 0;
  POINT at;
};

// Per-window state of the default frame and scroll bars.
struct FrameState {
  bool ncActive = false;
  bool haveNormal = false;      // normal place remembered while minimized or maximized
  RECT normal;                  // parent client coordinates (screen for top-level windows)
  bool restoreToMaximized = false;
  UINT disabledArrows[2] = {0, 0};  // ESB_ flags per bar (horizontal, vertical)
  bool hiddenByRange[2] = {false, false};
  int pressedPart[2] = {0, 0};  // the part being tracked, for painting and GetScrollBarInfo
};

struct InputState {
  HWND capture = nullptr;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND focusPending = nullptr;  // SetFocus activates first: WM_ACTIVATE leaves focus to it
  BYTE keys[256] = {};      // as the host reported them last (GetAsyncKeyState)
  BYTE syncKeys[256] = {};  // as of the input messages retrieved (GetKeyState)
  POINT cursor;
  POINT messagePos;
  LastClick lastClick;
  HWND tracked = nullptr;
  DWORD trackFlags = 0;
  std::set<HWND> refusedActivation;  // top-level windows that answered MA_NOACTIVATE
  unsigned eatenReleases = 0;        // by button index: a press that closed pop-ups, its release goes too
  std::uint64_t popupGrab = 0;       // the host window of the open pop-up that holds the pointer grab
  int cursorCount = 0;
  std::optional<RECT> clip;
  UINT doubleClickTime = 500;
  bool altAlone = false;
  std::vector<PendingText> pendingText;
  std::map<HWND, FrameState> frames;
};

std::mutex& InputLock();
InputState& Input();  // under InputLock

// Posts an input message with its pointer position and time, as the host reported them.
void PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT screen, DWORD time);

// The deepest visible window under a screen point, without hit-test messages: top-level windows
// by z-order (or only `root` when given), children front to back; a disabled child stops the
// search at its parent; windows in `skip` are treated as absent.
HWND WindowAtPoint(POINT screen, HWND root, const std::set<HWND>& skip);
// While a menu or drop-down list is open and no window holds the capture, the host grabs the
// pointer for the front-most one, so that a press anywhere on the screen, outside the program's
// windows too, reaches the window layer and closes it; the grab goes with the last one. Called
// when a pop-up shows or hides and when the capture is released.
void SyncPopupGrab();
// Lets a pop-up's grab go while the pop-up stays open.
void ReleasePopupGrab();
// Sends WM_SETCURSOR to the window under the pointer, as a pointer move would, so that a shape
// set while something else held the pointer does not stay until the pointer moves again.
// Nothing while a window holds the capture.
void AskPointerShape();

// Activation: makes `root` (a top-level window or null) the active window with the activation
// messages, `how` being WA_ACTIVE or WA_CLICKACTIVE.
void ActivateWindow(HWND root, WPARAM how);
bool RefusesActivation(HWND root);
// The window to activate when `leaving` stops being active: its owner, else the front-most
// visible enabled top-level window of the thread that takes activation.
HWND NextActivationCandidate(HWND leaving);

// The key table as of the messages retrieved: the queue calls it for each input message it hands out.
void NoteInputRetrieved(const MSG& message);

// Hooks of the window manager.
void BeforeDestroyInput(HWND window);  // owner thread, before WM_DESTROY
void ForgetInputWindow(HWND window);   // after the window left the table
void WindowDisabled(HWND window);
void ForgetDrops(HWND window);
void ForgetMdiWindow(HWND window);
void WindowShown(HWND window);   // shown with activation: a top-level window is activated
void WindowHidden(HWND window);  // after it was hidden: activation and focus move on
// WM_SIZE (with the kind of the window's state), then WM_MOVE, from the window's current place.
void SendSizeAndMove(HWND window);
// ShowWindow's minimize, maximize and restore commands; false for the plain show and hide.
bool ShowWindowState(HWND window, int command, BOOL& result);
// Runs first in DefWindowProc; no answer lets the window manager's own rows run.
std::optional<LRESULT> DefaultFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Called by SetScrollInfo after it stored new values.
void ScrollInfoChanged(HWND window, int bar, UINT mask, BOOL redraw);

// The frame's parts in window coordinates.
struct FrameLayout {
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT window;  // (0, 0, width, height)
  RECT client;
  int border = 0;
  bool sizing = false;
  RECT caption;  // empty without a caption
  RECT sysMenu, minButton, maxButton, closeButton;
  RECT vscroll, hscroll, corner;  // empty when not shown
};
bool LayoutOf(HWND window, FrameLayout& layout);
// The default frame, drawn through a window DC limited to `screenClip` when given.
void PaintFrame(HWND window, HRGN screenClip = nullptr);
// The default frame drawn into `hdc`, whose origin is the window's top-left corner.
void PaintFrameInto(HWND window, HDC hdc);
// The default procedure's WM_PRINT.
LRESULT DefaultPrint(HWND window, WPARAM wParam, LPARAM flags);

// Scroll bars.
enum ScrollPart { kNoPart = 0, kArrowBack = 1, kPageBack = 2, kThumb = 3, kPageForward = 4, kArrowForward = 5 };
struct ScrollGeometry {
  RECT bar;  // window coordinates
  bool vertical = true;
  int arrow = 0;           // length of each arrow button
  int trackStart = 0;      // along the bar, window coordinates
  int trackEnd = 0;
  int thumbStart = 0;      // both 0 when there is no thumb
  int thumbEnd = 0;
};
bool ScrollGeometryOf(HWND window, int bar, ScrollGeometry& geometry);
int ScrollPartAt(const ScrollGeometry& geometry, POINT windowPoint);
void PaintScrollBar(HWND window, HDC windowDc, int bar);
void TrackScrollBar(HWND window, int bar, POINT screen);
void MoveSizeLoop(HWND window, LRESULT hit, POINT screen);
// The window's tracking sizes: the frame's defaults as WM_GETMINMAXINFO answers them (sent).
MINMAXINFO TrackLimits(HWND window);
// Whether sizes of a window of this style keep to its tracking sizes: a sizing frame, a caption
// or an overlapped window.
bool HasTrackLimits(DWORD style);
SIZE ClampToTrackLimits(SIZE size, const MINMAXINFO& limits);

}  // namespace platform::detail
