// The session's encoding thread and the short queue in front of it.
#include "encode/EncodeStage.h"

#include <cstring>

namespace brisklet::encode {

void EncodeStage::Start(Handler handler) {
  Finish();
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
  finishing_ = false;
  failed_ = false;
  thread_ = std::thread([this] { Loop(); });
}

bool EncodeStage::Push(bool video, const std::uint8_t* data, std::size_t bytes, double startSeconds) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return failed_ || queue_.size() < kCapacity; });
  if (failed_) return false;
  Item item;
  item.video = video;
  item.startSeconds = startSeconds;
  if (!spare_.empty()) {
    item.data = std::move(spare_.back());
    spare_.pop_back();
  }
  item.data.resize(bytes);
  if (bytes > 0) std::memcpy(item.data.data(), data, bytes);
  queue_.push_back(std::move(item));
  changed_.notify_all();
  return true;
}

bool EncodeStage::Finish() {
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
    changed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  return !failed_;
}

void EncodeStage::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return finishing_ || !queue_.empty(); });
    if (queue_.empty()) return;  // finishing, and everything is encoded
    Item item = std::move(queue_.front());
    queue_.pop_front();
    const bool failed = failed_;
    changed_.notify_all();  // room for the next one while this one is encoded
    lock.unlock();
    const bool encoded = failed || handler_(item);
    lock.lock();
    if (!encoded) failed_ = true;
    // What is still queued after a failure is dropped: the output is lost anyway.
    if (failed_) queue_.clear();
    spare_.push_back(std::move(item.data));
    if (spare_.size() > kCapacity) spare_.pop_back();
    changed_.notify_all();
  }
}

}  // namespace brisklet::encode
