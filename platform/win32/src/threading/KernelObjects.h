// Waitable objects (events, mutexes, threads) and the process's handle table for them. One
// lock guards them all: waits for several objects at once stay atomic and the lock order
// stays short (see MessageQueue.h).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Waiter.h"
#include "win32/Types.h"

namespace platform::detail {

std::mutex& KernelLock();

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Under the kernel lock.
  virtual bool IsSignalledFor(DWORD threadId) const = 0;
  // Takes the object for the thread (auto-reset events reset, mutexes are owned); true when it
  // was abandoned. Under the kernel lock, after IsSignalledFor answered true.
  virtual bool Acquire(DWORD threadId) { return false; }

  // Under the kernel lock: the waiters blocked on this object, and waking them.
  std::vector<Waiter*> waiters;
  void SignalWaiters();
};

class EventObject final : public KernelObject {
 public:
  EventObject(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}
  bool IsSignalledFor(DWORD) const override { return signalled_; }
  bool Acquire(DWORD) override;
  void Set();
  void Reset() { signalled_ = false; }

 private:
  const bool manualReset_;
  bool signalled_;
};

class MutexObject final : public KernelObject {
 public:
  explicit MutexObject(DWORD owner);
  ~MutexObject() override;
  bool IsSignalledFor(DWORD threadId) const override { return owner_ == 0 || owner_ == threadId; }
  bool Acquire(DWORD threadId) override;
  bool Release(DWORD threadId);
  void Abandon();
  DWORD owner() const { return owner_; }

 private:
  DWORD owner_;
  DWORD count_;
  bool abandoned_ = false;
};

class ThreadObject final : public KernelObject {
 public:
  ThreadObject(DWORD id, std::function<DWORD()> body, bool suspended);
  ~ThreadObject() override;
  bool IsSignalledFor(DWORD) const override { return finished_; }

  // Starts the thread; self keeps the object alive while the thread runs.
  void Launch(std::shared_ptr<ThreadObject> self);
  DWORD Resume();
  DWORD id() const { return id_; }
  bool finished() const { return finished_; }
  DWORD exitCode() const { return exitCode_; }

 private:
  void Run();

  const DWORD id_;
  std::function<DWORD()> body_;
  std::thread thread_;
  bool suspended_;
  bool finished_ = false;
  DWORD exitCode_ = 0;
  std::condition_variable resumed_;  // with the kernel lock
};

HANDLE InsertHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> FindHandle(HANDLE handle);
bool RemoveHandle(HANDLE handle);

// A thread ended while owning mutexes: each becomes abandoned and free.
void AbandonMutexesOf(DWORD threadId);

}  // namespace platform::detail
