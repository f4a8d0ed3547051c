// What the X11 host holds: the connection, its atoms and visual, the top-level windows with
// their back buffers, and the state of the clipboard, drops and cursors.
#pragma once

// Our headers come before Xlib's, whose macros (None, Bool, Status) would break them.
#include "host/Host.h"
#include "host/X11Host.h"
#include "win32/Log.h"
#include "win32/Region.h"
#include "win32/Surface.h"
#include "win32/Utf8.h"

namespace platform::host::x11 {
inline constexpr StandardCursor kHiddenCursor = StandardCursor::None;
}

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::host::x11 {

inline constexpr Logger kLog("x11");

// Atoms the host uses, interned in one round trip; the names are the X conventions' own, less
// a leading underscore.
struct Atoms {
  Atom WM_PROTOCOLS, WM_DELETE_WINDOW, WM_TAKE_FOCUS, WM_STATE, NET_WM_PING, NET_WM_NAME, NET_WM_ICON_NAME,
      NET_WM_ICON, NET_WM_PID, NET_WM_WINDOW_TYPE, NET_WM_WINDOW_TYPE_NORMAL, NET_WM_WINDOW_TYPE_DIALOG,
      NET_WM_WINDOW_TYPE_UTILITY, NET_WM_WINDOW_TYPE_TOOLTIP, NET_WM_WINDOW_TYPE_POPUP_MENU,
      NET_WM_WINDOW_TYPE_DROPDOWN_MENU, NET_WM_WINDOW_TYPE_SPLASH, NET_WM_STATE, NET_WM_STATE_ABOVE,
      NET_WM_STATE_SKIP_TASKBAR, NET_WM_WINDOW_OPACITY, NET_ACTIVE_WINDOW, NET_WORKAREA, NET_CURRENT_DESKTOP,
      NET_SUPPORTING_WM_CHECK, MOTIF_WM_HINTS, UTF8_STRING, CLIPBOARD, TARGETS, TEXT, STRING, INCR,
      TEXT_PLAIN_UTF8, TARNWICK_SELECTION, XdndAware, XdndEnter, XdndPosition, XdndStatus, XdndLeave, XdndDrop,
      XdndFinished, XdndSelection, XdndTypeList, XdndActionCopy, TEXT_URI_LIST, TARNWICK_DROP,
      NET_SYSTEM_TRAY_OPCODE, MANAGER, XEMBED_INFO, IMAGE_BMP, WM_CLIENT_LEADER, NET_SUPPORTED,
      NET_WM_STATE_MODAL, NET_WM_USER_TIME, NET_WM_MOVERESIZE, NET_WM_STATE_MAXIMIZED_VERT,
      NET_WM_STATE_MAXIMIZED_HORZ, NET_WM_STATE_FULLSCREEN;
};
void InternAtoms(Display* display, Atoms& atoms);

// The pixels last shown in one window, in the visual's format: exposures are served from here.
struct BackBuffer {
  XImage* image = nullptr;
  XShmSegmentInfo shm{};
  bool shared = false;
  int width = 0;
  int height = 0;
};

struct TopLevel {
  Window id = 0;
  TopLevelDescription description;
  WindowOwnership ownership;  // as the window layer set it last
  WindowType typeShown = WindowType::Normal;  // the type property, which goes with the next showing
  bool overrideRedirect = false;
  bool mapped = false;
  bool iconified = false;
  // The window manager's own sizing state (its maximize or full-screen command), as it states it
  // in _NET_WM_STATE: while it lasts the manager sizes the window, whatever its limits say.
  bool managerSized = false;
  bool topmost = false;
  bool acceptsDrops = false;
  RECT bounds{};
  // What the window manager may size it to; both zero: not told.
  SIZE minimumSize{};
  SIZE maximumSize{};
  // Places asked of the server, oldest first, until it reports them: a report of one of these
  // is our own request coming back, anything else the window manager's doing.
  std::vector<RECT> requested;
  Window parent = 0;  // the root, or the window manager's frame once it reparents the window
  std::string title;
  BYTE opacity = 255;
  std::optional<gdi::Region> shape;
  Cursor cursor = 0;
  XIC inputContext = nullptr;
  BackBuffer buffer;
};

// A window of ours outside the window layer (the tray's tooltip and balloon) with its pixels.
struct OwnPopup {
  Window id = 0;
  BackBuffer buffer;
  std::uint32_t iconId = 0;  // the tray icon it belongs to
};

// One notification-area icon: a window docked into the tray manager's, painted by the host.
struct TrayIconWindow {
  Window id = 0;
  std::string tip;
  std::shared_ptr<const gdi::Surface> icon;
  int width = 0;
  int height = 0;
};

// The notification area: the manager that owns the tray selection of our screen, our icons,
// the tooltip of the icon under the pointer and the one balloon shown.
struct Tray {
  Atom selection = 0;  // _NET_SYSTEM_TRAY_S<screen>
  Window manager = 0;  // watched for its destruction
  std::map<std::uint32_t, TrayIconWindow> icons;
  OwnPopup tooltip;
  OwnPopup balloon;
};

// An INCR transfer of clipboard text to another client, one piece per deletion of its property.
struct OutgoingTransfer {
  Window requestor = 0;
  Atom property = 0;
  Atom type = 0;
  std::shared_ptr<const std::string> data;
  std::size_t sent = 0;
  std::uint64_t startedMs = 0;
};

// An XDND conversation with one source at a time.
struct DropConversation {
  Window source = 0;
  Window target = 0;
  int version = 0;
  bool offersUriList = false;
  bool accepted = false;
  bool awaitingData = false;
  POINT point{};
};

struct State {
  ~State();

  Display* display = nullptr;
  int screen = 0;
  Window root = 0;
  Visual* visual = nullptr;
  int depth = 0;
  Colormap colormap = 0;
  bool ownColormap = false;
  // The visual stores pixels exactly as the window layer's surfaces (0x00RRGGBB, 32 bits).
  bool nativeLayout = false;
  bool hasShape = false;
  bool hasShm = false;
  bool hasRandr = false;
  int randrEventBase = 0;
  Atoms atoms{};
  GC gc = nullptr;
  GC rootGc = nullptr;  // draws on the root over every window (the overlay)
  XIM inputMethod = nullptr;
  // Holds the clipboard and receives conversions, and leads the group of our windows; never mapped.
  Window helper = 0;
  // The window a window manager that ended left named on the root.
  Window endedWindowManager = 0;

  HostEvents* events = nullptr;
  std::map<Window, TopLevel> windows;
  std::vector<Window> lastStacking;
  std::map<StandardCursor, Cursor> standardCursors;
  std::map<const gdi::Surface*, std::pair<std::shared_ptr<const gdi::Surface>, Cursor>> customCursors;
  std::optional<std::string> clipboard;  // what we own, when we own the CLIPBOARD selection
  std::optional<std::string> clipboardImage;  // a BMP file's bytes we own instead of text
  Time lastEventTime = CurrentTime;
  std::optional<std::int64_t> timeOffset;  // clock ms minus server ms
  DropConversation drop;
  Tray tray;
  std::vector<OutgoingTransfer> transfers;
  // The monitors as last asked; screen-change events clear them. The window layer may ask from
  // any thread.
  std::mutex monitorsLock;
  std::optional<std::vector<Monitor>> monitors;

  // The overlay drawn over the root window (as asked for: its pixels and their corner) and what
  // it covers (the part on the screen).
  std::shared_ptr<const gdi::Surface> overlay;
  POINT overlayOrigin{};
  XImage* overlayUnder = nullptr;
  POINT overlayAt{};

  DWORD guiThread = 0;  // the thread that opened the host: every call and dispatch runs there
  // The keys reported down and not yet up, by key code: the virtual key and scan code told. A
  // release X sends elsewhere (to a window already gone, or to the root while no window had the
  // focus) is made up when the focus comes back and the keymap shows the key up.
  std::map<unsigned, std::pair<UINT, UINT>> keysDown;

  TopLevel* Find(Window window) {
    auto it = windows.find(window);
    return it == windows.end() ? nullptr : &it->second;
  }
  // Server time to the platform clock's milliseconds.
  DWORD MapTime(Time time);
  // After a round trip, which may have read events off the connection where the window layer's
  // watch on it cannot see them (Xlib's queue, or XCB's below it): the GUI thread's next wait
  // ends at once and dispatches them.
  void ScheduleIfQueued();
};

// How many X protocol errors the process has seen: a request's failure shows as a change.
unsigned long ErrorCount();

// Pixels between the window layer's surfaces and X images.
XImage* CreateImage(State& state, int width, int height, bool* shared, XShmSegmentInfo* shm);
void DestroyImage(State& state, XImage* image, bool shared, XShmSegmentInfo* shm);
void CopyToImage(const State& state, const gdi::Surface& surface, const RECT& rect, XImage* image);
std::uint32_t PixelFromImage(const State& state, XImage* image, int x, int y);

// Input.
// The part of a window an exposure names, in window coordinates.
inline RECT ExposedArea(const XExposeEvent& event) {
  return RECT{event.x, event.y, event.x + event.width, event.y + event.height};
}

UINT VirtualKeyFromKeySym(KeySym symbol);
void HandleEvent(State& state, XEvent& event);

// Clipboard and drops (their own files).
void SetClipboard(State& state, const std::string& text);
std::optional<std::string> ReadClipboard(State& state);
void SetClipboardImage(State& state, const std::string& bmp);
std::optional<std::string> ReadClipboardImage(State& state);
void AnswerSelectionRequest(State& state, const XSelectionRequestEvent& request);
void HandleDropMessage(State& state, const XClientMessageEvent& message);
void HandleDropData(State& state, const XSelectionEvent& event);
// Reads a whole property (deleting it), following INCR transfers; null when it is missing.
std::optional<std::string> ReadProperty(State& state, Window window, Atom property, Atom* type);
// Waits (up to timeoutMs of real time) for the next event that `match` takes, leaving the others
// queued; false on time-out.
bool WaitForEvent(State& state, XEvent& out, int timeoutMs, Bool (*match)(Display*, XEvent*, XPointer), XPointer arg);

// The notification area (its own file): finding the manager, and the events of the icons,
// their tooltip and balloon, and of the manager; true when the event was the tray's.
void StartTray(State& state);
bool HandleTrayEvent(State& state, XEvent& event);
void DestroyTray(State& state);
// INCR transfers to other clients: a deleted property asks for the next piece; true when the
// event was one of theirs.
bool HandleTransferEvent(State& state, const XEvent& event);

// Shows `pixels` in a window of ours that the window layer does not know (made when needed);
// the back buffer serves its exposures.
void ShowOwnPopup(State& state, OwnPopup& popup, const gdi::Surface& pixels, POINT at);
void DestroyOwnPopup(State& state, OwnPopup& popup);
void RepaintOwnPopup(State& state, OwnPopup& popup, const RECT& area);

// Cursors.
Cursor CursorFor(State& state, const CursorImage& cursor);
void FreeCursors(State& state);

// Asks the server to place the window at its bounds, noting the request so that its report is
// known as ours.
void RequestPlace(State& state, TopLevel& window, bool move, bool resize);
// A managed window's place as the server reports it: the window manager's own changes go to the
// window layer.
void HandleConfigure(State& state, const XConfigureEvent& event);
// The window manager changed a window's _NET_WM_STATE.
void HandleNetStateChange(State& state, Window id);
// Whether the running window manager says it supports `hint` (one of its _NET_SUPPORTED atoms).
bool WindowManagerSupports(State& state, Atom hint);

// Refreshes the parts of a window in `area` (window coordinates) from its back buffer.
void Repaint(State& state, TopLevel& window, const RECT& area);

}  // namespace platform::host::x11
