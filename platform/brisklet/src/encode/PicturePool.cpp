// Picture buffers that the encoder side takes again once every reference to them is gone.
#include "encode/PicturePool.h"

extern "C" {
#include <libavutil/mem.h>
}

#include <mutex>
#include <vector>

namespace brisklet::encode {
namespace {

struct AvFreeBytes {
  void operator()(std::uint8_t* data) const { av_free(data); }
};
using Bytes = std::unique_ptr<std::uint8_t, AvFreeBytes>;

}  // namespace

// The free buffers; each buffer handed out holds it, so it lives until the last one is back.
struct PicturePool::Shelf {
  explicit Shelf(std::size_t size) : bytes(size) {}
  const std::size_t bytes;
  std::mutex lock;
  std::vector<Bytes> free;  // guarded by lock
};

// What a buffer handed out carries to its free call.
struct PicturePool::Loan {
  std::shared_ptr<Shelf> shelf;
};

PicturePool::PicturePool(std::size_t bytes) : shelf_(std::make_shared<Shelf>(bytes)) {}

PicturePool::~PicturePool() = default;

AVBufferRef* PicturePool::Get() {
  Bytes data;
  {
    std::lock_guard<std::mutex> hold(shelf_->lock);
    if (!shelf_->free.empty()) {
      data = std::move(shelf_->free.back());
      shelf_->free.pop_back();
    }
  }
  if (!data) data.reset(static_cast<std::uint8_t*>(av_malloc(shelf_->bytes)));
  if (!data) return nullptr;
  auto loan = std::make_unique<Loan>(Loan{shelf_});
  // Runs on whichever thread drops the last reference, the encoder's own threads included.
  auto giveBack = [](void* opaque, std::uint8_t* bytes) {
    std::unique_ptr<Loan> returned(static_cast<Loan*>(opaque));
    Bytes back(bytes);
    std::lock_guard<std::mutex> hold(returned->shelf->lock);
    try {
      returned->shelf->free.push_back(std::move(back));
    } catch (...) {  // no room to keep it: it is freed instead
    }
  };
  AVBufferRef* buffer = av_buffer_create(data.get(), shelf_->bytes, giveBack, loan.get(), 0);
  if (buffer == nullptr) return nullptr;
  data.release();
  loan.release();
  return buffer;
}

}  // namespace brisklet::encode
