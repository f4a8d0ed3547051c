// Whole Windows Media conversions through the real encoder library, checked with ffprobe: codecs
// per version, sizes, tags, no audio, a system profile, a missing library, and jobrun.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "engine/ConvertJob.h"
#include "engine/DecoderModeMap.h"
#include "engine/EncoderLibraries.h"
#include "engine/ProfileManager.h"
#include "engine/WmvRealProfiles.h"
#include "JobTestSupport.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"
#include "win32/Paths.h"

namespace wmvconversion {

namespace fs = std::filesystem;
using testsupport::MediaFixture;

// The name serves both helpers below: the path for jobrun and the loaded profile for jobs run in
// this process.
const char* const kShippedProfile = "WMV 8 320x240";

std::string ShippedProfilePath() { return jobtest::ShippedProfilePath(kShippedProfile); }

std::unique_ptr<TWMVProfile> ShippedProfile() { return jobtest::ShippedProfile<TWMVProfile>(kShippedProfile); }

// Looks up a tag and answers an empty string when it is absent, so a lost tag shows up as an
// ordinary mismatch in the comparison and does not throw out of the test.
std::string Tag(const testsupport::ProbedFile& probed, const std::string& key) {
  const auto found = probed.tags.find(key);
  return found == probed.tags.end() ? "" : found->second;
}

class WmvConversion : public jobtest::EncoderLibraryJobTest {};

// A stored WMV_Version value and the codec name ffprobe must report. The value is an index, not
// the version number: 0 stands for version 7, 1 for 8 and 2 for 9.
struct VersionCase {
  const char* name;
  std::uint8_t version;
  const char* videoCodec;
};

// GoogleTest uses this overload to print a parameter by its case name.
void PrintTo(const VersionCase& each, std::ostream* out) { *out << each.name; }

class WmvConversionVersion : public WmvConversion, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(WmvConversionVersion, WritesAsfWithTheVersionsCodecWindowsMediaAudioAndTags) {
  // Checked first so that a library that did not bind is reported by name, and not as a job that
  // failed for no visible reason.
  ASSERT_NE(WM9Encoder(), nullptr) << "libGossamel.so did not bind";
  auto profile = ShippedProfile();
  profile->WMV_Version = GetParam().version;
  // The case name goes into the file name, giving out_version7.wmv and so on, so each version
  // writes a file of its own.
  auto job = Job(MediaFixture::kAvi, std::move(profile), std::string("out_") + GetParam().name + ".wmv");
  job->Settings.Tags.Title = "A Title";
  job->Settings.Tags.Author = "An Author";
  job->Settings.Tags.Copyright = "(c) Someone";
  job->Settings.Tags.Comment = "A comment";
  job->Convert();
  ASSERT_EQ(job->State, jsCompleted);

  const testsupport::ProbedFile probed = testsupport::Ffprobe(job->OutputPath);
  ASSERT_TRUE(probed.ok);
  EXPECT_EQ(probed.format.at("format_name"), "asf");
  const testsupport::ProbedStream* video = probed.firstOfType("video");
  const testsupport::ProbedStream* audio = probed.firstOfType("audio");
  ASSERT_NE(video, nullptr);
  ASSERT_NE(audio, nullptr);
  // Only the video codec depends on the case. The size comes from the shipped profile, and the
  // audio must be the same for all three versions.
  EXPECT_EQ(video->get("codec_name"), GetParam().videoCodec);
  EXPECT_EQ(video->getInt("width"), 320);
  EXPECT_EQ(video->getInt("height"), 240);
  EXPECT_EQ(audio->get("codec_name"), "wmav2");
  EXPECT_EQ(audio->getInt("sample_rate"), 44100);
  EXPECT_EQ(audio->getInt("channels"), 2);
  // No trim is set, so this is the length of the whole clip, about four seconds, with half a
  // second allowed either way.
  EXPECT_NEAR(std::atof(probed.format.at("duration").c_str()), 4.0, 0.5);
  EXPECT_EQ(Tag(probed, "title"), "A Title");
  EXPECT_EQ(Tag(probed, "artist"), "An Author");  // the reader names the author "artist"
  EXPECT_EQ(Tag(probed, "copyright"), "(c) Someone");
  EXPECT_EQ(Tag(probed, "comment"), "A comment");
}

// Versions 8 and 9 both have to give wmv2, so the probe can't tell those two apart. Which codec
// the set-up picks for each version is checked call by call in WmvEncoderTest.cpp.
INSTANTIATE_TEST_SUITE_P(Versions, WmvConversionVersion,
                         ::testing::Values(VersionCase{"version7", 0, "wmv1"}, VersionCase{"version8", 1, "wmv2"},
                                           VersionCase{"version9", 2, "wmv2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WmvConversion, AnOddSourceAtItsOwnSizeIsCutToEven) {
  auto profile = ShippedProfile();
  // With both sizes at 0 the source's size is used, and each side is rounded down to an even
  // number: 99 x 75 becomes 98 x 74. RealMedia output rounds the same clip to multiples of four
  // instead.
  profile->Width = 0;
  profile->Height = 0;
  auto job = Job(MediaFixture::kOddSize, std::move(profile), "odd.wmv");
  job->Convert();
  ASSERT_EQ(job->State, jsCompleted);
  const testsupport::ProbedFile probed = testsupport::Ffprobe(job->OutputPath);
  ASSERT_TRUE(probed.ok);
  ASSERT_NE(probed.firstOfType("video"), nullptr);
  EXPECT_EQ(probed.firstOfType("video")->getInt("width"), 98);
  EXPECT_EQ(probed.firstOfType("video")->getInt("height"), 74);
  EXPECT_EQ(probed.countOfType("audio"), 0);  // the source has none
}

TEST_F(WmvConversion, NoAudioWritesNoAudioStreamAndCompletes) {
  auto job = Job(MediaFixture::kAvi, ShippedProfile(), "silent.wmv");
  // The same clip gives an audio stream in the version tests above, so its absence here is the
  // work of this setting and not of the source.
  job->Settings.NoAudio = true;
  job->Settings.TrimEnd = 2.0;
  job->Convert();
  ASSERT_EQ(job->State, jsCompleted);
  const testsupport::ProbedFile probed = testsupport::Ffprobe(job->OutputPath);
  ASSERT_TRUE(probed.ok);
  EXPECT_EQ(probed.countOfType("video"), 1);
  EXPECT_EQ(probed.countOfType("audio"), 0);
}

// The first job keeps the shipped profile's 320 x 240 but names a system profile, whose values
// must win: 176 x 144, and 16000 Hz mono in place of 44100 Hz stereo. The second job uses a
// variable bit rate and is checked for completion alone.
TEST_F(WmvConversion, ASystemProfileOverridesSizeAndAudioAndVariableRateCompletes) {
  auto system = ShippedProfile();
  system->UseSystemProfile = true;
  system->SystemProfileName = "Dial-up modem, 56 Kbps (176 x 144, 15 fps)";
  auto job = Job(MediaFixture::kAvi, std::move(system), "modem.wmv");
  job->Settings.TrimEnd = 2.0;
  job->Convert();
  ASSERT_EQ(job->State, jsCompleted);
  const testsupport::ProbedFile probed = testsupport::Ffprobe(job->OutputPath);
  ASSERT_TRUE(probed.ok);
  // Both streams are asserted before the checks below, which dereference the result of firstOfType
  // without looking at it again.
  ASSERT_NE(probed.firstOfType("video"), nullptr);
  ASSERT_NE(probed.firstOfType("audio"), nullptr);
  EXPECT_EQ(probed.firstOfType("video")->getInt("width"), 176);
  EXPECT_EQ(probed.firstOfType("video")->getInt("height"), 144);
  EXPECT_EQ(probed.firstOfType("audio")->getInt("sample_rate"), 16000);
  EXPECT_EQ(probed.firstOfType("audio")->getInt("channels"), 1);

  // This needs a profile of its own, as the first one was moved into its job.
  auto vbr = ShippedProfile();
  vbr->UseVBR = true;
  vbr->VBRVideoQuality = 60;
  auto second = Job(MediaFixture::kWmv, std::move(vbr), "vbr.wmv");
  second->Convert();
  EXPECT_EQ(second->State, jsCompleted);
}

TEST_F(WmvConversion, WithoutTheLibraryTheJobFailsAndLeavesNoFile) {
  // Emptying the holder stands for a machine without the encoder library. The job must end in the
  // failed state and must not leave a started output file in the data folder.
  FreeEncoderLibraries();
  auto job = Job(MediaFixture::kAvi, ShippedProfile(), "never.wmv");
  job->Convert();
  EXPECT_EQ(job->State, jsFailed);
  EXPECT_FALSE(fs::exists(data / "never.wmv"));
}

TEST_F(WmvConversion, JobrunConvertsWithTheShippedProfile) {
  // A separate process has to load the library and read the profile from its path without help
  // from the fixture. The MP4 source also covers an input other than the AVI clip most tests here
  // use.
  const auto result = testsupport::RunProcess({platform::ProgramFolder() + "jobrun", "--trim", "0", "1",
                                               ShippedProfilePath(), testsupport::FixturePath(MediaFixture::kMp4),
                                               data / "run.wmv"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  // The comparison is exact, so the program may print the state line, the output line and nothing
  // else.
  EXPECT_EQ(result.output, "state: Completed\noutput: " + (data / "run.wmv") + "\n");
  const testsupport::ProbedFile probed = testsupport::Ffprobe(data / "run.wmv");
  ASSERT_TRUE(probed.ok);
  EXPECT_EQ(probed.format.at("format_name"), "asf");
  ASSERT_NE(probed.firstOfType("video"), nullptr);
  // The shipped profile is used unchanged, and wmv2 shows that its stored version reaches the
  // encoder.
  EXPECT_EQ(probed.firstOfType("video")->get("codec_name"), "wmv2");
}

}  // namespace wmvconversion
