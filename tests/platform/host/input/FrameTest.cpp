// The default frame on the headless host: room by style, the move and size loops under the
// pointer, system commands and the minimized and maximized states.
#include "InputTestSupport.h"
#include "win32/Screen.h"

namespace inputtest {
namespace {

// Pairs a style with the client rectangle expected inside a window of 200 x 100, measured from the
// window's own corner.
struct RoomCase {
  const char* name;
  DWORD style;
  DWORD exStyle;
  RECT client;  // of a 200 x 100 window, window coordinates
};

class FrameRoom : public InputTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(FrameRoom, ClientAreaByStyleAndAdjustWindowRectAgrees) {
  const RoomCase& row = GetParam();
  Recorder rec;
  HWND parent = rec.Make("parent", WS_POPUP, Rect(0, 0, 400, 400));
  // Only child styles are given the parent; the other rows make top-level windows.
  HWND window = rec.Make("w", row.style, Rect(10, 10, 210, 110), (row.style & WS_CHILD) ? parent : nullptr, row.exStyle);
  RECT client;
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  RECT rect;
  GetWindowRect(window, &rect);
  // The client origin is taken to screen coordinates and the window's corner subtracted, which
  // exposes the left and top room as well as the size.
  const RECT inWindow{origin.x - rect.left, origin.y - rect.top, origin.x - rect.left + client.right,
                      origin.y - rect.top + client.bottom};
  EXPECT_EQ(inWindow, row.client);
  // AdjustWindowRectEx leaves no room for scroll bars, so those rows cannot be turned back into
  // the window size.
  if (!(row.style & (WS_VSCROLL | WS_HSCROLL))) {
    // Runs the calculation backwards: for "caption" a client of 194 x 75 has to grow by 3 + 3
    // across and 22 + 3 down, back to 200 x 100.
    RECT adjusted{0, 0, client.right, client.bottom};
    AdjustWindowRectEx(&adjusted, row.style, FALSE, row.exStyle);
    EXPECT_EQ(adjusted.right - adjusted.left, 200);
    EXPECT_EQ(adjusted.bottom - adjusted.top, 100);
  }
}

// The rows add up from a few widths. A caption takes 19 pixels under a frame of 3 or 4, giving 22
// or 23; the tool window's takes 15, giving 18. A client edge adds 2 to the border's 1, and a
// scroll bar takes 17, so 200 becomes 183.
INSTANTIATE_TEST_SUITE_P(
    Styles, FrameRoom,
    ::testing::Values(RoomCase{"none", WS_POPUP, 0, Rect(0, 0, 200, 100)},
                      RoomCase{"border", WS_POPUP | WS_BORDER, 0, Rect(1, 1, 199, 99)},
                      RoomCase{"caption", WS_OVERLAPPED | WS_CAPTION, 0, Rect(3, 22, 197, 97)},
                      RoomCase{"sizeable", WS_OVERLAPPEDWINDOW, 0, Rect(4, 23, 196, 96)},
                      RoomCase{"tool_window", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, Rect(3, 18, 197, 97)},
                      RoomCase{"client_edge", WS_CHILD | WS_BORDER, WS_EX_CLIENTEDGE, Rect(3, 3, 197, 97)},
                      RoomCase{"static_edge", WS_CHILD, WS_EX_STATICEDGE, Rect(1, 1, 199, 99)},
                      RoomCase{"vertical_scroll", WS_POPUP | WS_VSCROLL, 0, Rect(0, 0, 183, 100)},
                      RoomCase{"horizontal_scroll", WS_POPUP | WS_HSCROLL, 0, Rect(0, 0, 200, 83)},
                      RoomCase{"both_scroll", WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0, Rect(1, 1, 182, 82)}),
    [](const auto& info) { return std::string(info.param.name); });

// Holds one active overlapped window at (100, 100), 300 x 200 in size, with painting and layout
// messages left out of the record. Recording restarts after the window has settled, so a test sees
// its own messages.
struct Loops : InputTest {
  void SetUp() override {
    InputTest::SetUp();
    rec.ignored.insert({WM_PAINT, WM_NCPAINT, WM_ERASEBKGND, WM_SYNCPAINT, WM_NCCALCSIZE, WM_NCMOUSEMOVE});
    window = rec.Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(100, 100, 400, 300));
    SetActiveWindow(window);
    Pump();
    rec.Start();
  }
  RECT Place() {
    RECT r;
    GetWindowRect(window, &r);
    return r;
  }
  Recorder rec;
  HWND window = nullptr;
};

TEST_F(Loops, MoveLoopSendsItsWholeSequenceUnderCapture) {
  rec.handlers[WM_MOVING] = [this](HWND, UINT, WPARAM, LPARAM) {
    EXPECT_EQ(GetCapture(), window) << "the loop holds the pointer";
    return Answer(TRUE);
  };
  // The drag steps are queued before the press because the move loop runs inside Pump(), and the
  // script has to feed it from there.
  host().SetScript(input().DragSteps({POINT{210, 115}, POINT{230, 125}}));
  input().Press(POINT{200, 110});
  Pump();
  EXPECT_TRUE(host().ScriptDone());
  // The pointer goes from (200, 110) to (230, 125), so the window moves by 30 and 15 from (100,
  // 100) to (130, 115) with its size unchanged.
  EXPECT_EQ(Place(), Rect(130, 115, 430, 315));
  const Sequence seen = Only(rec.Take(), {WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_ENTERSIZEMOVE, WM_GETMINMAXINFO, WM_MOVING,
                                          WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE, WM_CAPTURECHANGED, WM_EXITSIZEMOVE});
  // There are two rounds of moving messages, one for each pointer position. WM_SIZE is among the
  // messages picked but does not occur, as a move keeps the size. The limits are asked once,
  // before the first round, and the capture goes before the loop reports its end.
  EXPECT_EQ(seen, (Sequence{{"w", WM_NCLBUTTONDOWN},
                            {"w", WM_SYSCOMMAND},
                            {"w", WM_ENTERSIZEMOVE},
                            {"w", WM_GETMINMAXINFO},
                            {"w", WM_MOVING},
                            {"w", WM_WINDOWPOSCHANGED},
                            {"w", WM_MOVE},
                            {"w", WM_MOVING},
                            {"w", WM_WINDOWPOSCHANGED},
                            {"w", WM_MOVE},
                            {"w", WM_CAPTURECHANGED},
                            {"w", WM_EXITSIZEMOVE}}));
  ASSERT_GE(seen.size(), 2u);
  // The low bits of the command carry the hit-test code, so the loop knows it was started from the
  // caption.
  EXPECT_EQ(seen[1].wParam, SC_MOVE | WPARAM(HTCAPTION));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(host().grabbedBy, 0u);
}

TEST_F(Loops, SizeLoopHonoursTrackLimitsAndTheRectangleTheWindowGivesBack) {
  rec.handlers[WM_GETMINMAXINFO] = [](HWND, UINT, WPARAM, LPARAM lParam) {
    auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
    limits->ptMinTrackSize = POINT{150, 100};
    limits->ptMaxTrackSize = POINT{500, 400};
    return Answer(0);
  };
  std::vector<RECT> asked;
  rec.handlers[WM_SIZING] = [&asked](HWND, UINT, WPARAM wParam, LPARAM lParam) {
    EXPECT_EQ(wParam, WMSZ_BOTTOMRIGHT);
    auto* r = reinterpret_cast<RECT*>(lParam);
    // The rectangle is noted before it is changed: the list holds what the loop proposed, while
    // the window's place shows what was answered.
    asked.push_back(*r);
    // Integer division rounds the width down: 350 becomes 320, and 500 becomes 480.
    r->right = r->left + (r->right - r->left) / 40 * 40;  // whole steps of 40 pixels wide
    return Answer(TRUE);
  };
  // Two pixels inside the corner at (400, 300), within the 4-pixel sizing frame.
  const POINT grip{398, 298};
  // Measured from the grip, the targets are (+50, +30), (-400, -400) and (+2000, +2000). The first
  // gives 350 x 230, within the limits; the second is held at 150 x 100 and the third at 500 x
  // 400.
  host().SetScript(input().DragSteps({POINT{448, 328}, POINT{-2, -102}, POINT{2398, 2298}}));
  input().Press(grip);
  Pump();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0], Rect(100, 100, 450, 330));
  EXPECT_EQ(asked[1], Rect(100, 100, 250, 200)) << "held at the minimum track size";
  EXPECT_EQ(asked[2], Rect(100, 100, 600, 500)) << "held at the maximum track size";
  // The last proposal was 500 wide and the handler made it 480, so the right edge is 100 + 480 =
  // 580. The height was not altered by the handler.
  EXPECT_EQ(Place(), Rect(100, 100, 580, 500)) << "the window's answer is the size taken";
  const Sequence seen = Only(rec.Take(), {WM_ENTERSIZEMOVE, WM_SIZING, WM_SIZE, WM_EXITSIZEMOVE});
  EXPECT_EQ(seen, (Sequence{{"w", WM_ENTERSIZEMOVE},
                            {"w", WM_SIZING},
                            {"w", WM_SIZE},
                            {"w", WM_SIZING},
                            {"w", WM_SIZE},
                            {"w", WM_SIZING},
                            {"w", WM_SIZE},
                            {"w", WM_EXITSIZEMOVE}}));
}

TEST_F(Loops, AMaximizedWindowNeitherMovesNorSizes) {
  ShowWindow(window, SW_MAXIMIZE);
  const RECT maximized = Place();
  Pump();
  rec.Start();
  // The maximized window's caption lies at the top of the screen, so the press goes there. It must
  // not start a loop, which would show as a held capture.
  input().Press(POINT{200, 10});
  Pump();
  EXPECT_EQ(GetCapture(), nullptr);
  input().Release(POINT{300, 100});
  // The same refusal is tried without the pointer, by sending the size command for the right edge
  // directly.
  SendMessage(window, WM_SYSCOMMAND, SC_SIZE | WMSZ_RIGHT, MAKELPARAM(1020, 300));
  Pump();
  EXPECT_EQ(Place(), maximized);
  EXPECT_TRUE(Only(rec.Take(), {WM_ENTERSIZEMOVE}).empty());
}

TEST_F(Loops, EscapeEndsTheLoopWhereItStarted) {
  // The first step drags the window away by (100, 90) and the second presses Escape, which must
  // bring it back to where the loop found it.
  host().SetScript({[this] { input().MoveMouse(POINT{300, 200}); }, [this] { input().Key(VK_ESCAPE); }});
  input().Press(POINT{200, 110});
  Pump();
  EXPECT_EQ(Place(), Rect(100, 100, 400, 300));
  EXPECT_EQ(GetCapture(), nullptr);
  // Escape ended the loop with the button still down, so the release comes afterwards and is
  // handled as ordinary input.
  input().Release(POINT{300, 200});
  Pump();
}

TEST_F(Loops, SystemCommandsMinimizeMaximizeAndRestore) {
  // A second top-level window is there to receive the activation when the first is minimized.
  // Activating the first again puts it in front for the commands.
  HWND other = rec.Make("other", WS_OVERLAPPED | WS_VISIBLE, Rect(0, 0, 50, 50));
  SetActiveWindow(window);
  rec.Start();
  SendMessage(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(window));
  // The 4-pixel frame hangs over on each side: taking it off leaves a work area from (0, 0) to
  // (1024, 728).
  EXPECT_EQ(Place(), Rect(-4, -4, 1028, 732)) << "the work area, the frame's border outside it";
  Sequence sizes = Only(rec.Take(), {WM_SIZE});
  ASSERT_FALSE(sizes.empty());
  // The last WM_SIZE is the one that counts here, since the test leaves open how many are sent on
  // the way.
  EXPECT_EQ(sizes.back().wParam, SIZE_MAXIMIZED);

  SendMessage(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsZoomed(window));
  EXPECT_EQ(Place(), Rect(100, 100, 400, 300));
  sizes = Only(rec.Take(), {WM_SIZE});
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back().wParam, SIZE_RESTORED);

  SendMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(window));
  EXPECT_TRUE(host().HostStateOf(window)->iconified);
  EXPECT_EQ(GetActiveWindow(), other) << "a minimized window gives activation away";
  sizes = Only(rec.Take(), {WM_SIZE});
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].wParam, SIZE_MINIMIZED);
  WINDOWPLACEMENT placement;
  ASSERT_TRUE(GetWindowPlacement(window, &placement));
  EXPECT_EQ(placement.showCmd, UINT(SW_SHOWMINIMIZED));
  // The normal rectangle has to outlive minimizing, as the next restore takes the place from it.
  EXPECT_EQ(placement.rcNormalPosition, Rect(100, 100, 400, 300));

  SendMessage(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(window));
  EXPECT_FALSE(host().HostStateOf(window)->iconified);
  EXPECT_EQ(Place(), Rect(100, 100, 400, 300));
  EXPECT_EQ(GetActiveWindow(), window);
}

TEST_F(Loops, MinimizedFromMaximizedRestoresToMaximized) {
  ShowWindow(window, SW_MAXIMIZE);
  ShowWindow(window, SW_MINIMIZE);
  // The first restore undoes just the minimizing and returns to the maximized state, which the
  // window had to remember; the second one leads to the normal place.
  ShowWindow(window, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(window));
  ShowWindow(window, SW_RESTORE);
  EXPECT_EQ(Place(), Rect(100, 100, 400, 300));
}

// Where the host has nothing to bring an iconified window back with (an X server without a
// window manager), minimizing would lose the window: it stays shown, normal and active.
TEST_F(Loops, WithoutAWayBackFromTheIconAWindowIsNotMinimized) {
  SetActiveWindow(window);
  host().SetIconifiable(false);
  // Both ways to minimize are tried, the system command and ShowWindow, since either could pass by
  // the host's refusal.
  SendMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ShowWindow(window, SW_MINIMIZE);
  EXPECT_FALSE(IsIconic(window));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_FALSE(host().HostStateOf(window)->iconified);
  EXPECT_EQ(Place(), Rect(100, 100, 400, 300));
  EXPECT_EQ(GetActiveWindow(), window);
  // Once the host can bring icons back, the same call succeeds, which ties the refusal to the
  // host's ability and not to the window.
  host().SetIconifiable(true);
  ShowWindow(window, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(window));
}

TEST_F(Loops, PlacementRestoresTheNormalPlaceAndState) {
  WINDOWPLACEMENT placement;
  placement.showCmd = SW_SHOWMAXIMIZED;
  // With a maximized show command this rectangle is not where the window appears now; it is stored
  // and takes effect at the later restore.
  placement.rcNormalPosition = Rect(50, 60, 250, 160);
  ASSERT_TRUE(SetWindowPlacement(window, &placement));
  EXPECT_TRUE(IsZoomed(window));
  WINDOWPLACEMENT read;
  ASSERT_TRUE(GetWindowPlacement(window, &read));
  EXPECT_EQ(read.showCmd, UINT(SW_SHOWMAXIMIZED));
  EXPECT_EQ(read.rcNormalPosition, Rect(50, 60, 250, 160));
  ShowWindow(window, SW_RESTORE);
  EXPECT_EQ(Place(), Rect(50, 60, 250, 160));
}

struct CaptionCase {
  const char* name;
  DWORD style;
  bool maximizes;
};

class CaptionDoubleClick : public InputTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionDoubleClick, MaximizesOnlyWithAMaximizeBox) {
  Recorder rec;
  HWND window = rec.Make("w", GetParam().style | WS_VISIBLE, Rect(100, 100, 400, 300));
  SetActiveWindow(window);
  Pump();
  // Row 110 is 10 pixels into a window at y 100, inside its caption.
  input().DoubleClick(POINT{200, 110});
  Pump();
  EXPECT_EQ(IsZoomed(window) != FALSE, GetParam().maximizes);
  EXPECT_EQ(GetCapture(), nullptr);
  if (GetParam().maximizes) {
    // The maximized window starts above the screen's top edge, so its caption has moved and the
    // second double click aims at row 5.
    input().DoubleClick(POINT{200, 5});
    Pump();
    EXPECT_FALSE(IsZoomed(window)) << "a second double click restores";
  }
}

// Beside the full style, one row lacks just the maximize box, and another also lacks the system
// menu and the minimize box.
INSTANTIATE_TEST_SUITE_P(Styles, CaptionDoubleClick,
                         ::testing::Values(CaptionCase{"maximize_box", WS_OVERLAPPEDWINDOW, true},
                                           CaptionCase{"no_maximize_box", WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX, false},
                                           CaptionCase{"no_boxes", WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, CaptionRightClickWithoutSystemMenuOpensNothing) {
  Recorder rec;
  Quiet(rec);
  HWND window = rec.Make("w", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, Rect(100, 100, 400, 300));
  SetActiveWindow(window);
  Pump();
  rec.Start();
  input().Click(POINT{200, 110}, Button::Right);
  Pump();
  // The default handling turns the right button's release into WM_CONTEXTMENU. Without a system
  // menu it stops there, so neither a system command nor a move loop follows.
  EXPECT_EQ(Only(rec.Take(), {WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_CONTEXTMENU, WM_SYSCOMMAND, WM_ENTERSIZEMOVE}),
            (Sequence{{"w", WM_NCRBUTTONDOWN}, {"w", WM_NCRBUTTONUP}, {"w", WM_CONTEXTMENU}}));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(host().TopLevelWindows().size(), 1u) << "no menu window appeared";
}

TEST_F(InputTest, CloseButtonClickClosesTheWindow) {
  Recorder rec;
  HWND window = rec.Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(100, 100, 400, 300));
  SetActiveWindow(window);
  Pump();
  // The point is 286 pixels into a window 300 wide: 10 left of the inner edge of its 4-pixel
  // frame, and at row 12 inside the caption, which spans rows 4 to 23.
  input().Click(POINT{100 + 286, 100 + 12});
  Pump();
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
}  // namespace inputtest
