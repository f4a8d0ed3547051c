// The frame mailbox: one frame slot under a mutex, the copy made by the posting thread.
#include "app/FrameMailbox.h"

#include <algorithm>
#include <utility>

#include "framelayout/FrameLayout.h"

namespace tarnwick {

FrameMailbox::FrameMailbox(WakeCall wake) : wake_(std::move(wake)) {}

bool FrameMailbox::Post(const std::uint8_t* frame, int width, int height, int format) {
  const std::size_t size = framelayout::FrameBytes(format, width, height);
  if (!frame || size == 0) return false;
  bool wasEmpty = false;
  {
    std::lock_guard lock(mutex_);
    latest_.width = width;
    latest_.height = height;
    latest_.format = format;
    latest_.bytes.resize(size);
    std::copy_n(frame, size, latest_.bytes.data());
    wasEmpty = !full_;
    full_ = true;
  }
  // A box already full has a wake-up on its way: the GUI thread takes this frame with it.
  if (wasEmpty && wake_) wake_();
  return true;
}

bool FrameMailbox::Take(MailboxFrame& frame) {
  std::lock_guard lock(mutex_);
  if (!full_) return false;
  std::swap(frame, latest_);
  full_ = false;
  return true;
}

void FrameMailbox::Clear() {
  MailboxFrame released;  // freed outside the lock
  std::lock_guard lock(mutex_);
  full_ = false;
  std::swap(released, latest_);
}

bool FrameMailbox::HasFrame() const {
  std::lock_guard lock(mutex_);
  return full_;
}

}  // namespace tarnwick
