// The thread a session encodes on: the caller's frames and audio blocks are copied into a short
// queue and converted, scaled, encoded and muxed there in the order they came, so that a
// decoder goes on with the next picture meanwhile.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace brisklet::encode {

class EncodeStage {
 public:
  struct Item {
    bool video = false;
    std::vector<std::uint8_t> data;
    double startSeconds = 0;
  };
  // Runs on the stage's thread; false fails the stage.
  using Handler = std::function<bool(const Item&)>;

  // Items waiting at most: memory stays bounded whatever the source's length.
  static constexpr std::size_t kCapacity = 4;

  ~EncodeStage() { Finish(); }

  void Start(Handler handler);
  bool Running() const { return thread_.joinable(); }
  // Copies the bytes into the queue, waiting while it is full. False once an item has failed:
  // from then on nothing more is encoded.
  bool Push(bool video, const std::uint8_t* data, std::size_t bytes, double startSeconds);
  // Encodes what is queued and joins the thread; whether every item was encoded.
  bool Finish();

 private:
  void Loop();

  Handler handler_;
  std::thread thread_;
  std::mutex mutex_;  // guards everything below
  std::condition_variable changed_;
  std::deque<Item> queue_;
  std::vector<std::vector<std::uint8_t>> spare_;  // buffers of handled items, used again
  bool finishing_ = false;
  bool failed_ = false;
};

}  // namespace brisklet::encode
