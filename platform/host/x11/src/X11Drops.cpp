// The X11 host as an XDND drop target: files offered as text/uri-list become paths handed to
// the window layer; a window that takes no files refuses the drop; the source always hears the end.
#include "X11State.h"  // first: Xlib's macros must come after our headers

#include <X11/Xatom.h>

#include "host/UriList.h"

namespace platform::host::x11 {
namespace {

// Answers the messages of an XDND source, with state.drop holding the one drag in progress. Enter
// records the source and whether it offers a URI list, each position decides acceptance and is
// answered with a status, and a drop asks for the data. That data comes later as a
// SelectionNotify, which HandleEvent routes to HandleDropData. SendFinished ends the exchange and
// clears state.drop, so whatever is needed afterwards must be copied first.
constexpr int kOurVersion = 5;

// XDND replies name the target window in their first data field, while the event itself is
// addressed to the source.
XEvent Message(State& state, Window target, Atom type) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.display = state.display;
  event.xclient.window = state.drop.source;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(target);
  return event;
}

void Send(State& state, XEvent& event) {
  XSendEvent(state.display, state.drop.source, False, NoEventMask, &event);
  XFlush(state.display);
}

void SendStatus(State& state, Window target) {
  XEvent event = Message(state, target, state.atoms.XdndStatus);
  event.xclient.data.l[1] = state.drop.accepted ? 1 : 0;  // no rectangle: positions keep coming
  event.xclient.data.l[4] = state.drop.accepted ? long(state.atoms.XdndActionCopy) : long(None);
  Send(state, event);
}

void SendFinished(State& state, Window target, bool accepted) {
  XEvent event = Message(state, target, state.atoms.XdndFinished);
  // The outcome fields exist only from protocol version 5; for older sources they stay zero.
  if (state.drop.version >= 5) {
    event.xclient.data.l[1] = accepted ? 1 : 0;
    event.xclient.data.l[2] = accepted ? long(state.atoms.XdndActionCopy) : long(None);
  }
  Send(state, event);
  state.drop = {};
}

// Bit 0 of the second field says whether the list is longer than the three types that fit in the
// message.
bool OffersUriList(State& state, const XClientMessageEvent& enter) {
  const Atom wanted = state.atoms.TEXT_URI_LIST;
  if (!(enter.data.l[1] & 1)) {
    for (int i = 2; i <= 4; ++i) {
      if (Atom(enter.data.l[i]) == wanted) return true;
    }
    return false;
  }
  // More than three types: the full list is a property of the source.
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(state.display, Window(enter.data.l[0]), state.atoms.XdndTypeList, 0, 1024, False, XA_ATOM,
                         &type, &format, &count, &after, &data) == Success && data && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) found = found || atoms[i] == wanted;
  }
  if (data) XFree(data);
  // The property request waits for a reply and may have queued events meanwhile.
  state.ScheduleIfQueued();
  return found;
}

}  // namespace

void HandleDropMessage(State& state, const XClientMessageEvent& message) {
  const Atoms& atoms = state.atoms;
  const Window target = message.window;
  const Window source = Window(message.data.l[0]);
  if (message.message_type == atoms.XdndEnter) {
    state.drop = {};
    state.drop.source = source;
    state.drop.target = target;
    // The version sits in the top byte: 0x05000001 gives version 5, with bit 0 announcing a longer
    // type list.
    state.drop.version = int((unsigned long)(message.data.l[1]) >> 24);
    // A source newer than our version is treated as offering nothing, so its positions are
    // answered with a refusal.
    state.drop.offersUriList = state.drop.version <= kOurVersion && OffersUriList(state, message);
  } else if (message.message_type == atoms.XdndPosition) {
    // Messages from a source other than the one that entered last are ignored.
    if (source != state.drop.source) return;
    const TopLevel* window = state.Find(target);
    state.drop.target = target;
    // Root coordinates come packed, x in the high half: 0x00640032 is x 100, y 50.
    state.drop.point = POINT{LONG((unsigned long)(message.data.l[2]) >> 16), LONG(message.data.l[2] & 0xFFFF)};
    state.drop.accepted = state.drop.offersUriList && window && window->acceptsDrops;
    SendStatus(state, target);
  } else if (message.message_type == atoms.XdndLeave) {
    if (source == state.drop.source) state.drop = {};
  } else if (message.message_type == atoms.XdndDrop) {
    if (source != state.drop.source) return;
    if (!state.drop.accepted) {
      SendFinished(state, target, false);
      return;
    }
    // HandleDropData ignores an answer unless this is set, so a late or unrelated one cannot start
    // a drop.
    state.drop.awaitingData = true;
    const Time time = Time(message.data.l[2]);
    XConvertSelection(state.display, atoms.XdndSelection, atoms.TEXT_URI_LIST, atoms.TARNWICK_DROP, target,
                      time ? time : CurrentTime);
    XFlush(state.display);
  }
}

void HandleDropData(State& state, const XSelectionEvent& event) {
  if (event.selection != state.atoms.XdndSelection || !state.drop.awaitingData ||
      event.requestor != state.drop.target) {
    return;
  }
  const Window target = state.drop.target;
  std::vector<std::string> paths;
  // None means that the source could not convert the data; the empty path list then leads to the
  // refusal below.
  if (event.property != None) {
    if (std::optional<std::string> list = ReadProperty(state, target, event.property, nullptr))
      paths = FilePathsFromUriList(*list);
  }
  if (paths.empty()) {
    kLog("a drop brought no local files; it is refused");
    SendFinished(state, target, false);
    return;
  }
  // SendFinished resets state.drop, so the point is copied out before it.
  const POINT point = state.drop.point;
  // The source hears the end before the window layer runs handlers that may take long.
  SendFinished(state, target, true);
  if (state.events) state.events->FilesDropped(target, point, paths);
}

}  // namespace platform::host::x11
