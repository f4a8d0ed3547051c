// Whole conversions through Quaverlin and the real SDK stand-in, checked with ffprobe and by
// reading the frame numbers back from the decoded pictures.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "SessionTestSupport.h"
#include "framelayout/FrameLayout.h"
#include "quaverlin/QuaverlinTesting.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/NumberedFrames.h"
#include "testsupport/TempDir.h"

namespace {

using quaverlintest::Handle;

// 44100 divided by 12 is exactly 3675 samples for each video frame, so the sound and the pictures
// of a clip cover the same time without rounding.
constexpr int kRate = 44100;
constexpr double kFps = 12.0;

class RealConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    quaverlin::testing::ResetSdkLists();
    quaverlin::testing::SetSdkEntryPoints(nullptr);
    quaverlin::testing::SetSdkRoot("");
  }
  // Lists built from this SDK must not remain for tests that expect to build them from another
  // one.
  void TearDown() override { quaverlin::testing::ResetSdkLists(); }

  // The index of a codec display name in the module's list; -1 when absent.
  static int CodecIndex(const std::string& name) {
    char buffer[kRealNameBufferSize];
    // The name must match in full, with the type in brackets. A list that could not be built has a
    // count of -1, so the loop does not run and the result is -1 as for an absent name.
    for (int i = 0; i < Real_GetAudioCodecCount(nullptr); ++i)
      if (Real_GetAudioCodecName(nullptr, i, buffer) && name == buffer) return i;
    return -1;
  }

  // Sends `frames` video frames and the matching audio, in the order a decoder would.
  static void SendClip(RealEncoderHandle h, int format, int width, int height, int frames, int channels,
                       bool withAudio = true) {
    // For the constants above this is 3675 samples per channel. A stereo block is then 3675 times
    // 2 channels times 2 bytes, or 14700 bytes.
    const int perFrame = int(kRate / kFps);
    for (int i = 0; i < frames; ++i) {
      const std::vector<std::uint8_t> frame = quaverlintest::NumberedFrame(format, width, height, i);
      // Times are in seconds: frame i lasts from i/12 to (i + 1)/12. A failed assertion leaves
      // this helper but not the calling test, as is usual with Google Test.
      ASSERT_TRUE(Real_EncodeVideoSample(h, frame.data(), i / kFps, (i + 1) / kFps)) << i;
      if (!withAudio) continue;
      // The third argument is the position of the block's first sample, which moves on with each
      // block to match the start time passed below.
      const std::vector<std::int16_t> audio = quaverlintest::Sine(kRate, channels, long(i) * perFrame, perFrame);
      ASSERT_TRUE(Real_EncodeAudioSample(h, audio.data(), int(audio.size() * 2), double(i) * perFrame / kRate,
                                         double(i + 1) * perFrame / kRate))
          << i;
    }
  }

  // Manual-mode set-up as the program's encoder object makes it.
  static void Configure(RealEncoderHandle h, const std::string& path, int format, int width, int height,
                        int channels, int codecIndex, bool hasAudio = true) {
    // The steps here come before Real_BeginEncoding, which the tests call themselves. That leaves
    // room to change a setting in between, as the two-pass test does.
    Real_SetInputParms(h, 1, hasAudio, width, height, kFps, format, kRate, channels);
    ASSERT_TRUE(Real_SetupDestinationFile(h, path.c_str()));
    ASSERT_TRUE(Real_SetupMediaProfile(h, 0, 0));
    Real_SetParamsMode(h, 1);
    RealManualSettings settings = quaverlintest::TypicalManualSettings();
    // Equals the rate of the clip, because the tests expect each frame they send to come back from
    // the file.
    settings.MaxFrameRate = kFps;
    settings.Bitrate = 400;
    // This is a position in the codec list as CodecIndex returns it, so it belongs to the list
    // that was current when it was looked up.
    settings.AudioCodecIndex = codecIndex;
    Real_SetManualSettingsParams(h, &settings);
    Real_SetUse2Pass(h, 0);
    ASSERT_TRUE(Real_SetupTag(h, "Clip", "Tarnwick", "", "", ""));
  }

  // The frame numbers read back from the file's pictures.
  static std::vector<int> FrameNumbers(const std::string& path, int width, int height) {
    // The width and height must be those of the encoded picture, not of the input: a clip sent as
    // 130 by 99 is read back as 128 by 96.
    std::vector<int> numbers;
    for (const std::string& luma : testsupport::DecodeLumaFrames(path, width, height))
      numbers.push_back(testsupport::ReadFrameNumber(luma, width, height));
    return numbers;
  }

  // Gives 0, 1, 2 and so on up to count - 1. Compared with the numbers read back, it shows a lost,
  // repeated or swapped frame.
  static std::vector<int> Sequence(int count) {
    std::vector<int> numbers(std::size_t(count), 0);
    for (int i = 0; i < count; ++i) numbers[std::size_t(i)] = i;
    return numbers;
  }

  testsupport::TempDir folder_;
  testsupport::DataFolderScope data_;
};

TEST_F(RealConversion, EveryFrameFormatConvertsToRealVideoWithAc3) {
  const int musicCodec = CodecIndex("44 Kbps Music - RealAudio(music)");
  ASSERT_GE(musicCodec, 0) << "the profile's default audio format is not listed";
  const std::pair<int, const char*> formats[] = {
      {framelayout::kIYUV, "iyuv"}, {framelayout::kYV12, "yv12"}, {framelayout::kYUY2, "yuy2"},
      {framelayout::kRGB24, "rgb24"}, {framelayout::kRGB32, "rgb32"}};
  for (const auto& [format, name] : formats) {
    SCOPED_TRACE(name);
    const std::string path = folder_ / (std::string(name) + ".rm");
    {
      Handle h;
      ASSERT_NE(h.get(), nullptr);
      // Neither side is a multiple of 4: 130 leaves 2 over and 99 leaves 3, so the file must hold
      // pictures of 128 by 96 and still show readable frame numbers.
      Configure(h, path, format, 130, 99, 2, musicCodec);
      ASSERT_TRUE(Real_BeginEncoding(h));
      SendClip(h, format, 130, 99, 12, 2);
      ASSERT_TRUE(Real_EndEncoding(h));
      // The size is asked for after the encoding has ended but while the handle still exists; by
      // then it must equal the finished file to the byte.
      EXPECT_EQ(Real_GetOutputSize(h), std::filesystem::file_size(path));
    }
    const testsupport::ProbedFile probe = testsupport::Ffprobe(path);
    ASSERT_TRUE(probe.ok);
    EXPECT_EQ(probe.format.at("format_name"), "rm");
    EXPECT_EQ(probe.tags.at("title"), "Clip");
    const testsupport::ProbedStream* video = probe.firstOfType("video");
    const testsupport::ProbedStream* audio = probe.firstOfType("audio");
    // A stream type that is absent gives a null pointer, so the test has to stop here before the
    // pointers are used.
    ASSERT_TRUE(video && audio);
    EXPECT_EQ(video->get("codec_name"), "rv20");
    EXPECT_EQ(video->getInt("width"), 128);  // rounded down to multiples of 4
    EXPECT_EQ(video->getInt("height"), 96);
    EXPECT_EQ(audio->get("codec_name"), "ac3");
    EXPECT_EQ(audio->getInt("channels"), 2);
    EXPECT_EQ(FrameNumbers(path, 128, 96), Sequence(12)) << "pictures upside down or frames lost";
  }
}

TEST_F(RealConversion, VoiceCodecWritesRealAudio144AndSixChannelsStayAc3) {
  // The voice codec changes the sound: stereo at 44100 Hz goes in, and mono at 8000 Hz comes out.
  // The multichannel codec keeps all six channels and the input rate.
  const struct {
    const char* codec;
    int channels;
    const char* expectedCodec;
    int expectedChannels;
    int expectedRate;
  } cases[] = {
      {"8 Kbps Voice - RealAudio(voice)", 2, "ra_144", 1, 8000},
      {"256 Kbps 5.1 Multichannel Music - RealAudio(music)", 6, "ac3", 6, kRate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codec);
    const int codec = CodecIndex(c.codec);
    ASSERT_GE(codec, 0);
    // Both cases write to the same path. The handle of the first goes out of scope before the
    // second starts, and each file is probed before it is replaced.
    const std::string path = folder_ / "audio.rm";
    {
      Handle h;
      Configure(h, path, framelayout::kIYUV, 32, 32, c.channels, codec);
      ASSERT_TRUE(Real_BeginEncoding(h));
      SendClip(h, framelayout::kIYUV, 32, 32, 6, c.channels);
      ASSERT_TRUE(Real_EndEncoding(h));
    }
    const testsupport::ProbedFile probe = testsupport::Ffprobe(path);
    const testsupport::ProbedStream* audio = probe.firstOfType("audio");
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->get("codec_name"), c.expectedCodec);
    EXPECT_EQ(audio->getInt("channels"), c.expectedChannels);
    EXPECT_EQ(audio->getInt("sample_rate"), c.expectedRate);
  }
}

TEST_F(RealConversion, DisabledAudioLeavesAVideoOnlyFile) {
  const std::string path = folder_ / "silent.rm";
  {
    Handle h;
    Configure(h, path, framelayout::kIYUV, 32, 32, 2, 1, false);
    ASSERT_TRUE(Real_BeginEncoding(h));
    // SendClip asserts on each audio call, so the calls must return true even though the session
    // has no audio.
    SendClip(h, framelayout::kIYUV, 32, 32, 6, 2);  // the audio is dropped
    ASSERT_TRUE(Real_EndEncoding(h));
  }
  const testsupport::ProbedFile probe = testsupport::Ffprobe(path);
  EXPECT_EQ(probe.countOfType("video"), 1);
  EXPECT_EQ(probe.countOfType("audio"), 0);
}

TEST_F(RealConversion, TwoPassesUseTheAnalysisStatistics) {
  const std::string path = folder_ / "twopass.rm";
  {
    Handle h;
    Configure(h, path, framelayout::kIYUV, 128, 96, 2, CodecIndex("64 Kbps Music - RealAudio(music)"));
    // Replaces the 0 that Configure has set, and has to come before Real_BeginEncoding so that the
    // first run through the clip is the analysis.
    ASSERT_TRUE(Real_SetUse2Pass(h, 1));
    ASSERT_TRUE(Real_BeginEncoding(h));
    SendClip(h, framelayout::kIYUV, 128, 96, 12, 2);
    EXPECT_GT(Real_GetOutputSize(h), 0u) << "the analysis statistics are the output so far";
    EXPECT_FALSE(std::filesystem::exists(path));
    // Ends the analysis and opens the second pass; 0 means success. The destination file did not
    // exist up to this point.
    EXPECT_EQ(Real_StartDo2Pass(h), 0);
    // The second pass needs the whole clip again, starting from frame 0 and time 0.
    SendClip(h, framelayout::kIYUV, 128, 96, 12, 2);
    ASSERT_TRUE(Real_EndEncoding(h));
  }
  const testsupport::ProbedFile probe = testsupport::Ffprobe(path);
  ASSERT_TRUE(probe.ok);
  EXPECT_EQ(probe.firstOfType("video")->get("codec_name"), "rv20");
  EXPECT_EQ(probe.firstOfType("audio")->get("codec_name"), "ac3");
  // Twelve frames were sent twice, but only the second run ends up in the file, so the sequence is
  // 0 to 11 and not 24 pictures long.
  EXPECT_EQ(FrameNumbers(path, 128, 96), Sequence(12));
}

TEST_F(RealConversion, VideoAndAudioFromTwoThreadsWhileTheSizeIsPolled) {
  const std::string path = folder_ / "threads.rm";
  Handle h;
  Configure(h, path, framelayout::kIYUV, 64, 48, 2, CodecIndex("44 Kbps Music - RealAudio(music)"));
  ASSERT_TRUE(Real_BeginEncoding(h));
  std::atomic<bool> done{false};
  // Both sending threads add to this counter. They count failures instead of asserting, because an
  // assertion inside a lambda would leave that lambda and not the test.
  std::atomic<int> failures{0};
  std::thread video([&] {
    for (int i = 0; i < 24; ++i) {
      const std::vector<std::uint8_t> frame = quaverlintest::NumberedFrame(framelayout::kIYUV, 64, 48, i);
      if (!Real_EncodeVideoSample(h, frame.data(), i / kFps, (i + 1) / kFps)) ++failures;
    }
  });
  std::thread audio([&] {
    // A tenth of a second is 4410 samples. Twenty such blocks last 2 seconds, the same as the 24
    // video frames at 12 per second, though the two kinds of block do not line up.
    const int perBlock = kRate / 10;
    for (int i = 0; i < 20; ++i) {
      const std::vector<std::int16_t> samples = quaverlintest::Sine(kRate, 2, long(i) * perBlock, perBlock);
      if (!Real_EncodeAudioSample(h, samples.data(), int(samples.size() * 2), i * 0.1, (i + 1) * 0.1)) ++failures;
    }
  });
  // Keeps asking for the size until after Real_EndEncoding has returned, so the calls overlap both
  // the sending and the closing of the file.
  std::thread progress([&] {
    while (!done) Real_GetOutputSize(h);
  });
  video.join();
  audio.join();
  // Both senders are joined first, so no sample can arrive once the end has been asked for.
  EXPECT_TRUE(Real_EndEncoding(h));
  done = true;
  // The polling thread uses the handle, so it must be finished before the handle goes out of scope
  // at the end of the test.
  progress.join();
  EXPECT_EQ(failures, 0);
  const testsupport::ProbedFile probe = testsupport::Ffprobe(path);
  ASSERT_TRUE(probe.ok);
  EXPECT_EQ(probe.countOfType("video"), 1);
  EXPECT_EQ(probe.countOfType("audio"), 1);
}

TEST_F(RealConversion, AudienceModeEncodesForATemplate) {
  ASSERT_EQ(Real_GetAvailableAudiencesCount(nullptr), 8);
  char name[kRealNameBufferSize];
  ASSERT_TRUE(Real_GetAvailableAudiencesName(nullptr, 4, name));
  EXPECT_STREQ(name, "256k DSL or Cable");
  EXPECT_EQ(testsupport::ReadFile(data_ / "Audiences.Lst"),
            "28k Dial-up Modem\r\n56k Dial-up Modem\r\n64k Single ISDN\r\n128k Dual ISDN\r\n256k DSL or Cable\r\n"
            "384k DSL or Cable\r\n512k DSL or Cable\r\nCorporate LAN");
  const std::string path = folder_ / "audience.rm";
  {
    Handle h;
    // The frame rate is given as 0.0 and the encoding still has to work, while the clip's own
    // times move by 1/12 second per frame.
    Real_SetInputParms(h, 1, 1, 48, 32, 0.0, framelayout::kIYUV, kRate, 2);
    Real_SetupDestinationFile(h, path.c_str());
    // Mode 0 takes the settings from the chosen audience templates, so no manual settings are
    // passed. Index 4 is the "256k DSL or Cable" entry checked above.
    Real_SetParamsMode(h, 0);
    const int audience = 4;
    ASSERT_TRUE(Real_SetupAudiences(h, &audience, 1));
    ASSERT_TRUE(Real_BeginEncoding(h));
    SendClip(h, framelayout::kIYUV, 48, 32, 12, 2);
    ASSERT_TRUE(Real_EndEncoding(h));
  }
  const testsupport::ProbedFile probe = testsupport::Ffprobe(path);
  ASSERT_TRUE(probe.ok);
  EXPECT_EQ(probe.firstOfType("video")->get("codec_name"), "rv20");
  EXPECT_EQ(probe.firstOfType("audio")->get("codec_name"), "ac3");
}

TEST_F(RealConversion, EncoderModuleWritesAnAudioOnlyFile) {
  const std::string path = folder_ / "module.ra";
  EncoderModuleInfo* info = GetEncoderModule();
  EncoderAudioRecord record{};
  record.inputSampleRate = kRate;
  record.inputChannels = 2;
  const EncoderModuleOption options[] = {{0, 2}};  // "64k Single ISDN": AC-3 mono
  ASSERT_EQ(info->init(path.c_str(), nullptr, &record, options, 1), 0);
  for (int block = 0; block < 20; ++block) {
    const std::vector<std::int16_t> samples = quaverlintest::Sine(kRate, 2, long(block) * 1152, 1152);
    // The record only points at the samples, and the vector lasts for one round of the loop, so
    // the pointer has to be set anew before each encode call.
    record.data = samples.data();
    record.samplesPerChannel = 1152;
    ASSERT_EQ(info->encode(&record), 0);
  }
  EXPECT_EQ(info->end(nullptr), 0);
  const testsupport::ProbedFile probe = testsupport::Ffprobe(path);
  ASSERT_TRUE(probe.ok);
  // The file name ends in .ra, but the container is the same one that the video conversions
  // produce.
  EXPECT_EQ(probe.format.at("format_name"), "rm");
  EXPECT_EQ(probe.countOfType("video"), 0);
  ASSERT_EQ(probe.countOfType("audio"), 1);
  EXPECT_EQ(probe.firstOfType("audio")->get("codec_name"), "ac3");
}

}  // namespace
