// The one-frame preview hook: a post to the mailbox, then the hook off the running job.
#include "app/OneFrameHook.h"

#include "app/FrameMailbox.h"

namespace tarnwick {

bool PostOneFrame(void* user, std::uint8_t* frame, std::int32_t width, std::int32_t height, TVideoFormatCode format) {
  if (auto* mailbox = static_cast<FrameMailbox*>(user)) mailbox->Post(frame, width, height, int(format));
  return false;
}

}  // namespace tarnwick
