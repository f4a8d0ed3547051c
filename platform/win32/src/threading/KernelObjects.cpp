// Events, mutexes, threads and their handle table.
#include "KernelObjects.h"

#include <algorithm>
#include <unordered_map>

#include "ThreadState.h"
#include "win32/Threads.h"

namespace platform::detail {
namespace {

// Implements the state changes of events, mutexes and threads, and the table that maps handle
// values to shared objects. A single non-recursive lock guards the table, the object states and
// the list of live mutexes. A change that may satisfy a wait signals the object's waiters, which
// then test and take the object under that lock. A thread's end runs through Run: body, per-thread
// cleanup, then the finished state.
struct KernelState {
  std::mutex lock;
  std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> handles;
  std::uintptr_t nextHandle = 0x100;
  std::vector<MutexObject*> mutexes;
};

KernelState& KernelTable() {
  static KernelState* state = new KernelState;  // threads may outlive static destruction
  return *state;
}

}  // namespace

std::mutex& KernelLock() { return KernelTable().lock; }

void KernelObject::SignalWaiters() {
  for (Waiter* waiter : waiters) waiter->Signal();
}

bool EventObject::Acquire(DWORD) {
  // An auto-reset event lets one wait through per Set; a manual-reset one stays signalled until
  // Reset.
  if (!manualReset_) signalled_ = false;
  return false;
}

void EventObject::Set() {
  signalled_ = true;
  SignalWaiters();
}

MutexObject::MutexObject(DWORD owner) : owner_(owner), count_(owner ? 1 : 0) {
  // The constructor and destructor take the kernel lock themselves, so a mutex must not be made or
  // destroyed by code that holds it.
  std::lock_guard lock(KernelLock());
  KernelTable().mutexes.push_back(this);
}

MutexObject::~MutexObject() {
  std::lock_guard lock(KernelLock());
  std::erase(KernelTable().mutexes, this);
}

bool MutexObject::Acquire(DWORD threadId) {
  owner_ = threadId;
  ++count_;
  // Abandonment is reported to the first thread that takes the mutex afterwards, then forgotten.
  const bool abandoned = abandoned_;
  abandoned_ = false;
  return abandoned;
}

bool MutexObject::Release(DWORD threadId) {
  if (owner_ != threadId || count_ == 0) return false;
  // Only the outermost release frees the mutex: after three acquires, the first two releases just
  // count down.
  if (--count_ == 0) {
    owner_ = 0;
    SignalWaiters();
  }
  return true;
}

void MutexObject::Abandon() {
  owner_ = 0;
  count_ = 0;
  abandoned_ = true;
  SignalWaiters();
}

ThreadObject::ThreadObject(DWORD id, std::function<DWORD()> body, bool suspended)
    : id_(id), body_(std::move(body)), suspended_(suspended) {}

ThreadObject::~ThreadObject() {
  if (!thread_.joinable()) return;
  // The last reference goes on the thread itself when its handle was closed while it ran.
  if (thread_.get_id() == std::this_thread::get_id()) {
    // A thread cannot join itself, and destroying a joinable std::thread would terminate the
    // process.
    thread_.detach();
  } else {
    thread_.join();
  }
}

void ThreadObject::Launch(std::shared_ptr<ThreadObject> self) {
  thread_ = std::thread([self = std::move(self)] { self->Run(); });
}

DWORD ThreadObject::Resume() {
  std::lock_guard lock(KernelLock());
  // The result is the former suspend count, which here is only 0 or 1.
  if (!suspended_) return 0;
  suspended_ = false;
  resumed_.notify_all();
  return 1;
}

void ThreadObject::Run() {
  {
    std::unique_lock lock(KernelLock());
    // A suspended thread already exists and sleeps here; the wait gives up the kernel lock
    // meanwhile, so Resume can take it.
    resumed_.wait(lock, [this] { return !suspended_; });
  }
  AdoptThreadId(id_);
  const DWORD exitCode = body_();
  // Destroys what the body captured before the thread counts as finished.
  body_ = nullptr;
  // Runs without the kernel lock, because abandoning mutexes takes it, and before finished_ is
  // set, so whoever waited for the thread finds its mutexes already abandoned.
  EndCurrentThread();
  std::lock_guard lock(KernelLock());
  exitCode_ = exitCode;
  finished_ = true;
  SignalWaiters();
}

HANDLE InsertHandle(std::shared_ptr<KernelObject> object) {
  KernelState& state = KernelTable();
  std::lock_guard lock(state.lock);
  const std::uintptr_t value = state.nextHandle;
  // Values rise 0x100, 0x104 and so on and are not reused, so a closed handle fails its lookup
  // instead of reaching a newer object.
  state.nextHandle += 4;
  state.handles.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> FindHandle(HANDLE handle) {
  KernelState& state = KernelTable();
  std::lock_guard lock(state.lock);
  auto it = state.handles.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == state.handles.end() ? nullptr : it->second;
}

bool RemoveHandle(HANDLE handle) {
  std::shared_ptr<KernelObject> object;  // destroyed after the lock is released
  KernelState& state = KernelTable();
  std::lock_guard lock(state.lock);
  auto it = state.handles.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == state.handles.end()) return false;
  // Destroying the object under the lock could deadlock: ~MutexObject takes the same lock, and
  // ~ThreadObject may join a thread that needs it to finish.
  object = std::move(it->second);
  state.handles.erase(it);
  return true;
}

void AbandonMutexesOf(DWORD threadId) {
  std::lock_guard lock(KernelLock());
  for (MutexObject* mutex : KernelTable().mutexes) {
    if (mutex->owner() == threadId) mutex->Abandon();
  }
}

}  // namespace platform::detail
