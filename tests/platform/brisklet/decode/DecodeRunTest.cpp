// Run: every frame once and in order, in every frame format, trimmed to a range, from the chosen
// streams, with audio as 16-bit stereo at most.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "DecodeRecorder.h"
#include "framelayout/FrameLayout.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/MediaFixtures.h"

namespace {

using decodetest::DecodeRecorder;
using decodetest::DecoderPtr;
using testsupport::MediaFixture;

// Decodes fixture files and checks what reached the callbacks against the fixture's description,
// ffmpeg's frames or an earlier whole decode. Most tests go through Decode, which opens the file,
// picks streams, sets a range if one is given, prepares and runs, while the caller's
// DecodeRecorder collects the results. Numbers drawn in the pictures show which frames arrived, so
// a lost, repeated or misplaced one is noticed. Only one recorder can exist at a time, so tests
// that decode more than once give each recorder its own scope. A negative start or end leaves that
// side of the range open.
struct RunOptions {
  int format = 5;
  int videoStream = 0;
  int audioStream = 0;
  double start = -1.0;
  double end = -1.0;
};

// The -1 values remain when Open fails, so a test that expects a run result of 0 also catches a
// file that did not open.
struct RunResult {
  int runResult = -1;
  int stateAfter = -1;
  BriskletMediaInfo info{};
};

RunResult Decode(MediaFixture fixture, DecodeRecorder& recorder, const RunOptions& options = {}) {
  const std::string path = testsupport::FixturePath(fixture);
  DecoderPtr decoder(Brisklet_CreateDecoder(path.c_str()));
  const BriskletDecodeParams params = recorder.Params(options.format);
  RunResult result;
  if (decoder->Open(&params) != 0) return result;
  // Taken before the run, this describes the source; the recorder's format() holds what the format
  // callback was given, which can differ, as with downmixed sound.
  decoder->GetMediaInfo(&result.info);
  // The recorder has to know the stream before frames arrive, because it reads each picture at
  // that stream's size.
  recorder.SetVideoEntry(options.videoStream);
  // The results of both selections are not checked, so a fixture without pictures or without sound
  // still goes on to the run.
  decoder->SelectVideoStream(options.videoStream);
  decoder->SelectAudioStream(options.audioStream);
  // One bound is enough to set a range; the other is then passed on as -1. With neither, SetRange
  // is not called at all.
  if (options.start >= 0 || options.end >= 0) {
    EXPECT_EQ(decoder->SetRange(options.start, options.end), 0);
  }
  EXPECT_EQ(decoder->Prepare(), 0);
  result.runResult = decoder->Run();
  result.stateAfter = decoder->GetState();
  return result;
}

// Frame i must carry firstNumber + i, so one missing picture shows at once: without picture 7,
// index 7 holds 8. The ASSERT then leaves only this helper, not the calling test. An empty list
// passes, so callers check the count themselves.
void ExpectInOrderWithRisingTimes(const std::vector<decodetest::Frame>& frames, int firstNumber) {
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_EQ(frames[i].number, firstNumber + int(i)) << "frame " << i;
    EXPECT_GT(frames[i].stop, frames[i].start);
    if (i > 0) {
      EXPECT_GT(frames[i].start, frames[i - 1].start) << "frame " << i;
    }
  }
}

// Samples are 16 bits, hence the 2. At 44100 Hz stereo a second takes 176400 bytes, so 705600
// bytes make 4.0 seconds.
double AudioSeconds(const std::vector<decodetest::AudioBlock>& blocks, int rate, int channels) {
  long long bytes = 0;
  for (const auto& block : blocks) bytes += block.bytes;
  return double(bytes) / (rate * channels * 2);
}

class WholeDecode : public testing::TestWithParam<testsupport::MediaFixtureInfo> {};

TEST_P(WholeDecode, DeliversEveryFrameOnceInOrderWithTheAudio) {
  const testsupport::MediaFixtureInfo& fixture = GetParam();
  DecodeRecorder recorder;
  const RunResult result = Decode(fixture.id, recorder);
  ASSERT_EQ(result.runResult, 0);
  EXPECT_EQ(result.stateAfter, 2);
  const std::string order = recorder.order();
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front(), 'F');
  EXPECT_EQ(order.back(), 'E');
  EXPECT_EQ(recorder.endCalls(), 1);
  EXPECT_EQ(recorder.formatCalls(), 1);
  EXPECT_FALSE(recorder.overlapped());

  const auto frames = recorder.frames();
  // A cut-off file cannot give all its frames, but must still give a fair part of them, in order
  // from picture 0.
  if (fixture.id == MediaFixture::kTruncatedAvi) {
    EXPECT_GT(frames.size(), 10u);
    EXPECT_LT(frames.size(), size_t(fixture.frameCount));
  } else {
    EXPECT_EQ(frames.size(), size_t(fixture.frameCount));
  }
  ExpectInOrderWithRisingTimes(frames, 0);
  for (size_t i = 0; i < frames.size(); ++i) {  // picture n comes n frame times after the first
    // Measured from the first picture and not from the previous one, so small timing errors cannot
    // add up unseen. At 25 frames per second, picture 50 must come 2.0 s after picture 0, within 2
    // ms.
    ASSERT_NEAR(frames[i].start - frames[0].start, i / fixture.framesPerSecond, 0.002) << "frame " << i;
  }
  if (!frames.empty()) {
    // The tolerance leaves room for files whose first picture sits slightly after zero.
    EXPECT_NEAR(frames.front().start, 0.0, 0.06);
  }

  const auto audio = recorder.audio();
  // A file without sound must not produce even an empty block.
  if (fixture.audio.empty()) {
    EXPECT_TRUE(audio.empty());
    return;
  }
  const int rate = fixture.audio[0].sampleRate;
  // More than two channels arrive as stereo, while mono stays mono, so the byte count has to be
  // divided by the delivered channels.
  const int channels = std::min(fixture.audio[0].channels, 2);
  EXPECT_EQ(recorder.format().audioStreams[0].channels, channels);
  const double seconds = AudioSeconds(audio, rate, channels);
  if (fixture.id != MediaFixture::kTruncatedAvi) {
    EXPECT_NEAR(seconds, fixture.seconds, 0.1);
  }
  for (size_t i = 1; i < audio.size(); ++i) {
    EXPECT_GE(audio[i].start, audio[i - 1].start) << "block " << i;
    // Blocks follow on without gaps or overlaps.
    EXPECT_NEAR(audio[i].start, audio[i - 1].stop, 0.002) << "block " << i;
  }
}

// Fixtures marked unreadable are left out, since the whole-decode test requires a successful run.
std::vector<testsupport::MediaFixtureInfo> Readable() {
  std::vector<testsupport::MediaFixtureInfo> readable;
  for (const auto& fixture : testsupport::MediaFixtures())
    if (fixture.readable) readable.push_back(fixture);
  return readable;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WholeDecode, testing::ValuesIn(Readable()),
                         [](const testing::TestParamInfo<testsupport::MediaFixtureInfo>& param) {
                           return param.param.name;
                         });

// The frames against ffmpeg's own decode of the same file in the same format: planar frames are
// the decoder's pictures without row padding, so they match byte for byte.
struct FormatCase {
  const char* name;
  int format;
  MediaFixture fixture;
  const char* pixelFormat;  // ffmpeg's name for the same layout
  // True asks for equal bytes; false allows an average difference below 2 per byte, for layouts
  // that need a pixel conversion.
  bool exact;
};

class FrameFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(FrameFormats, MatchFfmpegInTheOneLayout) {
  const FormatCase& test = GetParam();
  const auto& fixture = testsupport::DescribeFixture(test.fixture);
  const int width = fixture.video[0].width, height = fixture.video[0].height;
  DecodeRecorder recorder;
  // Must come before the decode: only frames that arrive after this call are copied.
  recorder.KeepFrames();
  RunOptions options;
  options.format = test.format;
  ASSERT_EQ(Decode(test.fixture, recorder, options).runResult, 0);
  ExpectInOrderWithRisingTimes(recorder.frames(), 0);
  const auto ours = recorder.keptFrames();
  const size_t bytes = framelayout::FrameBytes(test.format, width, height);
  const auto theirs =
      testsupport::DecodeRawFrames(testsupport::FixturePath(test.fixture), test.pixelFormat, width, height, bytes);
  ASSERT_EQ(ours.size(), size_t(fixture.frameCount));
  ASSERT_EQ(theirs.size(), ours.size());
  const size_t rowBytes = framelayout::RowBytes(test.format, width);
  for (size_t f = 0; f < ours.size(); ++f) {
    ASSERT_EQ(ours[f].size(), bytes);
    std::string expected = theirs[f];
    if (test.format == framelayout::kYV12) {  // ffmpeg has no Y V U layout: swap its chroma planes
      const auto planes = framelayout::PlaneOffsets(framelayout::kIYUV, width, height);
      const size_t chroma = planes.v - planes.u;
      // The luma stays in front and the two chroma planes change places. For a 4 x 4 picture U
      // starts at 16 and V at 20, so the result is bytes 0-15, then 20-23, then 16-19.
      expected = theirs[f].substr(0, planes.u) + theirs[f].substr(planes.v, chroma) + theirs[f].substr(planes.u, chroma);
    }
    if (framelayout::IsBottomUp(test.format)) {  // ffmpeg writes rows top to bottom
      // Rows are read from theirs[f], not from expected, whose upper rows are already overwritten
      // halfway through. With height 3, row 0 receives row 2 and row 2 receives row 0.
      for (int row = 0; row < height; ++row)
        expected.replace(size_t(row) * rowBytes, rowBytes, theirs[f].substr(size_t(height - 1 - row) * rowBytes, rowBytes));
    }
    if (test.exact) {
      ASSERT_EQ(ours[f], expected) << "frame " << f;
      continue;
    }
    long long difference = 0;
    for (size_t i = 0; i < bytes; ++i)
      difference += std::abs(int(std::uint8_t(ours[f][i])) - int(std::uint8_t(expected[i])));
    EXPECT_LT(double(difference) / bytes, 2.0) << "frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FrameFormats,
    testing::Values(FormatCase{"iyuv_odd", framelayout::kIYUV, MediaFixture::kOddSize, "yuv420p", true},
                    FormatCase{"yv12_odd", framelayout::kYV12, MediaFixture::kOddSize, "yuv420p", true},
                    FormatCase{"iyuv_padded", framelayout::kIYUV, MediaFixture::kAvi, "yuv420p", true},
                    FormatCase{"yuy2", framelayout::kYUY2, MediaFixture::kAvi, "yuyv422", false},
                    FormatCase{"rgb24", framelayout::kRGB24, MediaFixture::kAvi, "bgr24", false},
                    FormatCase{"rgb32", framelayout::kRGB32, MediaFixture::kAvi, "bgr0", false}),
    [](const testing::TestParamInfo<FormatCase>& param) { return std::string(param.param.name); });

// Each pass has its own recorder, which is gone before the next one registers. A layout read
// wrongly gives numbers other than 0, 1, 2 and so on, and fails the order check.
TEST(FrameFormats, OddSizesReadBackInEveryFormat) {
  for (int format : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE("format " + std::to_string(format));
    DecodeRecorder recorder;
    RunOptions options;
    options.format = format;
    ASSERT_EQ(Decode(MediaFixture::kOddSize, recorder, options).runResult, 0);
    EXPECT_EQ(recorder.frames().size(), 25u);
    ExpectInOrderWithRisingTimes(recorder.frames(), 0);
  }
}

// Frame n of the fixtures starts at n / 25 s after the first picture; the reference times come
// from a whole decode of the same file.
class RangeDecode : public testing::TestWithParam<MediaFixture> {};

TEST_P(RangeDecode, DeliversExactlyTheFramesAndAudioOfTheRange) {
  const MediaFixture fixture = GetParam();
  const auto& info = testsupport::DescribeFixture(fixture);
  std::map<int, double> startOf;
  {
    // The block ends this recorder's life before the next one is constructed; two at once would
    // throw.
    DecodeRecorder whole;
    ASSERT_EQ(Decode(fixture, whole).runResult, 0);
    // Keyed by picture number, so the expected list below comes out in ascending order.
    for (const auto& frame : whole.frames()) startOf[frame.number] = frame.start;
  }
  DecodeRecorder recorder;
  RunOptions options;
  options.start = 1.0;
  options.end = 3.0;
  const RunResult result = Decode(fixture, recorder, options);
  ASSERT_EQ(result.runResult, 0);
  EXPECT_EQ(result.stateAfter, 2);
  EXPECT_EQ(recorder.endCalls(), 1);

  std::vector<int> expected;
  // The start is included and the end is not: at 25 frames per second picture 25 at 1.0 s belongs
  // to the range and picture 75 at 3.0 s does not. The small margin keeps rounding from moving a
  // picture across a bound.
  for (const auto& [number, start] : startOf)
    if (start >= 1.0 - 1e-6 && start < 3.0 - 1e-6) expected.push_back(number);
  std::vector<int> delivered;
  for (const auto& frame : recorder.frames()) {
    delivered.push_back(frame.number);
    EXPECT_GE(frame.start, 1.0 - 1e-6);
    EXPECT_LT(frame.start, 3.0);
  }
  // Comparing whole lists also checks order and repeats. Without pictures both lists are empty,
  // which is why the count of 50 is asked for only when the fixture has video.
  EXPECT_EQ(delivered, expected);
  if (!info.video.empty()) {
    EXPECT_EQ(delivered.size(), 50u);
  }

  if (info.audio.empty()) return;
  const auto audio = recorder.audio();
  ASSERT_FALSE(audio.empty());
  const int rate = info.audio[0].sampleRate;
  const int channels = std::min(info.audio[0].channels, 2);
  long long bytes = 0;
  for (const auto& block : audio) bytes += block.bytes;
  // Exact, so blocks that straddle a bound have to be cut there. At 44100 Hz stereo this is 352800
  // bytes.
  EXPECT_EQ(bytes, 2LL * rate * channels * 2);  // two seconds, to the sample
  // The outer edges may be off by one sample period at most.
  EXPECT_NEAR(audio.front().start, 1.0, 1.0 / rate);
  EXPECT_NEAR(audio.back().stop, 3.0, 1.0 / rate);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RangeDecode,
                         testing::Values(MediaFixture::kAvi, MediaFixture::kMkv, MediaFixture::kMp4,
                                         MediaFixture::kAudioOnly),
                         [](const testing::TestParamInfo<MediaFixture>& param) {
                           return testsupport::DescribeFixture(param.param).name;
                         });

TEST(RangeDecode, RangeInAProgramStreamWithAStartOffset) {
  // The program stream starts its clock at about half a second; times are media positions.
  DecodeRecorder recorder;
  RunOptions options;
  options.start = 0.5;
  options.end = 1.5;
  ASSERT_EQ(Decode(MediaFixture::kMpeg, recorder, options).runResult, 0);
  const auto frames = recorder.frames();
  // Pictures are 0.04 s apart from about 0.011 s, so picture 12 at 0.491 s is too early and 13 at
  // 0.531 s is the first. Picture 37 at 1.491 s is the last, which makes 25.
  ASSERT_EQ(frames.size(), 25u);
  for (const auto& frame : frames) {
    EXPECT_GE(frame.start, 0.5);
    EXPECT_LT(frame.start, 1.5);
  }
  EXPECT_EQ(frames.front().number, 13);  // the first picture sits at about 0.011 s
}

TEST(RangeDecode, OpenEndedRangesAndRangesPastTheEnd) {
  {
    DecodeRecorder recorder;
    RunOptions options;
    // The end stays -1, so decoding goes on to the end of the file: 3.0 s times 25 is picture 75,
    // and 75 to 99 are 25 pictures.
    options.start = 3.0;
    ASSERT_EQ(Decode(MediaFixture::kAvi, recorder, options).runResult, 0);
    ASSERT_EQ(recorder.frames().size(), 25u);
    EXPECT_EQ(recorder.frames().front().number, 75);
  }
  {
    DecodeRecorder recorder;
    RunOptions options;
    // Pictures 0 to 9 start before 0.4 s; picture 10 starts exactly there and is left out.
    options.end = 0.4;
    ASSERT_EQ(Decode(MediaFixture::kAvi, recorder, options).runResult, 0);
    EXPECT_EQ(recorder.frames().size(), 10u);
  }
  {
    DecodeRecorder recorder;
    RunOptions options;
    // A start after the last picture is not an error: the run succeeds without pictures and the
    // end callback still comes once.
    options.start = 10.0;
    const RunResult result = Decode(MediaFixture::kAvi, recorder, options);
    EXPECT_EQ(result.runResult, 0);
    EXPECT_TRUE(recorder.frames().empty());
    EXPECT_EQ(recorder.endCalls(), 1);
  }
}

TEST(RangeDecode, EmptyRangesAreRefused) {
  const std::string path = testsupport::FixturePath(MediaFixture::kAvi);
  DecoderPtr decoder(Brisklet_CreateDecoder(path.c_str()));
  // Nothing is opened here, so SetRange has to judge the bounds by themselves. Reversed and
  // zero-length ranges fail.
  EXPECT_NE(decoder->SetRange(3.0, 1.0), 0);
  EXPECT_NE(decoder->SetRange(2.0, 2.0), 0);
  // Comparisons with NaN are false, so a plain test for end <= start would let this one through.
  EXPECT_NE(decoder->SetRange(NAN, 2.0), 0);
  // Two negative bounds mean no limits, which is not an empty range.
  EXPECT_EQ(decoder->SetRange(-1.0, -1.0), 0);
}

TEST(StreamChoice, SecondStreamsGiveTheirSizeAndSound) {
  DecodeRecorder recorder;
  RunOptions options;
  // Decode passes this index to the recorder as well, so pictures are read at the second stream's
  // size.
  options.videoStream = 1;
  options.audioStream = 1;
  const RunResult result = Decode(MediaFixture::kMultiStream, recorder, options);
  ASSERT_EQ(result.runResult, 0);
  const BriskletMediaInfo format = recorder.format();
  EXPECT_EQ(format.videoStreams[1].width, 96);
  EXPECT_EQ(format.videoStreams[1].height, 64);
  // Numbers read at 96 x 64 only when the frames are that size.
  EXPECT_EQ(recorder.frames().size(), 50u);
  ExpectInOrderWithRisingTimes(recorder.frames(), 0);
  // The second sound stream is checked as 22050 Hz mono: 44100 bytes per second, so about 88200
  // bytes in all.
  EXPECT_NEAR(AudioSeconds(recorder.audio(), 22050, 1), 2.0, 0.1);
}

TEST(StreamChoice, IndexesBeyondTheStreamsAreRefused) {
  const std::string path = testsupport::FixturePath(MediaFixture::kMultiStream);
  DecoderPtr decoder(Brisklet_CreateDecoder(path.c_str()));
  EXPECT_NE(decoder->SelectVideoStream(0), 0);  // nothing open yet
  DecodeRecorder recorder;
  const BriskletDecodeParams params = recorder.Params(5);
  ASSERT_EQ(decoder->Open(&params), 0);
  EXPECT_EQ(decoder->SelectVideoStream(1), 0);
  // Index 1 was just accepted, so 2 is the first one past the end.
  EXPECT_NE(decoder->SelectVideoStream(2), 0);
  EXPECT_NE(decoder->SelectAudioStream(-1), 0);
  EXPECT_NE(decoder->SelectAudioStream(16), 0);
}

TEST(Downmix, SixChannelsArriveAsStereoWithTheirSound) {
  DecodeRecorder recorder;
  const RunResult result = Decode(MediaFixture::kSixChannels, recorder);
  ASSERT_EQ(result.runResult, 0);
  EXPECT_EQ(result.info.audioStreams[0].channels, 6);    // the source, as probed
  EXPECT_EQ(recorder.format().audioStreams[0].channels, 2);  // what the callbacks receive
  const auto audio = recorder.audio();
  ASSERT_FALSE(audio.empty());
  // Bytes per second fit 48 kHz stereo 16-bit, not six channels.
  EXPECT_NEAR(AudioSeconds(audio, 48000, 2), 2.0, 0.1);
  int peak = 0;
  for (const auto& block : audio) peak = std::max(peak, block.peak);
  // Silent blocks of the right length would pass the duration check, so the samples themselves
  // must be loud enough.
  EXPECT_GT(peak, 3000);
}

TEST(Callbacks, NullCallbacksAreLeftOut) {
  DecodeRecorder recorder;
  const std::string path = testsupport::FixturePath(MediaFixture::kAvi);
  DecoderPtr decoder(Brisklet_CreateDecoder(path.c_str()));
  // The end callback keeps its default and stays connected. Without the format callback the
  // recorder has no stream record, so the sound's rate and channels are written out below.
  const BriskletDecodeParams params = recorder.Params(5, /*video=*/false, /*audio=*/true, /*format=*/false);
  ASSERT_EQ(decoder->Open(&params), 0);
  ASSERT_EQ(decoder->Run(), 0);
  EXPECT_EQ(recorder.formatCalls(), 0);
  EXPECT_TRUE(recorder.frames().empty());
  EXPECT_NEAR(AudioSeconds(recorder.audio(), 44100, 2), 4.0, 0.1);
  EXPECT_EQ(recorder.endCalls(), 1);
}

TEST(Callbacks, RunWithoutPrepareDecodesTheWholeFile) {
  DecodeRecorder recorder;
  const std::string path = testsupport::FixturePath(MediaFixture::kFlv);
  DecoderPtr decoder(Brisklet_CreateDecoder(path.c_str()));
  const BriskletDecodeParams params = recorder.Params(5);
  ASSERT_EQ(decoder->Open(&params), 0);
  ASSERT_EQ(decoder->Run(), 0);
  EXPECT_EQ(recorder.frames().size(), 50u);
  // Starts at a value no picture has, so a call that leaves it untouched fails the comparison.
  double position = -1;
  EXPECT_EQ(decoder->GetPosition(&position), 0);
  // After the run the position is the start of the last picture, not its stop.
  EXPECT_NEAR(position, recorder.frames().back().start, 1e-9);
}

}  // namespace
