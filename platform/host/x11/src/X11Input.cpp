// The X11 host's events: pointer, keys (key symbols to virtual keys, text through the input
// method), focus, closing, exposures and screen changes, handed to the window layer raw.
#include "X11State.h"  // first: Xlib's macros must come after our headers

#include <X11/XKBlib.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

#include <algorithm>
#include <string>


namespace platform::host::x11 {
namespace {

// Xlib names buttons up to 5; the servers report a wheel's tilt as the next two.
constexpr unsigned kButtonWheelLeft = 6, kButtonWheelRight = 7;

struct KeyRow {
  KeySym symbol;
  UINT virtualKey;
};

// Key symbols that are not letters, digits or function keys; the values are the virtual-key codes.
constexpr KeyRow kKeys[] = {
    {XK_BackSpace, 0x08},   {XK_Tab, 0x09},         {XK_ISO_Left_Tab, 0x09}, {XK_Clear, 0x0C},
    {XK_Return, 0x0D},      {XK_KP_Enter, 0x0D},    {XK_Shift_L, 0x10},      {XK_Shift_R, 0x10},
    {XK_Control_L, 0x11},   {XK_Control_R, 0x11},   {XK_Alt_L, 0x12},        {XK_Alt_R, 0x12},
    {XK_Meta_L, 0x12},      {XK_Meta_R, 0x12},      {XK_ISO_Level3_Shift, 0x12}, {XK_Pause, 0x13},
    {XK_Caps_Lock, 0x14},   {XK_Escape, 0x1B},      {XK_space, 0x20},        {XK_KP_Space, 0x20},
    {XK_Prior, 0x21},       {XK_Next, 0x22},        {XK_End, 0x23},          {XK_Home, 0x24},
    {XK_Left, 0x25},        {XK_Up, 0x26},          {XK_Right, 0x27},        {XK_Down, 0x28},
    {XK_Select, 0x29},      {XK_Print, 0x2C},       {XK_Insert, 0x2D},       {XK_Delete, 0x2E},
    {XK_Help, 0x2F},        {XK_Super_L, 0x5B},     {XK_Super_R, 0x5C},      {XK_Menu, 0x5D},
    {XK_KP_Prior, 0x21},    {XK_KP_Next, 0x22},     {XK_KP_End, 0x23},       {XK_KP_Home, 0x24},
    {XK_KP_Left, 0x25},     {XK_KP_Up, 0x26},       {XK_KP_Right, 0x27},     {XK_KP_Down, 0x28},
    {XK_KP_Begin, 0x0C},    {XK_KP_Insert, 0x2D},   {XK_KP_Delete, 0x2E},    {XK_KP_Multiply, 0x6A},
    {XK_KP_Add, 0x6B},      {XK_KP_Separator, 0x6C}, {XK_KP_Subtract, 0x6D}, {XK_KP_Decimal, 0x6E},
    {XK_KP_Divide, 0x6F},   {XK_Num_Lock, 0x90},    {XK_Scroll_Lock, 0x91},  {XK_semicolon, 0xBA},
    {XK_equal, 0xBB},       {XK_comma, 0xBC},       {XK_minus, 0xBD},        {XK_period, 0xBE},
    {XK_slash, 0xBF},       {XK_grave, 0xC0},       {XK_bracketleft, 0xDB},  {XK_backslash, 0xDC},
    {XK_bracketright, 0xDD}, {XK_apostrophe, 0xDE}, {XK_less, 0xE2},
};

bool IsKeypad(KeySym symbol) { return symbol >= XK_KP_Space && symbol <= XK_KP_9; }

// The text a key symbol stands for, when it stands for one character.
std::string TextOfSymbol(KeySym symbol) {
  char32_t code = 0;
  if ((symbol >= 0x20 && symbol <= 0x7E) || (symbol >= 0xA0 && symbol <= 0xFF)) code = char32_t(symbol);
  else if ((symbol & 0xFF000000) == 0x01000000) code = char32_t(symbol & 0x00FFFFFF);
  if (!code) return {};
  std::string out;
  utf8::Append(out, code);
  return out;
}

// Latin-1 bytes (what XLookupString gives) as UTF-8.
std::string Latin1ToUtf8(const char* bytes, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) utf8::Append(out, char32_t(static_cast<unsigned char>(bytes[i])));
  return out;
}

void HandleKey(State& state, XKeyEvent& event) {
  if (!state.events) return;
  const bool down = event.type == KeyPress;
  TopLevel* window = state.Find(event.window);
  if (!window) {
    // The release of a key pressed in a window that has gone since still ends the press.
    const auto pressed = state.keysDown.find(event.keycode);
    if (down || pressed == state.keysDown.end()) return;
    state.events->Key(0, pressed->second.first, pressed->second.second, false, std::string(), state.MapTime(event.time));
    state.keysDown.erase(pressed);
    return;
  }
  char buffer[64];
  KeySym looked = NoSymbol;
  std::string text;
  if (down && window->inputContext) {
    Status status = 0;
    int length = Xutf8LookupString(window->inputContext, &event, buffer, sizeof buffer, &looked, &status);
    if (status == XBufferOverflow) {
      std::string large(std::size_t(length), '\0');
      length = Xutf8LookupString(window->inputContext, &event, large.data(), length, &looked, &status);
      if (status == XLookupChars || status == XLookupBoth) text.assign(large.data(), std::size_t(std::max(length, 0)));
    } else if (status == XLookupChars || status == XLookupBoth) {
      text.assign(buffer, std::size_t(std::max(length, 0)));
    }
    if (status == XLookupChars || status == XLookupNone) looked = NoSymbol;
  }
  if (looked == NoSymbol) {
    const int length = XLookupString(&event, buffer, sizeof buffer, &looked, nullptr);
    if (down && !window->inputContext) {
      text = Latin1ToUtf8(buffer, length);
      if (text.empty()) text = TextOfSymbol(looked);
    }
  }
  // An input method of the C locale gives nothing beyond ASCII; the symbol still names the character.
  if (down && text.empty()) {
    const std::string own = TextOfSymbol(looked);
    if (!own.empty() && static_cast<unsigned char>(own[0]) >= 0x80) text = own;
  }
  // Delete gives no character on the system the program was made for.
  std::erase(text, '\x7F');

  // The key's own symbol (unshifted) names the virtual key, except on the keypad, where Num Lock
  // decides between digits and movement.
  KeySym symbol = IsKeypad(looked) ? looked : XLookupKeysym(&event, 0);
  UINT virtualKey = VirtualKeyFromKeySym(symbol);
  if (!virtualKey) {
    // Another layout: the first group usually holds the Latin letters.
    const KeySym latin = XkbKeycodeToKeysym(state.display, KeyCode(event.keycode), 0, 0);
    virtualKey = VirtualKeyFromKeySym(latin);
  }
  const UINT scanCode = event.keycode >= 8 ? event.keycode - 8 : 0;
  if (down) state.keysDown[event.keycode] = {virtualKey, scanCode};
  else state.keysDown.erase(event.keycode);
  state.events->Key(window->id, virtualKey, scanCode, down, down ? text : std::string(), state.MapTime(event.time));
}

// Sent after each focus-in: which keys are down now. A key reported down that is up here was
// released where no window of ours heard it; without its release it would stay held for ever
// (a lost Alt turns every later key into an Alt combination).
void HandleKeymap(State& state, const XKeymapEvent& event) {
  if (!state.events) return;
  for (auto it = state.keysDown.begin(); it != state.keysDown.end();) {
    const unsigned code = it->first;
    const bool held = code < 256 && (static_cast<unsigned char>(event.key_vector[code / 8]) & (1u << (code % 8))) != 0;
    if (held) {
      ++it;
      continue;
    }
    const HostWindow window = state.Find(event.window) ? event.window : 0;
    state.events->Key(window, it->second.first, it->second.second, false, std::string(), state.MapTime(CurrentTime));
    it = state.keysDown.erase(it);
  }
}

// The window layer takes the host's window as the one under the pointer. X reports to the window
// that holds the pointer grab (a press's own, or capture), wherever the pointer is: outside that
// window the host does not know, and says so with 0.
HostWindow Under(State& state, Window window, POINT at) {
  const TopLevel* top = state.Find(window);
  if (!top) return 0;
  const RECT& r = top->bounds;
  return at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom ? window : 0;
}

void HandleButton(State& state, XButtonEvent& event) {
  if (!state.events) return;
  const POINT at{event.x_root, event.y_root};
  const HostWindow window = Under(state, event.window, at);
  const DWORD time = state.MapTime(event.time);
  const bool down = event.type == ButtonPress;
  switch (event.button) {
    case Button1: state.events->PointerButton(window, HostEvents::Button::Left, down, at, time); break;
    case Button2: state.events->PointerButton(window, HostEvents::Button::Middle, down, at, time); break;
    case Button3: state.events->PointerButton(window, HostEvents::Button::Right, down, at, time); break;
    // The wheel is buttons 4 (away from the user) and 5, its sideways tilt 6 (left) and 7; each
    // press is one step.
    case Button4: if (down) state.events->PointerWheel(window, HostEvents::WheelAxis::Vertical, 1, at, time); break;
    case Button5: if (down) state.events->PointerWheel(window, HostEvents::WheelAxis::Vertical, -1, at, time); break;
    case kButtonWheelLeft:
      if (down) state.events->PointerWheel(window, HostEvents::WheelAxis::Horizontal, -1, at, time);
      break;
    case kButtonWheelRight:
      if (down) state.events->PointerWheel(window, HostEvents::WheelAxis::Horizontal, 1, at, time);
      break;
    default: break;  // side buttons: nothing in the program uses them
  }
}

void HandleFocus(State& state, XFocusChangeEvent& event) {
  // Pointer-root focus and focus moving inside our window are not changes of our focus; grabs
  // come and go around the move loop without changing it either.
  if (event.detail == NotifyPointer || event.detail == NotifyInferior) return;
  if (event.mode == NotifyGrab || event.mode == NotifyUngrab) return;
  TopLevel* window = state.Find(event.window);
  if (!window) return;
  const bool focused = event.type == FocusIn;
  // Reports that a later change has overtaken are dropped: the window layer answers a focus
  // report by activating, which moves the focus again, and stale reports would chase each other.
  Window current = 0;
  int revert = 0;
  XGetInputFocus(state.display, &current, &revert);
  if (focused != (current == window->id)) return;
  if (window->inputContext) {
    if (focused) XSetICFocus(window->inputContext);
    else XUnsetICFocus(window->inputContext);
  }
  if (state.events) state.events->FocusChanged(window->id, focused);
}

void HandleClientMessage(State& state, XClientMessageEvent& event) {
  const Atoms& atoms = state.atoms;
  if (event.message_type == atoms.WM_PROTOCOLS) {
    const Atom protocol = Atom(event.data.l[0]);
    if (protocol == atoms.WM_DELETE_WINDOW) {
      if (state.events && state.Find(event.window)) state.events->CloseRequested(event.window);
    } else if (protocol == atoms.NET_WM_PING) {
      XEvent reply{};
      reply.xclient = event;
      reply.xclient.window = state.root;
      XSendEvent(state.display, state.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &reply);
    }
    return;
  }
  HandleDropMessage(state, event);
}

// The window manager keeps a managed window's state in WM_STATE: iconified (3) or normal (1).
// A change that the host did not ask for (a task bar's restore, the manager's own iconify key)
// goes to the window layer, so that the window's state follows.
void WindowStateChanged(State& state, Window id) {
  TopLevel* window = state.Find(id);
  if (!window || window->overrideRedirect || !window->mapped) return;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long value = 0;
  if (XGetWindowProperty(state.display, id, state.atoms.WM_STATE, 0, 2, False, state.atoms.WM_STATE, &type, &format,
                         &count, &after, &data) == Success &&
      data && format == 32 && count >= 1)
    value = reinterpret_cast<long*>(data)[0];
  if (data) XFree(data);
  constexpr long kNormal = 1, kIconic = 3;
  if (value != kNormal && value != kIconic) return;
  const bool iconic = value == kIconic;
  if (iconic == window->iconified) return;
  window->iconified = iconic;
  if (state.events) state.events->StateChanged(id, iconic ? ShownState::Iconic : ShownState::Normal);
}

void ScreenChanged(State& state) {
  {
    std::lock_guard lock(state.monitorsLock);
    state.monitors.reset();
  }
  if (state.events) state.events->ScreenChanged();
}

}  // namespace

UINT VirtualKeyFromKeySym(KeySym symbol) {
  if (symbol >= XK_a && symbol <= XK_z) return UINT('A' + (symbol - XK_a));
  if (symbol >= XK_A && symbol <= XK_Z) return UINT(symbol);
  if (symbol >= XK_0 && symbol <= XK_9) return UINT(symbol);
  if (symbol >= XK_KP_0 && symbol <= XK_KP_9) return UINT(0x60 + (symbol - XK_KP_0));
  if (symbol >= XK_F1 && symbol <= XK_F24) return UINT(0x70 + (symbol - XK_F1));
  for (const KeyRow& row : kKeys) {
    if (row.symbol == symbol) return row.virtualKey;
  }
  return 0;
}

void HandleEvent(State& state, XEvent& event) {
  if (XFilterEvent(&event, None)) return;  // the input method took it
  if (HandleTrayEvent(state, event) || HandleTransferEvent(state, event)) return;
  switch (event.type) {
    case Expose: {
      TopLevel* window = state.Find(event.xexpose.window);
      if (!window) break;
      const RECT area = ExposedArea(event.xexpose);
      if (window->buffer.image) {
        Repaint(state, *window, area);
      } else if (state.events) {
        state.events->Exposed(window->id, area);
      }
      break;
    }
    case MotionNotify: {
      // Only the latest position of a run of moves matters; a move after a press or a release
      // stays after it.
      while (XEventsQueued(state.display, QueuedAlready) > 0) {
        XEvent next;
        XPeekEvent(state.display, &next);
        if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window) break;
        XNextEvent(state.display, &event);
      }
      if (state.events) {
        const POINT at{event.xmotion.x_root, event.xmotion.y_root};
        state.events->PointerMoved(Under(state, event.xmotion.window, at), at, state.MapTime(event.xmotion.time));
      }
      break;
    }
    case EnterNotify:
    case LeaveNotify:
      // Entering and leaving are moves to the window layer, which works out who the pointer is over.
      if (state.events && event.xcrossing.mode == NotifyNormal && event.xcrossing.detail != NotifyInferior) {
        const POINT at{event.xcrossing.x_root, event.xcrossing.y_root};
        const HostWindow window = event.type == EnterNotify ? Under(state, event.xcrossing.window, at) : 0;
        state.events->PointerMoved(window, at, state.MapTime(event.xcrossing.time));
      }
      break;
    case ButtonPress:
    case ButtonRelease: HandleButton(state, event.xbutton); break;
    case KeyPress:
    case KeyRelease: HandleKey(state, event.xkey); break;
    case FocusIn:
    case FocusOut: HandleFocus(state, event.xfocus); break;
    case KeymapNotify: HandleKeymap(state, event.xkeymap); break;
    case ClientMessage: HandleClientMessage(state, event.xclient); break;
    case SelectionRequest: AnswerSelectionRequest(state, event.xselectionrequest); break;
    case SelectionClear:
      if (event.xselectionclear.selection == state.atoms.CLIPBOARD) {
        state.clipboard.reset();
        state.clipboardImage.reset();
      }
      break;
    case SelectionNotify: HandleDropData(state, event.xselection); break;
    case ConfigureNotify: HandleConfigure(state, event.xconfigure); break;
    case ReparentNotify:
      if (TopLevel* window = state.Find(event.xreparent.window)) window->parent = event.xreparent.parent;
      break;
    case MappingNotify:
      if (event.xmapping.request != MappingPointer) XRefreshKeyboardMapping(&event.xmapping);
      break;
    case PropertyNotify:
      if (event.xproperty.window == state.root && event.xproperty.atom == state.atoms.NET_WORKAREA) ScreenChanged(state);
      else if (event.xproperty.atom == state.atoms.WM_STATE) WindowStateChanged(state, event.xproperty.window);
      else if (event.xproperty.atom == state.atoms.NET_WM_STATE) HandleNetStateChange(state, event.xproperty.window);
      break;
    default:
      if (state.hasRandr && event.type == state.randrEventBase + RRScreenChangeNotify) {
        XRRUpdateConfiguration(&event);
        ScreenChanged(state);
      }
      break;
  }
}

}  // namespace platform::host::x11
