// The preview decoder's side of the main window's preview: its three callbacks, which keep the
// format's size and frame format and hand each frame to the GUI thread through a frame mailbox.
#pragma once

#include <atomic>
#include <cstdint>

#include "app/FrameMailbox.h"

struct SourceFormatInfo;

namespace tarnwick {

class PreviewFeed {
 public:
  explicit PreviewFeed(FrameMailbox::WakeCall wake = {});
  PreviewFeed(const PreviewFeed&) = delete;
  PreviewFeed& operator=(const PreviewFeed&) = delete;

  // The feed that the callbacks reach; null: none, and a callback does nothing. Set before the
  // preview decoder starts and cleared only once it is stopped and joined, so a feed is never
  // left behind while a callback runs.
  static void SetActive(PreviewFeed* feed);

  // The decoder's thread. They only keep the format (none without video) and copy the frame in:
  // a frame of an unknown format or no size is dropped. They touch no window object.
  static bool FormatCallback(SourceFormatInfo* info);
  static bool FrameCallback(double startSeconds, double stopSeconds, std::uint8_t* frame);
  static bool EndCallback();

  FrameMailbox& Mailbox() { return mailbox_; }

 private:
  std::atomic<int> width_{0}, height_{0}, format_{0};
  FrameMailbox mailbox_;
};

}  // namespace tarnwick
