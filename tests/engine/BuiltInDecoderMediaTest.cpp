// The media reader and the built-in decoder over the real codec engine, on the shared media
// fixtures: what a probe reports, what a decode delivers, and stopping, pausing and failing runs.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <algorithm>
#include <functional>
#include <numeric>

#include "framelayout/FrameLayout.h"
#include "brisklet/BriskletTesting.h"
#include "engine/BuiltInDecoder.h"
#include "engine/DecoderModeMap.h"
#include "engine/VideoInfoReader.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/NumberedFrames.h"
#include "testsupport/TempDir.h"

namespace {

using testsupport::MediaFixture;
using testsupport::MediaFixtureInfo;

// What one decode delivered to its sink.
class Recorder final : public DecoderSink {
 public:
  // The decoder calls the sink methods on its own thread while the test thread waits and reads, so
  // the two meet under mutex_. Each test attaches a recorder before starting the run and keeps it
  // alive longer than the decoder that calls it.
  Recorder() = default;
  ~Recorder() = default;

  void Attach(DecoderBase& decoder) { decoder.SetSink(this); }

  // Runs inside the video callback on the decoder's thread, with the frame count so far.
  std::function<void(int count)> onFrame;

  bool WaitForEnd() { return WaitFor([&] { return ends_ > 0; }); }
  // Frames whose onFrame action has run.
  bool WaitForFrames(int count) { return WaitFor([&] { return handled_ >= count; }); }

  // The getters copy under the lock, so a test may read them while frames are still arriving.
  std::vector<int> numbers() const {
    std::lock_guard lock(mutex_);
    return numbers_;
  }
  std::vector<double> times() const {
    std::lock_guard lock(mutex_);
    return times_;
  }
  SourceFormatInfo format() const {
    std::lock_guard lock(mutex_);
    return format_;
  }
  long long audioBytes() const {
    std::lock_guard lock(mutex_);
    return audioBytes_;
  }
  int ends() const {
    std::lock_guard lock(mutex_);
    return ends_;
  }
  // From here on, a frame, audio or end callback marks the recorder late. Tests call this once the
  // decoder should have gone silent and check late() afterwards.
  void Close() { closed_ = true; }
  bool late() const { return late_; }

 private:
  // The condition is tested under mutex_ and before the first sleep, so an event that came before
  // the call is not missed. After 30 seconds without success it returns false, and a stuck run
  // fails its test instead of hanging.
  bool WaitFor(const std::function<bool()>& done) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(30), done);
  }

  bool OnDecodeOpen(SourceFormatInfo* info) override {
    std::lock_guard lock(mutex_);
    format_ = *info;
    return true;
  }

  bool OnVideoFrame(double start, double, std::uint8_t* frame) override {
    Recorder& self = *this;
    if (self.closed_) self.late_ = true;
    // count is taken under the lock but used after it, because onFrame may call back into the
    // decoder or read this recorder, whose getters take the same mutex.
    int count;
    {
      std::lock_guard lock(self.mutex_);
      self.numbers_.push_back(
          testsupport::ReadFrameNumber(frame, self.format_.Width, self.format_.Height, self.format_.Width));
      self.times_.push_back(start);
      count = int(self.numbers_.size());
    }
    if (self.onFrame) self.onFrame(count);
    std::lock_guard lock(self.mutex_);
    // Published only after onFrame has returned. When WaitForFrames(10) succeeds, a Pause made at
    // frame 10 has therefore already been called.
    self.handled_ = count;
    self.changed_.notify_all();
    return true;
  }

  bool OnAudioSamples(double, double, std::uint8_t*, std::int32_t byteLength) override {
    Recorder& self = *this;
    if (self.closed_) self.late_ = true;
    std::lock_guard lock(self.mutex_);
    self.audioBytes_ += byteLength;
    return true;
  }

  bool OnDecodeEnd() override {
    Recorder& self = *this;
    if (self.closed_) self.late_ = true;
    std::lock_guard lock(self.mutex_);
    ++self.ends_;
    self.changed_.notify_all();
    return true;
  }

  // Mutable so that the const getters can lock it.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  SourceFormatInfo format_;
  std::vector<int> numbers_;
  std::vector<double> times_;
  long long audioBytes_ = 0;
  int handled_ = 0;
  int ends_ = 0;
  // Atomic because Close and late work without the mutex.
  std::atomic<bool> closed_{false};
  std::atomic<bool> late_{false};
};

using testsupport::Fixture;

// ffprobe's display aspect of a stream; 0:1 when it does not know one.
std::pair<int, int> OracleAspect(const std::string& path, int videoStream) {
  const testsupport::ProbedFile probed = testsupport::Ffprobe(path);
  int index = 0;
  for (const testsupport::ProbedStream& stream : probed.streams) {
    // The index moves on only for video streams, as the codec_type test short-circuits. With
    // audio, video, video and videoStream 1, the audio leaves it at 0, the first video raises it
    // to 1 and is skipped, and the second matches.
    if (stream.get("codec_type") != "video" || index++ != videoStream) continue;
    const std::string text = stream.get("display_aspect_ratio");
    const auto colon = text.find(':');
    if (colon == std::string::npos) return {0, 1};
    // For "16:9" the colon is at position 2, giving 16 and 9.
    return {std::atoi(text.substr(0, colon).c_str()), std::atoi(text.substr(colon + 1).c_str())};
  }
  return {0, 1};
}

class MediaProbe : public ::testing::TestWithParam<MediaFixtureInfo> {
 protected:
  MediaProbe() { TDecoderModeMap::CreateGlobal(); }
};

TEST_P(MediaProbe, ReportsTheFixturesStreams) {
  const MediaFixtureInfo& fixture = GetParam();
  TVideoInfoReader reader(Fixture(fixture.id));
  ASSERT_EQ(reader.Read(), fixture.readable);
  EXPECT_EQ(reader.GetDecoderKind(), dkBuiltIn);
  // An unreadable file must claim no streams, and there is nothing further to compare.
  if (!fixture.readable) {
    EXPECT_FALSE(reader.HasVideo());
    EXPECT_FALSE(reader.HasAudio());
    return;
  }
  // The counts are asserted, not just expected, so the loops below never ask the reader for a
  // stream it does not have.
  ASSERT_EQ(reader.GetVideoStreamCount(), int(fixture.video.size()));
  ASSERT_EQ(reader.GetAudioStreamCount(), int(fixture.audio.size()));
  for (size_t i = 0; i < fixture.video.size(); ++i) {
    const VideoStreamInfo* stream = reader.GetVideoStream(std::int32_t(i));
    EXPECT_EQ(stream->Width, fixture.video[i].width);
    EXPECT_EQ(stream->Height, fixture.video[i].height);
    EXPECT_EQ(stream->Name, fixture.video[i].codec);
    EXPECT_NEAR(stream->FramesPerSecond, fixture.framesPerSecond, 0.01);
    EXPECT_EQ(std::pair(stream->AspectNumerator, stream->AspectDenominator),
              OracleAspect(reader.GetFileName(), int(i)));
  }
  for (size_t i = 0; i < fixture.audio.size(); ++i) {
    const AudioStreamInfo* stream = reader.GetAudioStream(std::int32_t(i));
    EXPECT_EQ(stream->SampleRate, fixture.audio[i].sampleRate);
    EXPECT_EQ(stream->Channels, fixture.audio[i].channels);
    EXPECT_EQ(stream->Name, fixture.audio[i].codec);
  }
  // The truncated AVI is still read, but its duration is not held to the fixture's length.
  if (fixture.id != MediaFixture::kTruncatedAvi) {
    EXPECT_NEAR(reader.GetDuration(), fixture.seconds, 0.15);
  }
}

// The fixture's name becomes the test's suffix, so it must be unique and use only characters that
// gtest accepts in names.
INSTANTIATE_TEST_SUITE_P(Fixtures, MediaProbe, ::testing::ValuesIn(testsupport::MediaFixtures()),
                         [](const auto& info) { return info.param.name; });

class MediaDecode : public ::testing::Test {
 protected:
  MediaDecode() { TDecoderModeMap::CreateGlobal(); }

  // The decoder comes back with its sink attached but not started, leaving the test free to choose
  // a range or streams first.
  std::unique_ptr<BuiltInDecoder> Decoder(MediaFixture fixture) {
    auto decoder = std::make_unique<BuiltInDecoder>(Fixture(fixture));
    recorder.Attach(*decoder);
    return decoder;
  }

  // As a fixture member it outlives the decoders, which are locals of the test bodies.
  Recorder recorder;
};

TEST_F(MediaDecode, EveryFrameOnceInOrderWithRisingTimes) {
  for (MediaFixture fixture : {MediaFixture::kAvi, MediaFixture::kMkv, MediaFixture::kWmv, MediaFixture::kOddSize}) {
    Recorder each;
    auto decoder = std::make_unique<BuiltInDecoder>(Fixture(fixture));
    each.Attach(*decoder);
    ASSERT_TRUE(decoder->StartDecode());
    ASSERT_TRUE(each.WaitForEnd());
    decoder->Stop();
    const MediaFixtureInfo& info = testsupport::DescribeFixture(fixture);
    std::vector<int> expected(size_t(info.frameCount));
    // Comparing with 0 to frameCount - 1 catches a lost, repeated or swapped frame alike.
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(each.numbers(), expected) << info.name;
    const std::vector<double> times = each.times();
    // Looks for a neighbour pair whose first time is not below the second. Times 0, 0.04, 0.04
    // would fail, so equal stamps count as an error too.
    EXPECT_TRUE(std::adjacent_find(times.begin(), times.end(), std::greater_equal<>()) == times.end()) << info.name;
    EXPECT_EQ(decoder->GetState(), dsStopped);
  }
}

TEST_F(MediaDecode, ARangeDeliversItsFramesAndItsAudio) {
  auto decoder = Decoder(MediaFixture::kAvi);
  decoder->SetRange(1.0, 3.0);
  ASSERT_TRUE(decoder->StartDecode());
  ASSERT_TRUE(recorder.WaitForEnd());
  decoder->Stop();
  // At 25 frames a second, the two seconds from 1.0 hold 50 frames, numbered 25 to 74. Frame 75
  // starts at 3.0 and is left out, so the range's end is exclusive.
  std::vector<int> expected(50);
  std::iota(expected.begin(), expected.end(), 25);
  EXPECT_EQ(recorder.numbers(), expected);
  // Two seconds of 44100 samples, two channels and two bytes each: 352800 bytes, with 3 percent
  // (10584) allowed either way.
  const long long twoSeconds = 2LL * 44100 * 2 * 2;
  EXPECT_NEAR(double(recorder.audioBytes()), double(twoSeconds), 0.03 * twoSeconds);
}

TEST_F(MediaDecode, TheSecondStreamGivesItsOwnSize) {
  auto decoder = Decoder(MediaFixture::kMultiStream);
  decoder->SetVideoStream(1);
  decoder->SetAudioStream(1);
  ASSERT_TRUE(decoder->StartDecode());
  ASSERT_TRUE(recorder.WaitForEnd());
  decoder->Stop();
  EXPECT_EQ(recorder.format().Width, 96);
  EXPECT_EQ(recorder.format().Height, 64);
  EXPECT_EQ(recorder.format().SampleRate, 22050);
  EXPECT_EQ(recorder.format().Channels, 1);
  EXPECT_EQ(recorder.numbers().size(), 50u);
  EXPECT_EQ(recorder.numbers().back(), 49);
}

TEST_F(MediaDecode, SixChannelsArriveAsStereo) {
  auto decoder = Decoder(MediaFixture::kSixChannels);
  ASSERT_TRUE(decoder->StartDecode());
  ASSERT_TRUE(recorder.WaitForEnd());
  decoder->Stop();
  EXPECT_EQ(recorder.format().Channels, 2);
  // 384000 bytes for stereo. Six channels passed through unmixed would give three times that, far
  // outside the 5 percent.
  const long long twoSeconds = 2LL * 48000 * 2 * 2;
  EXPECT_NEAR(double(recorder.audioBytes()), double(twoSeconds), 0.05 * twoSeconds);
}

TEST_F(MediaDecode, PauseResumeThenStopMidStreamAndDeleteAtOnce) {
  auto decoder = Decoder(MediaFixture::kAvi);
  BuiltInDecoder* raw = decoder.get();
  // The run pauses itself at frames 10 and 20 so that the test meets it mid-stream: a loaded
  // machine could otherwise let it reach the end before Stop.
  recorder.onFrame = [raw](int count) {
    if (count == 10 || count == 20) raw->Pause();
  };
  ASSERT_TRUE(decoder->StartDecode());
  ASSERT_TRUE(recorder.WaitForFrames(10));
  EXPECT_EQ(decoder->GetState(), dsPaused);
  EXPECT_TRUE(decoder->StartDecode());  // resumes
  ASSERT_TRUE(recorder.WaitForFrames(20));
  // Called while the run is paused at frame 20, so Stop has to end a waiting run.
  EXPECT_TRUE(decoder->Stop());
  recorder.Close();
  decoder.reset();
  // Checked after the decoder is destroyed, so a callback made during its destruction would show
  // as well.
  EXPECT_FALSE(recorder.late());
  EXPECT_LT(recorder.numbers().size(), 100u);
  // A run ended by Stop reports no end to its sink.
  EXPECT_EQ(recorder.ends(), 0);
}

TEST_F(MediaDecode, DeletingAPausedDecoderEndsItsRun) {
  auto decoder = Decoder(MediaFixture::kMp4);
  BuiltInDecoder* raw = decoder.get();
  recorder.onFrame = [raw](int count) {
    if (count == 5) raw->Pause();
  };
  ASSERT_TRUE(decoder->StartDecode());
  ASSERT_TRUE(recorder.WaitForFrames(5));
  // No Stop comes first: the destructor itself must end the paused run. Close follows it, so only
  // callbacks after destruction count as late.
  decoder.reset();
  recorder.Close();
  EXPECT_FALSE(recorder.late());
}

// Clears the read fault on scope exit, including when a failed ASSERT returns early, so it cannot
// leak into the next case or test.
class ReadFaultScope {
 public:
  explicit ReadFaultScope(const brisklet::testing::ReadFault& fault) { brisklet::testing::SetReadFault(fault); }
  ~ReadFaultScope() { brisklet::testing::ClearReadFault(); }
};

TEST_F(MediaDecode, AReadErrorMidRunEndsFailedAndASkippedDamageDoesNot) {
  const std::string path = Fixture(MediaFixture::kAvi);
  const auto size = std::int64_t(testsupport::ReadFile(path).size());
  struct Case {
    bool unreadable;  // else damaged
    TDecoderState state;
    bool mostFrames;
  };
  for (const Case& c : {Case{true, dsFailed, false}, Case{false, dsStopped, true}}) {
    // Both faults start at the middle of the file. For 1000000 bytes the unreadable one runs from
    // 500000 to 500001, the damaged one from 500000 to 500064.
    brisklet::testing::ReadFault fault;
    (c.unreadable ? fault.unreadableFrom : fault.damagedFrom) = size / 2;
    (c.unreadable ? fault.unreadableTo : fault.damagedTo) = size / 2 + (c.unreadable ? 1 : 64);
    // Declared before the decoder, so the fault is in place when the file is opened and is lifted
    // only after the decoder is gone.
    ReadFaultScope scope(fault);
    Recorder each;
    BuiltInDecoder decoder(path);
    each.Attach(decoder);
    ASSERT_TRUE(decoder.StartDecode());
    ASSERT_TRUE(each.WaitForEnd());
    decoder.Stop();
    // A failed run also reports its end, and the Stop before this check must not turn dsFailed
    // into dsStopped.
    EXPECT_EQ(decoder.GetState(), c.state) << (c.unreadable ? "unreadable" : "damaged");
    // Works both ways: the unreadable case must deliver at most 90 frames, the damaged one more
    // than 90.
    EXPECT_EQ(each.numbers().size() > 90u, c.mostFrames) << each.numbers().size();
  }
}

TEST_F(MediaDecode, APreviewPlaysYuy2PausesResumesAndEnds) {
  {
    auto decoder = Decoder(MediaFixture::kAnamorphic);  // 0.2 s: plays to its end at once
    ASSERT_TRUE(decoder->StartPreview(nullptr));
    ASSERT_TRUE(recorder.WaitForEnd());
    EXPECT_EQ(recorder.format().FormatCode, vfYUY2);
    EXPECT_EQ(recorder.numbers().size(), 5u);
    // Nothing called Stop here, so the preview must have reached dsStopped by itself.
    EXPECT_EQ(decoder->GetState(), dsStopped);
  }
  // A fresh recorder is needed, since the first already holds five handled frames and would
  // satisfy WaitForFrames(3) at once.
  Recorder playing;
  auto decoder = std::make_unique<BuiltInDecoder>(Fixture(MediaFixture::kAvi));
  playing.Attach(*decoder);
  BuiltInDecoder* raw = decoder.get();
  playing.onFrame = [raw](int count) {
    if (count == 3) raw->Pause();
  };
  ASSERT_TRUE(decoder->StartPreview(nullptr));
  ASSERT_TRUE(playing.WaitForFrames(3));
  EXPECT_EQ(decoder->GetState(), dsPaused);
  ASSERT_TRUE(decoder->StartPreview(nullptr));  // a paused preview goes on
  EXPECT_EQ(decoder->GetState(), dsPreviewing);
  // The pause fires only at count 3, so the resumed preview runs on past it.
  ASSERT_TRUE(playing.WaitForFrames(5));
  EXPECT_TRUE(decoder->Stop());
  EXPECT_EQ(decoder->GetState(), dsStopped);
  playing.Close();
  decoder.reset();
  EXPECT_FALSE(playing.late());
}

TEST_F(MediaDecode, UnreadableSourcesDoNotStart) {
  for (MediaFixture fixture : {MediaFixture::kTruncatedMp4, MediaFixture::kTextFile}) {
    auto decoder = Decoder(fixture);
    EXPECT_FALSE(decoder->StartDecode());
    // A refused start leaves the decoder stopped, not failed.
    EXPECT_EQ(decoder->GetState(), dsStopped);
  }
}

}  // namespace
