// A small XDND drag source for tests: its own X connection, run on a thread of its own while
// the GUI thread pumps.
#pragma once

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <string>

#include "win32/Types.h"

namespace x11test {

// The source side of XDND, as a file manager would run it: enter, position, drop, hand over
// text/uri-list, wait for the end.
struct DropResult {
  // A flag stays false until its message arrives, so a failed connection or a timeout shows as the
  // first step that is missing.
  bool statusSeen = false;
  bool accepted = false;
  bool finished = false;
  bool finishedAccepted = false;
};

// Xlib may already hold events it has read from the socket, so XPending is asked before each poll;
// polling alone could sleep while an event is queued. The deadline is fixed once, so wake-ups that
// bring no event do not lengthen the wait.
inline bool NextEvent(Display* display, XEvent& event, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!XPending(display)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, int(left.count()));
  }
  XNextEvent(display, &event);
  return true;
}

// Blocks the calling thread until XdndFinished arrives or 10 seconds pass with no event; the limit
// starts afresh after each event.
inline DropResult DragAndDrop(Window target, POINT at, const std::string& uriList) {
  DropResult result;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return result;
  auto atom = [display](const char* name) { return XInternAtom(display, name, False); };
  const Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  // The target fetches the data through this selection, so the source must own it before the drop.
  XSetSelectionOwner(display, atom("XdndSelection"), source, CurrentTime);
  auto send = [&](const char* type, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = atom(type);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(source);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
  };
  // The top byte is the protocol version, 5. With the low bit clear, the target reads the offered
  // types from this message itself.
  send("XdndEnter", 5L << 24, long(atom("text/uri-list")), long(atom("UTF8_STRING")), 0);
  // x goes in the upper 16 bits and y in the lower: (100, 50) gives 6553650. A negative y would
  // overwrite the bits of x.
  send("XdndPosition", 0, (long(at.x) << 16) | long(at.y), CurrentTime, long(atom("XdndActionCopy")));
  XEvent event;
  while (NextEvent(display, event, 10000)) {
    if (event.type == ClientMessage && event.xclient.message_type == atom("XdndStatus")) {
      result.statusSeen = true;
      result.accepted = event.xclient.data.l[1] & 1;
      send("XdndDrop", 0, CurrentTime, 0, 0);
    } else if (event.type == SelectionRequest) {
      const XSelectionRequestEvent& request = event.xselectionrequest;
      XEvent reply{};
      reply.xselection.type = SelectionNotify;
      reply.xselection.requestor = request.requestor;
      reply.xselection.selection = request.selection;
      reply.xselection.target = request.target;
      reply.xselection.time = request.time;
      // None tells the requestor that the conversion failed. A text/uri-list request replaces it
      // once the data is in the property, which the requestor reads on this notification.
      reply.xselection.property = None;
      if (request.target == atom("text/uri-list")) {
        XChangeProperty(display, request.requestor, request.property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uriList.data()), int(uriList.size()));
        reply.xselection.property = request.property;
      }
      XSendEvent(display, request.requestor, False, NoEventMask, &reply);
      XFlush(display);
    } else if (event.type == ClientMessage && event.xclient.message_type == atom("XdndFinished")) {
      result.finished = true;
      result.finishedAccepted = event.xclient.data.l[1] & 1;
      break;
    }
  }
  XDestroyWindow(display, source);
  XCloseDisplay(display);
  return result;
}

}  // namespace x11test
