// The frame mailbox: what a post copies and drops, the latest frame winning, one wake-up per
// frame that finds the box empty, and frames handed across threads whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "app/FrameMailbox.h"
#include "framelayout/FrameLayout.h"

namespace tarnwick {
namespace {

std::vector<std::uint8_t> Filled(int format, int width, int height, std::uint8_t value) {
  return std::vector<std::uint8_t>(framelayout::FrameBytes(format, width, height), value);
}

TEST(FrameMailbox, DropsFramesItCannotSize) {
  struct Case {
    const char* what;
    int width, height, format;
  };
  const Case cases[] = {
      {"format 0", 4, 4, 0},     {"format past the table", 4, 4, 6}, {"zero width", 0, 4, framelayout::kRGB32},
      {"zero height", 4, 0, framelayout::kIYUV}, {"negative width", -2, 4, framelayout::kYUY2},
  };
  const std::vector<std::uint8_t> bytes(256, 7);
  for (const Case& each : cases) {
    int wakes = 0;
    FrameMailbox box([&] { ++wakes; });
    EXPECT_FALSE(box.Post(bytes.data(), each.width, each.height, each.format)) << each.what;
    EXPECT_FALSE(box.HasFrame()) << each.what;
    EXPECT_EQ(wakes, 0) << each.what;
  }
  FrameMailbox box;
  EXPECT_FALSE(box.Post(nullptr, 4, 4, framelayout::kRGB32));
  EXPECT_FALSE(box.HasFrame());
}

TEST(FrameMailbox, CopiesExactlyTheFrameOfItsLayout) {
  struct Case {
    int format, width, height;
    std::size_t bytes;
  };
  // Odd sizes: YUY2 rounds the width up to a pair, 4:2:0 rounds both chroma sides up.
  const Case cases[] = {
      {framelayout::kYUY2, 5, 3, 6 * 2 * 3}, {framelayout::kRGB24, 5, 3, 5 * 3 * 3}, {framelayout::kRGB32, 5, 3, 5 * 4 * 3},
      {framelayout::kYV12, 5, 3, 15 + 2 * 3 * 2}, {framelayout::kIYUV, 5, 3, 15 + 2 * 3 * 2},
  };
  for (const Case& each : cases) {
    std::vector<std::uint8_t> source(each.bytes + 16);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = std::uint8_t(i * 7 + 1);
    FrameMailbox box;
    ASSERT_TRUE(box.Post(source.data(), each.width, each.height, each.format));
    // The box holds a copy: the decoder reuses its buffer for the next frame.
    const std::vector<std::uint8_t> sent(source.begin(), source.begin() + std::ptrdiff_t(each.bytes));
    std::fill(source.begin(), source.end(), 0);
    MailboxFrame frame;
    ASSERT_TRUE(box.Take(frame));
    EXPECT_EQ(frame.width, each.width);
    EXPECT_EQ(frame.height, each.height);
    EXPECT_EQ(frame.format, each.format);
    EXPECT_EQ(frame.bytes, sent) << "format " << each.format;
  }
}

TEST(FrameMailbox, KeepsTheLatestFrameAndWakesOncePerEmptyBox) {
  int wakes = 0;
  FrameMailbox box([&] { ++wakes; });
  MailboxFrame frame;
  EXPECT_FALSE(box.Take(frame));
  for (std::uint8_t value : {1, 2, 3}) {
    const std::vector<std::uint8_t> bytes = Filled(framelayout::kRGB32, 2, 2, value);
    ASSERT_TRUE(box.Post(bytes.data(), 2, 2, framelayout::kRGB32));
  }
  EXPECT_EQ(wakes, 1) << "frames arriving in a full box ride on the wake-up already sent";
  ASSERT_TRUE(box.Take(frame));
  EXPECT_EQ(frame.bytes, Filled(framelayout::kRGB32, 2, 2, 3));
  EXPECT_FALSE(box.Take(frame)) << "a frame is taken once";
  EXPECT_EQ(frame.bytes, Filled(framelayout::kRGB32, 2, 2, 3)) << "an empty box leaves the frame alone";

  // A later frame of another size replaces the buffer's contents whole.
  const std::vector<std::uint8_t> small = Filled(framelayout::kIYUV, 2, 2, 9);
  ASSERT_TRUE(box.Post(small.data(), 2, 2, framelayout::kIYUV));
  EXPECT_EQ(wakes, 2);
  ASSERT_TRUE(box.Take(frame));
  EXPECT_EQ(frame.bytes, small);
  EXPECT_EQ(frame.format, framelayout::kIYUV);

  ASSERT_TRUE(box.Post(small.data(), 2, 2, framelayout::kIYUV));
  box.Clear();
  EXPECT_FALSE(box.HasFrame());
  EXPECT_FALSE(box.Take(frame));
}

// A posting thread that reuses one buffer, as a decoder does, against a taking thread: every
// frame taken is whole (one value throughout, the size of its own geometry), frames come in
// order, and the last one is never left unseen.
TEST(FrameMailboxThreads, FramesCrossWhole) {
  std::mutex mutex;
  std::condition_variable woken;
  bool wake = false;
  FrameMailbox box([&] {
    std::lock_guard lock(mutex);
    wake = true;
    woken.notify_one();
  });
  constexpr int kFrames = 250;  // numbers fit the byte each frame is filled with
  std::atomic<bool> done{false};
  std::thread decoder([&] {
    std::vector<std::uint8_t> buffer;
    for (int i = 1; i <= kFrames; ++i) {
      // Two geometries in turn, so that a frame of one never carries bytes of the other.
      const int width = i % 2 ? 16 : 7, height = i % 2 ? 8 : 5;
      const int format = i % 2 ? framelayout::kRGB32 : framelayout::kYV12;
      buffer.assign(framelayout::FrameBytes(format, width, height), std::uint8_t(i));
      box.Post(buffer.data(), width, height, format);
    }
    done = true;
    std::lock_guard lock(mutex);
    wake = true;
    woken.notify_one();
  });
  MailboxFrame frame;
  int last = 0;
  int taken = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex);
      woken.wait(lock, [&] { return wake; });
      wake = false;
    }
    const bool finished = done;
    if (box.Take(frame)) {
      ++taken;
      ASSERT_FALSE(frame.bytes.empty());
      const int number = frame.bytes[0];
      EXPECT_GT(number, last) << "frames come in order";
      EXPECT_TRUE(std::all_of(frame.bytes.begin(), frame.bytes.end(), [&](std::uint8_t b) { return b == frame.bytes[0]; }))
          << "a torn frame";
      EXPECT_EQ(frame.bytes.size(), framelayout::FrameBytes(frame.format, frame.width, frame.height));
      EXPECT_EQ(frame.format, number % 2 ? framelayout::kRGB32 : framelayout::kYV12);
      last = number;
    }
    if (finished && !box.HasFrame()) break;
  }
  decoder.join();
  EXPECT_GE(taken, 1);
  EXPECT_EQ(last, kFrames) << "the last frame posted is never left in the box";
}

}  // namespace
}  // namespace tarnwick
