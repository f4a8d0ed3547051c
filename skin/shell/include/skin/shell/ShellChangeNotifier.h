// The folder change notifier: a component that watches one folder (and, if asked, the folders
// below it) on a worker thread over inotify and runs its OnChange on the GUI thread per change.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "vcl/Component.h"
#include "vcl/Thread.h"

enum TNotifyFilter {
  nfFileNameChange,
  nfDirNameChange,
  nfAttributeChange,
  nfSizeChange,
  nfWriteChange,
  nfSecurityChange,
};
using TNotifyFilters = TSet<TNotifyFilter>;
using TThreadMethod = std::function<void()>;

// The change flags of a filter set: the five low filters keep their bit (0x1 .. 0x10), the
// security filter becomes 0x100.
std::uint32_t NotifyFiltersToFlags(TNotifyFilters filters);
// The inotify events a watch of those flags asks for (always including the directory events a
// sub-tree watch needs to follow new folders).
std::uint32_t ChangeFlagsToInotifyMask(std::uint32_t flags);
// Whether an inotify event of `mask` counts as a change under `flags` (file and folder names
// told apart by IN_ISDIR; a lost queue always counts).
bool InotifyEventIsChange(std::uint32_t flags, std::uint32_t mask);

// The worker: waits in one poll on the inotify descriptor and on the owner's eventfd, and reports
// each change through Synchronize. A root that cannot be watched ends it at once.
class TspShellChangeThread : public TThread {
 public:
  explicit TspShellChangeThread(TThreadMethod changeEvent);
  ~TspShellChangeThread() override;

  // Stores the options; the worker applies them when its wait returns, which this causes.
  void SetDirectoryOptions(const std::string& directory, bool watchSubTree, std::uint32_t notifyFilter);
  // The callback runs on the GUI thread only, so it is set and read there without a lock.
  void SetChangeEvent(TThreadMethod changeEvent) { changeEvent_ = std::move(changeEvent); }
  // From the owner: no callback runs any more (a pending Synchronize turns into nothing), the
  // thread is terminated and its wait returns.
  void Stop();
  // Wakes the worker's wait.
  void Wake();
  // Changes the worker has seen (it counts one before reporting it through Synchronize).
  int ChangesSeen() const { return changesSeen_.load(); }
  // True once the worker watches its root (false again if it ended).
  bool Watching() const { return watching_.load(); }

 protected:
  void Execute() override;

 private:
  struct Options {
    std::string directory;
    bool watchSubTree = false;
    std::uint32_t flags = 0;
  };
  Options TakeOptions();
  void ReportChange();

  int wakeFd_ = -1;  // eventfd, owned
  TThreadMethod changeEvent_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> changesSeen_{0};
  std::atomic<bool> watching_{false};
  std::mutex optionsMutex_;
  Options options_;
  bool optionsChanged_ = false;
};

class TspCustomShellChangeNotifier : public TComponent {
 public:
  explicit TspCustomShellChangeNotifier(TComponent* owner);
  // Stops the thread (see TspShellChangeThread::Stop) and joins it; a callback pending on the
  // GUI thread is dropped.
  ~TspCustomShellChangeNotifier() override;

  TNotifyFilters NotifyFilters() const { return filters_; }
  void SetNotifyFilters(TNotifyFilters value);
  const std::string& Root() const { return root_; }
  // Nothing for the same path in other letter case.
  void SetRoot(const std::string& value);
  bool WatchSubTree() const { return watchSubTree_; }
  void SetWatchSubTree(bool value);
  const TThreadMethod& OnChange() const { return onChange_; }
  // Setting it is what starts watching when no thread runs.
  void SetOnChange(TThreadMethod value);

  // Makes the thread when OnChange is set and none runs.
  void Start();
  // Hands the current options to a running thread.
  void Change();
  // The running thread, or null (it may have ended when its root could not be watched).
  TspShellChangeThread* Thread() const { return thread_.get(); }

 private:
  TNotifyFilters filters_;
  std::string root_;
  bool watchSubTree_ = true;
  TThreadMethod onChange_;
  std::unique_ptr<TspShellChangeThread> thread_;
};

class TspShellChangeNotifier : public TspCustomShellChangeNotifier {
 public:
  using TspCustomShellChangeNotifier::TspCustomShellChangeNotifier;
};
