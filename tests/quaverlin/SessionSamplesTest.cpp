// Sample timing, the two-pass turn, the end and the release of the SDK, against the recording
// fake SDK.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "RecordingSdk.h"
#include "SessionTestSupport.h"
#include "quaverlin/QuaverlinTesting.h"
#include "testsupport/TempDir.h"

namespace {

using fake::TheRecorder;
using quaverlintest::Handle;
using Lines = std::vector<std::string>;

constexpr int kWidth = 16;
constexpr int kHeight = 8;
// An IYUV frame takes 16 * 8 * 3 / 2 = 192 bytes, the size in the expected video lines, so new
// dimensions mean new expectations.
const std::vector<std::uint8_t> kFrame(kWidth * kHeight * 3 / 2, 0x80);

// Tests drive the Real_ calls and compare what reaches the fake's record, where times are
// milliseconds: "video 199-300 192 bytes" is a start, an end and a size.
class SessionSamples : public ::testing::Test {
 protected:
  // Manual mode at 10 frames per second, IYUV video and 1,000 Hz stereo audio as asked.
  void begin(RealEncoderHandle h, bool video, bool audio, bool twoPasses = false) {
    RealManualSettings settings = quaverlintest::TypicalManualSettings();
    settings.MaxFrameRate = 10.0;
    Real_SetInputParms(h, video, audio, kWidth, kHeight, 10.0, 5, 1000, 2);
    Real_SetParamsMode(h, 1);
    Real_SetManualSettingsParams(h, &settings);
    Real_SetUse2Pass(h, twoPasses);
    // A fatal assertion in a helper leaves only the helper, so the test body still goes on after a
    // failed start.
    ASSERT_TRUE(Real_BeginEncoding(h));
    // Drops what setup and start recorded, events included, so samples() returns only what happens
    // after the encode has begun.
    TheRecorder().clear();
  }
  // Two interleaved 16-bit channels: block(100) holds 200 values, the 400 bytes passed as its
  // length.
  static std::vector<std::int16_t> block(int frames) { return std::vector<std::int16_t>(std::size_t(frames) * 2); }
  // The space after each prefix matters: "event " leaves out lines such as "events.unsubscribe".
  static Lines samples() { return TheRecorder().linesStartingWith({"audio ", "video ", "event "}); }

  // As a fixture member it outlives the handles in a test body, so sessions are freed while the
  // fake is still installed.
  fake::FakeSdkScope sdk_;
};

TEST_F(SessionSamples, VideoFramesEarlierThanThePreviousAreDroppedButCounted) {
  Handle h;
  begin(h, true, false, true);
  EXPECT_TRUE(Real_EncodeVideoSample(h, kFrame.data(), 0.0, 0.1));
  // 0.1999 s is 199.9 ms and is recorded as 199, since fractions are cut off.
  EXPECT_TRUE(Real_EncodeVideoSample(h, kFrame.data(), 0.1999, 0.3));
  EXPECT_TRUE(Real_EncodeVideoSample(h, kFrame.data(), 0.1999, 0.3));  // same start: written
  // The dropped frame still returns true and still counts: the end lands at 4 / 10 s = 400 ms,
  // where the three written frames would give 300.
  EXPECT_TRUE(Real_EncodeVideoSample(h, kFrame.data(), 0.05, 0.15));   // earlier: dropped
  // Without audio the analysis pass ends at frames / frame rate: 4 frames at 10 fps.
  EXPECT_EQ(Real_StartDo2Pass(h), 0);
  EXPECT_EQ(samples(), (Lines{"video 0-100 192 bytes", "video 199-300 192 bytes", "video 199-300 192 bytes",
                              "video eos 400", "event 4"}));
}

TEST_F(SessionSamples, LateAudioIsPlacedAfterTheAudioAlreadySent) {
  Handle h;
  begin(h, false, true);
  const auto data = block(100);  // 100 sample frames at 1,000 Hz: 0.1 s
  EXPECT_TRUE(Real_EncodeAudioSample(h, data.data(), 400, 0.5, 0.6));
  // The block moves to where the audio sent so far ends: 100 sample frames at 1,000 Hz put it at
  // 100-200, not right after the 500-600 block.
  EXPECT_TRUE(Real_EncodeAudioSample(h, data.data(), 400, 0.2, 0.3));  // earlier than 0.5
  EXPECT_TRUE(Real_EncodeAudioSample(h, data.data(), 400, 0.2, 0.3));  // earlier than 0.1 (re-timed)
  // Later than the previous start, so it keeps its own time and leaves a gap from 300 to 700.
  EXPECT_TRUE(Real_EncodeAudioSample(h, data.data(), 400, 0.7, 0.8));
  EXPECT_EQ(samples(), (Lines{"audio 500-600 400 bytes", "audio 100-200 400 bytes", "audio 200-300 400 bytes",
                              "audio 700-800 400 bytes"}));
}

TEST_F(SessionSamples, CombinedSamplesAreTimedByTheAudioSampleCount) {
  Handle h;
  begin(h, true, true);
  // 250 sample frames last 0.25 s and take 250 * 2 * 2 = 1000 bytes. The video frame shares that
  // span instead of the 100 ms its frame rate would give.
  const auto data = block(250);
  EXPECT_TRUE(Real_EncodeSample(h, kFrame.data(), data.data(), 1000));
  EXPECT_TRUE(Real_EncodeSample(h, kFrame.data(), data.data(), 1000));
  // Both streams end at the start of the last sample, 250, not at its end, 500.
  EXPECT_TRUE(Real_EndEncoding(h));
  EXPECT_EQ(samples(), (Lines{"audio 0-250 1000 bytes", "video 0-250 192 bytes", "audio 250-500 1000 bytes",
                              "video 250-500 192 bytes", "audio eos 250", "video eos 250", "event 1"}));
}

TEST_F(SessionSamples, EndingWithoutSamplesPlacesTheEndsAtZero) {
  Handle h;
  begin(h, true, true);
  EXPECT_TRUE(Real_EndEncoding(h));
  EXPECT_EQ(samples(), (Lines{"audio eos 0", "video eos 0", "event 1"}));
}

TEST_F(SessionSamples, EndingTwoPassesWithoutTheAnalysisEndRunsTwoRounds) {
  Handle h;
  begin(h, true, true, true);
  const auto data = block(100);
  Real_EncodeAudioSample(h, data.data(), 400, 0.0, 0.1);
  Real_EncodeVideoSample(h, kFrame.data(), 0.3, 0.4);
  // Ending here must first close the analysis pass. Both streams close at the later of the two
  // last starts, 300 from the video, and the second round, which gets no samples, closes at 0.
  EXPECT_TRUE(Real_EndEncoding(h));
  EXPECT_EQ(samples(), (Lines{"audio 0-100 400 bytes", "video 300-400 192 bytes", "audio eos 300", "video eos 300",
                              "event 4", "audio eos 0", "video eos 0", "event 1"}));
}

// Regression: the analysis pass's last start times made the second pass drop every frame and
// re-time every audio block.
TEST_F(SessionSamples, TheSecondPassStartsFromTimeZeroAgain) {
  Handle h;
  begin(h, true, true, true);
  const auto data = block(100);
  // Both rounds send identical times, so a start time left over from the first would show up as
  // missing or shifted lines in the second.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 2; ++i) {
      Real_EncodeAudioSample(h, data.data(), 400, i * 0.1, (i + 1) * 0.1);
      Real_EncodeVideoSample(h, kFrame.data(), i * 0.1, (i + 1) * 0.1);
    }
    if (pass == 0) {
      EXPECT_EQ(Real_StartDo2Pass(h), 0);
    }
  }
  EXPECT_TRUE(Real_EndEncoding(h));
  const Lines pass{"audio 0-100 400 bytes", "video 0-100 192 bytes", "audio 100-200 400 bytes",
                   "video 100-200 192 bytes"};
  Lines expected = pass;
  // The analysis end is 200: two blocks of 0.1 s and two frames at 10 per second both give it.
  // Real_EndEncoding instead uses the last start, which is why the second round closes at 100.
  expected.insert(expected.end(), {"audio eos 200", "video eos 200", "event 4"});
  expected.insert(expected.end(), pass.begin(), pass.end());
  expected.insert(expected.end(), {"audio eos 100", "video eos 100", "event 1"});
  EXPECT_EQ(samples(), expected);
}

TEST_F(SessionSamples, TheAnalysisPassEndsOnlyInARunningTwoPassEncode) {
  Handle h;
  EXPECT_NE(Real_StartDo2Pass(h), 0);  // not begun
  begin(h, true, false, false);
  EXPECT_NE(Real_StartDo2Pass(h), 0);  // one pass
  // The refused calls must leave no trace: neither an end of stream nor event 4.
  EXPECT_TRUE(samples().empty());
}

TEST_F(SessionSamples, MillisecondsAreTruncated) {
  Handle h;
  begin(h, true, false);
  // Rounding would give 100-200; cutting 99.9 and 199.99 gives 99-199.
  Real_EncodeVideoSample(h, kFrame.data(), 0.0999, 0.19999);
  EXPECT_EQ(samples(), (Lines{"video 99-199 192 bytes"}));
}

TEST_F(SessionSamples, DisabledAudioIsDroppedAndNotDeclared) {
  Handle h;
  begin(h, true, false);
  EXPECT_TRUE(TheRecorder().linesStartingWith({"audioPin."}).empty());
  const auto data = block(100);
  // A block for the disabled stream is accepted with true but not recorded, and the end below
  // closes the video alone.
  EXPECT_TRUE(Real_EncodeAudioSample(h, data.data(), 400, 0.0, 0.1));
  EXPECT_TRUE(Real_EndEncoding(h));
  EXPECT_EQ(samples(), (Lines{"video eos 0", "event 1"}));
}

TEST_F(SessionSamples, EndReleasesTheSdkInOrderAndReportsFailures) {
  const struct {
    const char* name;
    std::function<void()> arrange;
    bool result;
  } cases[] = {
      {"finished", [] {}, true},
      {"job gave up", [] { TheRecorder().switches.finishedValue = 1; }, false},
      {"never finished", [] { TheRecorder().switches.fireFinished = false; }, false},
      {"end of stream refused", [] { TheRecorder().switches.failOn = "audio eos"; }, false},
  };
  // Short limits keep the "never finished" case from holding up the run.
  quaverlin::testing::SetWaitLimits(
      {std::chrono::milliseconds(50), std::chrono::milliseconds(50), std::chrono::milliseconds(50)});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One fake serves the whole loop, so the misbehaviour set by the previous case has to be
    // undone here.
    TheRecorder().switches = fake::Switches();
    Handle h;
    begin(h, true, true);
    // Arranged after begin(), so the start succeeds and only the end meets the fault.
    c.arrange();
    EXPECT_EQ(Real_EndEncoding(h) != 0, c.result);
    // Unsubscribing and releasing must happen once in the failing cases too, not just after a
    // clean finish.
    EXPECT_EQ(TheRecorder().linesStartingWith({"events.unsubscribe"}).size(), 1u);
    EXPECT_EQ(TheRecorder().jobsAlive, 0);
    EXPECT_EQ(TheRecorder().factoriesAlive, 0);
    EXPECT_FALSE(Real_EncodeVideoSample(h, kFrame.data(), 1.0, 1.1));  // ended: no more samples
  }
}

TEST_F(SessionSamples, FreeingARunningSessionEndsTheEncodeAndReleasesEverything) {
  {
    // The inner block destroys the handle before the checks, so its destructor does the ending.
    Handle h;
    begin(h, true, true);
  }
  EXPECT_EQ(samples(), (Lines{"audio eos 0", "video eos 0", "event 1"}));
  EXPECT_EQ(TheRecorder().linesStartingWith({"events.unsubscribe"}).size(), 1u);
  EXPECT_EQ(TheRecorder().jobsAlive, 0);
  EXPECT_EQ(TheRecorder().factoriesAlive, 0);
}

TEST_F(SessionSamples, EachSessionHasItsOwnTemporaryFolderRemovedAtTheEnd) {
  auto tempFolderOf = [] {
    for (const std::string& line : TheRecorder().linesStartingWith({"build destination"})) {
      // Skips the 8 characters of "tempDir=" and reads up to the closing brace, which works
      // because tempDir is the last property in the line.
      const auto at = line.find("tempDir=") + 8;
      return line.substr(at, line.find('}', at) - at);
    }
    return std::string();
  };
  // With no file announced at the start, the size has to come from the temporary folder.
  TheRecorder().switches.writesFile.clear();
  Handle first;
  Real_SetInputParms(first, 0, 1, 0, 0, 0.0, 2, 1000, 2);
  Real_SetParamsMode(first, 0);
  ASSERT_TRUE(Real_BeginEncoding(first));
  const std::string firstFolder = tempFolderOf();
  // Without this, tempFolderOf() would find the first session's line again.
  TheRecorder().clear();
  Handle second;
  Real_SetInputParms(second, 0, 1, 0, 0, 0.0, 2, 1000, 2);
  Real_SetParamsMode(second, 0);
  ASSERT_TRUE(Real_BeginEncoding(second));
  const std::string secondFolder = tempFolderOf();
  ASSERT_FALSE(firstFolder.empty());
  EXPECT_NE(firstFolder, secondFolder);
  EXPECT_TRUE(std::filesystem::is_directory(firstFolder));
  // The folder name already ends in a slash, so the file name is simply appended.
  testsupport::WriteFile(firstFolder + "Temp0001.tmp", std::string(77, 'x'));
  EXPECT_EQ(Real_GetOutputSize(first), 77u) << "before the job names its file, its temporary file counts";
  EXPECT_TRUE(Real_EndEncoding(first));
  EXPECT_FALSE(std::filesystem::exists(firstFolder));
  // The second session is still running, so ending the first must remove only its own folder.
  EXPECT_TRUE(std::filesystem::is_directory(secondFolder));
}

TEST_F(SessionSamples, OutputSizeIsTheNamedFileAndStaysAfterTheEnd) {
  testsupport::TempDir folder;
  const std::string file = folder / "out.rm";
  testsupport::WriteFile(file, std::string(1234, 'x'));
  // Set before begin(), because the job announces its file when it starts.
  TheRecorder().switches.writesFile = file;
  Handle h;
  begin(h, true, false);
  EXPECT_EQ(Real_GetOutputSize(h), 1234u);
  EXPECT_TRUE(Real_EndEncoding(h));
  // The size must still be available once the job has been released.
  EXPECT_EQ(Real_GetOutputSize(h), 1234u);
}

}  // namespace
