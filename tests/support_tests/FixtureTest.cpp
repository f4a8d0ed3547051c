// The fixture maker and its oracle agree: numbered frames survive encoding and read back.
#include <gtest/gtest.h>

#include "testsupport/Ffprobe.h"
#include "testsupport/NumberedFrames.h"
#include "testsupport/TempDir.h"

namespace {

TEST(NumberedFrames, RoundTripInMemory) {
  for (int number : {0, 1, 7, 255, 1000, 65535}) {
    auto frame = testsupport::NumberedFrameI420(64, 48, number);
    EXPECT_EQ(testsupport::ReadFrameNumber(frame.data(), 64, 48, 64), number);
  }
}

TEST(NumberedFrames, ClipEncodesAndProbes) {
  testsupport::TempDir dir;
  const std::string clip = dir / "clip.mp4";
  ASSERT_TRUE(testsupport::MakeNumberedClip(clip, 160, 120, 25, 50, 44100, 2,
                                            {"-c:v", "mpeg4", "-q:v", "2", "-c:a", "aac"}));
  auto probe = testsupport::Ffprobe(clip);
  ASSERT_TRUE(probe.ok);
  ASSERT_NE(probe.firstOfType("video"), nullptr);
  EXPECT_EQ(probe.firstOfType("video")->getInt("width"), 160);
  EXPECT_EQ(probe.firstOfType("audio")->getInt("channels"), 2);
  auto frames = testsupport::DecodeLumaFrames(clip, 160, 120);
  ASSERT_EQ(frames.size(), 50u);
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(testsupport::ReadFrameNumber(frames[i], 160, 120), int(i));
}

}  // namespace
