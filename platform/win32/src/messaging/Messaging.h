// Internal pieces shared by the message functions and the pump.
#pragma once

#include <cstdint>

#include "MessageQueue.h"
#include "win32/Messages.h"

namespace platform::detail {

// Runs the sent messages, then takes the next message the filter allows from the calling
// thread's queue and stamps the thread's message time. Never waits.
bool RetrieveMessage(MSG& message, const RetrieveFilter& filter, bool remove);

// The thread message that carries a deferred release, and running one.
UINT DeferredReleaseMessage();
void RunDeferredRelease(std::uint64_t token);

}  // namespace platform::detail
