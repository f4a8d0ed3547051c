// The session's converter threads, its encoding thread and the short queue in front of them.
#include "encode/EncodeStage.h"

#include <algorithm>
#include <cstring>

namespace brisklet::encode {

// Runs a bounded queue that keeps items in order while video is converted in parallel. An item
// enters queue_ as Waiting or Ready, converter threads work on Waiting slots in place, and the
// encoding thread takes only the front slot, once it is Ready or Failed, then recycles it through
// spare_. Callers, converters and encoder share one mutex and one condition variable, so a wake-up
// goes to all of them and each rechecks its own condition. A failure stays in failed_ until Start,
// which first finishes any earlier run and resets the state before new threads exist.
void EncodeStage::Start(Handler handler, Converter converter, int converterThreads) {
  Finish();
  const int converters = converter ? std::max(0, converterThreads) : 0;
  {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
    converter_ = converters > 0 ? std::move(converter) : Converter();
    // A slot being converted still counts as queued: with 4 converters the limit is 6, four at
    // work and two more behind or ahead of them.
    capacity_ = kCapacity + std::size_t(converters);
    queue_.clear();
    finishing_ = false;
    failed_ = false;
  }
  thread_ = std::thread([this] { Loop(); });
  for (int worker = 0; worker < converters; ++worker)
    converterThreads_.emplace_back([this, worker] { ConvertLoop(worker); });
}

EncodeStage::SlotPtr EncodeStage::TakeSlot(std::unique_lock<std::mutex>& lock, bool video, double startSeconds,
                                           FrameClock::Placement placement) {
  // The lock stays held from the end of this wait until the caller has queued the slot, so another
  // thread cannot take the room found here.
  changed_.wait(lock, [&] { return failed_ || queue_.size() < capacity_; });
  if (failed_) return nullptr;
  SlotPtr slot;
  if (!spare_.empty()) {
    slot = std::move(spare_.back());
    spare_.pop_back();
  } else {
    slot = std::make_shared<Slot>();
  }
  Item& item = slot->item;
  item.video = video;
  item.startSeconds = startSeconds;
  item.placement = placement;
  item.picture.reset();
  return slot;
}

bool EncodeStage::Push(bool video, const std::uint8_t* data, std::size_t bytes, double startSeconds,
                       FrameClock::Placement placement) {
  std::unique_lock lock(mutex_);
  SlotPtr slot = TakeSlot(lock, video, startSeconds, placement);
  if (!slot) return false;
  Item& item = slot->item;
  item.data.resize(bytes);
  if (bytes > 0) std::memcpy(item.data.data(), data, bytes);
  // Audio, and video without converters, is Ready at once: nobody would ever convert a Waiting
  // slot then, and it would block the front.
  slot->state = video && converter_ ? State::Waiting : State::Ready;
  queue_.push_back(std::move(slot));
  changed_.notify_all();
  return true;
}

bool EncodeStage::PushPicture(double startSeconds, FrameClock::Placement placement,
                              const std::function<bool(AvFramePtr& picture)>& make) {
  std::unique_lock lock(mutex_);
  SlotPtr slot = TakeSlot(lock, true, startSeconds, placement);
  if (!slot) return false;
  Item& item = slot->item;
  item.data.clear();
  // Under the lock, as the queue's own copy is: the encoding thread only waits for it when the
  // queue was empty.
  if (!make(item.picture)) {
    item.picture.reset();
    spare_.push_back(std::move(slot));
    failed_ = true;
    changed_.notify_all();
    return false;
  }
  slot->state = State::Ready;
  queue_.push_back(std::move(slot));
  changed_.notify_all();
  return true;
}

// failed_ is left as it is, so a repeated call gives the same answer.
bool EncodeStage::Finish() {
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
    changed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
  // After a failure the encoding thread can end while a converter is still busy, so these are
  // joined as well before the queue is cleared.
  for (std::thread& converter : converterThreads_) converter.join();
  converterThreads_.clear();
  std::lock_guard lock(mutex_);
  queue_.clear();
  return !failed_;
}

void EncodeStage::ConvertLoop(int worker) {
  std::unique_lock lock(mutex_);
  for (;;) {
    SlotPtr next;
    changed_.wait(lock, [&] {
      if (failed_) return true;
      const auto waiting =
          std::find_if(queue_.begin(), queue_.end(), [](const SlotPtr& slot) { return slot->state == State::Waiting; });
      if (waiting != queue_.end()) {
        next = *waiting;
        return true;
      }
      return finishing_;
    });
    if (!next) return;  // finishing with nothing left to convert, or failed
    // Set before the lock is released, so that no other worker picks the same slot.
    next->state = State::Converting;
    lock.unlock();
    const bool converted = converter_(worker, next->item);
    lock.lock();
    // A failed slot keeps its place: if frame 1 of 0, 1 and 2 fails, frame 0 still goes to the
    // handler first.
    next->state = converted ? State::Ready : State::Failed;
    changed_.notify_all();
  }
}

void EncodeStage::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] {
      // After a failure the thread stays parked here until Finish.
      if (queue_.empty() || failed_) return finishing_;
      const State front = queue_.front()->state;
      return front == State::Ready || front == State::Failed;
    });
    if (queue_.empty() || failed_) return;  // finishing, and everything is encoded
    SlotPtr slot = std::move(queue_.front());
    queue_.pop_front();
    changed_.notify_all();  // room for the next one while this one is encoded
    bool encoded = slot->state == State::Ready;
    if (encoded) {
      lock.unlock();
      encoded = handler_(slot->item);
      lock.lock();
    }
    if (!encoded) {
      failed_ = true;
      // What is still queued after a failure is dropped: the output is lost anyway. A converter
      // still at work holds its own slot.
      queue_.clear();
    }
    slot->item.picture.reset();
    if (spare_.size() < capacity_) spare_.push_back(std::move(slot));
    changed_.notify_all();
  }
}

}  // namespace brisklet::encode
