// The notification area on X11: Shell_NotifyIconA through the host's tray service into a small
// tray manager run by the test; clicks on the docked icon as the owner's callback messages, the
// icon's pixels and tip, balloons, a tray that starts later, and icons that leave.
#include <cstring>

#include "win32/Icons.h"
#include "win32/Input.h"
#include "win32/SysColors.h"
#include "win32/TrayService.h"
#include "../TrayTestSupport.h"
#include "X11Fixture.h"   // Xlib's macros must come after our headers
#include "TrayManager.h"

namespace x11test {
namespace {

using traytest::kTrayNotify;
// Written as 0xRRGGBB, the form in which Screenshot returns pixels, so the icon's colour can be
// compared with the screen directly.
constexpr std::uint32_t kRed = 0xFF0000;

// Each test acts as a program with a tray icon: owner_ is its window, and the window's handler
// records what the tray service sends into callbacks_. A test starts its own TrayManager, or none,
// and checks both the record and the real screen through the probe connection.
class X11Tray : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    // A skipped or failed base SetUp returns here like any other call, so the rest must be held
    // back by hand. icon_ then stays null, which TearDown allows for.
    if (IsSkipped() || HasFatalFailure()) return;
    // The number must be known before the window exists, because the handler compares each message
    // with it.
    taskbarCreated_ = RegisterWindowMessage("TaskbarCreated");
    owner_ = MakeWindow("Tray owner", WS_POPUP, 0, RECT{10, 10, 50, 50}, Fill(RGB(200, 200, 200)), nullptr,
                        [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
                          // For a tray callback wParam is the icon's id and lParam the mouse or
                          // balloon message, so lParam alone is recorded.
                          if (message == kTrayNotify) {
                            EXPECT_EQ(wParam, 1u);
                            callbacks_.push_back(lParam);
                            return 0;
                          }
                          if (message == taskbarCreated_) {
                            ++taskbarCreatedHeard_;
                            // Adds the icon from inside the handler, as a real program does. The
                            // result is kept in readded_ for the test to check.
                            if (readdOnTaskbarCreated_) readded_ = Add("Again");
                            return 0;
                          }
                          return std::nullopt;
                        });
    // 16 x 16: red on the left half, the right half let through by the mask.
    icon_ = traytest::HalfMaskedIcon(16, kRed);
  }
  void TearDown() override {
    // Icons a test left behind are removed by their own window and id, and before icon_ is
    // destroyed and the fixture takes the owner window down.
    for (const platform::TrayIcon& icon : platform::TrayIcons()) {
      NOTIFYICONDATA data = Data(0);
      data.hWnd = icon.window;
      data.uID = icon.id;
      Shell_NotifyIconA(NIM_DELETE, &data);
    }
    if (icon_) DestroyIcon(icon_);
    X11Test::TearDown();
  }

  // The flags say which fields count. Deleting needs only the window and the id, so 0 is enough
  // there.
  NOTIFYICONDATA Data(UINT flags, const char* tip = "") { return traytest::IconData(owner_, icon_, flags, tip); }
  // False when the icon could not be added, as happens when no tray manager runs.
  bool Add(const char* tip = "Tarnwick") {
    NOTIFYICONDATA data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP, tip);
    return Shell_NotifyIconA(NIM_ADD, &data) != FALSE;
  }

  // The icon docked into `tray`, shown; 0 when none came.
  Window DockedIcon(TrayManager& tray) {
    // A window can be docked before it is mapped, so the wait goes on until the first docked one
    // is viewable. With several icons docked, only the first is looked at.
    Window icon = 0;
    PumpUntil([&] {
      const std::vector<Window> docked = tray.Docked();
      if (docked.empty()) return false;
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(probe(), docked.front(), &attributes) || attributes.map_state != IsViewable) return false;
      icon = docked.front();
      return true;
    });
    PumpFor(50);  // its first paint
    return icon;
  }

  // Top-level windows that are shown now.
  std::vector<Window> ShownTopLevels() {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> out;
    // Waits until the server has handled the probe's earlier requests, so the tree is read after
    // them.
    XSync(probe(), False);
    if (!XQueryTree(probe(), DefaultRootWindow(probe()), &root, &parent, &children, &count)) return out;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(probe(), children[i], &attributes) && attributes.map_state == IsViewable)
        out.push_back(children[i]);
    }
    if (children) XFree(children);
    return out;
  }
  // A top-level window shown now that was not in `before`; 0 when none.
  Window NewTopLevel(const std::vector<Window>& before) {
    // Tooltips and balloons have no handle the test could ask for. They are found by comparing
    // with a list taken earlier, so `before` must be taken while none is showing.
    for (Window window : ShownTopLevels()) {
      if (std::find(before.begin(), before.end(), window) == before.end()) return window;
    }
    return 0;
  }

  // The move and the click go to xdotool in one call and run in that order. `click` holds the rest
  // of the command, such as button 1 for left or 3 for right.
  void Click(POINT at, const std::vector<std::string>& click) {
    std::vector<std::string> argv = {"xdotool", "mousemove", std::to_string(at.x), std::to_string(at.y)};
    argv.insert(argv.end(), click.begin(), click.end());
    Tool(argv);
  }
  // The callbacks that are not moves.
  std::vector<LPARAM> Presses() const {
    // How many moves arrive depends on the pointer's path, so they are left out to make the list
    // exact.
    std::vector<LPARAM> out;
    for (LPARAM event : callbacks_) {
      if (event != WM_MOUSEMOVE) out.push_back(event);
    }
    return out;
  }
  bool PressesArrive(std::size_t count) {
    // Waits for at least `count`; callers then compare the whole list, so a surplus message that
    // has arrived by then fails the test.
    return PumpUntil([&] { return Presses().size() >= count; });
  }
  std::uint32_t ScreenPixel(POINT at) { return Screenshot(RECT{at.x, at.y, at.x + 1, at.y + 1}).at(0); }

  HWND owner_ = nullptr;
  HICON icon_ = nullptr;
  UINT taskbarCreated_ = 0;
  int taskbarCreatedHeard_ = 0;
  bool readdOnTaskbarCreated_ = false;
  bool readded_ = false;
  std::vector<LPARAM> callbacks_;
};

TEST_F(X11Tray, WithoutATrayManagerAddingAnIconFails) {
  EXPECT_FALSE(x11().TrayAvailable());
  EXPECT_FALSE(Add());
  EXPECT_TRUE(platform::TrayIcons().empty());
}

TEST_F(X11Tray, ClicksOnTheDockedIconReachTheOwnerAsItsCallbackMessage) {
  TrayManager tray;
  ASSERT_TRUE(tray.running());
  EXPECT_TRUE(x11().TrayAvailable());
  ASSERT_TRUE(Add());
  const Window icon = DockedIcon(tray);
  ASSERT_NE(icon, 0u) << "the icon docked into the tray";
  const RECT rect = ScreenRectOf(icon);
  const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};

  // Starts the pointer away from the icon, so that reaching the centre is a real move and gives
  // the WM_MOUSEMOVE expected first.
  Tool({"xdotool", "mousemove", "10", "10"});
  Click(centre, {"click", "1"});
  ASSERT_TRUE(PressesArrive(2));
  EXPECT_EQ(callbacks_.front(), WM_MOUSEMOVE) << "the pointer came onto the icon first";
  EXPECT_EQ(Presses(), (std::vector<LPARAM>{WM_LBUTTONDOWN, WM_LBUTTONUP}));

  // Past the double-click time, so that the next press starts a pair of its own.
  PumpFor(GetDoubleClickTime() + 50);
  callbacks_.clear();
  // The clicks are 60 ms apart, inside the double-click time, so the second press comes as
  // WM_LBUTTONDBLCLK in place of a second WM_LBUTTONDOWN.
  Click(centre, {"click", "--repeat", "2", "--delay", "60", "1"});
  ASSERT_TRUE(PressesArrive(4));
  EXPECT_EQ(Presses(), (std::vector<LPARAM>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));

  PumpFor(GetDoubleClickTime() + 50);
  callbacks_.clear();
  Click(centre, {"click", "3"});
  ASSERT_TRUE(PressesArrive(2));
  EXPECT_EQ(Presses(), (std::vector<LPARAM>{WM_RBUTTONDOWN, WM_RBUTTONUP}));
}

TEST_F(X11Tray, TheIconIsPaintedScaledOverTheTraysBackgroundAndFollowsItsSize) {
  TrayManager tray(24);
  ASSERT_TRUE(Add());
  const Window icon = DockedIcon(tray);
  ASSERT_NE(icon, 0u);
  RECT rect = ScreenRectOf(icon);
  ASSERT_EQ(rect.right - rect.left, 24);
  // At 24 pixels the red half covers columns 0 to 11: column 5 is red, and column 18 comes from
  // source column 12, which the mask lets through.
  EXPECT_EQ(ScreenPixel(POINT{rect.left + 5, rect.top + 12}), kRed);
  EXPECT_EQ(ScreenPixel(POINT{rect.left + 18, rect.top + 12}), TrayManager::kBackground) << "the tray shows through";

  tray.ResizeIcons(40);
  ASSERT_TRUE(PumpUntil([&] { return ScreenRectOf(icon).right - ScreenRectOf(icon).left == 40; }));
  PumpFor(100);
  rect = ScreenRectOf(icon);
  // At 40 pixels the red half ends at column 20, so 15 is red and 25 is not. Row 30 lies outside
  // the old 24 pixels, so an icon still painted at its old size fails here.
  EXPECT_EQ(ScreenPixel(POINT{rect.left + 15, rect.top + 30}), kRed) << "the left half, at the new size";
  EXPECT_EQ(ScreenPixel(POINT{rect.left + 25, rect.top + 30}), TrayManager::kBackground);
}

TEST_F(X11Tray, TheTipNamesTheIconAndShowsWhileThePointerIsOnIt) {
  TrayManager tray;
  ASSERT_TRUE(Add("Converting"));
  const Window icon = DockedIcon(tray);
  ASSERT_NE(icon, 0u);
  auto name = [&] {
    XSync(probe(), False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length 256 counts units of four bytes, so up to 1024 bytes are read. A missing property
    // gives null data and a count of 0, hence an empty name.
    XGetWindowProperty(probe(), icon, XInternAtom(probe(), "_NET_WM_NAME", False), 0, 256, False, AnyPropertyType,
                       &type, &format, &count, &after, &data);
    std::string out(data ? reinterpret_cast<const char*>(data) : "", count);
    if (data) XFree(data);
    return out;
  };
  EXPECT_EQ(name(), "Converting");
  NOTIFYICONDATA tip = Data(NIF_TIP, "Tärnwick: done ✓");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &tip));
  PumpFor(20);
  EXPECT_EQ(name(), "Tärnwick: done ✓");

  // The pointer leaves the icon before the windows are listed, so that a tooltip already showing
  // is not taken for an old window.
  Tool({"xdotool", "mousemove", "500", "500"});
  PumpFor(20);
  const std::vector<Window> before = ShownTopLevels();
  const RECT rect = ScreenRectOf(icon);
  Tool({"xdotool", "mousemove", std::to_string(rect.left + 5), std::to_string(rect.top + 5)});
  Window tooltip = 0;
  ASSERT_TRUE(PumpUntil([&] { return (tooltip = NewTopLevel(before)) != 0; })) << "a tooltip shows";
  const RECT tipRect = ScreenRectOf(tooltip);
  const COLORREF back = GetSysColor(COLOR_INFOBK);
  // A COLORREF holds red in its lowest byte, a screen pixel in its third, so the channels are
  // swapped: RGB(255, 255, 225) is 0xE1FFFF as a COLORREF and 0xFFFFE1 as a pixel.
  const std::uint32_t backPixel = (std::uint32_t(GetRValue(back)) << 16) | (GetGValue(back) << 8) | GetBValue(back);
  EXPECT_EQ(ScreenPixel(POINT{tipRect.left + 2, tipRect.top + 1}), backPixel);
  Tool({"xdotool", "mousemove", "500", "500"});
  EXPECT_TRUE(PumpUntil([&] { return NewTopLevel(before) == 0; })) << "it goes when the pointer leaves";
}

TEST_F(X11Tray, ATrayThatStartsLaterMakesTheOwnerHearTaskbarCreatedAndAddAgain) {
  ASSERT_FALSE(Add()) << "no tray yet";
  // Must be set before the tray starts, since the handler reads it when the message arrives.
  readdOnTaskbarCreated_ = true;
  TrayManager tray;
  ASSERT_TRUE(PumpUntil([&] { return taskbarCreatedHeard_ > 0; })) << "\"TaskbarCreated\" reached the owner";
  EXPECT_EQ(taskbarCreatedHeard_, 1);
  EXPECT_TRUE(readded_);
  EXPECT_NE(DockedIcon(tray), 0u);
}

TEST_F(X11Tray, ABalloonShowsBesideTheIconAndItsClickReachesTheOwner) {
  TrayManager tray;
  ASSERT_TRUE(Add());
  const Window icon = DockedIcon(tray);
  ASSERT_NE(icon, 0u);
  const std::vector<Window> before = ShownTopLevels();
  NOTIFYICONDATA data = Data(NIF_INFO);
  std::strncpy(data.szInfoTitle, "Tarnwick", sizeof data.szInfoTitle - 1);
  std::strncpy(data.szInfo, "All 3 files were converted; the longest text wraps onto a second line at least.",
               sizeof data.szInfo - 1);
  ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &data));
  Window balloon = 0;
  ASSERT_TRUE(PumpUntil([&] { return (balloon = NewTopLevel(before)) != 0; })) << "a balloon shows";
  const RECT rect = ScreenRectOf(balloon), iconRect = ScreenRectOf(icon);
  EXPECT_LE(rect.bottom, iconRect.top) << "above the icon at the bottom of the screen";
  EXPECT_GT(rect.bottom - rect.top, 40) << "a title and wrapped text";
  const COLORREF back = GetSysColor(COLOR_INFOBK);
  const std::uint32_t backPixel = (std::uint32_t(GetRValue(back)) << 16) | (GetGValue(back) << 8) | GetBValue(back);
  // Two pixels are cut off each side to keep the balloon's edge out of the count. The first pixel
  // must then be plain background, and whatever differs from it is text.
  const std::vector<std::uint32_t> pixels = Screenshot(RECT{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2});
  EXPECT_EQ(pixels.front(), backPixel);
  EXPECT_GT(pixels.size() - std::size_t(std::count(pixels.begin(), pixels.end(), backPixel)), 500u) << "its text is drawn";

  Click(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, {"click", "1"});
  ASSERT_TRUE(PressesArrive(1));
  // The click must reach the owner as this one message, with no button messages beside it.
  EXPECT_EQ(Presses(), (std::vector<LPARAM>{NIN_BALLOONUSERCLICK}));
  EXPECT_TRUE(PumpUntil([&] { return NewTopLevel(before) == 0; })) << "a clicked balloon goes";
}

TEST_F(X11Tray, DeletingTheIconTakesItsWindowOutOfTheTray) {
  TrayManager tray;
  ASSERT_TRUE(Add());
  ASSERT_NE(DockedIcon(tray), 0u);
  NOTIFYICONDATA data = Data(0);
  ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &data));
  EXPECT_TRUE(PumpUntil([&] { return tray.Docked().empty(); }));
}

TEST_F(X11Tray, WhenTheTrayEndsItsIconsGoWithItAndNothingIsLeftOnTheScreen) {
  // Held by pointer so that the tray can end in the middle of the test.
  auto tray = std::make_unique<TrayManager>();
  ASSERT_TRUE(Add());
  const Window icon = DockedIcon(*tray);
  ASSERT_NE(icon, 0u);
  tray.reset();  // its save-set puts the icon back on the root
  // Both must hold at once: the icon's window is no longer shown, and the host has noticed that
  // the tray is gone.
  EXPECT_TRUE(PumpUntil([&] {
    const std::vector<Window> shown = ShownTopLevels();
    return std::find(shown.begin(), shown.end(), icon) == shown.end() && !x11().TrayAvailable();
  }));
  PumpFor(50);
  // Looks a second time after a pause, because the wait above could succeed in a moment before the
  // icon's window is shown again on the root.
  const std::vector<Window> after = ShownTopLevels();
  EXPECT_EQ(std::find(after.begin(), after.end(), icon), after.end()) << "the icon window is not left on the root";
}

}  // namespace
}  // namespace x11test
