// Picture buffers that the encoder side takes again once every reference to them is gone.
#pragma once

extern "C" {
#include <libavutil/buffer.h>
}

#include <cstddef>
#include <memory>

namespace brisklet::encode {

// Buffers of one size, reference-counted as FFmpeg's. Our own rather than FFmpeg's pool: a
// buffer comes back here under our lock, so the thread sanitizer sees the hand-over from the
// thread that let go of it to the converter thread that fills it next. Safe from any thread; a
// buffer outlives the pool that made it.
class PicturePool {
 public:
  explicit PicturePool(std::size_t bytes);
  ~PicturePool();
  PicturePool(const PicturePool&) = delete;
  PicturePool& operator=(const PicturePool&) = delete;

  // A buffer of the pool's size, one of those given back when there is one; null when memory
  // runs out.
  AVBufferRef* Get();

 private:
  struct Shelf;
  struct Loan;
  std::shared_ptr<Shelf> shelf_;
};

}  // namespace brisklet::encode
