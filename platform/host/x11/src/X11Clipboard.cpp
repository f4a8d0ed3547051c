// The X11 host's clipboard: the CLIPBOARD selection as UTF-8 text, owned and served, or
// converted from its owner; and the property reading that drops share.
#include "X11State.h"  // first: Xlib's macros must come after our headers

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>


namespace platform::host::x11 {
namespace {

// How long another client may take to hand over the clipboard or the next piece of it.
constexpr int kTransferTimeoutMs = 2000;

struct SelectionMatch {
  Window window;
  Atom selection;
};

Bool IsSelectionNotify(Display*, XEvent* event, XPointer arg) {
  const auto* match = reinterpret_cast<const SelectionMatch*>(arg);
  return event->type == SelectionNotify && event->xselection.requestor == match->window &&
         event->xselection.selection == match->selection;
}

struct PropertyMatch {
  Window window;
  Atom property;
};

Bool IsNewValue(Display*, XEvent* event, XPointer arg) {
  const auto* match = reinterpret_cast<const PropertyMatch*>(arg);
  return event->type == PropertyNotify && event->xproperty.window == match->window &&
         event->xproperty.atom == match->property && event->xproperty.state == PropertyNewValue;
}

// Reads the property as it stands, deleting it.
std::optional<std::string> ReadOnce(State& state, Window window, Atom property, Atom* type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(state.display, window, property, 0, 0x7FFFFFFF / 4, True, AnyPropertyType, &actualType,
                         &format, &count, &after, &data) != Success) {
    return std::nullopt;
  }
  std::optional<std::string> out;
  if (actualType != None) {
    const std::size_t unit = format == 32 ? sizeof(long) : std::size_t(format / 8);
    out = std::string(reinterpret_cast<const char*>(data), count * unit);
  }
  if (data) XFree(data);
  if (type) *type = actualType;
  return out;
}

std::string Latin1(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const utf8::Decoded decoded = utf8::DecodeAt(text, i);
    out.push_back(decoded.codePoint <= 0xFF ? char(decoded.codePoint) : '?');
    i += decoded.length;
  }
  return out;
}

}  // namespace

bool WaitForEvent(State& state, XEvent& out, int timeoutMs, Bool (*match)(Display*, XEvent*, XPointer), XPointer arg) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (XCheckIfEvent(state.display, &out, match, arg)) {
      state.ScheduleIfQueued();  // what was read past it waits for the next dispatch
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      state.ScheduleIfQueued();
      return false;
    }
    pollfd fd{ConnectionNumber(state.display), POLLIN, 0};
    poll(&fd, 1, int(left.count()));
  }
}

std::optional<std::string> ReadProperty(State& state, Window window, Atom property, Atom* type) {
  Atom actualType = None;
  std::optional<std::string> first = ReadOnce(state, window, property, &actualType);
  if (type) *type = actualType;
  if (!first || actualType != state.atoms.INCR) return first;
  // An incremental transfer: deleting the property asked for the first piece; an empty piece ends it.
  std::string whole;
  for (;;) {
    XEvent event;
    PropertyMatch match{window, property};
    if (!WaitForEvent(state, event, kTransferTimeoutMs, IsNewValue, reinterpret_cast<XPointer>(&match))) {
      kLog("an incremental selection transfer stalled; the text is dropped");
      return std::nullopt;
    }
    std::optional<std::string> piece = ReadOnce(state, window, property, &actualType);
    if (!piece) return std::nullopt;
    if (piece->empty()) break;
    whole += *piece;
  }
  if (type) *type = actualType;
  return whole;
}

void SetClipboard(State& state, const std::string& text) {
  state.clipboard = text;
  XSetSelectionOwner(state.display, state.atoms.CLIPBOARD, state.helper, state.lastEventTime);
  if (XGetSelectionOwner(state.display, state.atoms.CLIPBOARD) != state.helper) {
    kLog("the X server did not give us the clipboard");
    state.clipboard.reset();
  }
  state.ScheduleIfQueued();
}

std::optional<std::string> ReadClipboard(State& state) {
  const Window owner = XGetSelectionOwner(state.display, state.atoms.CLIPBOARD);
  if (owner == None) return std::nullopt;
  if (owner == state.helper && state.clipboard) return state.clipboard;
  for (Atom target : {state.atoms.UTF8_STRING, Atom(XA_STRING)}) {
    XConvertSelection(state.display, state.atoms.CLIPBOARD, target, state.atoms.TARNWICK_SELECTION, state.helper,
                      CurrentTime);
    XEvent event;
    SelectionMatch match{state.helper, state.atoms.CLIPBOARD};
    if (!WaitForEvent(state, event, kTransferTimeoutMs, IsSelectionNotify, reinterpret_cast<XPointer>(&match))) {
      kLog("the clipboard's owner did not answer");
      return std::nullopt;
    }
    if (event.xselection.property == None) continue;  // not in this form: try the next
    Atom type = None;
    std::optional<std::string> text = ReadProperty(state, state.helper, state.atoms.TARNWICK_SELECTION, &type);
    if (!text) return std::nullopt;
    if (target == XA_STRING) {
      std::string converted;
      for (unsigned char c : *text) utf8::Append(converted, char32_t(c));
      return converted;
    }
    return text;
  }
  return std::nullopt;
}

void AnswerSelectionRequest(State& state, const XSelectionRequestEvent& request) {
  const Atoms& atoms = state.atoms;
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  reply.property = None;
  // Old clients name no property: the target's name serves.
  const Atom property = request.property != None ? request.property : request.target;
  if (request.selection == atoms.CLIPBOARD && state.clipboard) {
    const std::string& text = *state.clipboard;
    const long maximum = XExtendedMaxRequestSize(state.display) ? XExtendedMaxRequestSize(state.display)
                                                                : XMaxRequestSize(state.display);
    if (request.target == atoms.TARGETS) {
      Atom targets[] = {atoms.TARGETS, atoms.UTF8_STRING, atoms.TEXT_PLAIN_UTF8, atoms.TEXT, XA_STRING};
      XChangeProperty(state.display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(targets), 5);
      reply.property = property;
    } else if (long(text.size()) > (maximum - 64) * 4) {
      kLog.printf("the clipboard text (%zu bytes) is too large to hand over in one piece", text.size());
    } else if (request.target == atoms.UTF8_STRING || request.target == atoms.TEXT_PLAIN_UTF8 ||
               request.target == atoms.TEXT) {
      XChangeProperty(state.display, request.requestor, property, atoms.UTF8_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
      reply.property = property;
    } else if (request.target == XA_STRING) {
      const std::string latin = Latin1(text);
      XChangeProperty(state.display, request.requestor, property, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(latin.data()), int(latin.size()));
      reply.property = property;
    }
  }
  XEvent event{};
  event.xselection = reply;
  XSendEvent(state.display, request.requestor, False, NoEventMask, &event);
  XFlush(state.display);
}

}  // namespace platform::host::x11
