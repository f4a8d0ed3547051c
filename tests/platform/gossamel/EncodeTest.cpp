// Real encodes through the loaded library, checked with ffprobe and ffmpeg as outside oracles.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <ostream>
#include <random>
#include <thread>
#include <sstream>
#include <unistd.h>

#include "GossamelFixture.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/NumberedFrames.h"
#include "testsupport/Process.h"

namespace gossameltest {
namespace {

using testsupport::Ffprobe;
using testsupport::ProbedFile;

// Each test sets the loaded library up, feeds it pictures and tones whose content is known in
// advance, and judges the result from outside by probing the finished file or by decoding it and
// reading the numbers back out of its pictures. The usual order is settings and tags, begin,
// samples, end, and only then the probing. A call counts as successful when the low byte of its
// return value is not zero. The fixture lends the library, the temporary folder and the captured
// log lines, which show that an encode took the path the test meant it to take.
constexpr int kFrames = 10;
const char* const kIsdn = "ISDN, 128 Kbps (240 x 180, 15 fps)";

// Minus one stands for a file whose size cannot be had, so that a comparison with a real size
// fails instead of throwing.
int64_t FileSize(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? -1 : int64_t(size);
}

// Frame numbers read back from the decoded video, in file order.
std::vector<int> FrameNumbers(const std::string& path, int width, int height) {
  // The size must be the one the pictures were written at, which under a system profile is not the
  // input's: 240 x 180 for input of 176 x 144.
  std::vector<int> numbers;
  for (const std::string& luma : testsupport::DecodeLumaFrames(path, width, height))
    numbers.push_back(testsupport::ReadFrameNumber(luma, width, height));
  return numbers;
}

// Range(0, 3) is 0, 1, 2. Comparing a whole list with it catches a lost, a doubled and a swapped
// frame alike.
std::vector<int> Range(int first, int count) {
  std::vector<int> numbers;
  for (int n = first; n < first + count; ++n) numbers.push_back(n);
  return numbers;
}

using GossamelEncode = GossamelTest;

// The version counts up from 7, so 2 asks for version 9. The last member tells whether the log has
// to announce that a different codec is written than the one asked for.
struct VersionCase {
  int version;
  const char* codec;
  bool substituted;
};

// Test parameters print as the version they encode.
void PrintTo(const VersionCase& each, std::ostream* out) { *out << "version " << 7 + each.version; }

// The parameter comes in through WithParamInterface because the fixture already derives from
// testing::Test, and TestWithParam would add a second such base.
class GossamelVersions : public GossamelTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(GossamelVersions, WritesAsfWithTheVersionsCodecWmaAndTags) {
  const VersionCase c = GetParam();
  EncodeOptions o = Options("clip.wmv");
  o.version = c.version;
  Configure(g, o);
  g.SetVideoTag("A Title", "An Author", "A Copyright", "A Comment", "");
  ASSERT_NE(g.BeginEncoding() & 0xFF, 0);
  EXPECT_TRUE(EncodeNumberedClip(g, o, kFrames));
  EXPECT_GT(g.GetOutputSize(), 0u);
  ASSERT_NE(g.EndEncoding() & 0xFF, 0);
  // The end may still write to the file, so only now can the reported size be held against the one
  // on disk; before it, above zero is all that is asked.
  EXPECT_EQ(int64_t(g.GetOutputSize()), FileSize(o.destination));
  // Checked both ways: version 9 must log the substitution, and 7 and 8 must not.
  EXPECT_EQ(Logged("Windows Media Video 9 is written as Windows Media Video 8"), c.substituted);

  const ProbedFile file = Ffprobe(o.destination);
  ASSERT_TRUE(file.ok);
  EXPECT_EQ(file.format.at("format_name"), "asf");
  const auto* video = file.firstOfType("video");
  const auto* audio = file.firstOfType("audio");
  ASSERT_TRUE(video && audio);
  EXPECT_EQ(video->get("codec_name"), c.codec);
  EXPECT_EQ(video->getInt("width"), o.width);
  EXPECT_EQ(video->getInt("height"), o.height);
  EXPECT_EQ(audio->get("codec_name"), "wmav2");
  EXPECT_EQ(audio->getInt("sample_rate"), 44100);
  EXPECT_EQ(audio->getInt("channels"), 2);
  // Looking with count before at makes a missing tag fail the expectation instead of throwing out
  // of the test.
  EXPECT_EQ(audio->tags.count("language") ? audio->tags.at("language") : "", "eng");
  EXPECT_EQ(file.tags.count("title") ? file.tags.at("title") : "", "A Title");
  EXPECT_EQ(file.tags.count("artist") ? file.tags.at("artist") : "", "An Author");
  EXPECT_EQ(file.tags.count("copyright") ? file.tags.at("copyright") : "", "A Copyright");
  EXPECT_EQ(file.tags.count("comment") ? file.tags.at("comment") : "", "A Comment");
  EXPECT_EQ(FrameNumbers(o.destination, o.width, o.height), Range(0, kFrames));
}

INSTANTIATE_TEST_SUITE_P(EachVersion, GossamelVersions,
                         ::testing::Values(VersionCase{0, "wmv1", false}, VersionCase{1, "wmv2", false},
                                           VersionCase{2, "wmv2", true}),
                         [](const auto& info) { return "Version" + std::to_string(7 + info.param.version); });

TEST_F(GossamelEncode, SystemProfileScalesFramesAndResamplesAudio) {
  // The options go on describing the input, while the profile decides what is written, so the
  // sizes and rates expected below are the profile's.
  EncodeOptions o = Options("dialup.wmv");
  o.useSystemProfile = true;
  o.systemProfileName = kIsdn;
  ASSERT_TRUE(EncodeFile(o, kFrames));
  EXPECT_TRUE(Logged("frames of 176 x 144 are scaled to 240 x 180"));
  EXPECT_TRUE(Logged("resampled to 22050 Hz, 1 channels"));

  const ProbedFile file = Ffprobe(o.destination);
  ASSERT_TRUE(file.ok);
  const auto* video = file.firstOfType("video");
  const auto* audio = file.firstOfType("audio");
  ASSERT_TRUE(video && audio);
  EXPECT_EQ(video->get("codec_name"), "wmv2");
  EXPECT_EQ(video->getInt("width"), 240);
  EXPECT_EQ(video->getInt("height"), 180);
  EXPECT_EQ(audio->getInt("sample_rate"), 22050);
  EXPECT_EQ(audio->getInt("channels"), 1);
  // Read at the output size: the numbers have to stay legible through the scaling.
  EXPECT_EQ(FrameNumbers(o.destination, 240, 180), Range(0, kFrames));
}

TEST_F(GossamelEncode, LowerOutputFrameRateDropsFramesKeepingOrder) {
  EncodeOptions o = Options("slower.wmv");
  o.frameRate = 30;  // input; the system profile writes 15
  o.hasAudio = false;
  o.useSystemProfile = true;
  o.systemProfileName = kIsdn;
  ASSERT_TRUE(EncodeFile(o, 12));
  const auto numbers = FrameNumbers(o.destination, 240, 180);
  // 12 frames at 30 fps last 0.4 s, which at 15 fps makes 6 frames; one more is allowed for the
  // rounding at the end.
  EXPECT_GE(numbers.size(), 6u);
  EXPECT_LE(numbers.size(), 7u);
  // Sorted order also admits the same number twice; what it rules out is a later frame written
  // before an earlier one.
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  EXPECT_TRUE(Logged("were dropped"));
}

TEST_F(GossamelEncode, VideoOnlyFileDiscardsAudioItWasNotToldAbout) {
  EncodeOptions o = Options("silent.wmv");
  o.hasAudio = false;
  Configure(g, o);
  ASSERT_NE(g.BeginEncoding() & 0xFF, 0);
  EXPECT_TRUE(EncodeNumberedClip(g, o, kFrames));
  // 4410 samples at 44100 Hz are 0.1 s, so the three blocks sent at 0, 0.1 and 0.2 follow on from
  // each other.
  const auto stray = SineBlock(0, 4410, 44100, 2);
  // Unwanted audio is not an error to the caller: each call still has to report success.
  for (int i = 0; i < 3; ++i) EXPECT_NE(g.EncodeAudioSample(stray.data(), int(stray.size()), i * 0.1) & 0xFF, 0);
  ASSERT_NE(g.EndEncoding() & 0xFF, 0);
  // Three blocks are thrown away but the message may come only once, so that a long encode does
  // not flood the log.
  EXPECT_EQ(LoggedCount("it is discarded"), 1);

  const ProbedFile file = Ffprobe(o.destination);
  ASSERT_TRUE(file.ok);
  EXPECT_EQ(file.countOfType("video"), 1);
  EXPECT_EQ(file.countOfType("audio"), 0);
}

TEST_F(GossamelEncode, MissingFolderFailsCleanlyAndNothingRunsAfterwards) {
  EncodeOptions o = Options("no-such-folder/out.wmv");
  Configure(g, o);
  EXPECT_EQ(g.BeginEncoding() & 0xFF, 0);
  EXPECT_TRUE(Logged("cannot create"));
  EXPECT_FALSE(std::filesystem::exists(dir / "no-such-folder"));
  // Picture and sound are well formed, so a refusal below can only come from the encoding that
  // never began.
  const auto frame = testsupport::NumberedFrameI420(o.width, o.height, 0);
  const auto block = SineBlock(0, 100, 44100, 2);
  EXPECT_EQ(g.EncodeVideoSample(frame.data(), 0) & 0xFF, 0);
  EXPECT_EQ(g.EncodeAudioSample(block.data(), int(block.size()), 0) & 0xFF, 0);
  EXPECT_EQ(g.EncodeSample(frame.data(), block.data(), int(block.size())) & 0xFF, 0);
  EXPECT_EQ(g.EndEncoding() & 0xFF, 0);
  EXPECT_EQ(g.GetOutputSize(), 0u);
}

TEST_F(GossamelEncode, EndingTwiceRepeatsTheResultAndTagsBelongToOneFile) {
  EncodeOptions first = Options("first.wmv");
  Configure(g, first);
  g.SetVideoTag("First Title", "", "", "", "");
  ASSERT_NE(g.BeginEncoding() & 0xFF, 0);
  EXPECT_TRUE(EncodeNumberedClip(g, first, kFrames));
  ASSERT_NE(g.EndEncoding() & 0xFF, 0);
  const uint32_t size = g.GetOutputSize();
  // A second end has to repeat the success of the first and leave both the reported size and the
  // file as they were.
  EXPECT_NE(g.EndEncoding() & 0xFF, 0);
  EXPECT_EQ(g.GetOutputSize(), size);
  EXPECT_EQ(FileSize(first.destination), int64_t(size));

  // The finished file is not written over by a begin without a new destination.
  EXPECT_EQ(g.BeginEncoding() & 0xFF, 0);
  EXPECT_TRUE(Logged("no destination file"));
  EXPECT_EQ(FileSize(first.destination), int64_t(size));

  EncodeOptions second = Options("second.wmv");
  // Configure sets no tags, so a title in the second file could only be left over from the first.
  ASSERT_TRUE(EncodeFile(second, kFrames));
  EXPECT_EQ(Ffprobe(first.destination).tags.count("title"), 1u);
  EXPECT_EQ(Ffprobe(second.destination).tags.count("title"), 0u);
}

TEST_F(GossamelEncode, FullDeviceFailsTheEncode) {
  // This Linux device opens like a file but answers every write with "no space left", which stands
  // in for a full disk.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no writable /dev/full";
  EncodeOptions o;
  o.destination = "/dev/full";
  Configure(g, o);
  // Buffering decides at which stage the failed write comes to light, so the three results are
  // kept apart and only their all being good is ruled out. The end is called in any case, even
  // when the begin failed.
  const bool begun = (g.BeginEncoding() & 0xFF) != 0;
  const bool encoded = begun && EncodeNumberedClip(g, o, kFrames);
  const bool ended = (g.EndEncoding() & 0xFF) != 0;
  EXPECT_FALSE(begun && encoded && ended);
  if (begun) {
    EXPECT_FALSE(ended) << "a trailer that could not be written was reported as success";
  }
  EXPECT_TRUE(Logged("No space left on device"));
}

TEST_F(GossamelEncode, VbrQualityReachesTheQuantiser) {
  auto encode = [&](const std::string& name, int quality) {
    EncodeOptions o = Options(name);
    o.hasAudio = false;
    o.useVbr = true;
    o.vbrQuality = quality;
    EXPECT_TRUE(EncodeFile(o, kFrames));
    return FileSize(o.destination);
  };
  const int64_t fine = encode("fine.wmv", 100);
  const int64_t coarse = encode("coarse.wmv", 5);
  // The margin is half as much again: if the coarse file has 10000 bytes, the fine one needs more
  // than 15000. A setting that never arrived would leave the two about equal.
  EXPECT_GT(fine, coarse * 3 / 2) << "fine " << fine << ", coarse " << coarse;
}

TEST_F(GossamelEncode, ConstantBitRateReachesTheEncoder) {
  // Faint noise: only a fine quantiser keeps it, so the size follows the rate the encoder was given.
  std::mt19937 random(7);
  auto encode = [&](const std::string& name, int bitrate) {
    EncodeOptions o = Options(name);
    o.hasAudio = false;
    o.videoBitrate = bitrate;
    Configure(g, o);
    // This has to come after Configure, which sets a window of 10000 itself.
    g.SetVideoBufferWindow(1000);  // a window longer than the clip would let it spend the whole buffer
    EXPECT_NE(g.BeginEncoding() & 0xFF, 0);
    // I420 holds a full luma plane and two chroma planes of a quarter each, hence one and a half
    // bytes a pixel: 38016 for 176 x 144.
    std::vector<std::uint8_t> frame(std::size_t(o.width * o.height * 3 / 2));
    for (int n = 0; n < 2 * kFrames; ++n) {
      // Values from 120 to 135, in luma and chroma alike.
      for (auto& byte : frame) byte = std::uint8_t(120 + random() % 16);
      EXPECT_NE(g.EncodeVideoSample(frame.data(), n / o.frameRate) & 0xFF, 0);
    }
    EXPECT_NE(g.EndEncoding() & 0xFF, 0);
    return FileSize(o.destination);
  };
  const int64_t low = encode("low.wmv", 100000);
  // The limits below come to 56250 bytes for the low rate (37500 for 3 s, and half as much again)
  // and, for a rate twenty times as high, to just over three times the low file's size.
  const int64_t high = encode("high.wmv", 2000000);
  // 2 s at 100 kbps plus at most one full 1 s buffer, with room for the container.
  EXPECT_LT(low, (2 + 1) * 100000 / 8 * 3 / 2) << "low " << low << ", high " << high;
  EXPECT_GT(high, low * 3) << "low " << low << ", high " << high;
}

TEST_F(GossamelEncode, SamplesFromTwoThreadsWhileAThirdReadsTheSize) {
  EncodeOptions o = Options("threads.wmv");
  Configure(g, o);
  ASSERT_NE(g.BeginEncoding() & 0xFF, 0);
  // Counts the senders still at work; the reading loop below ends when it reaches zero.
  std::atomic<int> running{2};
  // The threads only note a failure here, and the expectations are checked in the main thread
  // after the joins.
  std::atomic<bool> videoOk{true}, audioOk{true};
  std::thread video([&] {
    for (int n = 0; n < kFrames; ++n) {
      const auto frame = testsupport::NumberedFrameI420(o.width, o.height, n);
      if ((g.EncodeVideoSample(frame.data(), n / o.frameRate) & 0xFF) == 0) videoOk = false;
    }
    --running;
  });
  std::thread audio([&] {
    for (int n = 0; n < kFrames; ++n) {
      // Each block takes up where the one before ended, 4410 samples or 0.1 s later, in step with
      // the pictures of the other thread.
      const auto block = SineBlock(int64_t(n) * 4410, 4410, 44100, 2);
      if ((g.EncodeAudioSample(block.data(), int(block.size()), n / o.frameRate) & 0xFF) == 0) audioOk = false;
    }
    --running;
  });
  uint32_t last = 0;
  bool shrank = false;
  while (running > 0) {
    const uint32_t size = g.GetOutputSize();
    // Remembers a drop between any two readings, since a later and larger size would hide it.
    shrank = shrank || size < last;
    last = size;
    std::this_thread::yield();
  }
  // A thread lowers the counter before it has quite finished, so both are joined before their
  // results are read and the encoding is ended.
  video.join();
  audio.join();
  EXPECT_FALSE(shrank);
  EXPECT_TRUE(videoOk);
  EXPECT_TRUE(audioOk);
  ASSERT_NE(g.EndEncoding() & 0xFF, 0);
  // However the two threads interleaved, the pictures must come out complete and in the order they
  // were sent.
  EXPECT_EQ(FrameNumbers(o.destination, o.width, o.height), Range(0, kFrames));
}

TEST_F(GossamelEncode, KeyFramesFollowTheIntervalInSeconds) {
  EncodeOptions o = Options("keys.wmv");
  o.hasAudio = false;
  o.secondsPerKeyframe = 1;
  // 25 frames at 10 fps last 2.5 s, so an interval of one second puts key frames at 0, 1 and 2 s:
  // frames 0, 10 and 20.
  ASSERT_TRUE(EncodeFile(o, 25));
  const auto probe = testsupport::RunProcess({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                              "packet=flags", "-of", "csv=p=0", o.destination});
  ASSERT_EQ(probe.exitCode, 0);
  std::vector<int> keys;
  std::istringstream lines(probe.output);
  int index = 0;
  // ffprobe prints one line of flags for each packet, starting with K for a key frame, so the
  // line's index serves as the frame's number.
  for (std::string line; std::getline(lines, line); ++index)
    if (!line.empty() && line[0] == 'K') keys.push_back(index);
  EXPECT_EQ(keys, (std::vector<int>{0, 10, 20}));
}

TEST_F(GossamelEncode, UncompressedVideoAndAudioKeepEverySampleExact) {
  EncodeOptions o = Options("raw.wmv");
  Configure(g, o);
  // Configure switches uncompressed output off for picture and sound, so these calls have to
  // follow it.
  g.SetVideoUseUncompressed(1);
  g.SetVideoUncompressedFormat(0);
  g.SetAudioUseUncompressed(1);
  ASSERT_NE(g.BeginEncoding() & 0xFF, 0);
  // Audio in blocks of an odd byte length: half samples wait for the next block.
  const int samples = 44100 / 2;
  const auto tone = SineBlock(0, samples, 44100, 2);
  // The tone is 88200 bytes, which makes 88 blocks of 1001 bytes and a last one of 112.
  for (std::size_t at = 0; at < tone.size(); at += 1001) {
    const int length = int(std::min<std::size_t>(1001, tone.size() - at));
    // A stereo sample takes 4 bytes, so the stamp is that of the sample the block starts in: byte
    // 1001 lies in sample 250.
    EXPECT_NE(g.EncodeAudioSample(tone.data() + at, length, double(at / 4) / 44100) & 0xFF, 0);
  }
  for (int n = 0; n < 5; ++n) {
    const auto frame = testsupport::NumberedFrameI420(o.width, o.height, n);
    EXPECT_NE(g.EncodeVideoSample(frame.data(), n / o.frameRate) & 0xFF, 0);
  }
  ASSERT_NE(g.EndEncoding() & 0xFF, 0);

  const ProbedFile file = Ffprobe(o.destination);
  ASSERT_TRUE(file.ok);
  const auto* video = file.firstOfType("video");
  const auto* audio = file.firstOfType("audio");
  ASSERT_TRUE(video && audio);
  EXPECT_EQ(video->get("codec_name"), "rawvideo");
  EXPECT_EQ(audio->get("codec_name"), "pcm_s16le");
  EXPECT_EQ(FrameNumbers(o.destination, o.width, o.height), Range(0, 5));

  const auto decoded = testsupport::RunProcess(
      {"ffmpeg", "-nostdin", "-v", "error", "-i", o.destination, "-map", "0:a:0", "-f", "s16le", "-"});
  ASSERT_EQ(decoded.exitCode, 0);
  // mismatch is given no end for the decoded sound, so a shorter output has to stop the test here
  // or it would be read past its end.
  ASSERT_GE(decoded.output.size(), tone.size());
  // Copied into chars because the decoded output holds chars: where those are signed, a byte of
  // 200 would compare as 200 against -56 and look changed.
  const std::string sent(tone.begin(), tone.end());
  const auto differs = std::mismatch(sent.begin(), sent.end(), decoded.output.begin());
  EXPECT_EQ(differs.first, sent.end()) << "audio changed at byte " << (differs.first - sent.begin());
  EXPECT_LT(decoded.output.size(), tone.size() + 1024 * 4) << "more than one padded frame was added";
}

TEST_F(GossamelEncode, CombinedSamplesAndFurtherTags) {
  EncodeOptions o = Options("combined.wmv");
  Configure(g, o);
  g.SetId3Tag("Id3 Title", "Id3 Artist", "An Album", "2008", "", "Jazz");
  ASSERT_NE(g.BeginEncoding() & 0xFF, 0);
  const int perFrame = 4410;
  for (int n = 0; n < kFrames; ++n) {
    const auto frame = testsupport::NumberedFrameI420(o.width, o.height, n);
    const auto block = SineBlock(int64_t(n) * perFrame, perFrame, 44100, 2);
    // This call takes no time stamp, so picture and sound have to cover the same stretch: 4410
    // samples are one frame's 0.1 s.
    EXPECT_NE(g.EncodeSample(frame.data(), block.data(), int(block.size())) & 0xFF, 0);
  }
  ASSERT_NE(g.EndEncoding() & 0xFF, 0);
  const ProbedFile file = Ffprobe(o.destination);
  ASSERT_TRUE(file.ok);
  EXPECT_EQ(file.countOfType("audio"), 1);
  EXPECT_EQ(FrameNumbers(o.destination, o.width, o.height), Range(0, kFrames));
  EXPECT_EQ(file.tags.count("title") ? file.tags.at("title") : "", "Id3 Title");
  EXPECT_EQ(file.tags.count("album") ? file.tags.at("album") : "", "An Album");
  EXPECT_EQ(file.tags.count("genre") ? file.tags.at("genre") : "", "Jazz");
}

TEST_F(GossamelEncode, SavedProfileShowsTheSystemProfilesSettings) {
  EncodeOptions o = Options("unused.wmv");
  o.useSystemProfile = true;
  o.systemProfileName = kIsdn;
  Configure(g, o);
  const std::string path = dir / "saved.prx";
  // Saving needs the settings only; no encoding is begun in this test.
  ASSERT_NE(g.SaveProfile(path.c_str()) & 0xFF, 0);
  const std::string text = testsupport::ReadFile(path);
  EXPECT_NE(text.find(std::string("SystemProfile=") + kIsdn + "\n"), std::string::npos) << text;
  // Configure sets the width to the input's after choosing the profile, yet the profile's own has
  // to be saved. The line end in the text looked for keeps a longer number from matching.
  EXPECT_NE(text.find("Width=240\n"), std::string::npos) << text;
  EXPECT_NE(text.find("AudioFormat=32 kbps, 22 kHz, mono CBR\n"), std::string::npos) << text;
  EXPECT_EQ(g.SaveProfile((dir / "missing/saved.prx").c_str()) & 0xFF, 0);
}

}  // namespace
}  // namespace gossameltest
