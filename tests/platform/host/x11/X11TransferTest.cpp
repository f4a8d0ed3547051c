// Data between the X11 host and other X clients: clipboard text both ways with xclip, and file
// drops from a small XDND source run by the test on its own connection and thread.
#include "X11Fixture.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "testsupport/TempDir.h"
#include "win32/Threads.h"

namespace x11test {
namespace {

const std::string kText = "Tärnwick ✓ clipboard\nsecond line";

class X11Transfer : public X11Test {
 protected:
  // Runs `body` on a thread of its own while the GUI thread pumps, so that the host can answer
  // the other client meanwhile.
  void WhilePumping(const std::function<void()>& body, DWORD timeoutMs = 10000) {
    std::atomic<bool> done{false};
    const DWORD gui = GetCurrentThreadId();
    std::thread worker([&] {
      body();
      done = true;
      platform::WakeThread(gui);
    });
    PumpUntil([&] { return done.load(); }, timeoutMs);
    worker.join();
  }
};

TEST_F(X11Transfer, ClipboardTextReachesAnotherClient) {
  x11().SetClipboardText(kText);
  EXPECT_EQ(x11().ClipboardText(), kText) << "we own it: no round trip";
  testsupport::ProcessResult result;
  WhilePumping([&] { result = testsupport::RunProcess({"xclip", "-selection", "clipboard", "-o"}); });
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, kText);
}

TEST_F(X11Transfer, ClipboardTextComesFromAnotherClient) {
  testsupport::TempDir dir;
  const std::string text = "Dröp ✓ from another client\r\nwith two lines";
  testsupport::WriteFile(dir / "clip.txt", text);
  std::atomic<bool> serving{false};
  std::thread owner([&] {
    serving = true;
    // In the foreground, ending after the one request the host makes.
    testsupport::RunProcess({"xclip", "-quiet", "-loops", "1", "-selection", "clipboard", "-i", dir / "clip.txt"});
  });
  const Atom clipboard = XInternAtom(probe(), "CLIPBOARD", False);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (XGetSelectionOwner(probe(), clipboard) == None && std::chrono::steady_clock::now() < deadline)
    platform::PumpFor(20);
  std::optional<std::string> got = x11().ClipboardText();
  owner.join();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, text);
}

// The source side of XDND, as a file manager would run it: enter, position, drop, hand over
// text/uri-list, wait for the end.
struct DropResult {
  bool statusSeen = false;
  bool accepted = false;
  bool finished = false;
  bool finishedAccepted = false;
};

bool NextEvent(Display* display, XEvent& event, int timeoutMs) {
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

DropResult DragAndDrop(Window target, POINT at, const std::string& uriList) {
  DropResult result;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return result;
  auto atom = [display](const char* name) { return XInternAtom(display, name, False); };
  const Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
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
  send("XdndEnter", 5L << 24, long(atom("text/uri-list")), long(atom("UTF8_STRING")), 0);
  send("XdndPosition", 0, (long(at.x) << 16) | long(at.y), CurrentTime, long(atom("XdndActionCopy")));
  XEvent event;
  while (NextEvent(display, event, 3000)) {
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

TEST_F(X11Transfer, DroppedFilesArriveAsDecodedPathsAtTheDropPoint) {
  HWND window = MakeWindow("Drop target", WS_POPUP | WS_VISIBLE, 0, RECT{100, 100, 400, 300}, Fill(RGB(220, 220, 220)));
  UpdateAll();
  x11().AcceptDrops(XOf(window), true);
  const std::string list =
      "# dragged from a file manager\r\n"
      "file:///tmp/with%20spaces/clip%20one.avi\r\n"
      "file://localhost/tmp/%C3%BCnic%C3%B8de/%D0%B2%D0%B8%D0%B4%D0%B5%D0%BE.mp4\r\n"
      "http://example.invalid/not-a-file.mp4\r\n";
  DropResult result;
  WhilePumping([&] { result = DragAndDrop(XOf(window), POINT{150, 170}, list); });
  EXPECT_TRUE(result.statusSeen);
  EXPECT_TRUE(result.accepted);
  EXPECT_TRUE(result.finished);
  EXPECT_TRUE(result.finishedAccepted);
  const std::vector<Report> drops = recorder().Of(Report::Drop);
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].window, XOf(window));
  EXPECT_EQ(drops[0].point.x, 150);
  EXPECT_EQ(drops[0].point.y, 170);
  EXPECT_EQ(drops[0].paths, (std::vector<std::string>{"/tmp/with spaces/clip one.avi", "/tmp/ünicøde/видео.mp4"}));
}

TEST_F(X11Transfer, AWindowThatTakesNoFilesRefusesTheDropAndTheSourceStillHearsTheEnd) {
  HWND window = MakeWindow("No drops", WS_POPUP | WS_VISIBLE, 0, RECT{100, 100, 400, 300}, Fill(RGB(220, 220, 220)));
  UpdateAll();
  DropResult result;
  WhilePumping([&] { result = DragAndDrop(XOf(window), POINT{150, 170}, "file:///tmp/a.avi\r\n"); });
  EXPECT_TRUE(result.statusSeen);
  EXPECT_FALSE(result.accepted);
  EXPECT_TRUE(result.finished);
  EXPECT_FALSE(result.finishedAccepted);
  EXPECT_TRUE(recorder().Of(Report::Drop).empty());
}

}  // namespace
}  // namespace x11test
