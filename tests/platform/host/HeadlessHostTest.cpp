// The headless host's test API and the message layer under it: timers on the virtual clock,
// scripted nested loops, traces, the window registry, posts from another library, quitting.
#include <gtest/gtest.h>

#include <thread>

#include "WindowTestSupport.h"
#include "host/Start.h"
#include "testsupport/GuiTest.h"
#include "win32/Threads.h"
#include "win32/WindowRole.h"

// Declared here by hand with C linkage. The worker thread further down calls them to reach a
// window from outside the program's own module.
extern "C" int PosterPost(HWND window, UINT message, WPARAM wParam);
extern "C" LRESULT PosterSend(HWND window, UINT message);

namespace wintest {
namespace {

using Headless = testsupport::GuiTest;

TEST_F(Headless, TimersFireInTimeOrderAtTheirTimesOnTheVirtualClock) {
  Recorder rec;
  HWND a = rec.Make("a", WS_POPUP, Rect(0, 0, 10, 10));
  HWND b = rec.Make("b", WS_POPUP, Rect(0, 0, 10, 10));
  std::vector<std::pair<std::string, DWORD>> fired;
  const DWORD start = GetTickCount();
  rec.handlers[WM_TIMER] = [&](HWND window, UINT, WPARAM id, LPARAM) -> std::optional<LRESULT> {
    fired.emplace_back(window == a ? "a" : "b", GetTickCount() - start);
    // Without this the timer would fire a second time at 500.
    if (window == b && id == 2) KillTimer(b, 2);  // a one-shot
    return 0;
  };
  SetTimer(a, 1, 100, nullptr);
  SetTimer(b, 2, 250, nullptr);
  SetTimer(b, 3, 300, nullptr);
  // Within 650 ms timer 1 fires six times, timer 2 once and timer 3 twice. At 300 and 600 two are
  // due together, and window a's is expected first.
  host().AdvanceTime(650);
  const std::vector<std::pair<std::string, DWORD>> expected = {{"a", 100}, {"a", 200}, {"b", 250}, {"a", 300},
                                                               {"b", 300}, {"a", 400}, {"a", 500}, {"a", 600},
                                                               {"b", 600}};
  EXPECT_EQ(fired, expected);
  // The clock goes on to the full 650, not just to the last timer at 600.
  EXPECT_EQ(GetTickCount() - start, 650u);
  KillTimer(a, 1);
  KillTimer(b, 3);
}

TEST_F(Headless, AScriptDrivesANestedModalLoopToItsEnd) {
  Recorder rec;
  HWND dialog = rec.Make("dialog", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 100));
  bool closed = false;
  int ticks = 0;
  rec.handlers[WM_TIMER] = [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
    ++ticks;
    return 0;
  };
  // Answering WM_CLOSE here keeps it from the default procedure, which would destroy the window.
  rec.handlers[WM_CLOSE] = [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
    closed = true;
    return 0;
  };
  std::vector<std::string> steps;
  // The steps are only stored here. The PumpUntil below runs them one after the other while its
  // condition is still false.
  host().SetScript({
      [&] { steps.push_back("look"); },
      [&] {
        steps.push_back("wait");
        SetTimer(dialog, 1, 50, nullptr);
        // The step pumps by itself: the 50 ms timer fires at 50 and 100, and 150 lies beyond 120,
        // so ticks ends at 2.
        host().AdvanceTime(120);
        KillTimer(dialog, 1);
      },
      [&] {
        steps.push_back("close");
        // Only posted, so the handler runs after the step has returned to the loop, and setting
        // closed there ends it.
        PostMessage(dialog, WM_CLOSE, 0, 0);
      },
  });
  // The modal loop: it waits on the queue until the dialog is closed.
  EXPECT_EQ(platform::PumpUntil([&] { return closed; }), platform::PumpResult::Done);
  EXPECT_EQ(steps, (std::vector<std::string>{"look", "wait", "close"}));
  EXPECT_EQ(ticks, 2);
  EXPECT_TRUE(host().ScriptDone());
  host().ClearScript();
}

TEST_F(Headless, ALoopThatWouldWaitForGoodWithNoStepLeftFailsInsteadOfHanging) {
  std::vector<std::string> failures;
  // Collects the failure that the host reports, so that the test can check its text.
  host().SetFailureHandler([&](const std::string& what) { failures.push_back(what); });
  // One step that does nothing: once it is used up, neither a message nor a step can make the
  // condition true.
  host().SetScript({[] {}});
  EXPECT_EQ(platform::PumpUntil([] { return false; }), platform::PumpResult::Quit);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("no step left"), std::string::npos);
  MSG quit;
  // GetMessage returns FALSE only for WM_QUIT, so the quit is still there for an outer loop after
  // the inner one gave up. Fetching it also takes it out of the queue.
  EXPECT_EQ(GetMessage(&quit, nullptr, 0, 0), FALSE);
  host().ClearScript();
}

TEST_F(Headless, TimedWaitsAdvanceTheClockInsteadOfBlocking) {
  const DWORD start = GetTickCount();
  // Nothing is queued and no timer runs, so the virtual clock moves by the whole wait at once.
  EXPECT_EQ(platform::PumpFor(5000), platform::PumpResult::TimedOut);
  EXPECT_EQ(GetTickCount() - start, 5000u);
}

TEST_F(Headless, TracesRecordEachWindowsMessagesWithTheirParameters) {
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP, Rect(0, 0, 10, 10));
  HWND other = rec.Make("other", WS_POPUP, Rect(0, 0, 10, 10));
  host().StartTrace(window);
  // 70000 does not fit in 16 bits and would come out as 4464 if it were cut, so this shows that
  // lParam is recorded whole.
  SendMessage(window, WM_VSCROLL, MAKELPARAM(4 /* SB_THUMBPOSITION */, 0), 70000);
  PostMessage(window, WM_USER + 1, 1, 2);
  SendMessage(other, WM_USER + 2, 0, 0);
  // The posted message is recorded on delivery, so the queue has to run before the trace is read.
  host().PumpUntilIdle();
  const auto trace = host().Trace(window);
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_EQ(trace[0].message, WM_VSCROLL);
  EXPECT_EQ(trace[0].lParam, 70000);
  EXPECT_EQ(trace[1].message, WM_USER + 1u);
  EXPECT_TRUE(host().Trace(other).empty());
  host().StopTrace(window);
}

TEST_F(Headless, TheRegistryDescribesWindowsAndTheirOrder) {
  Recorder rec;
  HWND owner = rec.Make("Main form", WS_OVERLAPPED | WS_VISIBLE, Rect(10, 20, 310, 220));
  HWND popup = rec.Make("Hint", WS_POPUP | WS_VISIBLE, Rect(50, 60, 150, 80), owner, WS_EX_TOOLWINDOW);
  HWND child = rec.Make("Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP, Rect(5, 5, 85, 30), owner);
  const auto tops = host().TopLevelWindows();
  ASSERT_GE(tops.size(), 2u);
  // The list runs from the topmost window down, and a pop-up stands above its owner.
  EXPECT_EQ(tops[0].window, popup);
  EXPECT_EQ(tops[1].window, owner);
  const auto info = host().Describe(child);
  EXPECT_EQ(info.className, rec.className());
  EXPECT_EQ(info.text, "Button");
  EXPECT_EQ(info.parent, owner);
  // The child was placed at (5, 5, 85, 30) in its parent. With the owner's origin at (10, 20), the
  // screen bounds are (15, 25, 95, 50).
  EXPECT_EQ(info.bounds, Rect(15, 25, 95, 50));
  EXPECT_TRUE(info.style & WS_TABSTOP);
  // A child has no place in the top-level order, which -1 stands for; the pop-up below has 0, the
  // top.
  EXPECT_EQ(info.zOrder, -1);
  const auto hint = host().Describe(popup);
  EXPECT_EQ(hint.owner, owner);
  EXPECT_EQ(hint.zOrder, 0);
  EXPECT_EQ(host().HostStateOf(popup)->description.kind, platform::host::WindowKind::OverrideRedirect);
  EXPECT_EQ(host().HostStateOf(popup)->description.transientFor, platform::HostWindowOf(owner));
  EXPECT_EQ(host().HostStateOf(owner)->title, "Main form");
  SetWindowText(owner, "Renamed");
  EXPECT_EQ(host().HostStateOf(owner)->title, "Renamed");
}

TEST_F(Headless, AMessagePostedFromASecondSharedLibraryReachesTheProgramsWindow) {
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP, Rect(0, 0, 10, 10));
  // Recording starts once the window exists, because the wait below counts exactly two messages.
  rec.Start();
  std::thread worker([window] {
    PosterPost(window, WM_USER + 7, 42);
    PosterSend(window, WM_USER + 8);  // answered while the GUI thread pumps
  });
  // No time-out: under the virtual clock it would pass at once; the worker wakes the wait.
  EXPECT_EQ(platform::PumpUntil([&] { return rec.seen.size() == 2; }), platform::PumpResult::Done);
  // Joined only after pumping: the worker's send needs this thread to answer it, so joining first
  // would leave each waiting for the other.
  worker.join();
  // Sent messages overtake posted ones, so either may come first.
  ASSERT_EQ(rec.seen.size(), 2u);
  const Seen& posted = rec.seen[0].message == WM_USER + 7u ? rec.seen[0] : rec.seen[1];
  const Seen& sent = rec.seen[0].message == WM_USER + 7u ? rec.seen[1] : rec.seen[0];
  EXPECT_EQ(posted.message, WM_USER + 7u);
  EXPECT_EQ(posted.wParam, 42u);
  EXPECT_EQ(sent.message, WM_USER + 8u);
}

TEST_F(Headless, QuittingWhileANestedLoopRunsEndsEveryLoop) {
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP, Rect(0, 0, 10, 10));
  bool innerEnded = false;
  rec.handlers[WM_USER] = [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Posted before the inner loop starts, so it is the inner loop that delivers it and the quit
    // request is made two loops deep.
    PostMessage(window, WM_USER + 1, 0, 0);
    innerEnded = platform::PumpUntil([] { return false; }) == platform::PumpResult::Quit;
    return 0;
  };
  rec.handlers[WM_USER + 1] = [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
    PostQuitMessage(3);
    return 0;
  };
  PostMessage(window, WM_USER, 0, 0);
  // The inner loop ends on the quit but does not use it up: the outer loop ends as well and
  // returns the exit code 3.
  EXPECT_EQ(platform::RunMessageLoop(), 3);
  EXPECT_TRUE(innerEnded);
}

TEST_F(Headless, MessagesQueuedForADestroyedWindowAreDroppedAndSendsAnswerZero) {
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(0, 0, 10, 10));
  PostMessage(window, WM_USER, 0, 0);
  // Leaves a paint pending beside the posted message; neither may arrive once the window is gone.
  InvalidateRect(window, nullptr, TRUE);
  DestroyWindow(window);
  // Started after the destruction, so the messages that DestroyWindow itself sends are not
  // recorded.
  rec.Start();
  host().PumpUntilIdle();
  EXPECT_TRUE(rec.Take().empty());
  EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 0);
}

TEST_F(Headless, AHostThatRefusesAWindowLeavesItUsableButUnshown) {
  // Set before the window is made, because a window created with WS_VISIBLE asks for its host
  // window at once.
  host().failCreate = true;
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(0, 0, 10, 10));
  ASSERT_NE(window, nullptr);
  host().PumpUntilIdle();
  // An id of 0 means that the window has no host window. Its own state does not depend on that, so
  // it still counts as visible below.
  EXPECT_EQ(platform::HostWindowOf(window), 0u);
  EXPECT_EQ(host().CaptureWindow(window), nullptr);
  EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(Headless, AHiddenHelperWindowNeverReachesTheHost) {
  Recorder rec;
  // Made without WS_VISIBLE: the host window comes with the first ShowWindow, not with creation.
  HWND helper = rec.Make("application", WS_POPUP, Rect(0, 0, 0, 0));
  host().PumpUntilIdle();
  EXPECT_EQ(platform::HostWindowOf(helper), 0u);
  EXPECT_TRUE(host().hostWindows().empty());
  ShowWindow(helper, SW_SHOW);
  EXPECT_NE(platform::HostWindowOf(helper), 0u);
}

TEST_F(Headless, HidingAndDestroyingReachTheHost) {
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(5, 5, 25, 25));
  // Kept because the host's entry must still be looked up by id after the window has been
  // destroyed.
  const auto id = platform::HostWindowOf(window);
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(host().hostWindows().at(id).visible);
  // SWP_NOSIZE keeps the 20 x 20 size, so the bounds become (40, 50, 60, 70). No message is pumped
  // in this test: each change reaches the host within the call.
  SetWindowPos(window, nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(host().hostWindows().at(id).bounds, Rect(40, 50, 60, 70));
  ShowWindow(window, SW_HIDE);
  EXPECT_FALSE(host().hostWindows().at(id).visible);
  DestroyWindow(window);
  EXPECT_EQ(host().hostWindows().count(id), 0u);
}

// The monitors are fixed by overriding config(), so that the host starts with them.
class TwoMonitors : public testsupport::GuiTest {
  platform::host::HeadlessConfig config() const override {
    return testsupport::SideBySideMonitors(SIZE{1920, 1080}, 40, SIZE{1280, 1024});
  }
};

TEST_F(TwoMonitors, TheDesktopCoversEveryMonitor) {
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  // The widths add up, 1920 + 1280 = 3200, and the height is that of the taller monitor.
  EXPECT_EQ(desktop, Rect(0, 0, 3200, 1080));
  EXPECT_EQ(host().Monitors().size(), 2u);
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

TEST_F(Headless, TheHostsCloseRequestReachesTheWindowAsWmClose) {
  Recorder rec;
  HWND window = rec.Make("w", WS_OVERLAPPED | WS_VISIBLE, Rect(0, 0, 10, 10));
  host().events()->CloseRequested(platform::HostWindowOf(window));
  host().PumpUntilIdle();
  EXPECT_FALSE(IsWindow(window));  // the default procedure destroys on WM_CLOSE
}

// A window of fixed size tells the window manager its size as both limits. The manager may still
// place it otherwise (maximized before it turned fixed, or on the way out of that): the window
// follows, but the limits stay those of the size the program gave. Told the manager's size, they
// would make it answer with the next size it had on the way, and it and the program would go on
// sizing the window between the two without end.
TEST_F(Headless, AFixedWindowFollowsTheWindowManagersSizeButKeepsTheLimitsTheProgramGave) {
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(100, 100, 300, 250));
  SetWindowSizing(window, WindowSizing::Fixed);
  host().PumpUntilIdle();
  const auto* state = host().HostStateOf(window);
  // Reads through the state pointer on each call, so every check sees the host's current limits.
  auto limits = [&] {
    return std::vector<LONG>{state->minimumSize.cx, state->minimumSize.cy, state->maximumSize.cx,
                             state->maximumSize.cy};
  };
  // The rectangle given at creation is 200 wide (300 - 100) and 150 high (250 - 100), and both
  // limits equal it.
  EXPECT_EQ(limits(), (std::vector<LONG>{200, 150, 200, 150}));

  // Plays the window manager: the size arrives as a host event and not through a call of the
  // program.
  host().events()->Configured(platform::HostWindowOf(window), RECT{0, 0, 1280, 1024});
  host().PumpUntilIdle();
  RECT placed;
  GetWindowRect(window, &placed);
  EXPECT_EQ(placed, (RECT{0, 0, 1280, 1024})) << "the window follows the window manager";
  EXPECT_EQ(limits(), (std::vector<LONG>{200, 150, 200, 150})) << "the manager's size came back as the limits";

  // The program's own sizes are told, as the sizing's changes are.
  SetWindowPos(window, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  host().PumpUntilIdle();
  EXPECT_EQ(limits(), (std::vector<LONG>{300, 200, 300, 200}));
  // Another size from the manager, 400 x 300, comes just before the sizing changes, so the new
  // limits are worked out while the window's size differs from the program's.
  host().events()->Configured(platform::HostWindowOf(window), RECT{10, 10, 410, 310});
  host().PumpUntilIdle();
  SetWindowSizing(window, WindowSizing::Sizeable);
  host().PumpUntilIdle();
  EXPECT_NE(state->minimumSize.cx, state->maximumSize.cx) << "sizeable again, it has a range";
}

TEST_F(Headless, AnExposedAreaIsPresentedAgain) {
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(0, 0, 40, 40));
  host().PumpUntilIdle();
  const auto* state = host().HostStateOf(window);
  // Taken after the first pump, so the window's initial presentation is not counted.
  const int presents = state->presentCount;
  host().events()->Exposed(platform::HostWindowOf(window), RECT{1, 2, 3, 4});
  host().PumpUntilIdle();
  EXPECT_EQ(state->presentCount, presents + 1);
  // Only the exposed rectangle is sent again, not the whole 40 x 40 window.
  EXPECT_EQ(state->lastDamage, platform::gdi::Region(RECT{1, 2, 3, 4}));
}

TEST_F(Headless, WhatIsDrawnReachesTheHostWhenTheQueueGoesIdle) {
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(0, 0, 40, 40));
  host().PumpUntilIdle();
  const auto* state = host().HostStateOf(window);
  const int presents = state->presentCount;
  HDC hdc = GetDC(window);
  PatBlt(hdc, 0, 0, 4, 4, WHITENESS);
  ReleaseDC(window, hdc);
  // Drawing changes only the window's own pixels. The count stays put until the pump runs, so
  // several drawing calls can share one presentation.
  EXPECT_EQ(state->presentCount, presents);
  platform::PumpFor(1);  // the one wait of the pump presents before it sleeps
  EXPECT_EQ(state->presentCount, presents + 1);
  // The mask drops the top byte, which is not part of the colour.
  EXPECT_EQ(state->pixels->Pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(Headless, ATopLevelWindowThatBecomesAChildLeavesTheHost) {
  Recorder rec;
  HWND form = rec.Make("form", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 100));
  HWND panel = rec.Make("panel", WS_POPUP | WS_VISIBLE, Rect(0, 0, 20, 20));
  const auto id = platform::HostWindowOf(panel);
  ASSERT_NE(id, 0u);
  // SetParent does not change styles, so the window is turned into a child before it gets its
  // parent.
  SetWindowLong(panel, GWL_STYLE, LONG(WS_CHILD | WS_VISIBLE));
  SetParent(panel, form);
  EXPECT_EQ(host().hostWindows().count(id), 0u);
  EXPECT_EQ(platform::HostWindowOf(panel), 0u);
  // With no parent it is a top-level window again and gets a host window, although the style still
  // says WS_CHILD.
  SetParent(panel, nullptr);
  EXPECT_NE(platform::HostWindowOf(panel), 0u);
}

TEST(Start, ChoosesTheHeadlessHostWithoutADisplayAndCannotOpenX11WithoutOne) {
  const char* display = std::getenv("DISPLAY");
  // Copied before the variable is removed, since the pointer from getenv may no longer hold
  // afterwards.
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  {
    // The inner scope ends the session; after it no current host may remain.
    auto session = platform::Start({platform::HostChoice::FromEnvironment, platform::ClockChoice::Real, {}});
    ASSERT_TRUE(session);
    EXPECT_STREQ(session->host().Name(), "headless");
    EXPECT_FALSE(session->host().Interactive()) << "nobody watches the headless host";
    EXPECT_EQ(session->virtualClock(), nullptr);
    EXPECT_EQ(platform::CurrentHost(), &session->host());
  }
  EXPECT_EQ(platform::CurrentHost(), nullptr);
  // Without a display to open, asking for X11 is an error, not a silent headless run.
  EXPECT_EQ(platform::Start({platform::HostChoice::X11, platform::ClockChoice::Real, {}}), nullptr);
  // Put back only if it was set before, so later tests find the environment unchanged.
  if (display) setenv("DISPLAY", saved.c_str(), 1);
}

TEST(Start, TheVirtualClockIsInstalledForTheSessionOnly) {
  {
    auto session = platform::Start({platform::HostChoice::Headless, platform::ClockChoice::Virtual, {}});
    ASSERT_TRUE(session && session->virtualClock());
    EXPECT_TRUE(platform::CurrentClock().IsVirtual());
  }
  // The session's end must bring back the real clock, or later tests would run on virtual time.
  EXPECT_FALSE(platform::CurrentClock().IsVirtual());
}

}  // namespace
}  // namespace wintest
