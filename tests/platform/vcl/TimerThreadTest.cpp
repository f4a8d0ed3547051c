// TTimer on the virtual clock, deferred Release, and TThread: Synchronize while the GUI thread
// pumps, FreeOnTerminate threads joined and deleted on the GUI thread, WaitFor, and a shutdown
// that never deadlocks on a worker waiting in Synchronize.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "vcl/Component.h"
#include "vcl/SyncObjs.h"
#include "vcl/Thread.h"
#include "vcl/Timer.h"
#include "win32/Clock.h"
#include "win32/LogCapture.h"
#include "win32/MessageLoop.h"

namespace {

TEST(TTimer, FiresEveryIntervalOnTheVirtualClock) {
  platform::ScopedVirtualClock clock(5000);
  TComponent form(nullptr);
  auto* timer = new TTimer(&form);
  std::vector<DWORD> fired;
  timer->SetInterval(100);
  timer->SetOnTimer([&](TObject* sender) {
    EXPECT_EQ(sender, timer);
    fired.push_back(GetTickCount());
  });
  platform::PumpFor(350);
  EXPECT_EQ(fired, (std::vector<DWORD>{5100, 5200, 5300}));
  timer->SetEnabled(false);
  platform::PumpFor(300);
  EXPECT_EQ(fired.size(), 3u);
  timer->SetEnabled(true);  // starts a whole interval from now
  timer->SetInterval(50);
  platform::PumpFor(120);
  EXPECT_EQ(fired.back(), 5750u);
  timer->SetInterval(0);  // stops
  platform::PumpFor(200);
  EXPECT_EQ(fired.size(), 5u);
}

TEST(TTimer, WithoutHandlerNothingRunsAndAFreedTimerIsSilent) {
  platform::ScopedVirtualClock clock;
  int ticks = 0;
  auto* timer = new TTimer(nullptr);
  timer->SetInterval(10);
  platform::PumpFor(50);  // enabled, no handler: no timer at all
  timer->SetOnTimer([&](TObject*) { ++ticks; });
  platform::PumpFor(25);
  EXPECT_EQ(ticks, 2);
  timer->Free();
  platform::PumpFor(50);
  EXPECT_EQ(ticks, 2);
}

// A component that ends itself from inside its own event, as a popup does.
class TSelfCloser : public TComponent {
 public:
  TSelfCloser(TComponent* owner, bool* gone) : TComponent(owner), gone_(gone) {}
  ~TSelfCloser() override { *gone_ = true; }
  void Click() {
    Release();
    clicked = true;  // still alive after Release: freed only when the queue gets there
  }
  bool clicked = false;

 private:
  bool* gone_;
};

TEST(Release, FreesTheComponentFromTheQueueAfterItsHandler) {
  TComponent form(nullptr);
  bool gone = false;
  auto* closer = new TSelfCloser(&form, &gone);
  TTimer timer(nullptr);
  timer.SetInterval(10);
  platform::ScopedVirtualClock clock;
  timer.SetOnTimer([&](TObject*) {
    timer.SetEnabled(false);
    closer->Click();
    EXPECT_FALSE(gone);
  });
  platform::PumpUntil([&] { return gone; }, 1000);
  EXPECT_TRUE(gone);
  EXPECT_EQ(form.ComponentCount(), 0);
}

TEST(Release, OwnerFreeingFirstMakesTheReleaseANoOp) {
  bool gone = false;
  auto* form = new TComponent(nullptr);
  auto* closer = new TSelfCloser(form, &gone);
  closer->Release();
  closer->Release();  // twice is harmless
  form->Free();
  EXPECT_TRUE(gone);
  platform::ProcessMessages();  // the queued releases find nothing to free
}

class TWorker : public TThread {
 public:
  explicit TWorker(std::function<void(TWorker&)> body, bool suspended = false)
      : TThread(true), body_(std::move(body)) {
    if (!suspended) Start();
  }
  using TThread::Synchronize;

 protected:
  void Execute() override { body_(*this); }

 private:
  std::function<void(TWorker&)> body_;
};

TEST(TThread, SynchronizeRunsOnTheGuiThreadWhileItPumps) {
  const DWORD gui = GetCurrentThreadId();
  std::vector<DWORD> ranOn;
  std::atomic<int> steps{0};
  TWorker worker([&](TWorker& self) {
    for (int i = 0; i < 3; ++i) {
      self.Synchronize([&] { ranOn.push_back(GetCurrentThreadId()); });
      ++steps;
    }
    self.ReturnValue = 7;
  });
  platform::PumpUntil([&] { return worker.Finished(); }, INFINITE);
  EXPECT_EQ(steps.load(), 3);
  EXPECT_EQ(ranOn, (std::vector<DWORD>(3, gui)));
  EXPECT_EQ(worker.WaitFor(), 7);
}

TEST(TThread, SynchronizeCarriesTheExceptionBackToTheWorker) {
  std::string seen;
  TWorker worker([&](TWorker& self) {
    try {
      self.Synchronize([] { throw EConvertError("bad value"); });
    } catch (const EConvertError& error) {
      seen = error.Message;
    }
  });
  worker.WaitFor();  // runs the call itself while it waits
  EXPECT_EQ(seen, "bad value");
}

TEST(TThread, WaitForOnTheGuiThreadRunsSynchronizeAndOnTerminate) {
  int calls = 0;
  std::vector<std::string> order;
  TWorker worker(
      [&](TWorker& self) {
        self.Synchronize([&] { ++calls; });
        self.Synchronize([&] { ++calls; });
      },
      true);
  worker.OnTerminate = [&](TObject* sender) {
    EXPECT_EQ(GetCurrentThreadId(), TThread::MainThreadID());
    order.push_back("terminate");
  };
  EXPECT_TRUE(worker.Suspended());
  EXPECT_THROW(worker.WaitFor(), EThread);
  worker.Start();
  EXPECT_THROW(worker.Start(), EThread);
  worker.WaitFor();
  order.push_back("after WaitFor");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(order, (std::vector<std::string>{"terminate", "after WaitFor"}));
  platform::ProcessMessages();  // nothing left for the pump: OnTerminate ran once
  EXPECT_EQ(order.size(), 2u);
}

TEST(TThread, FreeOnTerminateIsJoinedAndDeletedOnTheGuiThread) {
  struct TFreed : TWorker {
    TFreed(std::function<void(TWorker&)> body, bool* deleted, DWORD* deletedOn)
        : TWorker(std::move(body), true), deleted_(deleted), deletedOn_(deletedOn) {}
    ~TFreed() override {
      *deleted_ = true;
      *deletedOn_ = GetCurrentThreadId();
    }
    bool* deleted_;
    DWORD* deletedOn_;
  };
  bool deleted = false;
  DWORD deletedOn = 0;
  bool terminated = false;
  auto* worker = new TFreed([](TWorker&) {}, &deleted, &deletedOn);
  worker->FreeOnTerminate = true;
  worker->OnTerminate = [&](TObject*) { terminated = !deleted; };
  worker->Start();
  platform::PumpUntil([&] { return deleted; }, INFINITE);
  EXPECT_TRUE(terminated);  // OnTerminate ran before the delete
  EXPECT_EQ(deletedOn, GetCurrentThreadId());
}

TEST(TThread, ShutdownWithAWorkerWaitingInSynchronize) {
  platform::LogCapture log;
  std::atomic<bool> waiting{false};
  bool ran = false;
  TSimpleEvent entered;
  auto* stuck = new TWorker([&](TWorker& self) {
    entered.SetEvent();
    self.Synchronize([&] { ran = true; });  // the GUI thread never pumps for it
    waiting = true;
  });
  auto* idle = new TWorker([](TWorker& self) {
    while (!self.Terminated()) Sleep(1);
  });
  idle->FreeOnTerminate = true;
  TWorker neverStarted([](TWorker&) {}, true);
  ASSERT_EQ(entered.WaitFor(), wrSignaled);
  TThread::ShutdownThreads();  // returns: every thread joined, the FreeOnTerminate one deleted
  EXPECT_FALSE(ran);
  EXPECT_TRUE(waiting);
  EXPECT_TRUE(stuck->Finished());
  EXPECT_TRUE(stuck->Terminated());
  delete stuck;
  // Afterwards threads work as before.
  int value = 0;
  TWorker after([&](TWorker& self) { self.Synchronize([&] { value = 1; }); });
  after.WaitFor();
  EXPECT_EQ(value, 1);
}

TEST(TThread, DestructorEndsARunningAndANeverStartedThread) {
  TSimpleEvent started;
  {
    TWorker running([&](TWorker& self) {
      started.SetEvent();
      while (!self.Terminated()) Sleep(1);
    });
    ASSERT_EQ(started.WaitFor(), wrSignaled);
  }
  bool executed = false;
  { TWorker suspended([&](TWorker&) { executed = true; }, true); }
  EXPECT_FALSE(executed);
  platform::ProcessMessages();  // end notes of deleted threads are gone with them
}

TEST(SyncObjs, EventWaitsOnTheClockAndCriticalSectionIsRecursive) {
  platform::ScopedVirtualClock clock;
  TEvent automatic(false, true);
  EXPECT_EQ(automatic.WaitFor(0), wrSignaled);
  EXPECT_EQ(automatic.WaitFor(50), wrTimeout);  // the driver thread's wait advances the clock
  EXPECT_EQ(GetTickCount(), 50u);
  TSimpleEvent manual;
  manual.SetEvent();
  EXPECT_EQ(manual.WaitFor(0), wrSignaled);
  EXPECT_EQ(manual.WaitFor(0), wrSignaled);
  manual.ResetEvent();
  EXPECT_EQ(manual.WaitFor(0), wrTimeout);
  TCriticalSection section;
  section.Enter();
  EXPECT_TRUE(section.TryEnter());
  section.Leave();
  section.Leave();
}

}  // namespace
