// The picture pool: buffers come back for use again, never while still held, outlive their pool,
// and pass between threads in an order the thread sanitizer can see.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "encode/PicturePool.h"

namespace brisklet_test {
namespace {

using brisklet::encode::PicturePool;

TEST(PicturePool, AGivenBackBufferIsUsedAgainAndAHeldOneIsNot) {
  PicturePool pool(4096);
  AVBufferRef* first = pool.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->size, 4096u);
  AVBufferRef* second = pool.Get();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first->data, second->data);

  // A second reference keeps the buffer out of the pool.
  AVBufferRef* extra = av_buffer_ref(first);
  std::uint8_t* const firstData = first->data;
  av_buffer_unref(&first);
  AVBufferRef* third = pool.Get();
  EXPECT_NE(third->data, firstData);
  av_buffer_unref(&extra);
  AVBufferRef* again = pool.Get();
  EXPECT_EQ(again->data, firstData);

  av_buffer_unref(&second);
  av_buffer_unref(&third);
  av_buffer_unref(&again);
}

TEST(PicturePool, ABufferOutlivesItsPool) {
  AVBufferRef* kept = nullptr;
  {
    PicturePool pool(256);
    kept = pool.Get();
    AVBufferRef* back = pool.Get();
    av_buffer_unref(&back);  // on the shelf when the pool goes
  }
  ASSERT_NE(kept, nullptr);
  std::memset(kept->data, 0x5A, kept->size);
  av_buffer_unref(&kept);  // the last one back frees the shelf
}

// The encoder's thread reads a picture and lets go of it; a converter thread takes the same buffer
// next and writes it. The hand-over back to the pool must order the two.
TEST(PicturePool, ABufferPassesFromTheReaderThatLetGoToTheNextWriter) {
  PicturePool pool(1024);
  std::mutex lock;
  std::condition_variable changed;
  std::optional<AVBufferRef*> handed;  // writer to reader
  bool done = false;                   // reader to writer: the last buffer is back

  std::thread reader([&] {
    for (int round = 0; round < 200; ++round) {
      AVBufferRef* buffer = nullptr;
      {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return handed.has_value(); });
        buffer = *handed;
        handed.reset();
      }
      std::uint8_t copy[1024];
      std::memcpy(copy, buffer->data, sizeof copy);
      EXPECT_EQ(copy[0], std::uint8_t(round));
      av_buffer_unref(&buffer);
      std::lock_guard<std::mutex> hold(lock);
      done = round == 199;
      changed.notify_all();
    }
  });
  for (int round = 0; round < 200; ++round) {
    AVBufferRef* buffer = pool.Get();
    ASSERT_NE(buffer, nullptr);
    std::memset(buffer->data, round, buffer->size);
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [&] { return !handed.has_value(); });
    handed = buffer;
    changed.notify_all();
  }
  reader.join();
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace brisklet_test
