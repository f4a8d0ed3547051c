// The session's encoding thread: order kept, the queue bounded while the encoder is slow, and a
// failure that stops the encoding and is answered to the callers; video converted on converter
// threads side by side and still encoded in order; pictures made by the caller queued as they are.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "SettledCount.h"
#include "encode/EncodeStage.h"

namespace brisklet_test {
namespace {

using brisklet::AvFramePtr;
using brisklet::encode::EncodeStage;

TEST(EncodeStage, EncodesInOrderWithABoundedQueue) {
  EncodeStage stage;
  std::atomic<bool> held{true};
  std::atomic<int> waiting{0};
  std::vector<double> seen;  // stage thread only, read after Finish
  stage.Start([&](const EncodeStage::Item& item) {
    while (held) std::this_thread::yield();
    seen.push_back(item.startSeconds);
    EXPECT_EQ(item.data.size(), item.video ? 6u : 2u);
    return true;
  });
  const std::uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
  std::thread feeder([&] {
    for (int i = 0; i < 20; ++i) {
      EXPECT_TRUE(stage.Push(i % 2 == 0, bytes, i % 2 == 0 ? 6 : 2, i));
      ++waiting;
    }
  });
  // The encoder holds the first item: the feeder gets no further than the queue's room.
  EXPECT_EQ(SettledCount(waiting, int(EncodeStage::kCapacity + 1)), int(EncodeStage::kCapacity + 1));
  held = false;
  feeder.join();
  EXPECT_TRUE(stage.Finish());
  ASSERT_EQ(seen.size(), 20u);
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], double(i));
}

TEST(EncodeStage, AFailureStopsTheEncodingAndIsAnswered) {
  EncodeStage stage;
  std::atomic<int> encoded{0};
  stage.Start([&](const EncodeStage::Item& item) {
    if (item.startSeconds == 3) return false;
    ++encoded;
    return true;
  });
  const std::uint8_t byte = 0;
  bool refused = false;
  for (int i = 0; i < 100 && !refused; ++i) refused = !stage.Push(true, &byte, 1, i);
  EXPECT_TRUE(refused) << "a push after the failure is refused";
  EXPECT_FALSE(stage.Finish());
  EXPECT_EQ(encoded, 3) << "nothing after the failing item is encoded";
}

// Converters that take different times: the encoding thread still sees the items in their
// order, each video item converted by the time it is encoded, audio items untouched.
TEST(EncodeStage, ConverterThreadsConvertAheadAndTheOrderHolds) {
  for (const int converters : {1, 3}) {
    SCOPED_TRACE(converters);
    EncodeStage stage;
    std::vector<double> seen;  // stage thread only, read after Finish
    std::atomic<int> converted{0};
    stage.Start(
        [&](EncodeStage::Item& item) {
          EXPECT_EQ(item.picture != nullptr, item.video);
          if (item.picture) {
            EXPECT_EQ(item.picture->pts, std::int64_t(item.startSeconds));
          }
          seen.push_back(item.startSeconds);
          return true;
        },
        [&](int worker, EncodeStage::Item& item) {
          EXPECT_GE(worker, 0);
          EXPECT_LT(worker, converters);
          for (int i = 0; i < (int(item.startSeconds) % 4) * 2000; ++i) std::this_thread::yield();
          item.picture.reset(av_frame_alloc());
          item.picture->pts = std::int64_t(item.startSeconds);
          ++converted;
          return true;
        },
        converters);
    const std::uint8_t bytes[2] = {1, 2};
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(stage.Push(i % 5 != 0, bytes, 2, i));
    EXPECT_TRUE(stage.Finish());
    EXPECT_EQ(converted, 32);
    ASSERT_EQ(seen.size(), 40u);
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], double(i));
  }
}

TEST(EncodeStage, AFrameThatDoesNotConvertStopsTheEncoding) {
  EncodeStage stage;
  std::atomic<int> encoded{0};
  stage.Start([&](EncodeStage::Item&) {
    ++encoded;
    return true;
  },
              [&](int, EncodeStage::Item& item) { return item.startSeconds != 2; }, 2);
  const std::uint8_t byte = 0;
  bool refused = false;
  for (int i = 0; i < 100 && !refused; ++i) refused = !stage.Push(true, &byte, 1, i);
  EXPECT_TRUE(refused);
  EXPECT_FALSE(stage.Finish());
  EXPECT_EQ(encoded, 2) << "nothing from the frame that did not convert on is encoded";
}

// Pictures made on the caller's thread, between audio blocks: each arrives at the encoding thread
// as it was made, in its order, and the queue stays bounded while the encoder is held.
TEST(EncodeStage, PicturesMadeByTheCallerKeepTheirOrderInABoundedQueue) {
  EncodeStage stage;
  std::atomic<bool> held{true};
  std::atomic<int> queued{0};
  std::vector<double> seen;  // stage thread only, read after Finish
  stage.Start([&](EncodeStage::Item& item) {
    while (held) std::this_thread::yield();
    if (item.video) {
      EXPECT_TRUE(item.data.empty()) << "a made picture is not copied again";
      EXPECT_TRUE(item.picture && item.picture->pts == std::int64_t(item.startSeconds));
    } else {
      EXPECT_EQ(item.picture, nullptr);
    }
    seen.push_back(item.startSeconds);
    return true;
  });
  std::thread feeder([&] {
    const std::uint8_t bytes[2] = {1, 2};
    for (int i = 0; i < 20; ++i) {
      const bool pushed = i % 3 == 2 ? stage.Push(false, bytes, 2, i)
                                     : stage.PushPicture(i, {}, [&](AvFramePtr& picture) {
                                         picture.reset(av_frame_alloc());
                                         picture->pts = i;
                                         return true;
                                       });
      EXPECT_TRUE(pushed);
      ++queued;
    }
  });
  EXPECT_EQ(SettledCount(queued, int(EncodeStage::kCapacity + 1)), int(EncodeStage::kCapacity + 1));
  held = false;
  feeder.join();
  EXPECT_TRUE(stage.Finish());
  ASSERT_EQ(seen.size(), 20u);
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], double(i));
}

// A picture that cannot be made (no memory for it) fails the stage at once.
TEST(EncodeStage, APictureThatCannotBeMadeFailsTheStage) {
  EncodeStage stage;
  std::atomic<int> encoded{0};
  stage.Start([&](EncodeStage::Item&) {
    ++encoded;
    return true;
  });
  auto make = [](bool succeeds) {
    return [succeeds](AvFramePtr& picture) {
      picture.reset(av_frame_alloc());
      return succeeds;
    };
  };
  EXPECT_TRUE(stage.PushPicture(0, {}, make(true)));
  EXPECT_FALSE(stage.PushPicture(1, {}, make(false)));
  EXPECT_FALSE(stage.PushPicture(2, {}, make(true))) << "nothing is taken after the failure";
  const std::uint8_t byte = 0;
  EXPECT_FALSE(stage.Push(false, &byte, 1, 3));
  EXPECT_FALSE(stage.Finish());
  EXPECT_LE(encoded, 1);
}

}  // namespace
}  // namespace brisklet_test
