// Timers, Sleep and timed waits on the virtual clock: nothing here depends on the wall clock.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "QueueFixture.h"
#include "win32/Clock.h"
#include "win32/MessageLoop.h"
#include "win32/Messages.h"
#include "win32/Threads.h"

namespace {

using win32test::QueueTest;

// Runs timers, sleeps and timed waits against a clock that starts at tick 1000 and moves when a
// test advances it or when a pump, sleep or wait on the test's thread skips ahead, so expected
// times are exact. A typical case arms a timer on a TimerWindow, pumps or advances, then compares
// the recorded (id, tick) pairs with a list. Thread timers have no window, so they report through
// a global log instead. The final case does without the fixture, to see which clock is current
// when none is installed.
class VirtualTimeTest : public QueueTest {
 protected:
  platform::ScopedVirtualClock clock_{1000};
};

// A window that records (timer id, time) for each WM_TIMER.
struct TimerWindow {
  TimerWindow() {
    // The handler captures this, so a TimerWindow must stay at its address while its window
    // exists.
    handle = platform::CreateMessageWindow([this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (message == WM_TIMER) {
        // Recorded before onTimer runs, so a callback that looks at fired already finds its own
        // firing there.
        fired.emplace_back(wParam, GetTickCount());
        if (onTimer) onTimer(wParam);
        return 0;
      }
      return DefWindowProc(window, message, wParam, lParam);
    });
  }
  ~TimerWindow() { DestroyWindow(handle); }
  HWND handle;
  std::vector<std::pair<UINT_PTR, DWORD>> fired;
  // Optional: while it is empty, firings are just recorded.
  std::function<void(UINT_PTR)> onTimer;
};

using Fired = std::vector<std::pair<UINT_PTR, DWORD>>;

TEST_F(VirtualTimeTest, TickCountFollowsTheVirtualClock) {
  EXPECT_EQ(GetTickCount(), 1000u);
  clock_->Advance(250);
  EXPECT_EQ(GetTickCount(), 1250u);
  EXPECT_EQ(GetTickCount64(), 1250u);
}

TEST_F(VirtualTimeTest, TimersFireInOrderAtTheirTimes) {
  TimerWindow window;
  // 20 ms periodic, 30 ms one-shot (killed in its handler), 50 ms periodic.
  window.onTimer = [&](UINT_PTR id) {
    // Killing the timer from its own handler is what makes it one-shot; otherwise it would fire
    // again at 1060 and 1090.
    if (id == 2) KillTimer(window.handle, 2);
  };
  ASSERT_NE(SetTimer(window.handle, 1, 20, nullptr), 0u);
  ASSERT_NE(SetTimer(window.handle, 2, 30, nullptr), 0u);
  ASSERT_NE(SetTimer(window.handle, 3, 50, nullptr), 0u);
  EXPECT_EQ(platform::PumpFor(100), platform::PumpResult::TimedOut);
  EXPECT_EQ(GetTickCount(), 1100u);
  // The pump includes its final instant: at 1100 timers 1 (5 * 20) and 3 (2 * 50) are both due and
  // both delivered, timer 1 first.
  const Fired expected = {{1, 1020}, {2, 1030}, {1, 1040}, {3, 1050}, {1, 1060}, {1, 1080}, {1, 1100}, {3, 1100}};
  EXPECT_EQ(window.fired, expected);
}

TEST_F(VirtualTimeTest, MissedPeriodsGiveOneTimerMessageAndKeepThePhase) {
  TimerWindow window;
  SetTimer(window.handle, 1, 30, nullptr);
  clock_->Advance(100);  // periods at 1030, 1060, 1090 pass unpumped
  EXPECT_TRUE(platform::ProcessMessages());
  EXPECT_EQ(window.fired, (Fired{{1, 1100}}));
  // The phase still counts from 1000: the next period is 1000 + 4 * 30 = 1120, not 1100 + 30 =
  // 1130, so 20 ms are enough to reach it.
  EXPECT_EQ(platform::PumpFor(20), platform::PumpResult::TimedOut);
  EXPECT_EQ(window.fired, (Fired{{1, 1100}, {1, 1120}}));
}

TEST_F(VirtualTimeTest, SetTimerAgainRestartsTheTimerAndKillTimerStopsIt) {
  TimerWindow window;
  SetTimer(window.handle, 1, 50, nullptr);
  clock_->Advance(40);
  SetTimer(window.handle, 1, 50, nullptr);  // due again 50 ms from now
  // Pumps from 1040 to 1100. The original due time, 1050, passes silently; the restarted timer
  // fires at 1040 + 50 = 1090 and would next be due at 1140.
  EXPECT_EQ(platform::PumpFor(60), platform::PumpResult::TimedOut);
  EXPECT_EQ(window.fired, (Fired{{1, 1090}}));
  EXPECT_TRUE(KillTimer(window.handle, 1));
  EXPECT_FALSE(KillTimer(window.handle, 1));
  EXPECT_EQ(platform::PumpFor(200), platform::PumpResult::TimedOut);
  EXPECT_EQ(window.fired.size(), 1u);
}

TEST_F(VirtualTimeTest, TimerMessagesComeAfterPostedMessages) {
  TimerWindow window;
  std::vector<UINT> order;
  const platform::HookId filter = platform::AddMessageFilter([&](MSG& message) {
    order.push_back(message.message);
    // False lets the message go on, so the filter only observes.
    return false;
  });
  SetTimer(window.handle, 1, 10, nullptr);
  clock_->Advance(10);
  // Posted after the timer fell due, yet expected first: the order comes from the kind of message,
  // not from which was ready earlier.
  PostMessage(window.handle, WM_USER, 0, 0);
  EXPECT_TRUE(platform::ProcessMessages());
  platform::RemoveMessageFilter(filter);
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_TIMER}));
  KillTimer(window.handle, 1);
}

TEST_F(VirtualTimeTest, DestroyedWindowLosesItsTimers) {
  auto window = std::make_unique<TimerWindow>();
  SetTimer(window->handle, 1, 10, nullptr);
  // Makes the timer due before the window goes, so a firing that is already pending must vanish
  // too, not just later ones.
  clock_->Advance(10);
  window.reset();
  EXPECT_EQ(platform::PumpFor(50), platform::PumpResult::TimedOut);
  EXPECT_EQ(Drain(), 0);
}

// A timer procedure is a plain function pointer and can capture nothing, so it finds its log here.
// It points at a local of the running test and must be cleared before that test returns.
std::vector<std::pair<UINT_PTR, DWORD>>* g_threadTimerLog = nullptr;

// Records the time passed to it rather than asking the clock, so the argument itself is checked.
void RecordThreadTimer(HWND window, UINT message, UINT_PTR id, DWORD time) {
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(message, WM_TIMER);
  g_threadTimerLog->emplace_back(id, time);
}

TEST_F(VirtualTimeTest, ThreadTimersCallTheirProcedureThroughDispatch) {
  Fired log;
  g_threadTimerLog = &log;
  // With no window and id 0, SetTimer picks the id; the returned value is the only way to replace
  // or kill this timer later.
  const UINT_PTR first = SetTimer(nullptr, 0, 25, RecordThreadTimer);
  const UINT_PTR second = SetTimer(nullptr, 0, 40, RecordThreadTimer);
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  EXPECT_EQ(SetTimer(nullptr, first, 30, RecordThreadTimer), first);  // replaces it
  EXPECT_EQ(platform::PumpFor(60), platform::PumpResult::TimedOut);
  EXPECT_TRUE(KillTimer(nullptr, first));
  EXPECT_TRUE(KillTimer(nullptr, second));
  g_threadTimerLog = nullptr;
  // The replaced timer runs at 30 ms from 1000, giving 1030 and 1060, with no trace of its old 25
  // ms. The second fires at 1040 and is next due at 1080, after the pump has ended.
  EXPECT_EQ(log, (Fired{{first, 1030}, {second, 1040}, {first, 1060}}));
}

TEST_F(VirtualTimeTest, ForgedTimerMessageDoesNotCallAProcedure) {
  Fired log;
  g_threadTimerLog = &log;
  MSG forged;
  forged.message = WM_TIMER;
  forged.wParam = 12345;
  // A timer message carries its procedure's address in lParam. No timer was set with this id, so
  // dispatch must not call the address; the log is connected so that a call would show up as an
  // entry.
  forged.lParam = reinterpret_cast<LPARAM>(&RecordThreadTimer);
  DispatchMessage(&forged);
  g_threadTimerLog = nullptr;
  EXPECT_TRUE(log.empty());
}

TEST_F(VirtualTimeTest, ShortIntervalsAreRaisedToTheMinimumWithALogLine) {
  TimerWindow window;
  SetTimer(window.handle, 1, 1, nullptr);
  EXPECT_TRUE(Logged("raised to 10"));
  EXPECT_EQ(platform::PumpFor(10), platform::PumpResult::TimedOut);
  // Had the 1 ms interval been kept, firings would have been recorded from 1001 on.
  EXPECT_EQ(window.fired, (Fired{{1, 1010}}));
}

TEST_F(VirtualTimeTest, SleepOnTheDriverThreadAdvancesTheClockInsteadOfBlocking) {
  TimerWindow window;
  SetTimer(window.handle, 1, 100, nullptr);
  Sleep(250);
  EXPECT_EQ(GetTickCount(), 1250u);
  // Sleep does not dispatch; the due timer is there for the next pump.
  EXPECT_TRUE(window.fired.empty());
  EXPECT_TRUE(platform::ProcessMessages());
  // The periods at 1100 and 1200 both passed during the sleep, but they yield a single message,
  // stamped with the time it is handled.
  EXPECT_EQ(window.fired, (Fired{{1, 1250}}));
}

TEST_F(VirtualTimeTest, TimedWaitOnTheDriverThreadAdvancesToItsTimeOut) {
  HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 5000), WAIT_TIMEOUT);
  EXPECT_EQ(GetTickCount(), 6000u);
  SetEvent(event);
  // An event that is already set satisfies the wait at once, so the clock stays at 6000.
  EXPECT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount(), 6000u);
  CloseHandle(event);
}

TEST_F(VirtualTimeTest, MessageWaitEndsAtTheFirstTimerBeforeItsTimeOut) {
  TimerWindow window;
  SetTimer(window.handle, 1, 30, nullptr);
  // With no handles to wait for, only input can end this wait, and input is reported as
  // WAIT_OBJECT_0 plus the handle count, here 0.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT), WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount(), 1030u);
  // Without timer input in the mask, the wait runs to its time-out.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_POSTMESSAGE), WAIT_TIMEOUT);
  // 1030 + 100: the full time-out was used up, although the timer came due again on the way.
  EXPECT_EQ(GetTickCount(), 1130u);
  KillTimer(window.handle, 1);
}

TEST_F(VirtualTimeTest, GetMessageLoopRunsThroughVirtualTimeUntilQuit) {
  TimerWindow window;
  window.onTimer = [&](UINT_PTR) {
    // The third firing is already in the list when this runs, so the loop ends at tick 4000.
    if (window.fired.size() == 3) PostQuitMessage(0);
  };
  SetTimer(window.handle, 7, 1000, nullptr);
  EXPECT_EQ(platform::RunMessageLoop(), 0);
  EXPECT_EQ(window.fired, (Fired{{7, 2000}, {7, 3000}, {7, 4000}}));
  KillTimer(window.handle, 7);
}

TEST_F(VirtualTimeTest, OtherThreadsBlockUntilTheClockPassesTheirDeadline) {
  std::atomic<DWORD> result{0};
  std::atomic<DWORD> startTick{0};
  std::atomic<DWORD> endTick{0};
  HANDLE never = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE worker = platform::CreateThread([&] {
    // Measured rather than assumed to be 1000, because the main thread may have advanced the clock
    // before this line runs.
    startTick = GetTickCount();
    result = WaitForSingleObject(never, 500);  // not the driver: waits for virtual time to pass
    endTick = GetTickCount();
    return DWORD(0);
  });
  // Zero time-outs never move the clock; only the driver's Advance does.
  while (WaitForSingleObject(worker, 0) == WAIT_TIMEOUT) clock_->Advance(10);
  EXPECT_EQ(result.load(), WAIT_TIMEOUT);
  // Not an exact match: the clock moves in steps of 10, and the main thread may advance it further
  // before the worker wakes and reads it.
  EXPECT_GE(endTick.load(), startTick.load() + 500);
  CloseHandle(worker);
  CloseHandle(never);
}

TEST_F(VirtualTimeTest, WouldBlockHandlerRunsBeforeTimeIsAdvanced) {
  TimerWindow window;
  int steps = 0;
  clock_->SetWouldBlockHandler([&] {
    // A scripted step: the first one posts work, the second ends the loop.
    ++steps;
    if (steps == 1) PostMessage(window.handle, WM_USER, 0, 0);
    if (steps == 2) PostQuitMessage(0);
    return true;
  });
  // Gives the loop a time it could skip to, 1100, so that the unchanged tick below proves the
  // handler was asked first.
  SetTimer(window.handle, 1, 100, nullptr);
  EXPECT_EQ(platform::RunMessageLoop(), 0);
  // The handler refers to locals of this test, while the clock belongs to the fixture and outlives
  // them.
  clock_->SetWouldBlockHandler(nullptr);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(GetTickCount(), 1000u);  // the steps ran first; time never had to move
  EXPECT_TRUE(window.fired.empty());
}

TEST(Clock, RealClockIsInstalledWhenNoTestClockIs) {
  EXPECT_FALSE(platform::CurrentClock().IsVirtual());
  {
    platform::VirtualClock clock(5);
    // Declared after the clock, so it is destroyed first and the clock is no longer installed when
    // it goes away.
    platform::ScopedClock scope(clock);
    EXPECT_TRUE(platform::CurrentClock().IsVirtual());
    EXPECT_EQ(GetTickCount(), 5u);
  }
  EXPECT_FALSE(platform::CurrentClock().IsVirtual());
}

}  // namespace
