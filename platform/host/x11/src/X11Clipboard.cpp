// The X11 host's clipboard: the CLIPBOARD selection as UTF-8 text or as a BMP picture
// ("image/bmp"), owned and served (large data in INCR pieces), or converted from its owner; and
// the property reading that drops share.
#include "win32/Clock.h"
#include "X11State.h"  // Xlib's macros must come after our headers

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <chrono>


namespace platform::host::x11 {
namespace {

// How long another client may take to hand over the clipboard or the next piece of it.
constexpr int kTransferTimeoutMs = 2000;
// Text beyond this goes in INCR pieces of this size: one huge property holds up the server for
// every client while it is copied, and one beyond the request size cannot be sent at all.
constexpr std::size_t kIncrPiece = 256 * 1024;
// A client that asks for no further piece for this long has given up the transfer.
constexpr std::uint64_t kStaleTransferMs = 30000;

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

// Our own windows keep the events they asked for; another client's window tells us only of its
// properties, and only while a transfer needs that.
bool OwnWindow(State& state, Window window) { return window == state.helper || state.Find(window); }

void StartTransfer(State& state, Window requestor, Atom property, Atom type, std::shared_ptr<const std::string> data) {
  const std::uint64_t now = CurrentClock().NowMs();
  std::erase_if(state.transfers, [&](const OutgoingTransfer& transfer) {
    const bool replaced = transfer.requestor == requestor && transfer.property == property;
    const bool stale = now - transfer.startedMs > kStaleTransferMs;
    if (stale && !replaced) kLog("a client stopped taking the clipboard text halfway; the transfer is dropped");
    return replaced || stale;
  });
  if (!OwnWindow(state, requestor)) XSelectInput(state.display, requestor, PropertyChangeMask | StructureNotifyMask);
  // The header gives a lower bound of the size; each deletion of the property asks for a piece.
  long size = long(data->size());
  XChangeProperty(state.display, requestor, property, state.atoms.INCR, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&size), 1);
  state.transfers.push_back(OutgoingTransfer{requestor, property, type, std::move(data), 0, now});
}

}  // namespace

bool HandleTransferEvent(State& state, const XEvent& event) {
  if (event.type == DestroyNotify) {
    // A requestor that went away takes nothing more.
    return std::erase_if(state.transfers, [&](const OutgoingTransfer& transfer) {
             return transfer.requestor == event.xdestroywindow.window;
           }) > 0;
  }
  if (event.type != PropertyNotify || event.xproperty.state != PropertyDelete) return false;
  auto it = std::find_if(state.transfers.begin(), state.transfers.end(), [&](const OutgoingTransfer& transfer) {
    return transfer.requestor == event.xproperty.window && transfer.property == event.xproperty.atom;
  });
  if (it == state.transfers.end()) return false;
  OutgoingTransfer& transfer = *it;
  const std::size_t piece = std::min(kIncrPiece, transfer.data->size() - transfer.sent);
  // The last piece is empty: it tells the requestor that the text is complete.
  XChangeProperty(state.display, transfer.requestor, transfer.property, transfer.type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(transfer.data->data() + transfer.sent), int(piece));
  transfer.sent += piece;
  if (piece == 0) {
    if (!OwnWindow(state, transfer.requestor)) XSelectInput(state.display, transfer.requestor, NoEventMask);
    state.transfers.erase(it);
  }
  XFlush(state.display);
  return true;
}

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
    // A notice may be stale (the INCR property's own, or a piece already read): the property is
    // gone then, and the next notice brings the piece.
    std::optional<std::string> piece = ReadOnce(state, window, property, &actualType);
    if (!piece) continue;
    if (piece->empty()) break;
    whole += *piece;
  }
  if (type) *type = actualType;
  return whole;
}

namespace {

void TakeClipboard(State& state) {
  XSetSelectionOwner(state.display, state.atoms.CLIPBOARD, state.helper, state.lastEventTime);
  if (XGetSelectionOwner(state.display, state.atoms.CLIPBOARD) != state.helper) {
    kLog("the X server did not give us the clipboard");
    state.clipboard.reset();
    state.clipboardImage.reset();
  }
  state.ScheduleIfQueued();
}

// The clipboard's owner converts it to `target`. Null when it refuses that form (`refused` set)
// or the transfer fails.
std::optional<std::string> Convert(State& state, Atom target, bool& refused) {
  refused = false;
  XConvertSelection(state.display, state.atoms.CLIPBOARD, target, state.atoms.TARNWICK_SELECTION, state.helper,
                    CurrentTime);
  XEvent event;
  SelectionMatch match{state.helper, state.atoms.CLIPBOARD};
  if (!WaitForEvent(state, event, kTransferTimeoutMs, IsSelectionNotify, reinterpret_cast<XPointer>(&match))) {
    kLog("the clipboard's owner did not answer");
    return std::nullopt;
  }
  if (event.xselection.property == None) {
    refused = true;
    return std::nullopt;
  }
  return ReadProperty(state, state.helper, state.atoms.TARNWICK_SELECTION, nullptr);
}

// Sets the property to `data` at once, or in INCR pieces when it is too large for one request.
void Offer(State& state, Window requestor, Atom property, Atom type, const std::string& data) {
  const long maximum = XExtendedMaxRequestSize(state.display) ? XExtendedMaxRequestSize(state.display)
                                                              : XMaxRequestSize(state.display);
  const std::size_t piece = std::min<std::size_t>(kIncrPiece, std::size_t(std::max<long>(maximum - 64, 1024)) * 4);
  if (data.size() <= piece) {
    XChangeProperty(state.display, requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
  } else {
    StartTransfer(state, requestor, property, type, std::make_shared<const std::string>(data));
  }
}

}  // namespace

void SetClipboard(State& state, const std::string& text) {
  state.clipboard = text;
  state.clipboardImage.reset();
  TakeClipboard(state);
}

void SetClipboardImage(State& state, const std::string& bmp) {
  state.clipboardImage = bmp;
  state.clipboard.reset();
  TakeClipboard(state);
}

std::optional<std::string> ReadClipboard(State& state) {
  const Window owner = XGetSelectionOwner(state.display, state.atoms.CLIPBOARD);
  if (owner == None) return std::nullopt;
  if (owner == state.helper) return state.clipboard;
  for (Atom target : {state.atoms.UTF8_STRING, Atom(XA_STRING)}) {
    bool refused = false;
    std::optional<std::string> text = Convert(state, target, refused);
    if (refused) continue;  // not in this form: try the next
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

std::optional<std::string> ReadClipboardImage(State& state) {
  const Window owner = XGetSelectionOwner(state.display, state.atoms.CLIPBOARD);
  if (owner == None) return std::nullopt;
  if (owner == state.helper) return state.clipboardImage;
  bool refused = false;
  return Convert(state, state.atoms.IMAGE_BMP, refused);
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
    if (request.target == atoms.TARGETS) {
      Atom targets[] = {atoms.TARGETS, atoms.UTF8_STRING, atoms.TEXT_PLAIN_UTF8, atoms.TEXT, XA_STRING};
      XChangeProperty(state.display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(targets), 5);
      reply.property = property;
    } else if (request.target == atoms.UTF8_STRING || request.target == atoms.TEXT_PLAIN_UTF8 ||
               request.target == atoms.TEXT || request.target == XA_STRING) {
      const bool latin = request.target == XA_STRING;
      Offer(state, request.requestor, property, latin ? Atom(XA_STRING) : atoms.UTF8_STRING, latin ? Latin1(text) : text);
      reply.property = property;
    }
  } else if (request.selection == atoms.CLIPBOARD && state.clipboardImage) {
    if (request.target == atoms.TARGETS) {
      Atom targets[] = {atoms.TARGETS, atoms.IMAGE_BMP};
      XChangeProperty(state.display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(targets), 2);
      reply.property = property;
    } else if (request.target == atoms.IMAGE_BMP) {
      Offer(state, request.requestor, property, atoms.IMAGE_BMP, *state.clipboardImage);
      reply.property = property;
    }
  }
  XEvent event{};
  event.xselection = reply;
  XSendEvent(state.display, request.requestor, False, NoEventMask, &event);
  XFlush(state.display);
}

}  // namespace platform::host::x11
