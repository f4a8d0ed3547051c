// The one wait of the platform layer: every blocking call (object waits, Sleep, message waits,
// SendMessage's wait for its answer) comes here. While it waits, the thread runs the messages
// other threads send to it, and the virtual clock's driver thread advances time instead of
// blocking on a deadline.
#pragma once

#include <atomic>

#include "../messaging/MessageQueue.h"
#include "win32/Types.h"

namespace platform::detail {

struct WaitRequest {
  const HANDLE* objects = nullptr;
  DWORD count = 0;
  bool waitAll = false;
  DWORD timeoutMs = 0xFFFFFFFF;
  // Queue input (QS_* bits) that ends the wait with WAIT_OBJECT_0 + count.
  UINT inputMask = 0;
  RetrieveFilter filter;
  // Ends the wait with WAIT_OBJECT_0 + count once true.
  const std::atomic<bool>* until = nullptr;
};

// WAIT_OBJECT_0 + i, WAIT_ABANDONED_0 + i, WAIT_OBJECT_0 + count (input or until),
// WAIT_TIMEOUT or WAIT_FAILED (with the last error set).
DWORD Wait(const WaitRequest& request);

// Runs the sent messages waiting in the calling thread's queue; true when any ran.
bool RunSentMessages();

}  // namespace platform::detail
