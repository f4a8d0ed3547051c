// Per-thread state and the end of a thread.
#include "ThreadState.h"

#include <atomic>

#include "../messaging/MessageQueue.h"
#include "../messaging/WindowTable.h"
#include "KernelObjects.h"
#include "win32/Threads.h"

namespace platform::detail {
namespace {

std::atomic<DWORD> g_nextThreadId{1};
thread_local DWORD t_threadId = 0;

// Ends the thread's state when the thread ends without having done it (threads that the
// platform did not start, and the main thread at exit).
struct StateHolder {
  std::unique_ptr<ThreadState> state;
  ~StateHolder() {
    if (state) EndCurrentThread();
  }
};
thread_local StateHolder t_state;

}  // namespace

ThreadState::ThreadState(DWORD threadId) : id(threadId), waiter(std::make_shared<Waiter>()) {}

ThreadState::~ThreadState() = default;

DWORD NewThreadId() { return g_nextThreadId.fetch_add(1, std::memory_order_relaxed); }

void AdoptThreadId(DWORD threadId) { t_threadId = threadId; }

ThreadState& CurrentThread() {
  if (!t_state.state) t_state.state = std::make_unique<ThreadState>(GetCurrentThreadId());
  return *t_state.state;
}

MessageQueue& EnsureQueue() {
  ThreadState& self = CurrentThread();
  if (!self.queue) {
    self.queue = std::make_shared<MessageQueue>(self.id, self.waiter);
    RegisterQueue(self.queue);
  }
  return *self.queue;
}

MessageQueue* CurrentQueue() { return t_state.state ? t_state.state->queue.get() : nullptr; }

void EndCurrentThread() {
  if (!t_state.state || t_state.state->ended) return;
  ThreadState& self = *t_state.state;
  self.ended = true;
  if (self.queue) {
    DropThreadWindows(self.id);
    UnregisterQueue(self.id);
    for (auto& waiting : self.queue->Close()) waiting->Complete(0);
    // Freed here rather than leaked: nobody will pump this queue again.
    auto releases = std::move(self.queue->hooks().releases);
    releases.clear();
    self.queue->hooks().filters.clear();
    self.queue->hooks().idleHandlers.clear();
  }
  AbandonMutexesOf(self.id);
}

}  // namespace platform::detail

DWORD GetCurrentThreadId() {
  if (platform::detail::t_threadId == 0) platform::detail::t_threadId = platform::detail::NewThreadId();
  return platform::detail::t_threadId;
}
