// The picture worker's queue and thread.
#include "common/PictureWorker.h"

namespace brisklet {

// Passes pictures from the submitting thread to one encoding thread and back for reuse. Submit
// fills a spare or new picture and queues it; Loop encodes it and returns it to the spares. Both
// sleep on one condition variable, so each state change notifies all waiters.
PictureWorker::PictureWorker(Encode encode) : encode_(std::move(encode)) {
  thread_ = std::thread([this] { Loop(); });
}

bool PictureWorker::Submit(const Prepare& prepare) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return failed_ || finishing_ || queued_.size() < kQueued; });
  if (failed_ || finishing_) return false;
  AvFramePtr picture;
  if (!spare_.empty()) {
    picture = std::move(spare_.back());
    spare_.pop_back();
  } else {
    picture.reset(av_frame_alloc());
    if (!picture) return false;
  }
  // Unlocked so that Loop can go on during the copy. The room found above remains as long as one
  // thread submits, since Loop only takes pictures out.
  lock.unlock();
  const Prepared prepared = prepare(*picture);
  lock.lock();
  if (prepared != Prepared::Ready) {
    spare_.push_back(std::move(picture));
    // A dropped frame counts as success; only a failed preparation gives false.
    return prepared == Prepared::Dropped;
  }
  queued_.push_back(std::move(picture));
  changed_.notify_all();
  return true;
}

void PictureWorker::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return finishing_ || !queued_.empty(); });
    if (queued_.empty() || failed_) return;  // finishing, with everything encoded
    AvFramePtr picture = std::move(queued_.front());
    queued_.pop_front();
    changed_.notify_all();  // room for the next one while this one is encoded
    lock.unlock();
    const bool encoded = encode_(*picture);
    lock.lock();
    if (!encoded) {
      failed_ = true;
      queued_.clear();  // the output is lost anyway
    }
    spare_.push_back(std::move(picture));
    changed_.notify_all();
  }
}

bool PictureWorker::Finish() {
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
    changed_.notify_all();
  }
  // Not joinable on a second call, such as the destructor's after an explicit Finish.
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  return !failed_;
}

bool PictureWorker::Failed() {
  std::lock_guard lock(mutex_);
  return failed_;
}

}  // namespace brisklet
