// What the platform layer keeps per thread: its id, its waiter, its message queue and the sent
// messages it is answering. Made on first use, ended when the thread ends.
#pragma once

#include <memory>
#include <vector>

#include "Waiter.h"
#include "win32/Types.h"

namespace platform::detail {

class MessageQueue;
struct SentMessage;

struct ThreadState {
  explicit ThreadState(DWORD threadId);
  ~ThreadState();

  const DWORD id;
  const std::shared_ptr<Waiter> waiter;
  std::shared_ptr<MessageQueue> queue;  // null until the thread first uses messages
  std::vector<SentMessage*> incoming;   // sent messages being answered, innermost last
  DWORD messageTime = 0;
  bool ended = false;
};

ThreadState& CurrentThread();
// The calling thread's queue, made and registered on first use.
MessageQueue& EnsureQueue();
// Null when the calling thread has no queue.
MessageQueue* CurrentQueue();

// Gives the next thread its id before it first runs (CreateThread hands the id out early).
DWORD NewThreadId();
void AdoptThreadId(DWORD threadId);

// The thread is ending: its windows go, its queue closes (waiting senders get 0), its deferred
// releases are freed and the mutexes it owns are abandoned. Safe to call twice.
void EndCurrentThread();

}  // namespace platform::detail
