// The X11 host's connection: opening the display, the visual, atoms, errors, and handing the
// events that arrive to the window layer.
#include "X11State.h"  // first: Xlib's macros must come after our headers

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>

#include <cstring>

#include "win32/Clock.h"
#include "win32/MessageLoop.h"
#include "win32/Threads.h"

namespace platform::host {
namespace x11 {
namespace {

// Opens the display connection, builds the State that hangs off it, and pumps its events. Open
// works in dependency order: error handlers, display, visual, atoms, extensions, helper window,
// GC, input method, tray. State's destructor releases whatever was made, also when Open gives up
// halfway. DispatchPendingEvents then passes events to HandleEvent one by one. Xlib may read
// events off the socket while it waits for a reply, and the descriptor no longer signals those;
// ScheduleIfQueued and EventsQueued look in Xlib's own queue for them.
std::atomic<unsigned long> g_errors{0};

// Xlib's default handlers end the process on any protocol error; a request that races with the
// window manager (focus to a window it has not mapped yet) is not worth that.
int OnError(Display* display, XErrorEvent* error) {
  // Errors arrive after the request that caused them, so the count is only up to date for past
  // requests once a round trip such as XSync has finished.
  g_errors.fetch_add(1, std::memory_order_relaxed);
  char text[256] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  kLog.printf("X request %d.%d failed: %s (resource 0x%lx)", int(error->request_code), int(error->minor_code), text,
              error->resourceid);
  return 0;
}

int OnConnectionLost(Display*) {
  kLog("the connection to the X display was lost; the program cannot go on");
  return 0;  // Xlib ends the process after this returns
}

// Picks the default visual when it is 24- or 32-bit TrueColor, else the first such visual.
bool ChooseVisual(State& state) {
  Visual* fallback = DefaultVisual(state.display, state.screen);
  // Looking the default visual up by its ID yields the class and depth, which decide whether it is
  // usable.
  XVisualInfo wanted{};
  wanted.visualid = XVisualIDFromVisual(fallback);
  int count = 0;
  XVisualInfo* found = XGetVisualInfo(state.display, VisualIDMask, &wanted, &count);
  bool ok = false;
  if (found && count > 0 && found[0].c_class == TrueColor && (found[0].depth == 24 || found[0].depth == 32)) {
    state.visual = found[0].visual;
    state.depth = found[0].depth;
    state.colormap = DefaultColormap(state.display, state.screen);
    ok = true;
  }
  // Only the info array is freed; the Visual it pointed to belongs to the display and stays valid
  // in the state.
  if (found) XFree(found);
  if (ok) return true;
  for (int depth : {24, 32}) {
    XVisualInfo info{};
    if (XMatchVisualInfo(state.display, state.screen, depth, TrueColor, &info)) {
      state.visual = info.visual;
      state.depth = depth;
      // A window whose visual differs from its parent's needs a colormap made for that visual.
      // ownColormap makes the destructor free this one, while the default colormap is left alone.
      state.colormap = XCreateColormap(state.display, state.root, info.visual, AllocNone);
      state.ownColormap = true;
      return true;
    }
  }
  return false;
}

}  // namespace

// Comparing the count before and after a sync tells whether a request in between failed.
unsigned long ErrorCount() { return g_errors.load(std::memory_order_relaxed); }

// Fills the struct as if it were an array of Atom, so the names must stand in the order of the
// fields of Atoms. The assertion below catches a differing count but not two swapped names.
// Passing False creates atoms the server does not know yet, and one call fetches the whole list
// together.
void InternAtoms(Display* display, Atoms& atoms) {
  static const char* const kNames[] = {
      "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "_NET_WM_PING", "_NET_WM_NAME",
      "_NET_WM_ICON_NAME", "_NET_WM_ICON", "_NET_WM_PID", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
      "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_TOOLTIP",
      "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", "_NET_WM_WINDOW_TYPE_SPLASH",
      "_NET_WM_STATE", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_WINDOW_OPACITY",
      "_NET_ACTIVE_WINDOW", "_NET_WORKAREA", "_NET_CURRENT_DESKTOP", "_NET_SUPPORTING_WM_CHECK", "_MOTIF_WM_HINTS",
      "UTF8_STRING", "CLIPBOARD", "TARGETS", "TEXT", "STRING", "INCR", "text/plain;charset=utf-8",
      "TARNWICK_SELECTION", "XdndAware", "XdndEnter", "XdndPosition", "XdndStatus", "XdndLeave", "XdndDrop",
      "XdndFinished", "XdndSelection", "XdndTypeList", "XdndActionCopy", "text/uri-list", "TARNWICK_DROP",
      "_NET_SYSTEM_TRAY_OPCODE", "MANAGER", "_XEMBED_INFO", "image/bmp", "WM_CLIENT_LEADER", "_NET_SUPPORTED",
      "_NET_WM_STATE_MODAL", "_NET_WM_USER_TIME", "_NET_WM_MOVERESIZE", "_NET_WM_STATE_MAXIMIZED_VERT",
      "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN"};
  constexpr int kCount = int(sizeof kNames / sizeof kNames[0]);
  static_assert(sizeof(Atoms) == kCount * sizeof(Atom), "one name per atom, in order");
  XInternAtoms(display, const_cast<char**>(kNames), kCount, False, reinterpret_cast<Atom*>(&atoms));
}

// Releases things before what they depend on: input contexts before the input method, and server
// resources before the connection closes. With no display nothing else was made, so it returns at
// once.
State::~State() {
  if (!display) return;
  DestroyTray(*this);
  for (auto& [id, window] : windows) {
    DestroyImage(*this, window.buffer.image, window.buffer.shared, &window.buffer.shm);
    if (window.inputContext) XDestroyIC(window.inputContext);
    XDestroyWindow(display, id);
  }
  windows.clear();
  if (overlayUnder) XDestroyImage(overlayUnder);
  FreeCursors(*this);
  if (inputMethod) XCloseIM(inputMethod);
  if (helper) XDestroyWindow(display, helper);
  if (gc) XFreeGC(display, gc);
  if (rootGc) XFreeGC(display, rootGc);
  if (ownColormap) XFreeColormap(display, colormap);
  XCloseDisplay(display);
}

// Converts server time to the program's clock and remembers it as lastEventTime, which
// TakeClipboard passes when claiming the selection. CurrentTime is no real stamp, so it gives the
// present and leaves both fields alone. Example: a first event at 1000 with the clock at 5000 sets
// the offset to 4000; one at 1200 then maps to 5200. If an event at 1500 comes when the clock says
// 5400, 5500 would lie ahead, so the offset becomes 3900 and the result 5400.
DWORD State::MapTime(Time time) {
  const auto now = std::int64_t(CurrentClock().NowMs());
  if (time == CurrentTime) return DWORD(now);
  lastEventTime = time;
  // Server time runs at the clock's pace from another start; re-anchor when it would run ahead.
  if (!timeOffset || std::int64_t(time) + *timeOffset > now) timeOffset = now - std::int64_t(time);
  return DWORD(std::int64_t(time) + *timeOffset);
}

// Call this after work that may have read events without dispatching them. It also reads what the
// socket holds, without blocking, and wakes the GUI thread if anything is queued.
void State::ScheduleIfQueued() {
  if (XEventsQueued(display, QueuedAfterReading) > 0) WakeThread(guiThread);
}

}  // namespace x11

using x11::kLog;
using x11::State;

X11Host::X11Host(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Returns null on failure, with the reason logged and, if `error` is given, stored there. An empty
// display name lets Xlib use DISPLAY.
std::unique_ptr<X11Host> X11Host::Open(const std::string& displayName, std::string* error) {
  auto fail = [error](std::string why) {
    kLog(why);
    if (error) *error = std::move(why);
    return nullptr;
  };
  // These handlers are process-wide, not per display, and are installed first so that they already
  // cover the opening.
  XSetErrorHandler(x11::OnError);
  XSetIOErrorHandler(x11::OnConnectionLost);
  auto state = std::make_unique<State>();
  state->display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (!state->display) {
    const char* name = displayName.empty() ? std::getenv("DISPLAY") : displayName.c_str();
    return fail(std::string("cannot open the X display \"") + (name ? name : "") + "\"");
  }
  Display* display = state->display;
  state->screen = DefaultScreen(display);
  state->root = RootWindow(display, state->screen);
  if (!x11::ChooseVisual(*state))
    return fail("the X display offers no 24- or 32-bit TrueColor visual, which the program's windows need");
  x11::InternAtoms(display, state->atoms);

  int eventBase = 0, errorBase = 0;
  state->hasShape = XShapeQueryExtension(display, &eventBase, &errorBase);
  state->hasShm = XShmQueryExtension(display);
  int randrError = 0;
  // RandR events are numbered from this base, which HandleEvent adds to recognise a screen change.
  state->hasRandr = XRRQueryExtension(display, &state->randrEventBase, &randrError);
  if (!state->hasShape) kLog("the X display has no Shape extension: window regions show as rectangles");
  if (state->hasRandr) XRRSelectInput(display, state->root, RRScreenChangeNotifyMask);
  // Structure events on the root carry the tray manager's announcement.
  XSelectInput(display, state->root, PropertyChangeMask | StructureNotifyMask);
  Bool detectable = False;
  // With detectable repeat a held key sends repeated presses without a release between them, so a
  // release means that the key really went up.
  XkbSetDetectableAutoRepeat(display, True, &detectable);

  // The layout our surfaces already have: 32-bit pixels, red in bits 16-23, little-endian.
  const Visual* visual = state->visual;
  const std::uint32_t probe = 1;
  const bool littleEndian = *reinterpret_cast<const std::uint8_t*>(&probe) == 1;
  // Byte order is compared between the server and this machine, not against a fixed order. A
  // visual of depth 32 never counts as native here, whatever its masks.
  state->nativeLayout = state->depth == 24 && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
                        visual->blue_mask == 0xFF && (ImageByteOrder(display) == LSBFirst) == littleEndian;

  // The helper owns the clipboard and receives converted selections. Without PropertyChangeMask,
  // ReadProperty would never hear of the next piece of an incremental transfer to it.
  // Override-redirect keeps the window manager from managing it.
  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;
  attributes.override_redirect = True;
  state->helper = XCreateWindow(display, state->root, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                                CWEventMask | CWOverrideRedirect, &attributes);
  // It leads the group of the program's windows, and a leader names itself.
  XChangeProperty(display, state->helper, state->atoms.WM_CLIENT_LEADER, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&state->helper), 1);
  // A GC for the chosen visual needs a drawable of its depth.
  Pixmap scratch = XCreatePixmap(display, state->root, 1, 1, state->depth);
  state->gc = XCreateGC(display, scratch, 0, nullptr);
  // The GC does not depend on the pixmap it was made with, only on the same root and depth.
  XFreePixmap(display, scratch);

  if (!XSupportsLocale()) kLog("the C library locale is not supported by Xlib: key text comes without an input method");
  // The empty string takes the modifiers from the environment (XMODIFIERS), which must happen
  // before XOpenIM chooses an input method.
  XSetLocaleModifiers("");
  state->inputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
  if (!state->inputMethod) kLog("no X input method: key text is looked up from the keyboard map");

  x11::StartTray(*state);
  // ScheduleIfQueued wakes this thread, so Open must be called on the thread that will dispatch
  // events.
  state->guiThread = GetCurrentThreadId();
  XFlush(display);
  kLog.printf("X display \"%s\": %d-bit TrueColor, %s, Shape %s, RandR %s", DisplayString(display), state->depth,
              state->hasShm ? "MIT-SHM" : "no MIT-SHM", state->hasShape ? "yes" : "no", state->hasRandr ? "yes" : "no");
  return std::unique_ptr<X11Host>(new X11Host(std::move(state)));
}

X11Host::~X11Host() = default;

// The pointer is borrowed: the state does not delete it. Event handlers test it for null before
// reporting.
void X11Host::SetEvents(HostEvents* events) { state_->events = events; }
HostEvents* X11Host::events() const { return state_->events; }
bool X11Host::UsesSharedMemory() const { return state_->hasShm; }

void X11Host::StopSharedMemory() {
  State& state = *state_;
  state.hasShm = false;
  // Buffers are made again, unshared, on the next present (which then carries the whole window).
  for (auto& [id, window] : state.windows) {
    x11::DestroyImage(state, window.buffer.image, window.buffer.shared, &window.buffer.shm);
    // With no image in the buffer, an Expose event goes to the window layer as Exposed instead of
    // being repainted from the old picture.
    window.buffer = {};
  }
  state.ScheduleIfQueued();
}
// Readiness here covers only unread data, so check EventsQueued before sleeping on it.
int X11Host::WaitDescriptor() { return ConnectionNumber(state_->display); }

// Handles events until none are pending, including those that arrive meanwhile. The result is true
// even if the input method or another handler consumed them.
bool X11Host::DispatchPendingEvents() {
  bool handed = false;
  while (XPending(state_->display)) {
    XEvent event;
    XNextEvent(state_->display, &event);
    x11::HandleEvent(*state_, event);
    handed = true;
  }
  XFlush(state_->display);
  return handed;
}

// The flush sends buffered requests before the caller goes to wait; the check itself reads nothing
// from the socket.
bool X11Host::EventsQueued() {
  XFlush(state_->display);
  return XEventsQueued(state_->display, QueuedAlready) > 0;
}

// When XSync returns, the server has processed the earlier requests and their errors have been
// counted. False keeps the events that came in, which are then dispatched.
void X11Host::Sync() {
  XSync(state_->display, False);
  DispatchPendingEvents();
}

}  // namespace platform::host
