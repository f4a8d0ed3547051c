// The fixture maker and its oracle agree: numbered frames survive encoding and read back.
#include <gtest/gtest.h>

#include <utility>

#include "testsupport/Ffprobe.h"
#include "testsupport/MediaFixtures.h"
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

// ffprobe writes rates with a slash and aspect ratios with a colon; both read as their quotient
// (a sample aspect ratio of "12:11" was read as 12).
TEST(ProbedStreams, NumbersRatesAndRatiosReadAsTheirQuotient) {
  const std::pair<const char*, double> rows[] = {
      {"25", 25}, {"30000/1001", 30000.0 / 1001}, {"12:11", 12.0 / 11}, {"4:3", 4.0 / 3},
      {"0:1", 0}, {"1:0", 0},                     {"N/A", 0},           {"", 0},
  };
  for (const auto& [text, expected] : rows) {
    testsupport::ProbedStream stream;
    stream.fields["value"] = text;
    EXPECT_DOUBLE_EQ(stream.getDouble("value"), expected) << text;
  }
  EXPECT_EQ(testsupport::ProbedStream{}.getDouble("absent"), 0);
}

}  // namespace

namespace {

// Every picture of every media fixture reads back with its number when ffmpeg decodes it, so that
// decoder tests can trust the numbers they read.
class MediaFixtureFrames : public testing::TestWithParam<testsupport::MediaFixtureInfo> {};

TEST_P(MediaFixtureFrames, CarryTheirNumbers) {
  const testsupport::MediaFixtureInfo& fixture = GetParam();
  std::string error;
  const std::string path = testsupport::FixturePath(fixture.id, &error);
  ASSERT_FALSE(path.empty()) << error;
  const auto& video = fixture.video[0];
  const auto frames = testsupport::DecodeLumaFrames(path, video.width, video.height);
  if (fixture.id == testsupport::MediaFixture::kTruncatedAvi) {
    EXPECT_GT(frames.size(), 10u);
    EXPECT_LT(frames.size(), size_t(fixture.frameCount));
  } else {
    ASSERT_EQ(frames.size(), size_t(fixture.frameCount));
  }
  for (size_t i = 0; i < frames.size(); ++i)
    EXPECT_EQ(testsupport::ReadFrameNumber(frames[i], video.width, video.height), int(i)) << "frame " << i;
}

std::vector<testsupport::MediaFixtureInfo> WithPictures() {
  std::vector<testsupport::MediaFixtureInfo> fixtures;
  for (const auto& fixture : testsupport::MediaFixtures())
    if (fixture.readable && !fixture.video.empty()) fixtures.push_back(fixture);
  return fixtures;
}

INSTANTIATE_TEST_SUITE_P(All, MediaFixtureFrames, testing::ValuesIn(WithPictures()),
                         [](const testing::TestParamInfo<testsupport::MediaFixtureInfo>& param) {
                           return param.param.name;
                         });

}  // namespace
