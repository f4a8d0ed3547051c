// Data between the X11 host and other X clients: clipboard text both ways with xclip, and file
// drops from a small XDND source run by the test on its own connection and thread.
#include "X11Fixture.h"
#include "XdndSource.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "testsupport/TempDir.h"
#include "win32/DropFiles.h"
#include "win32/Threads.h"

namespace x11test {
namespace {

const std::string kText = "Tärnwick ✓ clipboard\nsecond line";

class X11Transfer : public X11Test {
 protected:
  // The clipboard text as the host reads it while xclip offers `file` (ending after one request;
  // `afterwards` runs before xclip is waited for, and may take the clipboard back to end it).
  std::optional<std::string> ReadOffered(const std::filesystem::path& file, const std::function<void()>& afterwards = {}) {
    std::thread owner([&] {
      // A time limit, should a transfer fail and leave xclip waiting for its end.
      testsupport::RunProcess({"timeout", "20", "xclip", "-quiet", "-loops", "1", "-selection", "clipboard", "-i", file});
    });
    const Atom clipboard = XInternAtom(probe(), "CLIPBOARD", False);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (XGetSelectionOwner(probe(), clipboard) == None && std::chrono::steady_clock::now() < deadline)
      platform::PumpFor(20);
    std::optional<std::string> got = x11().ClipboardText();
    if (afterwards) afterwards();
    owner.join();
    return got;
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
  std::optional<std::string> got = ReadOffered(dir / "clip.txt");
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, text);
}

// A picture's BMP bytes, offered as "image/bmp" and read back from another client's offer.
TEST_F(X11Transfer, ClipboardPictureTravelsAsBmpBothWays) {
  std::string bmp = "BM";
  for (int i = 0; bmp.size() < 70000; ++i) bmp.push_back(char(i * 7));  // any bytes, zeros included
  x11().SetClipboardImage(bmp);
  EXPECT_EQ(x11().ClipboardImage(), bmp);
  EXPECT_EQ(x11().ClipboardText(), std::nullopt) << "the picture replaced the text";
  testsupport::ProcessResult result;
  WhilePumping([&] { result = testsupport::RunProcess({"xclip", "-selection", "clipboard", "-t", "image/bmp", "-o"}); });
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_TRUE(result.output == bmp) << result.output.size() << " bytes came back";

  testsupport::TempDir dir;
  std::string offered = bmp;
  offered[5] = 'x';
  testsupport::WriteFile(dir / "picture.bmp", offered);
  const Atom clipboard = XInternAtom(probe(), "CLIPBOARD", False);
  const Window ours = XGetSelectionOwner(probe(), clipboard);
  std::thread owner([&] {
    testsupport::RunProcess(
        {"timeout", "20", "xclip", "-quiet", "-loops", "1", "-selection", "clipboard", "-t", "image/bmp", "-i", dir / "picture.bmp"});
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (XGetSelectionOwner(probe(), clipboard) == ours && std::chrono::steady_clock::now() < deadline)
    platform::PumpFor(20);
  std::optional<std::string> got = x11().ClipboardImage();
  owner.join();
  ASSERT_TRUE(got.has_value());
  EXPECT_TRUE(*got == offered) << got->size() << " bytes read";
}

TEST_F(X11Transfer, LargeClipboardTextTravelsBothWays) {
  // Hundreds of kilobytes, in one property each way.
  std::string text;
  for (int line = 0; text.size() < 600000; ++line) text += "line " + std::to_string(line) + " — ünïcode ✓\n";
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "large.txt", text);
  // Taking the clipboard back ends the other client, should it still wait.
  std::optional<std::string> got = ReadOffered(dir / "large.txt", [&] { x11().SetClipboardText(text); });
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->size(), text.size());
  EXPECT_TRUE(*got == text);

  testsupport::ProcessResult result;
  WhilePumping([&] { result = testsupport::RunProcess({"xclip", "-selection", "clipboard", "-o"}); });
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_TRUE(result.output == text) << result.output.size() << " bytes came back";
}

// Megabytes of text, beyond what either side sends in one property.
std::string SeveralMegabytes() {
  std::string text;
  for (int line = 0; text.size() < 3 * 1024 * 1024; ++line)
    text += std::to_string(line) + " Tärnwick — ünïcode ✓ ₮ 🎞 " + std::string(std::size_t(line % 50), 'x') + "\n";
  return text;
}

TEST_F(X11Transfer, MegabytesOfTextGoInIncrementalPiecesBothWays) {
  const std::string text = SeveralMegabytes();
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "huge.txt", text);

  // From another client, which hands it over in INCR pieces (and, should the transfer fail,
  // would wait for its end for good).
  std::optional<std::string> got = ReadOffered(dir / "huge.txt", [&] { x11().SetClipboardText(text); });
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->size(), text.size());
  EXPECT_TRUE(*got == text);

  // To another client, in INCR pieces: read here by hand, piece by piece.
  struct Incoming {
    bool incremental = false;
    int pieces = 0;
    std::string text;
  } incoming;
  WhilePumping([&] {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, window, PropertyChangeMask);
    const Atom property = XInternAtom(display, "TEST_INCOMING", False);
    XConvertSelection(display, XInternAtom(display, "CLIPBOARD", False), XInternAtom(display, "UTF8_STRING", False),
                      property, window, CurrentTime);
    XEvent event;
    auto read = [&](std::string* into) {
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      XGetWindowProperty(display, window, property, 0, 0x7FFFFFFF / 4, True, AnyPropertyType, &type, &format, &count,
                         &after, &data);
      if (into && data) into->append(reinterpret_cast<const char*>(data), count);
      if (data) XFree(data);
      return std::make_pair(type, count);
    };
    while (NextEvent(display, event, 5000) && event.type != SelectionNotify) {
    }
    ASSERT_EQ(event.type, SelectionNotify);
    ASSERT_NE(event.xselection.property, None);
    incoming.incremental = read(nullptr).first == XInternAtom(display, "INCR", False);
    while (incoming.incremental && NextEvent(display, event, 5000)) {
      if (event.type != PropertyNotify || event.xproperty.state != PropertyNewValue) continue;
      const auto [type, count] = read(&incoming.text);
      if (type == None) continue;
      if (count == 0) break;
      ++incoming.pieces;
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
  });
  EXPECT_TRUE(incoming.incremental);
  EXPECT_GT(incoming.pieces, 1);
  EXPECT_TRUE(incoming.text == text) << incoming.text.size() << " bytes came";

  testsupport::ProcessResult result;
  WhilePumping([&] { result = testsupport::RunProcess({"xclip", "-selection", "clipboard", "-o"}); });
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_TRUE(result.output == text) << result.output.size() << " bytes came back";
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

// A form asks for files for a child (its job list) while it is built, before it ever shows: the
// host window made at the show must take drops all the same.
TEST_F(X11Transfer, AChildThatTookFilesBeforeItsWindowShowedTakesTheDrop) {
  HWND window = MakeWindow("Late", WS_POPUP, 0, RECT{100, 100, 400, 300}, Fill(RGB(200, 220, 200)));
  HWND list = MakeWindow("List", WS_CHILD | WS_VISIBLE, 0, RECT{20, 20, 280, 180}, Fill(RGB(255, 255, 255)), window);
  DragAcceptFiles(list, TRUE);
  ShowWindow(window, SW_SHOW);
  UpdateAll();
  DropResult result;
  WhilePumping([&] { result = DragAndDrop(XOf(window), POINT{150, 170}, "file:///tmp/a.avi\r\n"); });
  EXPECT_TRUE(result.accepted);
  EXPECT_TRUE(result.finishedAccepted);
  EXPECT_EQ(recorder().Of(Report::Drop).size(), 1u);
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
