// The encoder libraries' picture worker: pictures encoded in order behind a bounded queue,
// dropped frames never encoded, and a failed encode answered to the next submission and by the
// end, with the thread joined.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "SettledCount.h"
#include "common/PictureWorker.h"

namespace brisklet_test {
namespace {

using brisklet::PictureWorker;

// A prepared picture carries its frame's number in pts.
PictureWorker::Prepare Numbered(int number, PictureWorker::Prepared result = PictureWorker::Prepared::Ready) {
  return [number, result](AVFrame& picture) {
    picture.pts = number;
    return result;
  };
}

TEST(PictureWorker, EncodesInOrderBehindABoundedQueueAndSkipsDroppedFrames) {
  std::atomic<bool> held{true};
  std::vector<std::int64_t> encoded;  // worker thread only, read after Finish
  PictureWorker worker([&](AVFrame& picture) {
    while (held) std::this_thread::yield();
    encoded.push_back(picture.pts);
    return true;
  });
  std::atomic<int> submitted{0};
  std::thread caller([&] {
    for (int i = 0; i < 12; ++i) {
      EXPECT_TRUE(worker.Submit(Numbered(i, i % 3 == 2 ? PictureWorker::Prepared::Dropped
                                                       : PictureWorker::Prepared::Ready)));
      ++submitted;
    }
  });
  // The worker holds the first picture: the caller gets no further than the queue's room.
  EXPECT_EQ(SettledCount(submitted, int(PictureWorker::kQueued + 1)), int(PictureWorker::kQueued + 1));
  held = false;
  caller.join();
  EXPECT_TRUE(worker.Finish());
  EXPECT_EQ(encoded, (std::vector<std::int64_t>{0, 1, 3, 4, 6, 7, 9, 10}));
}

TEST(PictureWorker, AFailureIsAnsweredAndNothingMoreIsEncoded) {
  struct Case {
    const char* name;
    bool encodeFails;  // else the preparation of picture 3 fails
  };
  for (const Case& each : {Case{"encode", true}, Case{"preparation", false}}) {
    SCOPED_TRACE(each.name);
    std::atomic<int> encodes{0};
    PictureWorker worker([&](AVFrame& picture) {
      ++encodes;
      return !(each.encodeFails && picture.pts == 3);
    });
    bool refused = false;
    for (int i = 0; i < 50 && !refused; ++i) {
      const auto prepared = !each.encodeFails && i == 3 ? PictureWorker::Prepared::Failed : PictureWorker::Prepared::Ready;
      refused = !worker.Submit(Numbered(i, prepared));
    }
    EXPECT_TRUE(refused);
    if (each.encodeFails) {
      EXPECT_FALSE(worker.Finish());
      EXPECT_TRUE(worker.Failed());
      EXPECT_EQ(encodes, 4) << "nothing is encoded after the failed picture";
    } else {
      EXPECT_TRUE(worker.Finish()) << "a failed preparation is the caller's to answer";
      EXPECT_EQ(encodes, 3);
    }
    EXPECT_FALSE(worker.Submit(Numbered(99))) << "nothing is taken after the end";
  }
}

}  // namespace
}  // namespace brisklet_test
