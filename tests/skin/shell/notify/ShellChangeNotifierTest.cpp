// The folder change notifier on its inotify worker: which filters ask for which events, starting
// only with OnChange, reports on the GUI thread, sub-tree watches of new folders, new options for
// a running worker, a root that cannot be watched, and stopping a waiting or reporting worker.
#include <gtest/gtest.h>
#include <sys/inotify.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "skin/shell/ShellChangeNotifier.h"
#include "testsupport/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the GUI thread's Synchronize calls until `done` holds, for at most ten seconds.
bool PumpUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    TThread::CheckSynchronize();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void Touch(const std::string& path) { std::ofstream(path) << "x"; }

TEST(ShellChangeFlags, EachFilterKeepsItsBitAndSecurityBecomes0x100) {
  const struct {
    TNotifyFilters filters;
    std::uint32_t flags;
  } cases[] = {
      {{nfFileNameChange}, 0x1},  {{nfDirNameChange}, 0x2}, {{nfAttributeChange}, 0x4},
      {{nfSizeChange}, 0x8},      {{nfWriteChange}, 0x10},  {{nfSecurityChange}, 0x100},
      {{nfFileNameChange, nfDirNameChange}, 0x3}, {{}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(NotifyFiltersToFlags(c.filters), c.flags) << c.flags;
}

TEST(ShellChangeFlags, EventsCountOnlyForTheFiltersThatAskForThem) {
  const struct {
    std::uint32_t flags, event;
    bool change;
  } cases[] = {
      {0x1, IN_CREATE, true},           {0x1, IN_CREATE | IN_ISDIR, false}, {0x2, IN_MOVED_TO | IN_ISDIR, true},
      {0x2, IN_DELETE, false},          {0x4, IN_ATTRIB, true},             {0x100, IN_ATTRIB, true},
      {0x3, IN_ATTRIB, false},          {0x8, IN_MODIFY, true},             {0x10, IN_CLOSE_WRITE, true},
      {0x3, IN_MODIFY, false},          {0x1, IN_Q_OVERFLOW, true},         {0x3, IN_IGNORED, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(InotifyEventIsChange(c.flags, c.event), c.change) << std::hex << c.flags << " " << c.event;
  // A folder is followed whatever is reported, so that a sub-tree watch sees folders made later.
  EXPECT_TRUE(ChangeFlagsToInotifyMask(0x4) & IN_CREATE);
  EXPECT_EQ(ChangeFlagsToInotifyMask(0x100) & (IN_ATTRIB | IN_MODIFY), std::uint32_t(IN_ATTRIB));
}

// A notifier watching a temporary folder, counting its reports and where they ran.
struct Watch {
  testsupport::TempDir dir;
  std::unique_ptr<TspShellChangeNotifier> notifier = std::make_unique<TspShellChangeNotifier>(nullptr);
  int calls = 0;
  bool offGuiThread = false;

  void Start(bool subTree) {
    notifier->SetRoot(dir.path());
    notifier->SetWatchSubTree(subTree);
    notifier->SetOnChange([this] {
      ++calls;
      if (GetCurrentThreadId() != TThread::MainThreadID()) offGuiThread = true;
    });
    ASSERT_NE(notifier->Thread(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return notifier->Thread()->Watching(); }));
  }
};

TEST(ShellChangeNotifierThreads, WithoutOnChangeNoThreadIsMade) {
  Watch watch;
  watch.notifier->SetRoot(watch.dir.path());
  watch.notifier->Start();
  EXPECT_EQ(watch.notifier->Thread(), nullptr);
  EXPECT_EQ(watch.notifier->Root(), watch.dir.path());
  EXPECT_TRUE(watch.notifier->WatchSubTree());
  EXPECT_EQ(watch.notifier->NotifyFilters(), (TNotifyFilters{nfFileNameChange, nfDirNameChange}));
}

TEST(ShellChangeNotifierThreads, ANewFileIsReportedOnceOnTheGuiThread) {
  Watch watch;
  watch.Start(false);
  Touch(watch.dir / "new.txt");
  ASSERT_TRUE(PumpUntil([&] { return watch.calls > 0; }));
  EXPECT_FALSE(watch.offGuiThread);
  EXPECT_EQ(watch.notifier->Thread()->ChangesSeen(), 1);
  EXPECT_EQ(watch.calls, 1);
}

TEST(ShellChangeNotifierThreads, AFolderMadeAfterTheStartIsWatchedWithTheSubTree) {
  Watch watch;
  watch.Start(true);
  fs::create_directories(watch.dir / "later/deeper");
  // Its report comes after the worker added the new folders' watches.
  ASSERT_TRUE(PumpUntil([&] { return watch.calls > 0; }));
  const int before = watch.calls;
  Touch(watch.dir / "later/deeper/file.txt");
  EXPECT_TRUE(PumpUntil([&] { return watch.calls > before; }));
}

TEST(ShellChangeNotifierThreads, WithoutTheSubTreeAFolderBelowIsNotReported) {
  Watch watch;
  fs::create_directories(watch.dir / "below");
  watch.Start(false);
  Touch(watch.dir / "below/file.txt");
  Touch(watch.dir / "marker.txt");
  ASSERT_TRUE(PumpUntil([&] { return watch.calls > 0; }));
  EXPECT_EQ(watch.notifier->Thread()->ChangesSeen(), 1) << "only the marker in the root";
}

TEST(ShellChangeNotifierThreads, ANewRootReachesTheRunningWorker) {
  Watch watch;
  testsupport::TempDir other;
  watch.Start(false);
  TspShellChangeThread* thread = watch.notifier->Thread();
  watch.notifier->SetRoot(other.path());
  EXPECT_EQ(watch.notifier->Thread(), thread) << "the same worker, no new one";
  // The worker takes the root when its wait returns; files keep coming until it reports one.
  int n = 0;
  EXPECT_TRUE(PumpUntil([&] {
    Touch(other / ("f" + std::to_string(n++)));
    return watch.calls > 0;
  }));
}

TEST(ShellChangeNotifierThreads, ARootThatCannotBeWatchedEndsTheWorkerAtOnce) {
  testsupport::TempDir dir;
  auto notifier = std::make_unique<TspShellChangeNotifier>(nullptr);
  notifier->SetRoot(dir / "missing");
  bool called = false;
  notifier->SetOnChange([&] { called = true; });
  ASSERT_NE(notifier->Thread(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return notifier->Thread()->Finished(); }));
  EXPECT_FALSE(notifier->Thread()->Watching());
  notifier.reset();
  EXPECT_FALSE(called);
}

TEST(ShellChangeNotifierThreads, DestroyingTheNotifierEndsAWaitingWorker) {
  Watch watch;
  watch.Start(true);
  watch.notifier.reset();
  EXPECT_EQ(watch.calls, 0);
}

TEST(ShellChangeNotifierThreads, DestroyingItWhileTheWorkerReportsDropsTheCall) {
  Watch watch;
  watch.Start(false);
  Touch(watch.dir / "new.txt");
  // The GUI thread does not pump: the worker waits in Synchronize.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (watch.notifier->Thread()->ChangesSeen() == 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(watch.notifier->Thread()->ChangesSeen(), 1);
  watch.notifier.reset();
  TThread::CheckSynchronize();
  EXPECT_EQ(watch.calls, 0);
}

TEST(ShellChangeNotifierThreads, ANewCallbackTakesOverTheRunningWorker) {
  Watch watch;
  watch.Start(false);
  int second = 0;
  watch.notifier->SetOnChange([&] { ++second; });
  Touch(watch.dir / "new.txt");
  ASSERT_TRUE(PumpUntil([&] { return second > 0; }));
  EXPECT_EQ(watch.calls, 0);
}

}  // namespace
