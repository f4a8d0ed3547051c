// RealMedia conversions through the conversion job with the real Quaverlin and its SDK stand-in,
// checked with ffprobe; and the jobs that must fail without them.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "engine/ConvertJob.h"
#include "engine/DecoderModeMap.h"
#include "engine/EncoderLibraries.h"
#include "engine/ProfileManager.h"
#include "engine/RealEncoderDllWarper.h"
#include "engine/WmvRealProfiles.h"
#include "quaverlin/QuaverlinTesting.h"
#include "JobTestSupport.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"
#include "win32/Paths.h"

namespace {

namespace fs = std::filesystem;
using testsupport::MediaFixture;

// The name is shared by the two helpers below, so the jobs that take a loaded profile and the
// jobrun test that takes a path convert with the same settings.
const std::string kShippedProfile = "RealMedia 8 320x240";

std::string ShippedProfilePath() { return jobtest::ShippedProfilePath(kShippedProfile); }

std::unique_ptr<TRealProfile> ShippedProfile() { return jobtest::ShippedProfile<TRealProfile>(kShippedProfile); }

class RealMediaJob : public jobtest::EncoderLibraryJobTest {};

// One audio format of the shipped profile's choice and what ffprobe must report for it. The
// bitrate is in bits per second and is the measured value, which can differ from the rate in the
// format's name.
struct AudioChoice {
  const char* name;
  const char* audioFormatName;
  int channels;
  int bitrate;
};

// GoogleTest finds this overload by the argument's type and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const AudioChoice& each, std::ostream* out) { *out << each.name; }

class RealMediaJobAudio : public RealMediaJob, public ::testing::WithParamInterface<AudioChoice> {};

TEST_P(RealMediaJobAudio, TheShippedProfileWritesRealVideoWithTheChosenAudio) {
  auto profile = ShippedProfile();
  // This is the single change to the shipped profile, so the 320 x 240 picture expected below
  // still comes from the profile itself.
  profile->AudioFormatName = GetParam().audioFormatName;
  auto job = Job(MediaFixture::kAvi, std::move(profile), "out.rm");
  // The trim keeps two seconds of the clip, and the duration check below accepts 1.5 to 2.5
  // seconds, as stream ends need not fall exactly on the cut.
  job->Settings.TrimEnd = 2.0;
  job->Settings.Tags.Title = "Real title";
  job->Convert();
  // A failed job has no file to examine, so the test stops here instead of probing the output
  // path.
  ASSERT_EQ(job->State, jsCompleted);
  const testsupport::ProbedFile probed = testsupport::Ffprobe(job->OutputPath);
  ASSERT_TRUE(probed.ok);
  EXPECT_EQ(probed.format.at("format_name"), "rm");
  const testsupport::ProbedStream* video = probed.firstOfType("video");
  const testsupport::ProbedStream* audio = probed.firstOfType("audio");
  // These are assertions that end the test, because both pointers are dereferenced below and
  // firstOfType gives null for a missing stream.
  ASSERT_NE(video, nullptr);
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(video->get("codec_name"), "rv20");
  EXPECT_EQ(video->getInt("width"), 320);
  EXPECT_EQ(video->getInt("height"), 240);
  EXPECT_EQ(audio->get("codec_name"), "ac3");
  EXPECT_EQ(audio->getInt("channels"), GetParam().channels);
  EXPECT_EQ(audio->getInt("bit_rate"), GetParam().bitrate);
  // A file without a duration counts as 0 here and fails the comparison, where a bare at() would
  // throw and hide the checks after it.
  EXPECT_NEAR(probed.format.count("duration") ? std::atof(probed.format.at("duration").c_str()) : 0, 2.0, 0.5);
  EXPECT_EQ(probed.tags.count("title") ? probed.tags.at("title") : "", "Real title");
}

// The format named 44 Kbps has to come out as 48000 bits per second in stereo, while the 32 Kbps
// one matches its name at 32000 in mono. The lambda turns each case name into the suffix of the
// test name.
INSTANTIATE_TEST_SUITE_P(Choices, RealMediaJobAudio,
                         ::testing::Values(AudioChoice{"default_44k_stereo", "44 Kbps Music - RealAudio", 2, 48000},
                                           AudioChoice{"music_32k_mono", "32 Kbps Music - RealAudio", 1, 32000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RealMediaJob, TheSourceSizeIsRoundedDownToMultiplesOfFour) {
  auto profile = ShippedProfile();
  // A width and height of 0 ask for the source's own size. The 99 x 75 clip then becomes 96 x 72,
  // since 99 / 4 gives 24 whole steps and 75 / 4 gives 18.
  profile->Width = 0;
  profile->Height = 0;
  auto job = Job(MediaFixture::kOddSize, std::move(profile), "odd.rm");  // 99 x 75
  job->Convert();
  ASSERT_EQ(job->State, jsCompleted);
  const testsupport::ProbedFile probed = testsupport::Ffprobe(job->OutputPath);
  const testsupport::ProbedStream* video = probed.firstOfType("video");
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->getInt("width"), 96);
  EXPECT_EQ(video->getInt("height"), 72);
}

// The two halves differ on purpose: a missing picture is filled in, so the sound file still has
// one video stream, but missing sound is not replaced by silence.
TEST_F(RealMediaJob, AnAudioOnlySourceGetsBlankVideoAndAVideoOnlySourceNoAudio) {
  auto audioOnly = Job(MediaFixture::kAudioOnly, ShippedProfile(), "audio.rm");
  audioOnly->Settings.TrimEnd = 1.0;
  audioOnly->Convert();
  ASSERT_EQ(audioOnly->State, jsCompleted);
  const testsupport::ProbedFile sound = testsupport::Ffprobe(audioOnly->OutputPath);
  EXPECT_EQ(sound.countOfType("video"), 1);
  EXPECT_EQ(sound.countOfType("audio"), 1);

  auto videoOnly = Job(MediaFixture::kVideoOnly, ShippedProfile(), "video.rm");
  videoOnly->Convert();
  ASSERT_EQ(videoOnly->State, jsCompleted);
  const testsupport::ProbedFile picture = testsupport::Ffprobe(videoOnly->OutputPath);
  EXPECT_EQ(picture.countOfType("video"), 1);
  EXPECT_EQ(picture.countOfType("audio"), 0);
}

// Two jobs run one after the other on the binding the fixture holds. The second one shows that
// finishing a file leaves the binding able to write the next.
TEST_F(RealMediaJob, EachFileIsWrittenByAFreshSessionOfTheHeldBinding) {
  RealEncoderDllWarper* binding = RealEncoder();
  ASSERT_NE(binding, nullptr);
  ASSERT_NE(binding->Handle(), nullptr);  // the first session, made at start-up
  for (const char* name : {"first.rm", "second.rm"}) {
    auto job = Job(MediaFixture::kFlv, ShippedProfile(), name);
    job->Convert();
    ASSERT_EQ(job->State, jsCompleted) << name;
    EXPECT_TRUE(testsupport::Ffprobe(job->OutputPath).ok) << name;
  }
}

TEST_F(RealMediaJob, WithoutTheSdkStandInTheJobFailsAndLeavesNoFile) {
  // The folder is a local object, so it exists, and stays empty, for as long as the job can look
  // into it.
  testsupport::TempDir emptyRealCommon;
  quaverlin::testing::SetSdkRoot(emptyRealCommon.path());
  auto job = Job(MediaFixture::kFlv, ShippedProfile(), "nothing.rm");
  job->Convert();
  // The override was made through free functions and no scope object undoes it, so it is dropped
  // by hand, and before the checks, to keep the empty folder from serving later lookups.
  quaverlin::testing::SetSdkRoot("");
  quaverlin::testing::ResetSdkLists();
  EXPECT_EQ(job->State, jsFailed);
  EXPECT_FALSE(fs::exists(job->OutputPath));
  // The binding is still held after the failure, but without a session. That separates this case
  // from the next test, where RealEncoder() itself is null.
  EXPECT_EQ(RealEncoder()->Handle(), nullptr);
}

TEST_F(RealMediaJob, WithoutTheBindingTheJobFails) {
  // Freeing the libraries takes the binding out of the holder, and the job has to report that as a
  // failed state and not crash on the null binding.
  FreeEncoderLibraries();
  ASSERT_EQ(RealEncoder(), nullptr);
  auto job = Job(MediaFixture::kFlv, ShippedProfile(), "unbound.rm");
  job->Convert();
  EXPECT_EQ(job->State, jsFailed);
  EXPECT_FALSE(fs::exists(job->OutputPath));
}

TEST_F(RealMediaJob, JobrunConvertsWithTheShippedProfile) {
  const std::string output = data / "run.rm";
  // The program runs in a process of its own, so the binding held by this test's process is of no
  // use to it and jobrun has to load its own. The trim limits the work to the first second.
  const auto result = testsupport::RunProcess({platform::ProgramFolder() + "jobrun", "--trim", "0", "1",
                                               ShippedProfilePath(), testsupport::FixturePath(MediaFixture::kAvi),
                                               output});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  // The whole standard output is compared, so one extra line printed by jobrun fails the test.
  EXPECT_EQ(result.output, "state: Completed\noutput: " + output + "\n");
  const testsupport::ProbedFile probed = testsupport::Ffprobe(output);
  ASSERT_TRUE(probed.ok);
  EXPECT_EQ(probed.format.at("format_name"), "rm");
  ASSERT_NE(probed.firstOfType("video"), nullptr);
  EXPECT_EQ(probed.firstOfType("video")->get("codec_name"), "rv20");
}

}  // namespace
