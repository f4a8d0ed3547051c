// Mouse routing on the headless host: hit codes to client and non-client messages, activation
// and focus by clicks, capture, double clicks, the wheel, WindowFromPoint and leave tracking.
#include "InputTestSupport.h"
#include "win32/Gdi.h"
#include "win32/Icons.h"
#include "win32/WindowRole.h"

namespace inputtest {
namespace {

// The point counts from the window's top-left corner, and At turns it into screen coordinates:
// with the window at (100, 100), the caption row {100, 10} is clicked at (200, 110). The hit code
// also picks the branch of the test, since every code but HTCLIENT must arrive as non-client
// messages.
struct ZoneCase {
  const char* name;
  int x, y;  // window coordinates of a 300 x 200 overlapped window with both scroll bars
  LRESULT hit;
};

class ClickZones : public InputTest, public ::testing::WithParamInterface<ZoneCase> {};

// Each zone's press and release arrive as the client or non-client messages of its code, and
// WM_SETCURSOR tells the code first. The default procedure's actions on presses are kept out by
// answering the non-client press.
TEST_P(ClickZones, PressAndReleaseCarryTheHitCode) {
  const ZoneCase& row = GetParam();
  Recorder rec;
  Quiet(rec);
  rec.ignored.erase(WM_SETCURSOR);
  rec.handlers[WM_NCLBUTTONDOWN] = [](HWND, UINT, WPARAM, LPARAM) { return Answer(0); };
  HWND window = rec.Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, Rect(100, 100, 400, 300));
  // Activation comes before the recording starts, so that the click below finds the window active
  // already and the sequence holds only the cursor message, the press and the release.
  SetActiveWindow(window);
  Pump();
  rec.Start();
  const POINT at = At(window, row.x, row.y);
  input().Click(at);
  Pump();
  const Sequence seen = rec.Take();
  if (row.hit == HTCLIENT) {
    ASSERT_EQ(seen, (Sequence{{"w", WM_SETCURSOR}, {"w", WM_LBUTTONDOWN}, {"w", WM_LBUTTONUP}}));
    // Client messages carry client coordinates. The client area starts 4 to the right of and 23
    // below the window's corner, so the row's (100, 100) arrives as (96, 77).
    EXPECT_EQ(seen[1].lParam, MAKELPARAM(WORD(row.x - 4), WORD(row.y - 23)));
  } else {
    ASSERT_EQ(seen, (Sequence{{"w", WM_SETCURSOR}, {"w", WM_NCLBUTTONDOWN}, {"w", WM_NCLBUTTONUP}}));
    EXPECT_EQ(seen[1].wParam, WPARAM(row.hit));
    // Non-client messages keep screen coordinates, with the hit code in wParam; the caption row
    // arrives with (200, 110).
    EXPECT_EQ(seen[1].lParam, MAKELPARAM(WORD(at.x), WORD(at.y)));
  }
  // WM_SETCURSOR packs two things into lParam: the hit code in the low word and, in the high word,
  // the mouse message that is about to follow. A window can thus tell a press from a move while it
  // chooses its cursor.
  EXPECT_EQ(LOWORD(seen[0].lParam), WORD(row.hit));
  EXPECT_EQ(HIWORD(seen[0].lParam), WORD(row.hit == HTCLIENT ? WM_LBUTTONDOWN : WM_NCLBUTTONDOWN));
}

// The points lie well inside each zone or one to two pixels from an edge: in a window 300 wide, x
// = 298 is still the right border. The size box is the corner between the two scroll bars; it
// answers HTNOWHERE here, and its press is still delivered, as a non-client message.
INSTANTIATE_TEST_SUITE_P(Zones, ClickZones,
                         ::testing::Values(ZoneCase{"client", 100, 100, HTCLIENT}, ZoneCase{"caption", 100, 10, HTCAPTION},
                                           ZoneCase{"system_menu", 8, 10, HTSYSMENU},
                                           ZoneCase{"close", 286, 12, HTCLOSE}, ZoneCase{"maximize", 270, 12, HTMAXBUTTON},
                                           ZoneCase{"minimize", 256, 12, HTMINBUTTON}, ZoneCase{"left", 1, 100, HTLEFT},
                                           ZoneCase{"right", 298, 100, HTRIGHT}, ZoneCase{"top", 150, 1, HTTOP},
                                           ZoneCase{"bottom", 150, 198, HTBOTTOM}, ZoneCase{"top_left", 1, 1, HTTOPLEFT},
                                           ZoneCase{"top_right", 298, 1, HTTOPRIGHT},
                                           ZoneCase{"bottom_left", 1, 198, HTBOTTOMLEFT},
                                           ZoneCase{"bottom_right", 298, 198, HTBOTTOMRIGHT},
                                           ZoneCase{"vertical_scroll_bar", 287, 100, HTVSCROLL},
                                           ZoneCase{"horizontal_scroll_bar", 100, 187, HTHSCROLL},
                                           ZoneCase{"size_box", 287, 187, HTNOWHERE}),
                         [](const auto& info) { return std::string(info.param.name); });

// Controls use private codes (scroll bar codes without scroll bars, 119, 120): they pass through
// unchanged, and the default procedure does nothing with them.
TEST_F(InputTest, PrivateHitCodesPassThroughUnchanged) {
  for (LRESULT code : {LRESULT(HTVSCROLL), LRESULT(HTHSCROLL), LRESULT(119), LRESULT(120)}) {
    Recorder rec;
    Quiet(rec);
    // The code is captured by value and answered for every point, so the click at (50, 50) gets it
    // although the plain pop-up has no scroll bars or frame to hit.
    rec.handlers[WM_NCHITTEST] = [code](HWND, UINT, WPARAM, LPARAM) { return Answer(code); };
    HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(10, 10, 110, 110));
    SetActiveWindow(window);
    Pump();
    rec.Start();
    input().Click(POINT{50, 50});
    Pump();
    const Sequence seen = rec.Take();
    ASSERT_EQ(seen, (Sequence{{"w", WM_NCLBUTTONDOWN}, {"w", WM_NCLBUTTONUP}})) << code;
    EXPECT_EQ(LRESULT(seen[0].wParam), code);
    // A scroll bar's tracking would hold the capture after the press, so an empty capture shows
    // that the default procedure took HTVSCROLL and HTHSCROLL for no real scroll bar.
    EXPECT_EQ(GetCapture(), nullptr) << "no scroll tracking started for code " << code;
    // Each pass makes its window at the same place, so this one is removed before the next is
    // made, while its recorder still exists.
    DestroyWindow(window);
  }
}

// Two top-level windows side by side with a gap between them, the left one active when recording
// starts. The tests aim by screen coordinates: (400, 100) and (450, 150) fall on b itself, (330,
// 30) on its child.
struct Activation : InputTest {
  void SetUp() override {
    InputTest::SetUp();
    Quiet(rec);
    a = rec.Make("a", WS_OVERLAPPED | WS_VISIBLE, Rect(0, 0, 200, 200));
    b = rec.Make("b", WS_OVERLAPPED | WS_VISIBLE, Rect(300, 0, 500, 200));
    child = rec.Make("b.child", WS_CHILD | WS_VISIBLE, Rect(10, 10, 60, 60), b);
    SetActiveWindow(a);
    Pump();
    rec.Start();
  }
  Recorder rec;
  HWND a = nullptr, b = nullptr, child = nullptr;
};

TEST_F(Activation, ClickOnAnotherTopLevelWindowActivatesItAndMovesFocus) {
  ASSERT_EQ(GetFocus(), a);
  input().Click(POINT{400, 100});
  Pump();
  // The order matters to handlers: the clicked window is asked first, the old window is
  // deactivated before the new one is activated, the focus moves after that, and the press comes
  // last. Code that handles WM_LBUTTONDOWN can therefore rely on its window being active and
  // focused.
  EXPECT_EQ(rec.Take(), (Sequence{{"b", WM_MOUSEACTIVATE},
                                  {"a", WM_NCACTIVATE},
                                  {"a", WM_ACTIVATE},
                                  {"b", WM_NCACTIVATE},
                                  {"b", WM_ACTIVATE},
                                  {"a", WM_KILLFOCUS},
                                  {"b", WM_SETFOCUS},
                                  {"b", WM_LBUTTONDOWN},
                                  {"b", WM_LBUTTONUP}}));
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(GetFocus(), b);
  EXPECT_EQ(host().TopLevelWindows().front().window, b) << "activation brings the window to the front";
}

TEST_F(Activation, ClickOnAChildAsksItsParentAndActivatesTheTopLevelWindow) {
  input().Click(POINT{330, 30});
  Pump();
  const Sequence seen = rec.Take();
  // The default procedure hands WM_MOUSEACTIVATE on to the parent, so the question climbs from the
  // child to b. Activation itself concerns top-level windows alone: the child gets no WM_ACTIVATE,
  // yet the press still goes to it.
  EXPECT_EQ(Only(seen, {WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN}),
            (Sequence{{"b.child", WM_MOUSEACTIVATE},
                      {"b", WM_MOUSEACTIVATE},
                      {"a", WM_ACTIVATE},
                      {"b", WM_ACTIVATE},
                      {"b.child", WM_LBUTTONDOWN}}));
  EXPECT_EQ(GetActiveWindow(), b);
  rec.Start();
  input().Click(POINT{330, 30});
  Pump();
  EXPECT_EQ(rec.Take(), (Sequence{{"b.child", WM_LBUTTONDOWN}, {"b.child", WM_LBUTTONUP}}))
      << "no mouse activation once the window is active";
}

TEST_F(Activation, DisabledWindowsGetNoInput) {
  // Recording starts after EnableWindow, which sends messages of its own to the window; the empty
  // record then speaks for the click alone.
  EnableWindow(b, FALSE);
  rec.Start();
  const int bells = host().bellCount;
  input().Click(POINT{450, 150});
  Pump();
  EXPECT_TRUE(rec.Take().empty());
  EXPECT_EQ(GetActiveWindow(), a);
  // The bell rings once for the whole click, not once for the press and again for the release.
  EXPECT_EQ(host().bellCount, bells + 1);
  input().Click(POINT{330, 30});
  Pump();
  EXPECT_TRUE(rec.Take().empty()) << "nor do the children of a disabled window";

  // Now the other way round: the parent is enabled and only the child is disabled. Activating b
  // before recording keeps the activation messages out, so that the record shows just who gets the
  // click.
  EnableWindow(b, TRUE);
  EnableWindow(child, FALSE);
  SetActiveWindow(b);
  Pump();
  rec.Start();
  input().Click(POINT{330, 30});
  Pump();
  EXPECT_EQ(rec.Take(), (Sequence{{"b", WM_LBUTTONDOWN}, {"b", WM_LBUTTONUP}})) << "a disabled child's parent gets the click";
}

TEST_F(Activation, ClickOnAWindowAModalDialogDisabledBringsTheDialogForward) {
  // With WS_POPUP the window passed last is the owner, not a parent. The dialog lies at y = 300 to
  // 400, far from the click at (450, 150), and a is made active first; the dialog can become
  // active only because its disabled owner was clicked.
  HWND dialog = rec.Make("dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, Rect(20, 300, 120, 400), b);
  EnableWindow(b, FALSE);
  SetActiveWindow(a);
  Pump();
  rec.Start();
  input().Click(POINT{450, 150});
  Pump();
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_TRUE(Only(rec.Take(), {WM_LBUTTONDOWN, WM_NCLBUTTONDOWN}).empty());
}

TEST_F(Activation, DisablingTheFocusWindowTakesFocusAway) {
  // The child's top-level window is not active yet, so this call activates b as well; recording
  // starts afterwards to leave those messages out.
  SetFocus(child);
  EXPECT_EQ(GetFocus(), child);
  rec.Start();
  EnableWindow(child, FALSE);
  // The focus is dropped within EnableWindow, with no Pump needed, and goes to no window: there is
  // a WM_KILLFOCUS but no WM_SETFOCUS, not even for the parent.
  EXPECT_EQ(Only(rec.Take(), {WM_KILLFOCUS, WM_SETFOCUS}), (Sequence{{"b.child", WM_KILLFOCUS}}));
  EXPECT_EQ(GetFocus(), nullptr);
  // A null result alone proves little, as no window had the focus before either; the GetFocus
  // below shows that the call was refused.
  EXPECT_EQ(SetFocus(child), nullptr);
  EXPECT_EQ(GetFocus(), nullptr) << "a disabled window takes no focus";
}

TEST_F(Activation, ANonActivatingPopupNeverTakesActivationOrFocus) {
  Recorder popupRec;
  Quiet(popupRec);
  // One handler serves both windows of this recorder. The list has no WS_POPUP, so it gives no
  // answer and the default procedure asks its parent; the pop-up then answers MA_NOACTIVATE for
  // both. The press is still delivered, unlike with the answers that eat it.
  popupRec.handlers[WM_MOUSEACTIVATE] = [](HWND window, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (GetWindowLong(window, GWL_STYLE) & LONG(WS_POPUP)) return MA_NOACTIVATE;
    return std::nullopt;
  };
  // The list inside tries to take the focus on a press, as controls do.
  popupRec.handlers[WM_LBUTTONDOWN] = [](HWND window, UINT, WPARAM, LPARAM) {
    SetFocus(window);
    return Answer(0);
  };
  // Shown as drop-downs are: placed and shown without activation.
  HWND popup = popupRec.Make("popup", WS_POPUP, Rect(50, 300, 250, 400), a, WS_EX_TOOLWINDOW);
  HWND list = popupRec.Make("list", WS_CHILD | WS_VISIBLE, Rect(0, 0, 200, 100), popup);
  // The pop-up is made without WS_VISIBLE and shown here, because SWP_NOACTIVATE lets it appear on
  // top while a stays active. Showing it with SW_SHOW would activate it.
  SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Pump();
  popupRec.Start();
  // Clicked twice at the same point, since the pop-up is still inactive after the first click: the
  // question must be asked again each time, where an activated window would no longer be asked.
  for (POINT at : {POINT{100, 350}, POINT{100, 350}}) {
    input().Click(at);
    Pump();
  }
  const Sequence seen = popupRec.Take();
  EXPECT_EQ(Only(seen, {WM_MOUSEACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_LBUTTONDOWN}),
            (Sequence{{"list", WM_MOUSEACTIVATE},
                      {"popup", WM_MOUSEACTIVATE},
                      {"list", WM_LBUTTONDOWN},
                      {"list", WM_MOUSEACTIVATE},
                      {"popup", WM_MOUSEACTIVATE},
                      {"list", WM_LBUTTONDOWN}}));
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), a);
  // The same refusal outside a mouse message: the list sits in a pop-up that is not active, so the
  // focus stays with a.
  EXPECT_EQ(SetFocus(list), nullptr);
  EXPECT_EQ(GetFocus(), a);
}

TEST_F(Activation, DestroyingTheActiveWindowActivatesAnother) {
  SetActiveWindow(b);
  SetFocus(child);
  rec.Start();
  DestroyWindow(b);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), a);
  // The next window is activated before the focus moves, so b.child gets its WM_KILLFOCUS when a
  // is already active. All of this is sent within DestroyWindow; nothing waits for a Pump.
  EXPECT_EQ(Only(rec.Take(), {WM_KILLFOCUS, WM_ACTIVATE, WM_SETFOCUS}),
            (Sequence{{"b", WM_ACTIVATE}, {"a", WM_ACTIVATE}, {"b.child", WM_KILLFOCUS}, {"a", WM_SETFOCUS}}));
}

TEST_F(Activation, HidingTheActiveWindowActivatesAnother) {
  SetActiveWindow(b);
  SetFocus(child);
  ShowWindow(b, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), a);
  ShowWindow(b, SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), b) << "showing activates";
  // Hiding through SetWindowPos must pass activation on just as ShowWindow does. SWP_NOZORDER
  // makes the null insert-after argument irrelevant.
  SetWindowPos(b, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(GetActiveWindow(), a);
}

TEST_F(Activation, HostFocusActivatesAndDeactivatesTheApplication) {
  // Quiet leaves WM_ACTIVATEAPP out, and this test is about that message, so it is put back before
  // anything is injected.
  rec.ignored.erase(WM_ACTIVATEAPP);
  input().FocusHost(a, false);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  const Sequence left = Only(rec.Take(), {WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS});
  // WM_ACTIVATEAPP goes to both top-level windows, not just to the one that was active. When the
  // application leaves, it follows the WM_ACTIVATE; on the return below it comes ahead of it, so a
  // window learns first that the application is active and then that it is itself.
  ASSERT_EQ(left, (Sequence{{"a", WM_ACTIVATE}, {"a", WM_ACTIVATEAPP}, {"b", WM_ACTIVATEAPP}, {"a", WM_KILLFOCUS}}));
  EXPECT_EQ(left[1].wParam, WPARAM(FALSE));
  rec.Start();
  // The host gives its focus to b although a was active before: the window the host names becomes
  // active, not the one remembered from last time.
  input().FocusHost(b, true);
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(GetFocus(), b);
  const Sequence back = Only(rec.Take(), {WM_ACTIVATE, WM_ACTIVATEAPP, WM_SETFOCUS});
  ASSERT_EQ(back, (Sequence{{"b", WM_ACTIVATEAPP}, {"a", WM_ACTIVATEAPP}, {"b", WM_ACTIVATE}, {"b", WM_SETFOCUS}}));
  EXPECT_EQ(back[0].wParam, WPARAM(TRUE));
}

TEST_F(InputTest, CaptureTakesEveryMouseMessageWhereverThePointerIs) {
  Recorder rec;
  Quiet(rec);
  HWND owner = rec.Make("owner", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 100));
  HWND other = rec.Make("other", WS_POPUP | WS_VISIBLE, Rect(200, 200, 300, 300));
  SetActiveWindow(owner);
  Pump();
  SetCapture(owner);
  rec.Start();
  // All three points lie over the other window, which would receive them if nothing held the
  // capture.
  input().MoveMouse(POINT{250, 250});
  input().Press(POINT{250, 250});
  input().Release(POINT{260, 240});
  Pump();
  const Sequence seen = rec.Take();
  ASSERT_EQ(seen, (Sequence{{"owner", WM_MOUSEMOVE}, {"owner", WM_LBUTTONDOWN}, {"owner", WM_LBUTTONUP}}));
  // The owner is a frameless pop-up at (0, 0), so its client coordinates equal the screen's. The
  // point lies outside its 100 x 100 area and is passed on as it is, not clipped to the window.
  EXPECT_EQ(seen[2].lParam, MAKELPARAM(260, 240));
  EXPECT_EQ(host().grabbedBy, platform::HostWindowOf(owner)) << "the host grabs the pointer";

  rec.ignored.erase(WM_CAPTURECHANGED);
  rec.Start();
  // Each loser of the capture is told who took it: the owner's message names the other window in
  // lParam, while the release names nobody and carries 0. Both are sent directly, so the record is
  // complete without a Pump.
  EXPECT_EQ(SetCapture(other), owner);
  ReleaseCapture();
  const Sequence changes = rec.Take();
  ASSERT_EQ(changes, (Sequence{{"owner", WM_CAPTURECHANGED}, {"other", WM_CAPTURECHANGED}}));
  EXPECT_EQ(changes[0].lParam, reinterpret_cast<LPARAM>(other));
  EXPECT_EQ(changes[1].lParam, 0);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(host().grabbedBy, 0u);
}

// One row describes two clicks: the time between them, the sideways distance of the second from
// the first, and the full list of messages the window must get. A double click only replaces the
// second press; its release stays an ordinary WM_LBUTTONUP.
struct DoubleCase {
  const char* name;
  UINT classStyle;
  DWORD gapMs;
  int dx;
  std::vector<UINT> expected;
};

class DoubleClicks : public InputTest, public ::testing::WithParamInterface<DoubleCase> {};

TEST_P(DoubleClicks, FollowTheClassStyleTheTimeAndTheBox) {
  const DoubleCase& row = GetParam();
  // The class style has to go to the recorder's constructor, because CS_DBLCLKS belongs to the
  // window class and not to the single window.
  Recorder rec(nullptr, row.classStyle);
  Quiet(rec);
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 100));
  SetActiveWindow(window);
  Pump();
  rec.Start();
  input().Click(POINT{50, 50});
  // The virtual clock moves here, so the gap is exact to the millisecond and the limits can be
  // tested without waiting.
  host().AdvanceTime(row.gapMs);
  input().Click(POINT{50 + row.dx, 50});
  Pump();
  std::vector<UINT> messages;
  for (const Seen& seen : rec.Take()) messages.push_back(seen.message);
  EXPECT_EQ(messages, row.expected);
}

// The limits are inclusive: 500 ms and 2 pixels together still make a double click, while 501 ms
// or 3 pixels make two single ones. Each failing row breaks just one condition, so a failure
// points to the rule concerned.
INSTANTIATE_TEST_SUITE_P(
    Rows, DoubleClicks,
    ::testing::Values(
        DoubleCase{"with_class_style", CS_DBLCLKS, 100, 0, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        DoubleCase{"without_class_style", 0, 100, 0, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        DoubleCase{"at_the_limit", CS_DBLCLKS, 500, 2, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        DoubleCase{"too_slow", CS_DBLCLKS, 501, 0, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        DoubleCase{"too_far", CS_DBLCLKS, 100, 3, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, CaptionDoubleClicksComeWhateverTheClassAndAThirdClickStartsOver) {
  Recorder rec;
  Quiet(rec);
  // Answering both messages keeps the default procedure from acting on the caption, where a press
  // begins a window move and a double click may maximize or restore.
  rec.handlers[WM_NCLBUTTONDOWN] = [](HWND, UINT, WPARAM, LPARAM) { return Answer(0); };
  rec.handlers[WM_NCLBUTTONDBLCLK] = [](HWND, UINT, WPARAM, LPARAM) { return Answer(0); };
  HWND window = rec.Make("w", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, Rect(0, 0, 200, 100));
  SetActiveWindow(window);
  Pump();
  rec.Start();
  input().Click(POINT{100, 10});
  input().Click(POINT{100, 10});
  input().Click(POINT{100, 10});
  Pump();
  const Sequence seen = Only(rec.Take(), {WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK});
  // A double click uses up the press it was paired with. The third click comes at the same time
  // and place but has no partner left, so it is a plain press; otherwise three fast clicks would
  // count as two double clicks.
  ASSERT_EQ(seen, (Sequence{{"w", WM_NCLBUTTONDOWN}, {"w", WM_NCLBUTTONDBLCLK}, {"w", WM_NCLBUTTONDOWN}}));
  EXPECT_EQ(seen[1].wParam, WPARAM(HTCAPTION));
}

TEST_F(InputTest, WheelStepsEitherWayGoToTheFocusWindowAndUpToItsParent) {
  Recorder rec;
  Quiet(rec);
  HWND top = rec.Make("top", WS_POPUP | WS_VISIBLE, Rect(0, 0, 200, 200));
  HWND child = rec.Make("child", WS_CHILD | WS_VISIBLE, Rect(0, 0, 50, 50), top);
  SetFocus(child);
  Pump();
  rec.Start();
  // The pointer at (150, 150) lies outside the child, yet the child gets the wheel first because
  // it has the focus. Two steps arrive as two messages of one WHEEL_DELTA each, not as one of
  // double size, and each is passed on to the parent by the default procedure: four entries in
  // all.
  input().Wheel(POINT{150, 150}, -2);
  Pump();
  const Sequence seen = rec.Take();
  ASSERT_EQ(seen, (Sequence{{"child", WM_MOUSEWHEEL}, {"top", WM_MOUSEWHEEL}, {"child", WM_MOUSEWHEEL}, {"top", WM_MOUSEWHEEL}}));
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(seen[0].wParam), -WHEEL_DELTA);
  // The delta sits in the high word, so -120 gives 0xFF880000 in the low 32 bits. Programs that
  // compare wParam as a signed 32-bit value depend on that sign, even where WPARAM is wider.
  EXPECT_LT(static_cast<std::int32_t>(seen[0].wParam), 0) << "read as a signed 32-bit value, towards the user";
  EXPECT_EQ(seen[0].lParam, MAKELPARAM(150, 150));
  rec.Start();
  input().Wheel(POINT{10, 10}, 1);
  Pump();
  const Sequence up = rec.Take();
  ASSERT_EQ(up.size(), 2u);
  EXPECT_GT(static_cast<std::int32_t>(up[0].wParam), 0);
  // The sideways wheel takes the same way as its own message, right positive.
  rec.Start();
  input().Wheel(POINT{10, 10}, 1, platform::host::HeadlessInput::WheelAxis::Horizontal);
  input().Wheel(POINT{10, 10}, -1, platform::host::HeadlessInput::WheelAxis::Horizontal);
  Pump();
  const Sequence across = rec.Take();
  ASSERT_EQ(across, (Sequence{{"child", WM_MOUSEHWHEEL}, {"top", WM_MOUSEHWHEEL}, {"child", WM_MOUSEHWHEEL},
                              {"top", WM_MOUSEHWHEEL}}));
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(across[0].wParam), WHEEL_DELTA);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(across[2].wParam), -WHEEL_DELTA);
}

TEST_F(InputTest, WindowFromPointHonoursRegionsZOrderAndVisibility) {
  Recorder rec;
  Quiet(rec);
  HWND back = rec.Make("back", WS_POPUP | WS_VISIBLE, Rect(0, 0, 200, 200));
  HWND front = rec.Make("front", WS_POPUP | WS_VISIBLE, Rect(50, 50, 150, 150));
  SetWindowPos(front, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(WindowFromPoint(POINT{100, 100}), front);
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), back);
  // A hole in the front window's region shows the window behind.
  HRGN ring = CreateRectRgn(0, 0, 100, 100);
  HRGN hole = CreateRectRgn(40, 40, 60, 60);
  CombineRgn(ring, ring, hole, RGN_DIFF);
  // Only the hole is deleted: CombineRgn has put the result into ring, and after a successful
  // SetWindowRgn the system owns that region, so the caller must not delete it.
  DeleteObject(hole);
  SetWindowRgn(front, ring, TRUE);
  EXPECT_EQ(WindowFromPoint(POINT{100, 100}), back);
  EXPECT_EQ(WindowFromPoint(POINT{55, 55}), front);
  SetWindowPos(back, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(WindowFromPoint(POINT{55, 55}), back);
  ShowWindow(back, SW_HIDE);
  EXPECT_EQ(WindowFromPoint(POINT{55, 55}), front);
  EXPECT_EQ(WindowFromPoint(POINT{500, 500}), nullptr);

  HWND child = rec.Make("child", WS_CHILD | WS_VISIBLE, Rect(10, 10, 30, 30), front);
  EXPECT_EQ(WindowFromPoint(POINT{65, 65}), child);
  // The handler is set after the child was found once, so that the same point gives two results:
  // the child at first, and the window under it once the child answers HTTRANSPARENT.
  rec.handlers[WM_NCHITTEST] = [child](HWND window, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (window == child) return HTTRANSPARENT;
    return std::nullopt;
  };
  EXPECT_EQ(WindowFromPoint(POINT{65, 65}), front) << "a transparent answer passes to the window below";
  // ChildWindowFromPoint takes the parent's client coordinates and goes by rectangles without
  // asking WM_NCHITTEST, so it still finds the transparent child. Inside the parent but off its
  // children it returns the parent, here even at (50, 50) in the region's hole; outside the parent
  // it returns null.
  EXPECT_EQ(ChildWindowFromPoint(front, POINT{15, 15}), child);
  EXPECT_EQ(ChildWindowFromPoint(front, POINT{50, 50}), front);
  EXPECT_EQ(ChildWindowFromPoint(front, POINT{150, 50}), nullptr);
}

TEST_F(InputTest, LeaveTrackingPostsOneLeaveWhenThePointerGoes) {
  Recorder rec;
  Quiet(rec);
  HWND left = rec.Make("left", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 100));
  rec.Make("right", WS_POPUP | WS_VISIBLE, Rect(100, 0, 200, 100));
  input().MoveMouse(POINT{50, 50});
  TRACKMOUSEEVENT track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = left;
  ASSERT_TRUE(TrackMouseEvent(&track));
  Pump();
  rec.Start();
  // The first move stays inside and must bring nothing, the second leaves, the third comes back
  // before the program has read a message. The leave must still arrive, and only once: tracking
  // ends with it, and returning does not start it again.
  input().MoveMouse(POINT{60, 50});
  input().MoveMouse(POINT{150, 50});
  input().MoveMouse(POINT{50, 50});
  Pump();
  EXPECT_EQ(Only(rec.Take(), {WM_MOUSELEAVE}), (Sequence{{"left", WM_MOUSELEAVE}}));
}

// Tracking asked for while the pointer is elsewhere (a move handled after the pointer left)
// answers with the leave at once and tracks nothing further.
struct TrackElsewhereCase {
  const char* name;
  POINT pointer;  // window coordinates of "left" (a caption frame, client from y = 20)
  DWORD flags;
  UINT leave;  // 0: the pointer is in the tracked area, no leave yet
};
// Lets the test framework show a row by its name instead of its raw bytes.
void PrintTo(const TrackElsewhereCase& row, std::ostream* out) { *out << row.name; }

class TrackElsewhere : public InputTest, public ::testing::WithParamInterface<TrackElsewhereCase> {};

TEST_P(TrackElsewhere, LeavesAtOnceWhenThePointerIsNotInTheArea) {
  const TrackElsewhereCase& row = GetParam();
  Recorder rec;
  Quiet(rec);
  // The two handlers must agree on the same caption: this one reports it for y below 20, the next
  // takes the same 20 pixels off the client area. The hit test gets screen coordinates, which
  // equal window coordinates because both windows have their top at 0.
  rec.handlers[WM_NCHITTEST] = [](HWND, UINT, WPARAM, LPARAM lParam) {
    return Answer(GET_Y_LPARAM(lParam) < 20 ? HTCAPTION : HTCLIENT);
  };
  // The meaning of lParam depends on wParam: NCCALCSIZE_PARAMS, whose first rectangle is the one
  // to shrink, or a plain RECT. It must be in place before Make, since the client area is first
  // worked out while the window is created.
  rec.handlers[WM_NCCALCSIZE] = [](HWND, UINT, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (wParam) reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0].top += 20;
    else reinterpret_cast<RECT*>(lParam)->top += 20;
    return 0;
  };
  HWND left = rec.Make("left", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 100));
  rec.Make("right", WS_POPUP | WS_VISIBLE, Rect(100, 0, 200, 100));
  input().MoveMouse(row.pointer);
  Pump();
  rec.Start();
  TRACKMOUSEEVENT track;
  track.dwFlags = row.flags;
  track.hwndTrack = left;
  ASSERT_TRUE(TrackMouseEvent(&track));
  // TME_QUERY asks without changing anything: hwndTrack comes back as the window tracked now, or
  // null when there is none.
  TRACKMOUSEEVENT query;
  query.dwFlags = TME_QUERY;
  ASSERT_TRUE(TrackMouseEvent(&query));
  EXPECT_EQ(query.hwndTrack, row.leave ? nullptr : left) << "nothing is tracked after an immediate leave";
  Pump();
  const Sequence leaves = Only(rec.Take(), {WM_MOUSELEAVE, WM_NCMOUSELEAVE});
  if (row.leave) {
    EXPECT_EQ(leaves, (Sequence{{"left", row.leave}}));
  } else {
    EXPECT_TRUE(leaves.empty());
  }
  // Coming back later brings nothing: no tracking was left behind.
  rec.Start();
  input().MoveMouse(POINT{50, 60});
  input().MoveMouse(POINT{150, 60});
  Pump();
  // Rows that got their leave at once expect none here. The others still have tracking pending and
  // get exactly one: for the client row at the move to (150, 60), for the caption row already at
  // (50, 60), where the pointer passes from the caption into the client area.
  EXPECT_EQ(Only(rec.Take(), {WM_MOUSELEAVE, WM_NCMOUSELEAVE}).size(), row.leave ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TrackElsewhere,
    ::testing::Values(TrackElsewhereCase{"client_pointer_on_other_window", {150, 50}, TME_LEAVE, WM_MOUSELEAVE},
                      TrackElsewhereCase{"client_pointer_in_caption", {50, 10}, TME_LEAVE, WM_MOUSELEAVE},
                      TrackElsewhereCase{"client_pointer_inside", {50, 60}, TME_LEAVE, 0},
                      TrackElsewhereCase{"nonclient_pointer_in_client", {50, 60}, TME_LEAVE | TME_NONCLIENT,
                                         WM_NCMOUSELEAVE},
                      TrackElsewhereCase{"nonclient_pointer_on_other_window", {150, 50}, TME_LEAVE | TME_NONCLIENT,
                                         WM_NCMOUSELEAVE},
                      TrackElsewhereCase{"nonclient_pointer_in_caption", {50, 10}, TME_LEAVE | TME_NONCLIENT, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, CursorFollowsTheHitCode) {
  Recorder rec;
  HWND window = rec.Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(100, 100, 400, 300));
  // The class cursor counts for the client area only. A shape that differs from the arrow makes
  // that visible: the caption row must show the arrow and the borders their sizing shapes, not the
  // I-beam.
  SetClassLongPtr(window, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursor(nullptr, IDC_IBEAM)));
  const std::pair<POINT, platform::host::StandardCursor> rows[] = {
      {At(window, 150, 100), platform::host::StandardCursor::IBeam},
      {At(window, 1, 100), platform::host::StandardCursor::SizeWE},
      {At(window, 150, 198), platform::host::StandardCursor::SizeNS},
      {At(window, 298, 198), platform::host::StandardCursor::SizeNWSE},
      {At(window, 298, 1), platform::host::StandardCursor::SizeNESW},
      {At(window, 150, 10), platform::host::StandardCursor::Arrow},
  };
  for (const auto& [at, shape] : rows) {
    input().MoveMouse(at);
    EXPECT_EQ(host().lastCursor.shape, shape) << at.x << "," << at.y;
  }
  // ShowCursor keeps a count and returns its new value; the cursor shows while the count is 0 or
  // more. The second call restores the balance, so that no later code finds the cursor hidden.
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(host().lastCursor.shape, platform::host::StandardCursor::None);
  EXPECT_EQ(ShowCursor(TRUE), 0);
}

TEST_F(InputTest, CustomCursorsReachTheHostWithTheirPixels) {
  platform::pictures::IconImage image;
  image.width = 2;
  image.height = 1;
  // Colours come without alpha, and the mask decides what shows. The first pixel has mask 0 and
  // reaches the host opaque, 0x00112233 as 0xFF112233; the second has mask 1 and becomes fully
  // transparent, its colour dropped.
  image.color = {0x00112233, 0x00445566};
  image.mask = {0, 1};
  image.hotSpot = POINT{1, 0};
  HCURSOR cursor = platform::CreateIconFromImage(image, true);
  ASSERT_NE(cursor, nullptr);
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 100));
  SetClassLongPtr(window, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
  input().MoveMouse(POINT{50, 50});
  ASSERT_TRUE(host().lastCursor.pixels);
  EXPECT_EQ(host().lastCursor.hotSpot.x, 1);
  EXPECT_EQ(host().lastCursor.pixels->Pixel(0, 0), 0xFF112233u);
  EXPECT_EQ(host().lastCursor.pixels->Pixel(1, 0), 0u) << "where the mask lets the screen through";
  // The class and the current cursor both let go of the handle first, because a cursor must not be
  // destroyed while it is in use.
  SetClassLongPtr(window, GCLP_HCURSOR, 0);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  DestroyCursor(cursor);
}

// A menu or drop-down list open over a window: a press outside it closes it and goes no further,
// its release with it; a press inside it is its own; a pop-up that nobody closes lets the press
// through, so that the user is never left clicking at nothing.
struct OutsidePressCase {
  const char* name;
  WindowRole role;
  bool closesOnCancel;  // the control with the focus closes its pop-up on WM_CANCELMODE
};

class OutsidePress : public InputTest, public ::testing::WithParamInterface<OutsidePressCase> {};

TEST_P(OutsidePress, ClosesThePopupAndIsConsumed) {
  const OutsidePressCase& row = GetParam();
  Recorder rec;
  Quiet(rec);
  HWND top = rec.Make("top", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, Rect(0, 0, 300, 300));
  HWND field = rec.Make("field", WS_CHILD | WS_VISIBLE, Rect(10, 10, 200, 40), top);
  HWND rows = rec.Make("rows", WS_CHILD | WS_VISIBLE, Rect(10, 100, 200, 250), top);
  HWND popup = rec.Make("popup", WS_POPUP, Rect(20, 40, 180, 90));
  SetWindowRole(popup, row.role);
  // No window may be activated by these clicks, so the focus stays on the field, as it does with a
  // real drop-down, and the field remains the one to be told to close its pop-up.
  rec.handlers[WM_MOUSEACTIVATE] = [](HWND, UINT, WPARAM, LPARAM) { return Answer(MA_NOACTIVATE); };
  if (row.closesOnCancel) {
    rec.handlers[WM_CANCELMODE] = [field, popup](HWND window, UINT, WPARAM, LPARAM) {
      if (window == field) ShowWindow(popup, SW_HIDE);
      return Answer(0);
    };
  }
  SetActiveWindow(top);
  SetFocus(field);
  SetWindowPos(popup, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Pump();
  rec.Start();
  // Take has to leave the record empty for the steps that follow, as no further Start is made:
  // each later Take is compared with the messages of its own click alone.
  input().Click(At(popup, 10, 10));
  Pump();
  EXPECT_EQ(Only(rec.Take(), {WM_LBUTTONDOWN, WM_LBUTTONUP}), (Sequence{{"popup", WM_LBUTTONDOWN}, {"popup", WM_LBUTTONUP}}))
      << "a press inside the pop-up is its own";
  input().Click(At(rows, 20, 20));
  Pump();
  const Sequence seen = rec.Take();
  // Three outcomes follow from the row. A menu or list that closes on WM_CANCELMODE swallows the
  // press; a list that ignores it stays visible and the press reaches the rows; a hint is not even
  // asked, stays visible and lets the press through.
  const bool dismissed = row.role != WindowRole::Tooltip;  // a hint is no menu or list
  const bool eaten = dismissed && row.closesOnCancel;
  EXPECT_EQ(Only(seen, {WM_CANCELMODE}).empty(), !dismissed);
  EXPECT_EQ(IsWindowVisible(popup) != FALSE, !eaten);
  const Sequence pressed = Only(seen, {WM_LBUTTONDOWN, WM_LBUTTONUP});
  if (eaten) {
    EXPECT_TRUE(pressed.empty());
  } else {
    EXPECT_EQ(pressed, (Sequence{{"rows", WM_LBUTTONDOWN}, {"rows", WM_LBUTTONUP}}));
  }
  // With the pop-up gone, the next press acts again.
  ShowWindow(popup, SW_HIDE);
  input().Click(At(rows, 20, 20));
  Pump();
  EXPECT_EQ(Only(rec.Take(), {WM_LBUTTONDOWN, WM_LBUTTONUP}), (Sequence{{"rows", WM_LBUTTONDOWN}, {"rows", WM_LBUTTONUP}}));
}

// While a menu or list is open the host grabs the pointer for it, so that a press outside every
// window of the program (on the desktop, on another program's window) still reaches the window
// layer, closes the pop-up and goes no further; a capture takes the grab over and gives it back.
TEST_F(InputTest, AnOpenPopupHoldsTheGrabSoThatAPressOutsideTheProgramClosesIt) {
  Recorder rec;
  Quiet(rec);
  HWND top = rec.Make("top", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, Rect(0, 0, 300, 300));
  HWND popup = rec.Make("popup", WS_POPUP, Rect(20, 40, 180, 90));
  SetWindowRole(popup, WindowRole::PopupMenu);
  rec.handlers[WM_MOUSEACTIVATE] = [](HWND, UINT, WPARAM, LPARAM) { return Answer(MA_NOACTIVATE); };
  // Only this pop-up closes itself on WM_CANCELMODE. The stubborn one made later shares the
  // handler but fails the comparison, which is what keeps it open.
  rec.handlers[WM_CANCELMODE] = [popup](HWND window, UINT, WPARAM, LPARAM) {
    if (window == popup) ShowWindow(popup, SW_HIDE);
    return Answer(0);
  };
  SetActiveWindow(top);
  Pump();
  EXPECT_EQ(host().grabbedBy, 0u);
  SetWindowPos(popup, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Pump();
  EXPECT_EQ(host().grabbedBy, platform::HostWindowOf(popup)) << "the open pop-up holds the pointer";

  // There is one grab at a time, and a capture outranks an open pop-up. Without the return on
  // ReleaseCapture, a press outside the program would no longer reach the window layer and the
  // menu would stay open.
  SetCapture(top);
  EXPECT_EQ(host().grabbedBy, platform::HostWindowOf(top)) << "the capture's own grab";
  ReleaseCapture();
  EXPECT_EQ(host().grabbedBy, platform::HostWindowOf(popup)) << "given back while the pop-up stays open";

  rec.Start();
  input().Click(POINT{600, 500});  // where no window of the program lies
  Pump();
  EXPECT_FALSE(IsWindowVisible(popup));
  EXPECT_EQ(host().grabbedBy, 0u) << "the grab went with the pop-up";
  EXPECT_EQ(Only(rec.Take(), {WM_LBUTTONDOWN, WM_LBUTTONUP}), Sequence{});
  // Nothing open: a press out there is nobody's, and the program keeps no grab.
  input().Click(POINT{600, 500});
  Pump();
  EXPECT_EQ(host().grabbedBy, 0u);

  // A pop-up that nobody closes lets the grab go at the first press out there, so that the rest
  // of the screen is never kept from the user.
  HWND stubborn = rec.Make("stubborn", WS_POPUP, Rect(20, 40, 180, 90));
  SetWindowRole(stubborn, WindowRole::DropDownList);
  SetWindowPos(stubborn, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Pump();
  EXPECT_EQ(host().grabbedBy, platform::HostWindowOf(stubborn));
  input().Click(POINT{600, 500});
  Pump();
  EXPECT_TRUE(IsWindowVisible(stubborn));
  EXPECT_EQ(host().grabbedBy, 0u);
}

// The hint row would close on WM_CANCELMODE if it were sent, so its staying open shows that no
// such message came, not that a handler was lacking.
INSTANTIATE_TEST_SUITE_P(Popups, OutsidePress,
                         ::testing::Values(OutsidePressCase{"menu", WindowRole::PopupMenu, true},
                                           OutsidePressCase{"drop_down_list", WindowRole::DropDownList, true},
                                           OutsidePressCase{"list_nobody_closes", WindowRole::DropDownList, false},
                                           OutsidePressCase{"hint", WindowRole::Tooltip, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace inputtest
