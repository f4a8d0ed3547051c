// Session options: bit-exact output, the container option "f", the named options' values, and
// routing of every other name to the video encoder, the audio encoder or the muxer.
#include <gtest/gtest.h>

#include <filesystem>

#include "LogCapture.h"
#include "SessionScript.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"

namespace brisklet_test {
namespace {

class SessionOptions : public testing::Test {
 protected:
  // Configures an AVI session (MPEG-4, MP3) with extra options; the first failing result.
  BriskletResult ConfigureWith(const std::vector<std::pair<std::string, std::string>>& extra,
                               const std::string& container = "avi") {
    ProfileCalls profile;
    profile.container = container;
    profile.extra = extra;
    session_.reset(Brisklet_CreateEncodeSession(path_.c_str()));
    return Configure(*session_, profile, SourceClip());
  }

  testsupport::TempDir folder_;
  std::string path_ = folder_ / "out.avi";
  SessionPtr session_;
};

TEST_F(SessionOptions, BitexactTwiceGivesIdenticalBytes) {
  ProfileCalls profile;  // AVI with "bitexact" = "1", as the AVI encoder object sets it
  const SourceClip source;
  ASSERT_TRUE(EncodeClip(folder_ / "first.avi", profile, source, 1.0, {"T", "A", "C", "M", "2005"}));
  ASSERT_TRUE(EncodeClip(folder_ / "second.avi", profile, source, 1.0, {"T", "A", "C", "M", "2005"}));
  const std::string first = testsupport::ReadFile(folder_ / "first.avi");
  ASSERT_GT(first.size(), 1000u);
  EXPECT_TRUE(first == testsupport::ReadFile(folder_ / "second.avi"));
}

TEST_F(SessionOptions, ContainerOptionFReplacesTheFormatsContainer) {
  ProfileCalls profile;
  profile.extra = {{"f", "matroska"}};
  ASSERT_TRUE(EncodeClip(path_, profile, SourceClip(), 1.0));
  const testsupport::ProbedFile probe = testsupport::Ffprobe(path_);
  ASSERT_TRUE(probe.ok);
  EXPECT_NE(probe.format.at("format_name").find("matroska"), std::string::npos);

  // Through SetOption as well.
  session_.reset(Brisklet_CreateEncodeSession((folder_ / "other.avi").c_str()));
  ProfileCalls plain;
  ASSERT_EQ(Configure(*session_, plain, SourceClip()), 0);
  EXPECT_EQ(session_->SetOption("f", "matroska"), 0);
  EXPECT_NE(session_->SetOption("f", "no-such-container"), 0);
}

TEST_F(SessionOptions, UnknownOptionFailsTheConfigurationWithItsName) {
  LogCapture log;
  EXPECT_NE(ConfigureWith({{"no_such_option", "1"}}), 0);
  EXPECT_TRUE(log.Contains("\"no_such_option\"")) << log.All();
  // Names are exact: "F" is not the container option and nobody knows it.
  EXPECT_NE(ConfigureWith({{"F", "matroska"}}), 0);
}

struct BadValue {
  const char* name;
  const char* value;
};

TEST_F(SessionOptions, NamedOptionsRefuseValuesTheyCannotTake) {
  const BadValue rows[] = {{"bitexact", "yes please"},     {"fix_aspect_ratio", "2"},
                           {"vcodecTag", "DIVX5"},         {"video_rc_max_rate", "12k"},
                           {"video_rc_min_rate", "-1"},    {"video_rc_buffer_size", ""},
                           {"video_bit_rate_tolerance", "1 000"}, {"frame_aspect_ratio", "wide"},
                           {"frame_aspect_ratio", "0:1"}};
  for (const BadValue& row : rows) {
    LogCapture log;
    EXPECT_NE(ConfigureWith({{row.name, row.value}}), 0) << row.name << "=" << row.value;
    EXPECT_TRUE(log.Contains(row.name)) << log.All();
  }
}

TEST_F(SessionOptions, OtherNamesGoToWhoeverKnowsThem) {
  // "g" (keyframe interval) is the video encoder's, "cutoff" only the audio encoder's,
  // "movflags" only the MP4 muxer's.
  ASSERT_EQ(ConfigureWith({{"g", "5"}, {"cutoff", "15000"}, {"movflags", "+faststart"}}, "mp4"), 0);
  ASSERT_EQ(Open(*session_), 0);
  ASSERT_TRUE(FeedClip(*session_, SourceClip(), 2.0));
  ASSERT_EQ(session_->EndEncode(), 0);
  // With a keyframe every 5 frames, 30 frames give 6 key frames.
  const testsupport::ProcessResult keys = testsupport::RunProcess(
      {"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "packet=flags", "-of", "csv", path_});
  int keyFrames = 0;
  for (std::size_t at = keys.output.find("K"); at != std::string::npos; at = keys.output.find("K", at + 1)) ++keyFrames;
  EXPECT_EQ(keyFrames, 6) << keys.output;
  // faststart puts the index before the media data.
  const std::string bytes = testsupport::ReadFile(path_);
  EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
}

TEST_F(SessionOptions, MuxerOptionsAreCheckedAgainstTheFinalContainer) {
  // Accepted while the container is MP4, but Matroska has no "movflags".
  LogCapture log;
  ASSERT_EQ(ConfigureWith({{"movflags", "+faststart"}, {"f", "matroska"}}, "mp4"), 0);
  EXPECT_NE(Open(*session_), 0);
  EXPECT_TRUE(log.Contains("movflags")) << log.All();
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(SessionOptions, FrameAspectRatioIsWrittenAsSampleAspect) {
  ProfileCalls profile;
  profile.container = "mp4";
  profile.extra = {{"frame_aspect_ratio", "16:9"}};
  ASSERT_TRUE(EncodeClip(path_, profile, SourceClip(), 1.0));
  const testsupport::ProbedFile probe = testsupport::Ffprobe(path_);
  ASSERT_TRUE(probe.ok);
  const testsupport::ProbedStream* video = probe.firstOfType("video");
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->get("display_aspect_ratio"), "16:9");
  EXPECT_EQ(video->get("sample_aspect_ratio"), "4:3");  // 16:9 on 160x120
}

TEST_F(SessionOptions, EmptyTagsAreNotWritten) {
  ProfileCalls profile;
  ASSERT_TRUE(EncodeClip(path_, profile, SourceClip(), 1.0, {"Only Title", "", "", "", ""}));
  const testsupport::ProbedFile probe = testsupport::Ffprobe(path_);
  ASSERT_TRUE(probe.ok);
  EXPECT_EQ(probe.tags.at("title"), "Only Title");
  EXPECT_EQ(probe.tags.count("artist"), 0u);
  EXPECT_EQ(probe.tags.count("date"), 0u);
}

}  // namespace
}  // namespace brisklet_test
