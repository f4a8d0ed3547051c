// The window layer as a window manager sees it: types, owners, modality, the group and the time
// of the user's action, read with and without a window manager; under openbox, minimizing,
// restoring and maximizing through its protocols, with a panel that maximizing leaves uncovered,
// and the window's state following what the window manager did on its own.
#include "X11Fixture.h"

#include <algorithm>
#include <memory>

#include "win32/Input.h"
#include "win32/Rects.h"
#include "win32/WindowFrame.h"
#include "win32/WindowRole.h"

namespace x11test {
namespace {

bool HasAtom(const std::vector<long>& atoms, Display* display, const char* name) {
  return std::find(atoms.begin(), atoms.end(), long(XInternAtom(display, name, False))) != atoms.end();
}

class X11WindowManagerKinds : public X11Test, public ::testing::WithParamInterface<WindowManager> {
 protected:
  WindowManager windowManager() const override { return GetParam(); }
};

TEST_P(X11WindowManagerKinds, WindowsTellTheirTypeOwnerModalityGroupAndTheUsersTime) {
  HWND main = MakeWindow("Main", WS_POPUP | WS_VISIBLE, 0, RECT{100, 100, 500, 400}, Fill(RGB(200, 30, 30)));
  UpdateAll();
  // A user's click: the dialog it opens carries the click's time.
  Tool({"xdotool", "mousemove", "--sync", "300", "250", "click", "1"});
  ASSERT_TRUE(PumpUntil([&] { return !recorder().Of(Report::Button).empty(); }));
  EnableWindow(main, FALSE);  // as a modal dialog leaves its owner
  HWND dialog = MakeWindow("Dialog", WS_POPUP | WS_CAPTION, 0, RECT{150, 150, 350, 300}, Fill(RGB(30, 30, 200)), main);
  ShowWindow(dialog, SW_SHOW);
  HWND menu = MakeWindow("Menu", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE,
                         RECT{420, 120, 520, 200}, Fill(RGB(240, 240, 240)));
  ShowWindow(menu, SW_SHOWNOACTIVATE);
  // Pop-ups alike in style that say what they are; the splash is a borderless managed window.
  auto popup = [&](const char* name, WindowRole role, int left) {
    HWND window = MakeWindow(name, WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE,
                             RECT{left, 420, left + 80, 480}, Fill(RGB(240, 240, 200)));
    SetWindowRole(window, role);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    return window;
  };
  HWND list = popup("List", WindowRole::DropDownList, 100);
  HWND hint = popup("Hint", WindowRole::Tooltip, 200);
  HWND roledMenu = popup("RoledMenu", WindowRole::PopupMenu, 300);
  HWND splash = MakeWindow("Splash", WS_POPUP, 0, RECT{600, 500, 800, 600}, Fill(RGB(30, 200, 30)));
  SetWindowRole(splash, WindowRole::Splash);
  ShowWindow(splash, SW_SHOWNOACTIVATE);
  PumpFor(200);
  Display* display = probe();
  struct Expected {
    HWND window;
    const char* type;
    Window transientFor;
    bool modal;
    bool overrideRedirect;
  };
  const Expected cases[] = {
      {main, "_NET_WM_WINDOW_TYPE_NORMAL", 0, false, false},
      {dialog, "_NET_WM_WINDOW_TYPE_DIALOG", XOf(main), true, false},
      {menu, "_NET_WM_WINDOW_TYPE_POPUP_MENU", 0, false, true},
      {list, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", 0, false, true},
      {hint, "_NET_WM_WINDOW_TYPE_TOOLTIP", 0, false, true},
      {roledMenu, "_NET_WM_WINDOW_TYPE_POPUP_MENU", 0, false, true},
      {splash, "_NET_WM_WINDOW_TYPE_SPLASH", 0, false, false},
  };
  const Window leader = Window(Longs(display, XOf(main), "WM_CLIENT_LEADER").at(0));
  EXPECT_EQ(Longs(display, leader, "WM_CLIENT_LEADER"), std::vector<long>{long(leader)}) << "a leader names itself";
  for (const Expected& c : cases) {
    const Window id = XOf(c.window);
    SCOPED_TRACE(id);
    EXPECT_EQ(OverrideRedirect(display, id), c.overrideRedirect);
    EXPECT_EQ(Longs(display, id, "_NET_WM_WINDOW_TYPE"), std::vector<long>{long(XInternAtom(display, c.type, False))});
    Window transientFor = 0;
    XGetTransientForHint(display, id, &transientFor);
    EXPECT_EQ(transientFor, c.transientFor);
    if (c.overrideRedirect) continue;
    EXPECT_EQ(HasAtom(Longs(display, id, "_NET_WM_STATE"), display, "_NET_WM_STATE_MODAL"), c.modal);
    EXPECT_EQ(Longs(display, id, "WM_CLIENT_LEADER"), std::vector<long>{long(leader)});
    XWMHints* hints = XGetWMHints(display, id);
    ASSERT_NE(hints, nullptr);
    EXPECT_TRUE(hints->flags & WindowGroupHint);
    EXPECT_EQ(hints->window_group, leader);
    XFree(hints);
  }
  const std::vector<long> userTime = Longs(display, XOf(dialog), "_NET_WM_USER_TIME");
  ASSERT_EQ(userTime.size(), 1u) << "the dialog opened on a click tells its time";
  EXPECT_NE(userTime[0], 0);

  // The owner enabled again, the dialog is modal no more; hidden and shown, it is again.
  EnableWindow(main, TRUE);
  SetWindowPos(dialog, nullptr, 160, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(PumpUntil([&] {
    x11().Sync();
    return !HasAtom(Longs(display, XOf(dialog), "_NET_WM_STATE"), display, "_NET_WM_STATE_MODAL");
  }));
  ShowWindow(dialog, SW_HIDE);
  EnableWindow(main, FALSE);
  ShowWindow(dialog, SW_SHOW);
  EXPECT_TRUE(PumpUntil([&] {
    x11().Sync();
    return HasAtom(Longs(display, XOf(dialog), "_NET_WM_STATE"), display, "_NET_WM_STATE_MODAL");
  }));
  EnableWindow(main, TRUE);
}

INSTANTIATE_TEST_SUITE_P(Both, X11WindowManagerKinds, ::testing::Values(WindowManager::Absent, WindowManager::Openbox),
                         WindowManagerName);

class X11UnderOpenbox : public X11Test {
 protected:
  WindowManager windowManager() const override { return WindowManager::Openbox; }

  // What another client (a task bar, a pager) sends the window manager about one window.
  void AskWindowManager(Window window, const char* message, std::initializer_list<long> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(probe(), message, False);
    event.xclient.format = 32;
    int i = 0;
    for (long value : data) event.xclient.data.l[i++] = value;
    XSendEvent(probe(), DefaultRootWindow(probe()), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(probe());
  }
  long WmState(Window window) {
    const std::vector<long> state = Longs(probe(), window, "WM_STATE");
    return state.empty() ? 0 : state[0];
  }
  RECT WorkArea() {
    const std::vector<long> area = Longs(probe(), DefaultRootWindow(probe()), "_NET_WORKAREA");
    if (area.size() < 4) return RECT{};
    return RECT{LONG(area[0]), LONG(area[1]), LONG(area[0] + area[2]), LONG(area[1] + area[3])};
  }
};

constexpr long kIconicState = 3;
constexpr long kNormalState = 1;
constexpr long kFromPager = 2;  // the source of a request that a task bar or pager sends

TEST_F(X11UnderOpenbox, MinimizeRestoreAndMaximizeGoThroughTheWindowManagerAndFollowIt) {
  // A panel along the bottom of the screen, as a desktop's task bar reserves it.
  Display* display = probe();
  XSetWindowAttributes attributes{};
  const Window panel = XCreateWindow(display, DefaultRootWindow(display), 0, 984, 1280, 40, 0, CopyFromParent,
                                     InputOutput, CopyFromParent, 0, &attributes);
  long dock = long(XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False));
  XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&dock), 1);
  long strut[12] = {0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 1279};
  XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(strut), 12);
  XSizeHints where{};
  where.flags = USPosition | USSize;
  XSetWMNormalHints(display, panel, &where);
  XMapWindow(display, panel);
  XFlush(display);
  ASSERT_TRUE(PumpUntil([&] { return WorkArea().bottom == 984; })) << "openbox did not take the panel's strut";

  // Frameless, as the program's skinned windows are: maximized, it fills the work area.
  HWND window = MakeWindow("Sizable", WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE, 0,
                           RECT{100, 100, 500, 400}, Fill(RGB(200, 30, 30)));
  UpdateAll();
  const Window id = XOf(window);
  ASSERT_TRUE(PumpUntil([&] { return WmState(id) == kNormalState; }));

  ShowWindow(window, SW_MAXIMIZE);
  PumpFor(300);
  RECT client;
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  EXPECT_EQ(client.bottom, 984) << "the client area ends at the panel";
  EXPECT_EQ(client.right - client.left, 1280);
  RECT placed;
  GetWindowRect(window, &placed);
  const RECT shown = ScreenRectOf(id);
  EXPECT_TRUE(EqualRect(&shown, &placed)) << "shown at " << shown.left << "," << shown.top << " "
                                          << shown.right - shown.left << "x" << shown.bottom - shown.top;

  // Minimized by the window layer: the window manager iconifies it.
  ShowWindow(window, SW_MINIMIZE);
  EXPECT_TRUE(PumpUntil([&] { return WmState(id) == kIconicState; }));
  // Brought back from a task bar: the window is maximized again, shows its pixels and takes keys.
  AskWindowManager(id, "_NET_ACTIVE_WINDOW", {kFromPager, 0, 0});
  EXPECT_TRUE(PumpUntil([&] { return !IsIconic(window); })) << "the window stayed minimized";
  EXPECT_TRUE(IsZoomed(window));
  EXPECT_TRUE(PumpUntil([&] { return Screenshot(RECT{640, 200, 641, 201}).at(0) == 0xC81E1Eu; }))
      << "the window does not show again";
  EXPECT_TRUE(PumpUntil([&] {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == id;
  })) << "the restored window did not get the keyboard";
  seen_.clear();
  Tool({"xdotool", "key", "x"});
  EXPECT_TRUE(PumpUntil([&] { return !Seen(window, WM_KEYDOWN).empty(); })) << "the restored window takes no keys";

  // Iconified by the window manager itself (a task bar's click), restored the same way.
  AskWindowManager(id, "WM_CHANGE_STATE", {kIconicState});
  EXPECT_TRUE(PumpUntil([&] { return IsIconic(window) != FALSE; })) << "the window did not follow the iconify";
  AskWindowManager(id, "_NET_ACTIVE_WINDOW", {kFromPager, 0, 0});
  EXPECT_TRUE(PumpUntil([&] { return !IsIconic(window); }));

  ShowWindow(window, SW_RESTORE);
  PumpFor(300);
  GetWindowRect(window, &placed);
  EXPECT_EQ(placed.left, 100);
  EXPECT_EQ(placed.bottom, 400);
  const RECT back = ScreenRectOf(id);
  EXPECT_TRUE(EqualRect(&back, &placed));
  XDestroyWindow(display, panel);
}

// A window that openbox maximized on its own (its window menu does so) and that then turns fixed
// at a smaller size, as a dialog does on a page that cannot grow. Fixed, it can be maximized no
// more: it takes its own size and stays there. openbox's reports of the sizes it went through on
// the way must not come back to it as the fixed window's limits, which it would answer with the
// next of them, and so on without end, the program busy and its window half painted.
TEST_F(X11UnderOpenbox, AWindowMaximizedByTheWindowManagerThatTurnsFixedSettlesAtItsOwnSize) {
  // The window outlives the test's body: the count lives as long as its procedure.
  auto placings = std::make_shared<int>(0);
  HWND window = MakeWindow("Paged", WS_POPUP | WS_VISIBLE, 0, RECT{200, 150, 700, 550}, Fill(RGB(30, 30, 200)),
                           nullptr, [placings](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                             if (message == WM_WINDOWPOSCHANGED) ++*placings;
                             return std::nullopt;
                           });
  UpdateAll();
  Display* display = probe();
  const Window id = XOf(window);
  ASSERT_TRUE(PumpUntil([&] { return WmState(id) == kNormalState; }));
  const long maximizedVert = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  const long maximizedHorz = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  constexpr long kAdd = 1;
  AskWindowManager(id, "_NET_WM_STATE", {kAdd, maximizedVert, maximizedHorz, kFromPager});
  auto sizeIs = [&](int width, int height) {
    RECT placed;
    GetWindowRect(window, &placed);
    return placed.right - placed.left == width && placed.bottom - placed.top == height;
  };
  ASSERT_TRUE(PumpUntil([&] { return sizeIs(1280, 1024); })) << "openbox did not maximize the window";

  // Fixed first, then sized, as the skinned form tells the window layer.
  SetWindowSizing(window, WindowSizing::Fixed);
  SetWindowPos(window, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  PumpFor(1500);
  *placings = 0;
  PumpFor(1500);
  EXPECT_EQ(*placings, 0) << "the window is still being sized";
  EXPECT_TRUE(sizeIs(400, 300));
  RECT placed;
  GetWindowRect(window, &placed);
  x11().Sync();
  const RECT shown = ScreenRectOf(id);
  EXPECT_TRUE(EqualRect(&shown, &placed)) << "shown at " << shown.left << "," << shown.top << " "
                                          << shown.right - shown.left << "x" << shown.bottom - shown.top;
  const std::vector<long> states = Longs(display, id, "_NET_WM_STATE");
  EXPECT_FALSE(HasAtom(states, display, "_NET_WM_STATE_MAXIMIZED_VERT"));
  EXPECT_FALSE(HasAtom(states, display, "_NET_WM_STATE_MAXIMIZED_HORZ"));
}

// A drag of the caption and of the lower right corner: under openbox its own (the window layer's
// loop never runs), without one the window layer's; either way the window lands where the pointer
// took it, and the button is up afterwards, so a click goes where it should.
TEST_P(X11WindowManagerKinds, CaptionAndEdgeDragsMoveAndSizeTheWindowAndLeaveTheButtonUp) {
  constexpr int kCaption = 24;
  HWND window = MakeWindow("Dragged", WS_POPUP | WS_VISIBLE, 0, RECT{200, 200, 500, 400}, Fill(RGB(30, 160, 30)),
                           nullptr, [](HWND hwnd, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
                             if (message != WM_NCHITTEST) return std::nullopt;
                             RECT r;
                             GetWindowRect(hwnd, &r);
                             const int x = short(LOWORD(lParam)) - r.left, y = short(HIWORD(lParam)) - r.top;
                             if (x >= r.right - r.left - 10 && y >= r.bottom - r.top - 10) return LRESULT(HTBOTTOMRIGHT);
                             return LRESULT(y < kCaption ? HTCAPTION : HTCLIENT);
                           });
  UpdateAll();
  PumpFor(300);
  // In steps, as a hand moves; the GUI thread pumps meanwhile, as the window layer's own loop
  // holds it until the release.
  auto drag = [&](POINT from, POINT to) {
    std::vector<std::string> argv{"xdotool", "mousemove", "--sync", std::to_string(from.x), std::to_string(from.y),
                                  "mousedown", "1", "sleep", "0.3"};
    for (int step = 1; step <= 4; ++step) {
      const POINT at{from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4};
      for (const std::string& arg : {std::string("mousemove"), std::string("--sync"), std::to_string(at.x),
                                     std::to_string(at.y), std::string("sleep"), std::string("0.1")})
        argv.push_back(arg);
    }
    argv.insert(argv.end(), {"mouseup", "1"});
    testsupport::ProcessResult result;
    WhilePumping([&] { result = testsupport::RunProcess(argv); });
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    PumpFor(400);
  };
  drag(POINT{300, 210}, POINT{400, 260});
  RECT placed;
  GetWindowRect(window, &placed);
  EXPECT_EQ(placed.left, 300);
  EXPECT_EQ(placed.top, 250);
  drag(POINT{placed.right - 3, placed.bottom - 3}, POINT{placed.right + 57, placed.bottom + 37});
  GetWindowRect(window, &placed);
  EXPECT_EQ(placed.right - placed.left, 360);
  EXPECT_EQ(placed.bottom - placed.top, 240);
  // What shows is where the window layer has the window: its client area is green there.
  EXPECT_EQ(Screenshot(RECT{placed.left + 50, placed.top + 100, placed.left + 51, placed.top + 101}).at(0), 0x1EA01Eu);
  EXPECT_EQ(Seen(window, WM_ENTERSIZEMOVE).size(), 2u);
  EXPECT_EQ(Seen(window, WM_EXITSIZEMOVE).size(), 2u);
  seen_.clear();
  Tool({"xdotool", "mousemove", "--sync", std::to_string(placed.left + 50), std::to_string(placed.top + 100), "click", "1"});
  EXPECT_TRUE(PumpUntil([&] { return !Seen(window, WM_LBUTTONUP).empty(); }));
  const std::vector<MSG> downs = Seen(window, WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u) << "the click after the drag did not come as one press";
  EXPECT_EQ(downs[0].lParam, LPARAM(MAKELPARAM(50, 100)));
}

}  // namespace
}  // namespace x11test
