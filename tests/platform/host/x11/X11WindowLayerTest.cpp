// The whole path on Xvfb: xdotool's input and a drag source's drops go through the X11 host and
// the window layer's routing to the right windows with the right messages; popups stay out of
// focus; the window layer's own move loop moves the X window.
#include "X11Fixture.h"
#include "XdndSource.h"

#include "win32/DropFiles.h"
#include "win32/Input.h"
#include "win32/WindowFrame.h"

namespace x11test {
namespace {

// These are screen coordinates. The main window is a frameless WS_POPUP, so its client area starts
// at its top left corner, and the tests aim the pointer by adding client offsets to kMain.left and
// kMain.top.
constexpr RECT kMain{200, 150, 520, 390};

// Every test here starts with the main window active, the edit holding the window layer's focus
// and the X focus on the main window's X window.
class X11WindowLayer : public X11Test {
 protected:
  // A main window with a button-like child at client (20, 30)-(120, 60) and an edit-like child
  // that takes the focus, both under a 24-pixel caption that starts the move loop.
  void SetUp() override {
    X11Test::SetUp();
    // A skip or a fatal failure leaves only the base SetUp, so this one has to stop by itself
    // before it makes windows.
    if (IsSkipped() || HasFatalFailure()) return;
    main_ = MakeWindow("Main", WS_POPUP | WS_VISIBLE, 0, kMain, Fill(RGB(212, 208, 200)), nullptr,
                       [](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
                         if (message != WM_NCHITTEST) return std::nullopt;
                         // WM_NCHITTEST carries screen coordinates. With the window at top 150, a
                         // pointer at screen y 160 becomes client y 10, which is less than 24 and
                         // so hits the caption.
                         POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                         ScreenToClient(window, &at);
                         return at.y < 24 ? HTCAPTION : HTCLIENT;
                       });
    button_ = MakeWindow("Button", WS_CHILD | WS_VISIBLE, 0, RECT{20, 30, 120, 60}, Fill(RGB(180, 180, 255), "OK"), main_);
    edit_ = MakeWindow("Edit", WS_CHILD | WS_VISIBLE, 0, RECT{20, 80, 220, 104}, Fill(RGB(255, 255, 255)), main_);
    UpdateAll();
    SetForegroundWindow(main_);
    SetFocus(edit_);
    // The X server moves the focus in its own time, and xdotool's keys go to whichever window has
    // it. Without this wait the first keys of a test could miss the window.
    ASSERT_TRUE(PumpUntil([&] { return XFocus() == XOf(main_); })) << "the X focus did not follow the activation";
  }

  Window XFocus() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(probe(), &focus, &revert);
    return focus;
  }
  void Click(int x, int y) {
    Tool({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
  }

  HWND main_ = nullptr;
  HWND button_ = nullptr;
  HWND edit_ = nullptr;
};

TEST_F(X11WindowLayer, AClickReachesTheChildUnderThePointerInItsClientCoordinates) {
  // Client (50, 40) of the main window less the button's origin (20, 30) gives the (30, 10)
  // expected below.
  Click(kMain.left + 50, kMain.top + 40);
  ASSERT_TRUE(PumpUntil([&] { return !Seen(button_, WM_LBUTTONUP).empty(); }));
  const std::vector<MSG> down = Seen(button_, WM_LBUTTONDOWN);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(down[0].lParam), 30);
  EXPECT_EQ(GET_Y_LPARAM(down[0].lParam), 10);
  EXPECT_TRUE(Seen(edit_, WM_LBUTTONDOWN).empty());
  EXPECT_TRUE(Seen(main_, WM_LBUTTONDOWN).empty());
}

TEST_F(X11WindowLayer, KeysReachTheFocusedControlAsKeyDownCharAndKeyUp) {
  Tool({"xdotool", "key", "--delay", "5", "a", "shift+b"});
  // Two letters make three releases, because Shift is a key of its own.
  ASSERT_TRUE(PumpUntil([&] { return Seen(edit_, WM_CHAR).size() == 2 && Seen(edit_, WM_KEYUP).size() == 3; }));
  std::vector<std::pair<UINT, WPARAM>> sequence;
  // Other messages the edit got are left out, so that only the keyboard's order is compared. The
  // key messages carry a virtual key, 0x41 for a small "a" too, while WM_CHAR carries the
  // character with Shift applied.
  for (const MSG& m : Seen(edit_)) {
    if (m.message == WM_KEYDOWN || m.message == WM_CHAR || m.message == WM_KEYUP) sequence.emplace_back(m.message, m.wParam);
  }
  // xdotool lets go of Shift before the letter.
  const std::vector<std::pair<UINT, WPARAM>> want{{WM_KEYDOWN, 0x41}, {WM_CHAR, 'a'},     {WM_KEYUP, 0x41},
                                                  {WM_KEYDOWN, 0x10}, {WM_KEYDOWN, 0x42}, {WM_CHAR, 'B'},
                                                  {WM_KEYUP, 0x10},   {WM_KEYUP, 0x42}};
  EXPECT_EQ(sequence, want);
  EXPECT_TRUE(Seen(button_, WM_KEYDOWN).empty());
}

TEST_F(X11WindowLayer, APopupOpenedByAClickTakesNeitherActivationNorFocus) {
  HWND popup = nullptr;
  // Clicking the button opens a drop-down that refuses activation, as menus do.
  button_ = MakeWindow("Opener", WS_CHILD | WS_VISIBLE, 0, RECT{150, 30, 250, 60}, Fill(RGB(200, 255, 200)), main_,
                       [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                         // The test on popup keeps a second release on the opener from making
                         // another drop-down.
                         if (message == WM_LBUTTONUP && !popup) {
                           // Shown without activation, as menus and drop-downs show themselves.
                           popup = MakeWindow("Drop-down", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
                                              RECT{kMain.left + 150, kMain.top + 60, kMain.left + 300, kMain.top + 160},
                                              Fill(RGB(255, 255, 225)), nullptr,
                                              [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                                                if (m == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
                                                return std::nullopt;
                                              });
                           ShowWindow(popup, SW_SHOWNA);
                         }
                         return std::nullopt;
                       });
  UpdateAll();
  Click(kMain.left + 200, kMain.top + 40);
  ASSERT_TRUE(PumpUntil([&] { return popup != nullptr; }));
  UpdateAll();
  // This point is client (200, 100) of the main window, where the edit lies beneath the drop-down.
  // A click routed past the popup would therefore land on the control whose focus is checked.
  Click(kMain.left + 200, kMain.top + 100);
  ASSERT_TRUE(PumpUntil([&] { return !Seen(popup, WM_LBUTTONUP).empty(); }));
  EXPECT_EQ(GetActiveWindow(), main_);
  EXPECT_EQ(GetFocus(), edit_);
  // X keeps no order between two connections. The host's requests must have reached the server
  // before the probe asks for the focus, or a wrong focus change could go unnoticed.
  x11().Sync();
  EXPECT_EQ(XFocus(), XOf(main_));
  EXPECT_TRUE(Seen(popup, WM_SETFOCUS).empty());
}

TEST_F(X11WindowLayer, TheMoveLoopStartedOnTheCaptionMovesTheXWindow) {
  // The press at client (100, 10) lies in the caption. The pointer then goes through (160, 40) to
  // (200, 60), so the window must travel by (100, 50).
  Tool({"xdotool", "mousemove", "--sync", std::to_string(kMain.left + 100), std::to_string(kMain.top + 10),
        "mousedown", "1", "mousemove", "--sync", std::to_string(kMain.left + 160), std::to_string(kMain.top + 40),
        "mousemove", "--sync", std::to_string(kMain.left + 200), std::to_string(kMain.top + 60), "mouseup", "1"});
  ASSERT_TRUE(PumpUntil([&] { return !Seen(main_, WM_EXITSIZEMOVE).empty(); }));
  EXPECT_EQ(Seen(main_, WM_ENTERSIZEMOVE).size(), 1u);
  RECT rect;
  GetWindowRect(main_, &rect);
  EXPECT_EQ(rect.left, kMain.left + 100);
  EXPECT_EQ(rect.top, kMain.top + 50);
  UpdateAll();
  int x = 0, y = 0;
  Window child = 0;
  // Translating the X window's own origin to the root asks the server where the window is,
  // independently of the rectangle the window layer keeps.
  XTranslateCoordinates(probe(), XOf(main_), DefaultRootWindow(probe()), 0, 0, &x, &y, &child);
  EXPECT_EQ(x, kMain.left + 100);
  EXPECT_EQ(y, kMain.top + 50);
  // The grab of the loop is over: another client can take the pointer.
  EXPECT_EQ(XGrabPointer(probe(), DefaultRootWindow(probe()), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                         None, None, CurrentTime),
            GrabSuccess);
  XUngrabPointer(probe(), CurrentTime);
}

TEST_F(X11WindowLayer, DroppedFilesReachTheAcceptingControlAsDropFiles) {
  std::vector<std::string> names;
  POINT point{};
  HWND list = MakeWindow("List", WS_CHILD | WS_VISIBLE, 0, RECT{20, 120, 300, 220}, Fill(RGB(250, 250, 250)), main_,
                         [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                           if (message != WM_DROPFILES) return std::nullopt;
                           auto drop = reinterpret_cast<HDROP>(wParam);
                           // The index 0xFFFFFFFF asks for the number of files instead of a name.
                           const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
                           for (UINT i = 0; i < count; ++i) {
                             // Without a buffer the call returns the length less the terminator.
                             // "/tmp/a clip.avi" gives 15, and the next call passes 16 so that the
                             // terminating zero fits behind the string's characters.
                             std::string name(DragQueryFile(drop, i, nullptr, 0), '\0');
                             DragQueryFile(drop, i, name.data(), UINT(name.size() + 1));
                             names.push_back(name);
                           }
                           // The point has to be read before DragFinish releases the drop. It is
                           // in the list's client coordinates: (60, 140) in the main window less
                           // the list's origin (20, 120) is (40, 20).
                           DragQueryPoint(drop, &point);
                           DragFinish(drop);
                           return 0;
                         });
  DragAcceptFiles(list, TRUE);
  UpdateAll();
  DropResult result;
  // The drag source waits for the host's answers, so the window layer has to keep pumping while it
  // runs.
  WhilePumping([&] {
    // The list is percent-encoded UTF-8 with one URI to a line: %20 must come out as a space and
    // the two bytes %C3%A9 as one é.
    result = DragAndDrop(XOf(main_), POINT{kMain.left + 60, kMain.top + 140},
                         "file:///tmp/a%20clip.avi\r\nfile:///tmp/%C3%A9t%C3%A9/%E5%8B%95%E7%94%BB.mkv\r\n");
  });
  EXPECT_TRUE(result.accepted);
  EXPECT_TRUE(result.finishedAccepted);
  ASSERT_TRUE(PumpUntil([&] { return !names.empty(); }));
  EXPECT_EQ(names, (std::vector<std::string>{"/tmp/a clip.avi", "/tmp/été/動画.mkv"}));
  EXPECT_EQ(point.x, 40);
  EXPECT_EQ(point.y, 20);

  // Once nothing in the window takes files, the drop is refused.
  DragAcceptFiles(list, FALSE);
  // The same point is used again, so only the withdrawn DragAcceptFiles can make the difference.
  // The source must still come to an end rather than wait for an answer.
  WhilePumping([&] { result = DragAndDrop(XOf(main_), POINT{kMain.left + 60, kMain.top + 140}, "file:///tmp/x\r\n"); });
  EXPECT_FALSE(result.accepted);
  EXPECT_TRUE(result.finished);
}

}  // namespace
}  // namespace x11test
