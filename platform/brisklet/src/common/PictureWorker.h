// One thread that encodes pictures behind a short queue, for an encoder library whose caller
// hands over one frame at a time: the caller copies the next frame into a picture of the queue's
// while the worker encodes the one before.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "common/AvHandles.h"

namespace brisklet {

class PictureWorker {
 public:
  // What the caller's copy made of a frame.
  enum class Prepared { Ready, Dropped, Failed };
  // Runs on the worker thread, one picture at a time in the order they came; false fails it.
  using Encode = std::function<bool(AVFrame& picture)>;
  // Runs on the caller's thread with a picture whose buffers the encoder may still hold
  // (RenewPicture gives it writable ones).
  using Prepare = std::function<Prepared(AVFrame& picture)>;

  // Pictures waiting at most, besides the one being encoded: each is a frame held at the output
  // size.
  static constexpr std::size_t kQueued = 1;

  explicit PictureWorker(Encode encode);
  ~PictureWorker() { Finish(); }
  PictureWorker(const PictureWorker&) = delete;
  PictureWorker& operator=(const PictureWorker&) = delete;

  // Waits for room, then prepares a picture and queues it. False when the preparation failed or
  // once an encode has failed: from then on nothing more is encoded.
  bool Submit(const Prepare& prepare);
  // Encodes what is queued and joins the thread; whether every picture was encoded. Again
  // after the end: the same answer.
  bool Finish();
  // Whether an encode has failed so far.
  bool Failed();

 private:
  void Loop();

  Encode encode_;
  std::thread thread_;
  std::mutex mutex_;  // guards what follows; no encode or preparation runs while it is held
  std::condition_variable changed_;
  std::deque<AvFramePtr> queued_;
  // Encoded pictures, their buffers used again once the encoder lets go: a buffer freed and made
  // anew for every picture costs page faults and more memory.
  std::vector<AvFramePtr> spare_;
  bool finishing_ = false;
  bool failed_ = false;
};

}  // namespace brisklet
