// Threads, events, mutexes, critical sections and waits, on the real clock.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <thread>
#include <vector>

#include "win32/LastError.h"
#include "win32/Log.h"
#include "win32/Threads.h"

namespace {

// These cases drive the Win32-style thread, event, mutex, wait and critical-section calls from the
// test's own thread and start helper threads to play the other side. Helpers hand results back
// through locals captured by reference or through the exit code, and a case waits for the helper's
// handle or event before it reads them, so plain variables are often enough. A wait with a zero
// time-out probes a state without blocking; an INFINITE one marks a point that must be reached for
// the case to go on. The last case checks the processor count against the calling thread's
// affinity instead.
DWORD ReturnParameter(LPVOID parameter) { return DWORD(reinterpret_cast<std::uintptr_t>(parameter)); }

TEST(Threads, ThreadRunsItsRoutineAndItsHandleSignalsTheEnd) {
  DWORD id = 0;
  // The 17 travels inside the pointer-sized parameter, is narrowed to a DWORD by the routine and
  // comes back as the exit code, so one number checks both directions.
  HANDLE thread = CreateThread(nullptr, 0, ReturnParameter, reinterpret_cast<LPVOID>(std::uintptr_t(17)), 0, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, GetCurrentThreadId());
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  DWORD exitCode = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &exitCode));
  EXPECT_EQ(exitCode, 17u);
  // An ended thread stays signalled.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(thread));
}

TEST(Threads, SuspendedThreadRunsOnlyAfterResume) {
  std::atomic<bool> ran{false};
  DWORD seenId = 0;
  DWORD id = 0;
  HANDLE thread = platform::CreateThread(
      [&] {
        // seenId needs no atomic: it is read only after the wait on the thread's handle, when this
        // body has ended.
        ran = true;
        seenId = GetCurrentThreadId();
        return DWORD(5);
      },
      CREATE_SUSPENDED, &id);
  DWORD exitCode = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &exitCode));
  EXPECT_EQ(exitCode, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  EXPECT_FALSE(ran.load());
  // ResumeThread returns the suspend count from before the call: 1 here, which lets the thread
  // start, and 0 further down, where nothing is suspended any more.
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(ran.load());
  EXPECT_EQ(seenId, id);  // the id handed out at creation is the thread's own
  EXPECT_EQ(ResumeThread(thread), 0u);
  CloseHandle(thread);
}

TEST(Threads, ClosingTheHandleOfARunningThreadLetsItFinish) {
  HANDLE done = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = platform::CreateThread([&] {
    WaitForSingleObject(go, INFINITE);
    SetEvent(done);
    return DWORD(0);
  });
  // The thread cannot have ended yet, because it is held until go is set on the next line; the
  // close therefore really hits a running thread.
  EXPECT_TRUE(CloseHandle(thread));
  SetEvent(go);
  // With the handle gone, done is the only way to learn that the thread got this far. It must be
  // awaited before the events are closed, since the thread uses both.
  EXPECT_EQ(WaitForSingleObject(done, INFINITE), WAIT_OBJECT_0);
  CloseHandle(go);
  CloseHandle(done);
}

TEST(Threads, InvalidHandlesFailAndAreLogged) {
  std::vector<std::string> lines;
  // The sink writes into a local vector, so the previous sink has to be put back before the case
  // returns.
  auto previous = platform::SetLogSink([&](std::string_view, std::string_view line) { lines.emplace_back(line); });
  HANDLE bogus = reinterpret_cast<HANDLE>(std::uintptr_t(0xDEAD0));
  EXPECT_EQ(WaitForSingleObject(bogus, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(CloseHandle(bogus));
  EXPECT_FALSE(SetEvent(bogus));
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  EXPECT_FALSE(ReleaseMutex(event));  // an event is not a mutex
  EXPECT_TRUE(CloseHandle(event));
  EXPECT_FALSE(CloseHandle(event));
  platform::SetLogSink(previous);
  // One line per failed call: the wait, close and set on the bogus value, the mutex release on an
  // event, and the second close of the event. The successful close adds none.
  EXPECT_EQ(lines.size(), 5u);
}

// One row per event kind: what successive waits see after one SetEvent.
struct EventCase {
  const char* name;
  BOOL manualReset;
  BOOL initial;
  bool set;
  // The expected results in order; their number also decides how many waits the test makes.
  std::vector<DWORD> waits;
};

class EventTest : public ::testing::TestWithParam<EventCase> {};

// Each row creates its event, sets it if asked and probes it without blocking. For auto_reset_set
// the first wait consumes the set and gives WAIT_OBJECT_0, so the second gives WAIT_TIMEOUT; a
// manual-reset event would satisfy both.
TEST_P(EventTest, WaitsSeeTheEventAsItsKindSays) {
  const EventCase& row = GetParam();
  HANDLE event = CreateEvent(nullptr, row.manualReset, row.initial, nullptr);
  if (row.set) SetEvent(event);
  std::vector<DWORD> results;
  for (size_t i = 0; i < row.waits.size(); ++i) results.push_back(WaitForSingleObject(event, 0));
  EXPECT_EQ(results, row.waits);
  // Matters for the manual-reset row, whose event is still set after its three waits; the others
  // are already unset here.
  ResetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, EventTest,
    ::testing::Values(EventCase{"auto_reset_set", FALSE, FALSE, true, {WAIT_OBJECT_0, WAIT_TIMEOUT}},
                      EventCase{"auto_reset_initially_set", FALSE, TRUE, false, {WAIT_OBJECT_0, WAIT_TIMEOUT}},
                      EventCase{"manual_reset_set", TRUE, FALSE, true, {WAIT_OBJECT_0, WAIT_OBJECT_0, WAIT_OBJECT_0}},
                      EventCase{"not_set", TRUE, FALSE, false, {WAIT_TIMEOUT}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Events, AutoResetEventReleasesOneWaiterPerSet) {
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  HANDLE wokeOne = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  std::atomic<int> woken{0};
  std::vector<HANDLE> threads;
  for (int i = 0; i < 3; ++i) {
    threads.push_back(platform::CreateThread([&] {
      WaitForSingleObject(event, INFINITE);
      // Counted before wokeOne is set, so the main thread sees the new count as soon as its wait
      // returns.
      ++woken;
      SetEvent(wokeOne);
      return DWORD(0);
    }));
  }
  for (int round = 1; round <= 3; ++round) {
    SetEvent(event);
    // Waiting here between sets is essential: setting an auto-reset event that is already set has
    // no further effect, so two quick sets could release one thread and leave another blocked
    // forever.
    ASSERT_EQ(WaitForSingleObject(wokeOne, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(woken.load(), round);
  }
  EXPECT_EQ(WaitForMultipleObjects(DWORD(threads.size()), threads.data(), TRUE, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);  // every set was taken by one waiter
  for (HANDLE thread : threads) CloseHandle(thread);
  CloseHandle(event);
  CloseHandle(wokeOne);
}

TEST(Mutexes, OwnerMayReenterOthersWaitAndOnlyTheOwnerReleases) {
  // Created already owned by this thread, which counts as the first of its two acquisitions.
  HANDLE mutex = CreateMutex(nullptr, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // recursion: count 2
  DWORD otherResult = 0;
  BOOL otherRelease = TRUE;
  DWORD otherError = 0;
  // The probe has to be another thread, because this one would simply re-enter the mutex.
  HANDLE probe = platform::CreateThread([&] {
    otherResult = WaitForSingleObject(mutex, 0);
    otherRelease = ReleaseMutex(mutex);
    // The last error is kept per thread, so it must be read here, right after the failed release,
    // and not by the main thread.
    otherError = GetLastError();
    return DWORD(0);
  });
  WaitForSingleObject(probe, INFINITE);
  CloseHandle(probe);
  EXPECT_EQ(otherResult, WAIT_TIMEOUT);
  EXPECT_FALSE(otherRelease);
  EXPECT_EQ(otherError, ERROR_NOT_OWNER);

  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(ReleaseMutex(mutex));  // released as often as taken
  // Starts as a value the wait should not give, so a thread that never stored its result cannot
  // pass.
  DWORD taken = WAIT_FAILED;
  HANDLE taker = platform::CreateThread([&] {
    taken = WaitForSingleObject(mutex, INFINITE);
    ReleaseMutex(mutex);
    return DWORD(0);
  });
  WaitForSingleObject(taker, INFINITE);
  CloseHandle(taker);
  EXPECT_EQ(taken, WAIT_OBJECT_0);
  CloseHandle(mutex);
}

TEST(Mutexes, MutexOfAThreadThatEndedIsAbandonedToTheNextWaiter) {
  HANDLE mutex = CreateMutex(nullptr, FALSE, nullptr);
  HANDLE owner = platform::CreateThread([&] {
    WaitForSingleObject(mutex, INFINITE);
    return DWORD(0);  // ends without releasing
  });
  WaitForSingleObject(owner, INFINITE);
  CloseHandle(owner);
  HANDLE objects[] = {CreateEvent(nullptr, TRUE, FALSE, nullptr), mutex};
  // The mutex stands at index 1 and the event at index 0 is unset, hence WAIT_ABANDONED_0 + 1. An
  // abandoned wait still grants ownership, which is why the release that follows succeeds.
  EXPECT_EQ(WaitForMultipleObjects(2, objects, FALSE, 0), WAIT_ABANDONED_0 + 1);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // abandonment is reported once
  ReleaseMutex(mutex);
  CloseHandle(objects[0]);
  CloseHandle(mutex);
}

TEST(Waits, WaitAnyReportsTheFirstSignalledAndWaitAllTakesAllAtOnce) {
  HANDLE first = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  HANDLE second = CreateEvent(nullptr, FALSE, TRUE, nullptr);
  HANDLE both[] = {first, second};
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
  // The failed wait-all took nothing: the second event is still set.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  SetEvent(first);
  SetEvent(second);
  // Both events had to be set again, because the wait-any above consumed the second one.
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT);  // both auto-reset
  // A count of zero is an error, not a wait that is trivially satisfied.
  EXPECT_EQ(WaitForMultipleObjects(0, both, FALSE, 0), WAIT_FAILED);
  CloseHandle(first);
  CloseHandle(second);
}

TEST(Waits, WorkerSignalWakesABlockedWaiter) {
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  HANDLE worker = platform::CreateThread([&] {
    SetEvent(event);
    return DWORD(0);
  });
  // Either order works: if the worker signals first, the event stays set until this wait takes it.
  EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
  WaitForSingleObject(worker, INFINITE);
  CloseHandle(worker);
  CloseHandle(event);
}

TEST(CriticalSections, RecursiveAndExclusive) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  // Entering again from the owning thread adds a level, so two leaves are needed below before the
  // section is free.
  EXPECT_TRUE(TryEnterCriticalSection(&section));
  BOOL otherEntered = TRUE;
  HANDLE other = platform::CreateThread([&] {
    otherEntered = TryEnterCriticalSection(&section);
    return DWORD(0);
  });
  WaitForSingleObject(other, INFINITE);
  CloseHandle(other);
  EXPECT_FALSE(otherEntered);
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  DeleteCriticalSection(&section);
  EXPECT_EQ(section.implementation, nullptr);
}

TEST(CriticalSections, GuardsACounterAcrossThreads) {
  platform::CriticalSection section;
  int counter = 0;
  std::vector<HANDLE> threads;
  for (int t = 0; t < 4; ++t) {
    threads.push_back(platform::CreateThread([&] {
      for (int i = 0; i < 10000; ++i) {
        // Locked and unlocked on every pass, so the four threads interleave. Without it,
        // increments of the plain int could be lost and the total fall short of 4 * 10000.
        platform::CriticalSectionLock lock(section);
        ++counter;
      }
      return DWORD(0);
    }));
  }
  // Has to come before counter is read and before the locals captured by reference go away.
  WaitForMultipleObjects(DWORD(threads.size()), threads.data(), TRUE, INFINITE);
  for (HANDLE thread : threads) CloseHandle(thread);
  EXPECT_EQ(counter, 40000);
}

TEST(Threads, UniqueHandleClosesOnce) {
  HANDLE raw = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  {
    platform::UniqueHandle owned(raw);
    platform::UniqueHandle moved = std::move(owned);
    EXPECT_FALSE(owned);
    EXPECT_TRUE(moved);
  }
  // raw is kept only to probe the handle: both wrappers are destroyed by now, and the one that was
  // moved to has closed it.
  EXPECT_EQ(WaitForSingleObject(raw, 0), WAIT_FAILED);  // closed
}

// Worker threads are counted from the processors the process may use, not from those the machine
// has: confined to one or two of them, as under taskset, it counts one or two.
TEST(Threads, UsableProcessorsFollowTheAffinity) {
  cpu_set_t all;
  CPU_ZERO(&all);
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(platform::UsableProcessors(), unsigned(CPU_COUNT(&all)));
  std::vector<int> usable;
  // Collects at most two processors, so a machine with a single usable one runs only the first
  // round below.
  for (int cpu = 0; cpu < CPU_SETSIZE && usable.size() < 2; ++cpu)
    if (CPU_ISSET(cpu, &all)) usable.push_back(cpu);
  for (size_t count = 1; count <= usable.size(); ++count) {
    unsigned counted = 0;
    // The mask is narrowed on a separate thread so that the test's own thread keeps its affinity.
    // With processors 2 and 5 usable, round one pins to 2 and expects 1, round two pins to both
    // and expects 2. If pinning fails, counted stays 0 and the check reports it.
    std::thread confined([&] {
      cpu_set_t some;
      CPU_ZERO(&some);
      for (size_t i = 0; i < count; ++i) CPU_SET(usable[i], &some);
      if (pthread_setaffinity_np(pthread_self(), sizeof some, &some) == 0) counted = platform::UsableProcessors();
    });
    confined.join();
    EXPECT_EQ(counted, count);
  }
}

}  // namespace
