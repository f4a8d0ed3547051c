// The mailbox that hands decoded frames from a decoder's thread to the GUI thread: it holds the
// latest frame only, copied in, and wakes the GUI thread when one arrives in an empty box.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace tarnwick {

// One uncompressed frame in the layout of framelayout/FrameLayout.h.
struct MailboxFrame {
  int width = 0;
  int height = 0;
  int format = 0;  // a framelayout::FrameFormat code
  std::vector<std::uint8_t> bytes;  // framelayout::FrameBytes(format, width, height) of them
};

class FrameMailbox {
 public:
  // Called on the posting thread, outside the box's lock, when a frame arrives in an empty box;
  // it must be safe from any thread (posting a message is).
  using WakeCall = std::function<void()>;

  explicit FrameMailbox(WakeCall wake = {});
  FrameMailbox(const FrameMailbox&) = delete;
  FrameMailbox& operator=(const FrameMailbox&) = delete;

  // Any thread. Copies the frame's framelayout::FrameBytes(format, width, height) bytes over a
  // frame not yet taken. A null frame, an unknown format or a size below 1 is dropped: false.
  bool Post(const std::uint8_t* frame, int width, int height, int format);
  // Moves the latest frame into `frame` and empties the box; the buffer `frame` held is kept for
  // a later post, so a steady stream allocates nothing. False, `frame` untouched, when empty.
  bool Take(MailboxFrame& frame);
  // Empties the box (a frame of a run that has ended must not show after it) and gives its
  // buffer back: no frame comes until the next run or the next preview.
  void Clear();
  bool HasFrame() const;

 private:
  const WakeCall wake_;
  mutable std::mutex mutex_;  // guards latest_ and full_; never held while waking
  MailboxFrame latest_;
  bool full_ = false;
};

}  // namespace tarnwick
