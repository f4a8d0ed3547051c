// The threads a session encodes one stream on: the caller's frames or audio blocks are copied into
// a short queue; converter threads turn frames into the encoder's pictures side by side, and one
// thread encodes and muxes them in the order they came, so that a decoder goes on with the next
// picture meanwhile and a large frame is never scaled on the encoding thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/AvHandles.h"
#include "encode/MediaClock.h"

namespace brisklet::encode {

class EncodeStage {
 public:
  struct Item {
    bool video = false;
    std::vector<std::uint8_t> data;
    double startSeconds = 0;
    FrameClock::Placement placement;  // of a video frame, when the caller placed it
    AvFramePtr picture;  // made of `data` by a converter thread, when the stage has them
  };
  // Runs on the encoding thread; false fails the stage.
  using Handler = std::function<bool(Item&)>;
  // Runs on converter thread `worker` (0 to the thread count - 1) for each video item, before
  // the handler sees it; false fails the stage.
  using Converter = std::function<bool(int worker, Item&)>;

  // Items waiting at most, besides one per converter thread: memory stays bounded whatever the
  // source's length. Two keep the encoder fed (a decoder hands over faster than it encodes), and
  // each one more is a picture more held at the largest size.
  static constexpr std::size_t kCapacity = 2;

  ~EncodeStage() { Finish(); }

  // Without a converter (or with no converter threads) the handler gets the items as they came.
  void Start(Handler handler, Converter converter = {}, int converterThreads = 0);
  bool Running() const { return thread_.joinable(); }
  // Copies the bytes into the queue, waiting while it is full. False once an item has failed:
  // from then on nothing more is converted or encoded.
  bool Push(bool video, const std::uint8_t* data, std::size_t bytes, double startSeconds,
            FrameClock::Placement placement = {});
  // Queues a video item whose picture `make` writes on the caller's thread once there is room,
  // for frames that only need copying: the copy takes the place of the queue's own, and no
  // converter thread sees it. False once an item has failed, or when `make` fails (which fails
  // the stage).
  bool PushPicture(double startSeconds, FrameClock::Placement placement,
                   const std::function<bool(AvFramePtr& picture)>& make);
  // Converts and encodes what is queued and joins every thread; whether every item was encoded.
  bool Finish();

 private:
  enum class State { Waiting, Converting, Ready, Failed };
  struct Slot {
    Item item;
    State state = State::Ready;
  };
  // Shared with a converter thread while it converts, so that a failure may drop the queue.
  using SlotPtr = std::shared_ptr<Slot>;

  // Waits for room and takes a slot for the next item, its kind and times set and no picture;
  // null once the stage has failed.
  SlotPtr TakeSlot(std::unique_lock<std::mutex>& lock, bool video, double startSeconds,
                   FrameClock::Placement placement);
  void Loop();
  void ConvertLoop(int worker);

  Handler handler_;
  Converter converter_;
  std::thread thread_;
  std::vector<std::thread> converterThreads_;
  std::mutex mutex_;  // guards everything below; no handler or converter runs while it is held
  std::condition_variable changed_;
  std::deque<SlotPtr> queue_;
  std::vector<SlotPtr> spare_;  // handled slots, their buffers used again
  std::size_t capacity_ = kCapacity;
  bool finishing_ = false;
  bool failed_ = false;
};

}  // namespace brisklet::encode
