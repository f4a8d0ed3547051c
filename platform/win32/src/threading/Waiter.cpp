// Per-thread waiters and the registry the clock wakes them through.
#include "Waiter.h"

#include <unordered_set>

namespace platform::detail {
namespace {

// Leaf lock: nothing is taken while it is held except each waiter's own mutex.
struct Registry {
  std::mutex mutex;
  std::unordered_set<Waiter*> waiters;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // outlives every thread's waiter
  return *registry;
}

}  // namespace

Waiter::Waiter() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.waiters.insert(this);
}

Waiter::~Waiter() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.waiters.erase(this);
}

void Waiter::Arm() {
  std::lock_guard lock(mutex_);
  signalled_ = false;
}

void Waiter::Signal() {
  std::lock_guard lock(mutex_);
  signalled_ = true;
  if (sleeping_) wake_.notify_one();
}

bool Waiter::Block(std::optional<std::chrono::steady_clock::time_point> until) {
  std::unique_lock lock(mutex_);
  sleeping_ = true;
  if (until) {
    wake_.wait_until(lock, *until, [this] { return signalled_; });
  } else {
    wake_.wait(lock, [this] { return signalled_; });
  }
  sleeping_ = false;
  return signalled_;
}

void SignalAllWaiters() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  for (Waiter* waiter : registry.waiters) waiter->Signal();
}

}  // namespace platform::detail
