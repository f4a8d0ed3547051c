// The X11 host's top-level windows: creation with their properties, placement, stacking,
// shape, opacity, focus and the pointer.
#include "X11State.h"  // first: Xlib's macros must come after our headers

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>
#include <unistd.h>

#include <algorithm>


namespace platform::host {

using x11::kLog;
using x11::State;
using x11::TopLevel;

namespace {

constexpr long kEventMask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | EnterWindowMask | LeaveWindowMask | FocusChangeMask |
                            KeymapStateMask | StructureNotifyMask | PropertyChangeMask;

Atom TypeAtom(const x11::Atoms& atoms, WindowType type) {
  switch (type) {
    case WindowType::Normal: return atoms.NET_WM_WINDOW_TYPE_NORMAL;
    case WindowType::Dialog: return atoms.NET_WM_WINDOW_TYPE_DIALOG;
    case WindowType::Utility: return atoms.NET_WM_WINDOW_TYPE_UTILITY;
    case WindowType::Tooltip: return atoms.NET_WM_WINDOW_TYPE_TOOLTIP;
    case WindowType::PopupMenu: return atoms.NET_WM_WINDOW_TYPE_POPUP_MENU;
    case WindowType::DropDown: return atoms.NET_WM_WINDOW_TYPE_DROPDOWN_MENU;
    case WindowType::Splash: return atoms.NET_WM_WINDOW_TYPE_SPLASH;
  }
  return atoms.NET_WM_WINDOW_TYPE_NORMAL;
}

int Extent(LONG value) { return std::clamp<LONG>(value, 1, 32767); }

Window SupportingWindow(State& state, Window on) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window found = 0;
  if (XGetWindowProperty(state.display, on, state.atoms.NET_SUPPORTING_WM_CHECK, 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &after, &data) == Success &&
      data && format == 32 && count == 1)
    found = Window(reinterpret_cast<long*>(data)[0]);
  if (data) XFree(data);
  return found;
}

// A window manager names a window of its own on the root, which names itself back; one that
// ended without cleaning up leaves the root's name pointing at a window that is gone.
bool WindowManagerRuns(State& state) {
  const Window check = SupportingWindow(state, state.root);
  if (!check || check == state.endedWindowManager) return false;
  const bool runs = SupportingWindow(state, check) == check;
  if (!runs) state.endedWindowManager = check;  // asked once: asking a window that is gone fails
  state.ScheduleIfQueued();
  return runs;
}

std::vector<long> NetStates(const State& state, const TopLevel& window) {
  std::vector<long> states;
  if (window.topmost) states.push_back(long(state.atoms.NET_WM_STATE_ABOVE));
  if (window.description.toolWindow) states.push_back(long(state.atoms.NET_WM_STATE_SKIP_TASKBAR));
  if (window.ownership.modality == Modality::Modal) states.push_back(long(state.atoms.NET_WM_STATE_MODAL));
  return states;
}

void AskNetState(State& state, const TopLevel& window, Atom property, bool on, Atom second = 0) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window.id;
  event.xclient.message_type = state.atoms.NET_WM_STATE;
  event.xclient.format = 32;
  event.xclient.data.l[0] = on ? 1 : 0;
  event.xclient.data.l[1] = long(property);
  event.xclient.data.l[2] = long(second);
  event.xclient.data.l[3] = 1;  // a normal application
  XSendEvent(state.display, state.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// _NET_WM_STATE: a property before the window is mapped (or while no window manager keeps it),
// a request to the window manager after.
void SetNetState(State& state, TopLevel& window, Atom property, bool on) {
  if (window.overrideRedirect) return;
  if (!window.mapped || !WindowManagerRuns(state)) {
    std::vector<long> states = NetStates(state, window);
    XChangeProperty(state.display, window.id, state.atoms.NET_WM_STATE, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states.data()), int(states.size()));
    return;
  }
  AskNetState(state, window, property, on);
}

void SetWindowType(State& state, TopLevel& window) {
  window.typeShown = window.ownership.type;
  long type = long(TypeAtom(state.atoms, window.ownership.type));
  XChangeProperty(state.display, window.id, state.atoms.NET_WM_WINDOW_TYPE, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
}

// The window manager gives the focus to a window that appears on the user's action only when it
// knows the time of that action; 0 would tell it not to.
void SetUserTime(State& state, const TopLevel& window) {
  if (window.overrideRedirect || state.lastEventTime == CurrentTime) return;
  long time = long(state.lastEventTime);
  XChangeProperty(state.display, window.id, state.atoms.NET_WM_USER_TIME, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&time), 1);
}

void SetUtf8Property(State& state, Window window, Atom property, const std::string& text) {
  XChangeProperty(state.display, window, property, state.atoms.UTF8_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
}

// Where the program placed the window, and the sizes it may take.
void WriteNormalHints(State& state, const TopLevel& window) {
  XSizeHints size{};
  size.flags = USPosition | USSize | PPosition | PSize;
  size.x = int(window.bounds.left);
  size.y = int(window.bounds.top);
  size.width = Extent(window.bounds.right - window.bounds.left);
  size.height = Extent(window.bounds.bottom - window.bounds.top);
  if (window.maximumSize.cx > 0 && window.maximumSize.cy > 0) {
    size.flags |= PMinSize | PMaxSize;
    size.min_width = Extent(window.minimumSize.cx);
    size.min_height = Extent(window.minimumSize.cy);
    size.max_width = Extent(window.maximumSize.cx);
    size.max_height = Extent(window.maximumSize.cy);
  }
  XSetWMNormalHints(state.display, window.id, &size);
}

}  // namespace

namespace x11 {

void RequestPlace(State& state, TopLevel& window, bool move, bool resize) {
  const RECT& r = window.bounds;
  // Reports that never come (a window manager that refused) must not pile up.
  constexpr std::size_t kKept = 16;
  if (window.requested.size() >= kKept) window.requested.erase(window.requested.begin());
  window.requested.push_back(r);
  if (move && resize) {
    XMoveResizeWindow(state.display, window.id, int(r.left), int(r.top), unsigned(Extent(r.right - r.left)),
                      unsigned(Extent(r.bottom - r.top)));
  } else if (move) {
    XMoveWindow(state.display, window.id, int(r.left), int(r.top));
  } else {
    XResizeWindow(state.display, window.id, unsigned(Extent(r.right - r.left)), unsigned(Extent(r.bottom - r.top)));
  }
}

void HandleConfigure(State& state, const XConfigureEvent& event) {
  TopLevel* window = state.Find(event.window);
  if (!window || window->overrideRedirect) return;
  // A window manager's own report (sent) is in root coordinates; the server's is in the parent's,
  // which is the window manager's frame once it has one.
  int x = event.x, y = event.y;
  if (!event.send_event && window->parent != state.root) {
    Window child = 0;
    XTranslateCoordinates(state.display, window->id, state.root, 0, 0, &x, &y, &child);
    state.ScheduleIfQueued();
  }
  const RECT shown{x, y, x + event.width, y + event.height};
  auto& requested = window->requested;
  auto ours = std::find_if(requested.begin(), requested.end(), [&](const RECT& r) {
    return r.left == shown.left && r.top == shown.top && r.right == shown.right && r.bottom == shown.bottom;
  });
  if (ours != requested.end()) {
    requested.erase(requested.begin(), ours + 1);
    return;
  }
  const RECT& known = window->bounds;
  if (known.left == shown.left && known.top == shown.top && known.right == shown.right && known.bottom == shown.bottom)
    return;
  // Only the window manager moves a window otherwise than we asked, and what it did holds.
  requested.clear();
  window->bounds = shown;
  if (state.events) state.events->Configured(window->id, shown);
}

void HandleNetStateChange(State& state, Window id) {
  TopLevel* window = state.Find(id);
  if (!window || window->overrideRedirect) return;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool sized = false;
  if (XGetWindowProperty(state.display, id, state.atoms.NET_WM_STATE, 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      data && format == 32) {
    const long* atoms = reinterpret_cast<const long*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      const Atom atom = Atom(atoms[i]);
      sized = sized || atom == state.atoms.NET_WM_STATE_MAXIMIZED_VERT ||
              atom == state.atoms.NET_WM_STATE_MAXIMIZED_HORZ || atom == state.atoms.NET_WM_STATE_FULLSCREEN;
    }
  }
  if (data) XFree(data);
  state.ScheduleIfQueued();
  window->managerSized = sized;
}

bool WindowManagerSupports(State& state, Atom hint) {
  if (!WindowManagerRuns(state)) return false;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(state.display, state.root, state.atoms.NET_SUPPORTED, 0, 4096, False, XA_ATOM, &type, &format,
                         &count, &after, &data) == Success &&
      data && format == 32) {
    const long* atoms = reinterpret_cast<const long*>(data);
    found = std::find(atoms, atoms + count, long(hint)) != atoms + count;
  }
  if (data) XFree(data);
  return found;
}

}  // namespace x11

HostWindow X11Host::CreateTopLevel(const TopLevelDescription& description) {
  State& state = *state_;
  Display* display = state.display;
  const bool overrideRedirect = description.kind == WindowKind::OverrideRedirect;
  XSetWindowAttributes attributes{};
  attributes.override_redirect = overrideRedirect ? True : False;
  attributes.background_pixmap = None;  // exposures are answered from the back buffer, without a flash
  attributes.border_pixel = 0;
  attributes.colormap = state.colormap;
  attributes.event_mask = kEventMask;
  attributes.bit_gravity = NorthWestGravity;
  attributes.save_under = overrideRedirect ? True : False;
  const RECT& bounds = description.bounds;
  const Window id =
      XCreateWindow(display, state.root, int(bounds.left), int(bounds.top), Extent(bounds.right - bounds.left),
                    Extent(bounds.bottom - bounds.top), 0, state.depth, InputOutput, state.visual,
                    CWOverrideRedirect | CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask | CWBitGravity |
                        CWSaveUnder,
                    &attributes);
  if (!id) {
    kLog.printf("could not create the X window for \"%s\"", description.title.c_str());
    return 0;
  }
  TopLevel& window = state.windows[id];
  window.id = id;
  window.parent = state.root;
  window.description = description;
  window.overrideRedirect = overrideRedirect;
  window.bounds = bounds;
  window.topmost = description.topmost;
  window.ownership = WindowOwnership{description.transientFor, description.type, Modality::Modeless};

  // The program paints its own frames: no decorations from the window manager.
  long motif[5] = {2 /* decorations field present */, 0, 0, 0, 0};
  XChangeProperty(display, id, state.atoms.MOTIF_WM_HINTS, state.atoms.MOTIF_WM_HINTS, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(motif), 5);
  Atom protocols[] = {state.atoms.WM_DELETE_WINDOW, state.atoms.NET_WM_PING};
  XSetWMProtocols(display, id, protocols, 2);
  // Every window of the program is of one group, led by the helper window, so that the window
  // manager treats them as one application (stacking, focus, a task bar's grouping).
  XWMHints hints{};
  hints.flags = InputHint | StateHint | WindowGroupHint;
  hints.window_group = state.helper;
  hints.input = overrideRedirect ? False : True;  // menus, drop-downs and hints never take focus
  hints.initial_state = NormalState;
  XSetWMHints(display, id, &hints);
  WriteNormalHints(state, window);
  XClassHint classHint{const_cast<char*>("tarnwick"), const_cast<char*>("Tarnwick")};
  XSetClassHint(display, id, &classHint);
  SetWindowType(state, window);
  XChangeProperty(display, id, state.atoms.WM_CLIENT_LEADER, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&state.helper), 1);
  long pid = long(getpid());
  XChangeProperty(display, id, state.atoms.NET_WM_PID, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  if (description.transientFor) XSetTransientForHint(display, id, Window(description.transientFor));
  // Every top-level is a drop target; whether a drop is taken is decided per window.
  long version = 5;
  XChangeProperty(display, id, state.atoms.XdndAware, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&version), 1);
  SetNetState(state, window, 0, false);
  if (state.inputMethod && !overrideRedirect) {
    window.inputContext = XCreateIC(state.inputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                                    XNClientWindow, id, XNFocusWindow, id, nullptr);
  }
  SetTitle(id, description.title);
  state.ScheduleIfQueued();  // the input context may have asked the server something
  XFlush(display);
  return id;
}

void X11Host::DestroyTopLevel(HostWindow id) {
  State& state = *state_;
  TopLevel* window = state.Find(Window(id));
  if (!window) return;
  x11::DestroyImage(state, window->buffer.image, window->buffer.shared, &window->buffer.shm);
  if (window->inputContext) XDestroyIC(window->inputContext);
  if (state.drop.target == window->id) state.drop = {};
  XDestroyWindow(state.display, window->id);
  std::erase(state.lastStacking, window->id);
  state.windows.erase(window->id);
  state.ScheduleIfQueued();
  XFlush(state.display);
}

void X11Host::Show(HostWindow id, bool activate) {
  State& state = *state_;
  TopLevel* window = state.Find(Window(id));
  if (!window) return;
  if (!window->mapped) {
    // A window manager drops the state of a window it withdrew: each showing states it anew.
    if (window->typeShown != window->ownership.type) SetWindowType(state, *window);
    SetNetState(state, *window, 0, false);
    SetUserTime(state, *window);
    window->mapped = true;
    window->iconified = false;
    XMapRaised(state.display, window->id);
    // A window manager may drop the property as it ends the last showing after we wrote it; asked
    // after the map, it states them once it manages the window again.
    if (!window->overrideRedirect && WindowManagerRuns(state)) {
      for (long atom : NetStates(state, *window)) AskNetState(state, *window, Atom(atom), true);
    }
  }
  if (activate) RequestActivation(id);
  XFlush(state.display);
}

void X11Host::Hide(HostWindow id) {
  State& state = *state_;
  TopLevel* window = state.Find(Window(id));
  if (!window || !window->mapped) return;
  window->mapped = false;
  if (window->overrideRedirect) {
    XUnmapWindow(state.display, window->id);
  } else {
    XWithdrawWindow(state.display, window->id, state.screen);
  }
  std::erase(state.lastStacking, window->id);
  XFlush(state.display);
}

void X11Host::Move(HostWindow id, POINT topLeft) {
  State& state = *state_;
  TopLevel* window = state.Find(Window(id));
  if (!window || (window->bounds.left == topLeft.x && window->bounds.top == topLeft.y)) return;
  const LONG width = window->bounds.right - window->bounds.left, height = window->bounds.bottom - window->bounds.top;
  window->bounds = RECT{topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
  x11::RequestPlace(state, *window, true, false);
  XFlush(state.display);
}

void X11Host::Resize(HostWindow id, SIZE size) {
  State& state = *state_;
  TopLevel* window = state.Find(Window(id));
  if (!window) return;
  if (window->bounds.right - window->bounds.left == size.cx && window->bounds.bottom - window->bounds.top == size.cy)
    return;
  window->bounds.right = window->bounds.left + size.cx;
  window->bounds.bottom = window->bounds.top + size.cy;
  x11::RequestPlace(state, *window, false, true);
  XFlush(state.display);
}

void X11Host::Raise(HostWindow id) {
  State& state = *state_;
  if (!state.Find(Window(id))) return;
  XRaiseWindow(state.display, Window(id));
  state.lastStacking.clear();
  XFlush(state.display);
}

void X11Host::Restack(const std::vector<HostWindow>& frontToBack) {
  State& state = *state_;
  std::vector<Window> order;
  for (HostWindow id : frontToBack) {
    const TopLevel* window = state.Find(Window(id));
    if (window && window->mapped) order.push_back(window->id);
  }
  if (order == state.lastStacking) return;
  state.lastStacking = order;
  if (order.size() < 2) return;
  if (WindowManagerRuns(state)) {
    // Framed windows are no siblings: each goes below the one before it through the window
    // manager, which also keeps dialogs above their owners.
    for (std::size_t i = 1; i < order.size(); ++i) {
      XWindowChanges changes{};
      changes.sibling = order[i - 1];
      changes.stack_mode = Below;
      XReconfigureWMWindow(state.display, order[i], state.screen, CWSibling | CWStackMode, &changes);
    }
  } else {
    XRestackWindows(state.display, order.data(), int(order.size()));
  }
  XFlush(state.display);
}

void X11Host::SetTopmost(HostWindow id, bool topmost) {
  State& state = *state_;
  TopLevel* window = state.Find(Window(id));
  if (!window || window->topmost == topmost) return;
  window->topmost = topmost;
  SetNetState(state, *window, state.atoms.NET_WM_STATE_ABOVE, topmost);
  XFlush(state.display);
}

void X11Host::SetTitle(HostWindow id, const std::string& title) {
  State& state = *state_;
  TopLevel* window = state.Find(Window(id));
  if (!window || (window->title == title && !title.empty())) return;
  window->title = title;
  Xutf8SetWMProperties(state.display, window->id, title.c_str(), title.c_str(), nullptr, 0, nullptr, nullptr, nullptr);
  SetUtf8Property(state, window->id, state.atoms.NET_WM_NAME, title);
  SetUtf8Property(state, window->id, state.atoms.NET_WM_ICON_NAME, title);
  XFlush(state.display);
}

void X11Host::SetIcon(HostWindow id, std::shared_ptr<const gdi::Surface> icon) {
  State& state = *state_;
  TopLevel* window = state.Find(Window(id));
  if (!window) return;
  if (!icon) {
    XDeleteProperty(state.display, window->id, state.atoms.NET_WM_ICON);
  } else {
    // Width, height, then ARGB pixels, each in a long as 32-bit properties are passed.
    std::vector<long> data;
    data.reserve(2 + std::size_t(icon->width()) * std::size_t(icon->height()));
    data.push_back(icon->width());
    data.push_back(icon->height());
    for (int y = 0; y < icon->height(); ++y)
      for (int x = 0; x < icon->width(); ++x) data.push_back(long(icon->Pixel(x, y)));
    XChangeProperty(state.display, window->id, state.atoms.NET_WM_ICON, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(data.data()), int(data.size()));
  }
  XFlush(state.display);
}

void X11Host::RequestActivation(HostWindow id) {
  State& state = *state_;
  TopLevel* window = state.Find(Window(id));
  if (!window || !window->mapped || window->overrideRedirect) return;
  if (WindowManagerRuns(state)) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window->id;
    event.xclient.message_type = state.atoms.NET_ACTIVE_WINDOW;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // from an application
    event.xclient.data.l[1] = long(state.lastEventTime);
    XSendEvent(state.display, state.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  } else {
    // Nobody else gives focus: take it. Mapping may still be on its way, so make sure it is done.
    XSync(state.display, False);
    XWindowAttributes attributes;
    Window current = 0;
    int revert = 0;
    XGetInputFocus(state.display, &current, &revert);
    if (current != window->id && XGetWindowAttributes(state.display, window->id, &attributes) &&
        attributes.map_state == IsViewable)
      XSetInputFocus(state.display, window->id, RevertToParent, CurrentTime);
    state.ScheduleIfQueued();
  }
  XFlush(state.display);
}

void X11Host::Iconify(HostWindow id) {
  State& state = *state_;
  TopLevel* window = state.Find(Window(id));
  if (!window || window->iconified) return;
  window->iconified = true;
  if (window->overrideRedirect || !WindowManagerRuns(state)) {
    // Without a window manager there is no icon to go to: the window leaves the screen.
    XUnmapWindow(state.display, window->id);
  } else {
    XIconifyWindow(state.display, window->id, state.screen);
  }
  state.ScheduleIfQueued();
  XFlush(state.display);
}

bool X11Host::CanIconify(HostWindow id) {
  State& state = *state_;
  const TopLevel* window = id ? state.Find(Window(id)) : nullptr;
  if (id && !window) return false;
  return (!window || !window->overrideRedirect) && WindowManagerRuns(state);
}

void X11Host::Restore(HostWindow id) {
  State& state = *state_;
  TopLevel* window = state.Find(Window(id));
  if (!window || !window->iconified) return;
  window->iconified = false;
  if (window->mapped) XMapRaised(state.display, window->id);
  XFlush(state.display);
}

void X11Host::SetOwnership(HostWindow id, const WindowOwnership& ownership) {
  State& state = *state_;
  TopLevel* window = state.Find(Window(id));
  if (!window || window->ownership == ownership) return;
  const WindowOwnership before = window->ownership;
  window->ownership = ownership;
  if (before.owner != ownership.owner) {
    if (ownership.owner) XSetTransientForHint(state.display, window->id, Window(ownership.owner));
    else XDeleteProperty(state.display, window->id, XA_WM_TRANSIENT_FOR);
  }
  // Window managers read the type when a window maps: a shown one keeps its type until it shows again.
  if (!window->mapped && window->typeShown != ownership.type) SetWindowType(state, *window);
  if (before.modality != ownership.modality)
    SetNetState(state, *window, state.atoms.NET_WM_STATE_MODAL, ownership.modality == Modality::Modal);
  XFlush(state.display);
}

void X11Host::SetSizeLimits(HostWindow id, SIZE minimum, SIZE maximum) {
  State& state = *state_;
  TopLevel* window = state.Find(Window(id));
  if (!window || window->overrideRedirect) return;
  if (window->minimumSize.cx == minimum.cx && window->minimumSize.cy == minimum.cy &&
      window->maximumSize.cx == maximum.cx && window->maximumSize.cy == maximum.cy)
    return;
  window->minimumSize = minimum;
  window->maximumSize = maximum;
  WriteNormalHints(state, *window);
  // A window of one size cannot stay maximized or full-screen by the window manager's command,
  // which would go on sizing it to the screen against its limits. Asked after the limits, so that
  // a manager that ends the state itself on seeing them restores the window its own way first.
  const bool fixed = minimum.cx == maximum.cx && minimum.cy == maximum.cy;
  if (fixed && window->managerSized && window->mapped && WindowManagerRuns(state)) {
    window->managerSized = false;
    AskNetState(state, *window, state.atoms.NET_WM_STATE_MAXIMIZED_VERT, false,
                state.atoms.NET_WM_STATE_MAXIMIZED_HORZ);
    AskNetState(state, *window, state.atoms.NET_WM_STATE_FULLSCREEN, false);
  }
  XFlush(state.display);
}

bool X11Host::BeginMoveResize(HostWindow id, MoveResize what, POINT screen) {
  State& state = *state_;
  TopLevel* window = state.Find(Window(id));
  if (!window || window->overrideRedirect || !window->mapped) return false;
  if (!x11::WindowManagerSupports(state, state.atoms.NET_WM_MOVERESIZE)) return false;
  // A press already released (a quick click) would leave the window manager's drag waiting for
  // a release that never comes: the window layer's loop sees the release and ends at once.
  Window rootReturn = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned buttons = 0;
  XQueryPointer(state.display, state.root, &rootReturn, &child, &rootX, &rootY, &x, &y, &buttons);
  state.ScheduleIfQueued();
  if (!(buttons & Button1Mask)) return false;
  // The window manager takes the pointer for the drag: our implicit grab of the press must go.
  XUngrabPointer(state.display, state.lastEventTime);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window->id;
  event.xclient.message_type = state.atoms.NET_WM_MOVERESIZE;
  event.xclient.format = 32;
  event.xclient.data.l[0] = screen.x;
  event.xclient.data.l[1] = screen.y;
  event.xclient.data.l[2] = long(what);  // the order of the directions is the convention's
  event.xclient.data.l[3] = Button1;
  event.xclient.data.l[4] = 1;  // a normal application
  XSendEvent(state.display, state.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(state.display);
  return true;
}

void X11Host::SetShape(HostWindow id, const gdi::Region* shape) {
  State& state = *state_;
  TopLevel* window = state.Find(Window(id));
  if (!window) return;
  const bool same = shape ? window->shape && *window->shape == *shape : !window->shape;
  if (same) return;
  window->shape = shape ? std::optional<gdi::Region>(*shape) : std::nullopt;
  if (!state.hasShape) return;
  if (!shape) {
    XShapeCombineMask(state.display, window->id, ShapeBounding, 0, 0, None, ShapeSet);
  } else {
    // X rectangles hold 16-bit values: cut the region to what a window can have.
    std::vector<XRectangle> rects;
    shape->ForEachRectIn(RECT{-32768, -32768, 32767, 32767}, [&](const RECT& r) {
      rects.push_back(XRectangle{short(r.left), short(r.top), (unsigned short)(r.right - r.left),
                                 (unsigned short)(r.bottom - r.top)});
    });
    XShapeCombineRectangles(state.display, window->id, ShapeBounding, 0, 0, rects.data(), int(rects.size()), ShapeSet,
                            YXBanded);
  }
  XFlush(state.display);
}

void X11Host::SetOpacity(HostWindow id, BYTE alpha) {
  State& state = *state_;
  TopLevel* window = state.Find(Window(id));
  if (!window || window->opacity == alpha) return;
  window->opacity = alpha;
  if (alpha == 255) {
    XDeleteProperty(state.display, window->id, state.atoms.NET_WM_WINDOW_OPACITY);
  } else {
    // 0 .. 255 onto 0 .. 0xFFFFFFFF, so that 255 is exactly opaque.
    unsigned long value = unsigned(alpha) * 0x01010101u;
    XChangeProperty(state.display, window->id, state.atoms.NET_WM_WINDOW_OPACITY, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
  }
  XFlush(state.display);
}

bool X11Host::Composited() {
  // A compositing manager owns the selection of its screen while it runs.
  State& state = *state_;
  const std::string name = "_NET_WM_CM_S" + std::to_string(state.screen);
  return XGetSelectionOwner(state.display, XInternAtom(state.display, name.c_str(), False)) != None;
}

bool X11Host::GrabPointer(HostWindow id) {
  State& state = *state_;
  TopLevel* window = state.Find(Window(id));
  if (!window || !window->mapped) return false;
  const int result = XGrabPointer(state.display, window->id, False,
                                  ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                                      LeaveWindowMask,
                                  GrabModeAsync, GrabModeAsync, None, window->cursor ? window->cursor : None,
                                  CurrentTime);
  state.ScheduleIfQueued();
  if (result != GrabSuccess) kLog.printf("the pointer grab was refused (%d)", result);
  return result == GrabSuccess;
}

void X11Host::ReleasePointer() {
  XUngrabPointer(state_->display, CurrentTime);
  XFlush(state_->display);
}

POINT X11Host::PointerPosition() {
  State& state = *state_;
  Window rootReturn = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned mask = 0;
  XQueryPointer(state.display, state.root, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask);
  state.ScheduleIfQueued();
  return POINT{rootX, rootY};
}

void X11Host::WarpPointer(POINT screen) {
  XWarpPointer(state_->display, None, state_->root, 0, 0, 0, 0, int(screen.x), int(screen.y));
  XFlush(state_->display);
}

void X11Host::SetCursor(HostWindow id, const CursorImage& cursor) {
  State& state = *state_;
  TopLevel* window = state.Find(Window(id));
  if (!window) return;
  const Cursor shape = x11::CursorFor(state, cursor);
  if (shape == window->cursor) return;
  window->cursor = shape;
  XDefineCursor(state.display, window->id, shape);
  XFlush(state.display);
}

void X11Host::AcceptDrops(HostWindow id, bool accept) {
  if (TopLevel* window = state_->Find(Window(id))) window->acceptsDrops = accept;
}

void X11Host::Bell(UINT) {
  XBell(state_->display, 0);
  XFlush(state_->display);
}

void X11Host::SetClipboardText(const std::string& text) { x11::SetClipboard(*state_, text); }
std::optional<std::string> X11Host::ClipboardText() { return x11::ReadClipboard(*state_); }
void X11Host::SetClipboardImage(const std::string& bmp) { x11::SetClipboardImage(*state_, bmp); }
std::optional<std::string> X11Host::ClipboardImage() { return x11::ReadClipboardImage(*state_); }

}  // namespace platform::host
