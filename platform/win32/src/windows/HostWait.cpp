// One wait for queue wake-ups, timers and host events: a watcher thread sleeps on the host's
// descriptor and wakes the GUI thread, which hands the pending events over inside its wait.
#include <condition_variable>
#include <mutex>
#include <thread>

#include <poll.h>
#include <unistd.h>

#include "WindowManager.h"
#include "win32/MessageLoop.h"
#include "win32/Threads.h"

namespace platform::detail {
namespace {

class HostWaitBridge {
 public:
  HostWaitBridge(host::Host* host, int descriptor, DWORD guiThread)
      : host_(host), descriptor_(descriptor), guiThread_(guiThread) {
    if (pipe(stopPipe_) != 0) {
      kWindowLog("host events: no pipe for the watcher; events are read only when the queue wakes");
      return;
    }
    watcher_ = std::thread([this] { Watch(); });
  }

  ~HostWaitBridge() {
    if (!watcher_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(stopPipe_[1], &byte, 1);
    watcher_.join();
    close(stopPipe_[0]);
    close(stopPipe_[1]);
  }

  host::Host* host() const { return host_; }
  DWORD guiThread() const { return guiThread_; }

  // GUI thread, inside its wait.
  bool Queued() { return host_->EventsQueued(); }
  // True when events were handed over or the watcher had seen them arrive. Events read here
  // before the watcher's poll saw them never wake it: this wait must end on them itself.
  bool Dispatch() {
    const bool handed = host_->DispatchPendingEvents();
    bool seen;
    {
      std::lock_guard lock(mutex_);
      seen = pending_ || handed;
      pending_ = false;
    }
    changed_.notify_all();
    return seen;
  }

 private:
  void Watch() {
    for (;;) {
      pollfd fds[2] = {{descriptor_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents) return;
      std::unique_lock lock(mutex_);
      pending_ = true;
      lock.unlock();
      WakeThread(guiThread_);
      lock.lock();
      // The descriptor stays readable until the GUI thread has read the events.
      changed_.wait(lock, [this] { return !pending_ || stopping_; });
      if (stopping_) return;
    }
  }

  host::Host* host_;
  int descriptor_;
  DWORD guiThread_;
  int stopPipe_[2] = {-1, -1};
  std::thread watcher_;
  std::mutex mutex_;  // a leaf
  std::condition_variable changed_;
  bool pending_ = false;
  bool stopping_ = false;
};

std::mutex g_bridgeLock;  // a leaf
std::shared_ptr<HostWaitBridge> g_bridge;

}  // namespace

void StartHostWait(host::Host* host) {
  std::shared_ptr<HostWaitBridge> previous;
  {
    std::lock_guard lock(g_bridgeLock);
    previous = std::move(g_bridge);
    if (host && host->WaitDescriptor() >= 0)
      g_bridge = std::make_shared<HostWaitBridge>(host, host->WaitDescriptor(), GetCurrentThreadId());
  }
  previous.reset();  // joins the old watcher outside the lock
}

bool DispatchHostEvents() {
  std::shared_ptr<HostWaitBridge> bridge;
  {
    std::lock_guard lock(g_bridgeLock);
    bridge = g_bridge;
  }
  return bridge && bridge->guiThread() == GetCurrentThreadId() && bridge->Dispatch();
}

bool HostEventsQueued() {
  std::shared_ptr<HostWaitBridge> bridge;
  {
    std::lock_guard lock(g_bridgeLock);
    bridge = g_bridge;
  }
  return bridge && bridge->guiThread() == GetCurrentThreadId() && bridge->Queued();
}

}  // namespace platform::detail
