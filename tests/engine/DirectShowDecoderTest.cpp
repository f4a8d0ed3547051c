// The DirectShow back-end in the conversion core: the probe through Brantlowe on every shared
// fixture, the decoder-mode fallbacks, DirectShowDecoder's runs and states, and whole
// conversions with jobrun.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "FunctionSink.h"
#include "engine/BuiltInDecoder.h"
#include "engine/DecoderModeMap.h"
#include "engine/DirectShowDecoder.h"
#include "engine/VideoInfoReader.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/NumberedFrames.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"
#include "win32/MessageBoxService.h"
#include "win32/MessageLoop.h"
#include "win32/Paths.h"
#include "win32/Services.h"
#include "win32/Threads.h"

namespace {

using testsupport::DescribeFixture;
using testsupport::FixturePath;
using testsupport::MediaFixture;
using testsupport::MediaFixtureInfo;

// The limit for a run to reach its end, in milliseconds. A run that hangs then fails its test
// after a minute instead of blocking the whole suite.
constexpr DWORD kRunLimitMs = 60000;

// ---------------------------------------------------------------------------------------------
// The probe through DirectShow, against the built-in probe of the same file.

class DirectShowProbe : public ::testing::TestWithParam<MediaFixtureInfo> {};

TEST_P(DirectShowProbe, ReadsWhatTheBuiltInProbeReads) {
  const MediaFixtureInfo& fixture = GetParam();
  const std::string path = FixturePath(fixture.id);
  ASSERT_FALSE(path.empty());
  TVideoInfoReader shown(path);
  const bool read = shown.ReadByDirectShow();
  EXPECT_EQ(shown.GetDecoderKind(), dkBuiltIn) << "a probe alone does not change the kind";
  // Fixtures that are not readable end here, as there is no stream to compare.
  if (!fixture.readable) {
    EXPECT_FALSE(read);
    EXPECT_FALSE(shown.IsValid());
    return;
  }
  ASSERT_TRUE(read);
  TVideoInfoReader builtIn(path);
  ASSERT_TRUE(builtIn.ReadByBuiltInDecoder());

  // Compared with the fixture's list and not with the built-in probe, because this back-end
  // reports one stream of a kind even where the file holds several.
  EXPECT_EQ(shown.GetVideoStreamCount(), fixture.video.empty() ? 0 : 1) << "one video stream at most";
  EXPECT_EQ(shown.GetAudioStreamCount(), fixture.audio.empty() ? 0 : 1);
  if (shown.HasVideo()) {
    const VideoStreamInfo* video = shown.GetVideoStream(0);
    const VideoStreamInfo* reference = builtIn.GetVideoStream(0);
    EXPECT_EQ(video->Width, reference->Width);
    EXPECT_EQ(video->Height, reference->Height);
    // The tolerance lets a rate given as 29.97 match one computed as 30000/1001.
    EXPECT_NEAR(video->FramesPerSecond, reference->FramesPerSecond, 0.01);
    // The display aspect too (16:9 for the anamorphic 720 x 576 fixture), so that an output is
    // flagged alike whichever back-end read the source. Where the source does not say, the
    // framework takes square pixels.
    if (reference->AspectNumerator != 0) {
      // Numerator and denominator have to match one by one, so both back-ends must also reduce the
      // ratio alike: 32:18 would not pass for 16:9.
      EXPECT_EQ(std::pair(video->AspectNumerator, video->AspectDenominator),
                std::pair(reference->AspectNumerator, reference->AspectDenominator));
    } else {
      // Square pixels mean that the aspect equals width to height. Multiplying crosswise avoids a
      // rounded division: for 320 x 240 and 4:3, both 4 x 240 and 3 x 320 give 960. The 64-bit
      // type leaves room for the products.
      EXPECT_EQ(std::int64_t(video->AspectNumerator) * video->Height,
                std::int64_t(video->AspectDenominator) * video->Width);
    }
    EXPECT_STREQ(video->Name, "");
    EXPECT_EQ(shown.GetVideoFormat(), vfIYUV);
  }
  if (shown.HasAudio()) {
    EXPECT_EQ(shown.GetAudioStream(0)->SampleRate, builtIn.GetAudioStream(0)->SampleRate);
    // Six channels are reported as 2, while a mono source stays at 1.
    EXPECT_EQ(shown.GetAudioStream(0)->Channels, std::min(2, fixture.audio[0].channels)) << "mixed down";
  }
  // Audio-only sources get their duration too; containers may round differently.
  EXPECT_NEAR(shown.GetDuration(), builtIn.GetDuration(), 0.25);
}

// The fixture's name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(Fixtures, DirectShowProbe, ::testing::ValuesIn(testsupport::MediaFixtures()),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Fallbacks in the decoder-mode table, with a container only the built-in decoder reads.

// The numbered clip as SMJPEG, a container that FFmpeg reads and GStreamer does not; empty when
// ffmpeg could not write it.
std::string MakeBuiltInOnlyClip(const std::string& folder) {
  // Plain concatenation, so the folder has to be passed with its closing separator.
  const std::string path = folder + "clip.smjpeg";
  const auto result = testsupport::RunProcess({"ffmpeg", "-v", "error", "-y", "-i", FixturePath(MediaFixture::kAvi),
                                               "-c:v", "mjpeg", "-c:a", "pcm_s16le", "-f", "smjpeg", path});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  // An ASSERT cannot be used in a function that returns a value, so the failure is passed on as an
  // empty path, which the callers assert on.
  return result.exitCode == 0 ? path : "";
}

// These tests change the global decoder-mode table, which other tests in the same process also
// use. The fixture copies it beforehand and puts it back afterwards.
class DecoderModes : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before anything can fail: gtest runs TearDown even after a failed ASSERT in SetUp, and
    // an empty copy would then replace the global table.
    saved_ = GlobalDecoderModeMap;
    only_ = MakeBuiltInOnlyClip(dir_.path());
    ASSERT_FALSE(only_.empty());
  }
  void TearDown() override { GlobalDecoderModeMap = saved_; }

  static void SetMode(const std::string& extension, TDecoderMode mode) {
    TDecoderModeMapItem item;
    item.Extension = extension;
    item.DecoderMode = mode;
    // A failed ASSERT here ends only this helper; the calling test goes on, marked as failed.
    ASSERT_TRUE(GlobalDecoderModeMap.SetItem(item));
  }

  testsupport::TempDir dir_;
  std::string only_;
  TDecoderModeMap saved_;
};

TEST_F(DecoderModes, EachModeProbesInItsOrder) {
  struct Case {
    TDecoderMode mode;
    bool onlyRead;         // only the built-in decoder reads .smjpeg
    TDecoderKind aviKind;  // both read .avi
  };
  // As both decoders read .avi, its kind shows which one the mode tries first. For the clip that
  // one decoder reads, the first three modes all reach the built-in decoder, two of them with
  // DirectShow in the list as well; only dmDirectShowOnly has nothing to fall back on.
  const Case cases[] = {
      {dmBuiltInFirst, true, dkBuiltIn},
      {dmDirectShowFirst, true, dkDirectShow},
      {dmBuiltInOnly, true, dkBuiltIn},
      {dmDirectShowOnly, false, dkDirectShow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DecoderModeText(c.mode));
    SetMode(".smjpeg", c.mode);
    SetMode(".avi", c.mode);
    TVideoInfoReader only(only_);
    EXPECT_EQ(only.Read(), c.onlyRead);
    // Holds for two reasons: where the read succeeded the built-in decoder did it, and under
    // dmDirectShowOnly the failed read leaves the kind at its initial value.
    EXPECT_EQ(only.GetDecoderKind(), dkBuiltIn);
    TVideoInfoReader avi(FixturePath(MediaFixture::kAvi));
    EXPECT_TRUE(avi.Read());
    EXPECT_EQ(avi.GetDecoderKind(), c.aviKind);
  }
}

TEST_F(DecoderModes, ReadWithDirectShowTwiceProbesOnce) {
  TVideoInfoReader reader(FixturePath(MediaFixture::kMp4));
  ASSERT_TRUE(reader.ReadWithDecoder(dkDirectShow));
  EXPECT_EQ(reader.GetDecoderKind(), dkDirectShow);
  EXPECT_TRUE(reader.ReadWithDecoder(dkDirectShow));
}

// ---------------------------------------------------------------------------------------------
// DirectShowDecoder's runs.

struct Received {
  // Guards the format and the counters that the callbacks update during a run, possibly on another
  // thread than the one testing them. The tests have to take it before reading them.
  std::mutex mutex;
  std::condition_variable changed;
  SourceFormatInfo format{};
  int formats = 0;
  int frames = 0;
  long long audioBytes = 0;
  // Atomic because PumpToEnd tests it again and again without taking the mutex.
  std::atomic<int> ends{0};
  DWORD endThread = 0;
  // The number of frames OnVideo accepts before it refuses one; a negative value accepts them all.
  // It has to be set before the run starts.
  int refuseAfter = -1;
};
// The callbacks are plain functions without a user pointer, so they reach the running test's
// counters through this one. Only one test's decoder may be delivering at a time.
Received* gReceived = nullptr;

bool OnFormat(SourceFormatInfo* info) {
  std::lock_guard lock(gReceived->mutex);
  // Copied, because the tests look at the format after this callback has returned.
  gReceived->format = *info;
  ++gReceived->formats;
  return true;
}
// Counts a frame before deciding on it, so a refused frame is counted too. With refuseAfter at 3,
// frames 1 to 3 return true and the fourth returns false, which makes the run fail.
bool OnVideo(double, double, std::uint8_t*) {
  std::lock_guard lock(gReceived->mutex);
  ++gReceived->frames;
  gReceived->changed.notify_all();
  return gReceived->refuseAfter < 0 || gReceived->frames <= gReceived->refuseAfter;
}
bool OnAudio(double, double, std::uint8_t*, std::int32_t length) {
  std::lock_guard lock(gReceived->mutex);
  gReceived->audioBytes += length;
  return true;
}
bool OnEnd() {
  // Stored before ends is raised, so a thread that sees the end also sees which thread reported
  // it.
  gReceived->endThread = GetCurrentThreadId();
  ++gReceived->ends;
  return true;
}

class DirectShowDecoderRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The end of a run reaches this thread while it pumps messages, so its queue has to exist
    // before a decoder starts.
    platform::EnsureMessageQueue();
    gReceived = &received_;
  }
  // The callbacks use the pointer unchecked. The decoders are locals of the test bodies and so are
  // already destroyed at this point.
  void TearDown() override { gReceived = nullptr; }

  // True only if the end arrived within the limit. The calling thread must not hold the mutex
  // meanwhile, as the frame and sound callbacks need it.
  bool PumpToEnd() {
    return platform::PumpUntil([&] { return received_.ends > 0; }, kRunLimitMs) == platform::PumpResult::Done;
  }

  Received received_;
};

TEST_F(DirectShowDecoderRun, WithoutSessionEverythingIsStoppedOrFalse) {
  DirectShowDecoder decoder(FixturePath(MediaFixture::kAvi));
  EXPECT_EQ(decoder.GetState(), dsStopped);
  // Before a run there is no stream list to check against, so even 7 and -1 are accepted, while
  // the calls that need a session return false.
  EXPECT_TRUE(decoder.SetVideoStream(7));
  EXPECT_TRUE(decoder.SetAudioStream(-1));
  double position = 0;
  EXPECT_FALSE(decoder.GetPosition(position));
  EXPECT_FALSE(decoder.SetPosition(1.0));
  EXPECT_FALSE(decoder.Pause());
  EXPECT_FALSE(decoder.Stop());
  // A missing file does not show at construction. StartDecode reports it, and the state stays
  // dsStopped and does not become dsFailed.
  DirectShowDecoder missing("/no/such/clip.avi");
  EXPECT_FALSE(missing.StartDecode());
  EXPECT_EQ(missing.GetState(), dsStopped);
}

TEST_F(DirectShowDecoderRun, AConversionRunDeliversEveryFrameAndEndsOnThisThread) {
  const auto& fixture = DescribeFixture(MediaFixture::kMp4);
  DirectShowDecoder decoder(FixturePath(fixture.id));
  // The decoder gets only the sink's address; being static, the sink outlives it. It can be shared
  // between runs, since what they count goes to gReceived.
  static enginetest::FunctionSink sink(OnFormat, OnVideo, OnAudio, OnEnd);
  decoder.SetSink(&sink);
  ASSERT_TRUE(decoder.StartDecode());
  EXPECT_EQ(decoder.GetState(), dsDecoding);
  // The same call has two meanings: on a running decoder it changes nothing and returns true, and
  // after Pause it continues the session.
  EXPECT_TRUE(decoder.StartDecode()) << "running: nothing to do";
  ASSERT_TRUE(decoder.Pause());
  EXPECT_EQ(decoder.GetState(), dsPaused);
  ASSERT_TRUE(decoder.StartDecode()) << "resumes";
  ASSERT_TRUE(PumpToEnd());
  EXPECT_EQ(received_.endThread, GetCurrentThreadId());
  EXPECT_EQ(decoder.GetState(), dsStopped);
  EXPECT_FALSE(decoder.Stop()) << "an ended session stays for the destructor";
  // Taken only after the pumping is over; held any earlier it would block the callbacks and the
  // end would not come.
  std::lock_guard lock(received_.mutex);
  // Pausing and resuming continue one session: the format is announced once, and the frame count
  // below has no gaps or repeats.
  EXPECT_EQ(received_.formats, 1);
  EXPECT_EQ(received_.format.FormatCode, vfIYUV);
  EXPECT_EQ(received_.format.Width, fixture.video[0].width);
  EXPECT_EQ(received_.format.BitsPerSample, 16);
  EXPECT_EQ(received_.frames, fixture.frameCount);
  EXPECT_GT(received_.audioBytes, 0);
}

TEST_F(DirectShowDecoderRun, AFailedRunReportsFailedAfterItsEnd) {
  // The fourth frame is refused.
  received_.refuseAfter = 3;
  DirectShowDecoder decoder(FixturePath(MediaFixture::kAvi));
  static enginetest::FunctionSink sink(nullptr, OnVideo, nullptr, OnEnd);
  decoder.SetSink(&sink);
  ASSERT_TRUE(decoder.StartDecode());
  // A failed run reports its end like a complete one, so a caller can wait for the same signal and
  // then read the state to tell the two apart.
  ASSERT_TRUE(PumpToEnd());
  EXPECT_EQ(decoder.GetState(), dsFailed);
  EXPECT_FALSE(decoder.Stop());
}

TEST_F(DirectShowDecoderRun, StoppingARunningDecoderFreesItsSessionWithoutEnd) {
  DirectShowDecoder decoder(FixturePath(MediaFixture::kAvi));
  static enginetest::FunctionSink sink(nullptr, OnVideo, nullptr, OnEnd);
  decoder.SetSink(&sink);
  ASSERT_TRUE(decoder.StartDecode());
  {
    // Waits for the first frame, so that Stop meets a decoder that is really delivering. The wait
    // releases the mutex for OnVideo, and its condition also covers a frame that arrived before
    // the wait began.
    std::unique_lock lock(received_.mutex);
    ASSERT_TRUE(received_.changed.wait_for(lock, std::chrono::seconds(30), [&] { return received_.frames > 0; }));
  }
  // Called after the block has released the mutex, because a frame callback may still be waiting
  // for it.
  EXPECT_TRUE(decoder.Stop());
  EXPECT_EQ(decoder.GetState(), dsStopped);
  // Handles what is already queued for this thread; without it an end that was merely waiting
  // there would go unnoticed by the check below.
  platform::ProcessMessages();
  EXPECT_EQ(received_.ends, 0);
}

TEST_F(DirectShowDecoderRun, PreviewOfAnUnreadableFileFailsAndLeavesTheMessageToItsCaller) {
  // Records message boxes instead of showing them, so a box opened by the decoder would appear in
  // the list and not halt the test.
  platform::ScopedService<platform::RecordingMessageBox> boxes;
  DirectShowDecoder decoder(FixturePath(MediaFixture::kTextFile));
  EXPECT_FALSE(decoder.StartPreview(nullptr));
  EXPECT_TRUE(boxes->calls.empty());
  EXPECT_EQ(decoder.GetState(), dsStopped);
}

TEST_F(DirectShowDecoderRun, APreviewPlaysInRealTime) {
  DirectShowDecoder decoder(FixturePath(MediaFixture::kFlv));
  static enginetest::FunctionSink sink(OnFormat, OnVideo, nullptr, OnEnd);
  decoder.SetSink(&sink);
  ASSERT_TRUE(decoder.StartPreview(nullptr));
  EXPECT_EQ(decoder.GetState(), dsPreviewing);
  {
    std::unique_lock lock(received_.mutex);
    ASSERT_TRUE(received_.changed.wait_for(lock, std::chrono::seconds(30), [&] { return received_.frames > 0; }));
    // A preview delivers vfYUY2, where a conversion run delivers vfIYUV. The format is read under
    // the mutex, like the frame count.
    EXPECT_EQ(received_.format.FormatCode, vfYUY2);
  }
  // Paced by the clock: well before the clip's length has passed, the clip is not through.
  double position = 0;
  ASSERT_TRUE(decoder.GetPosition(position));
  EXPECT_LT(position, DescribeFixture(MediaFixture::kFlv).seconds);
  EXPECT_TRUE(decoder.Stop());
}

// ---------------------------------------------------------------------------------------------
// Both back-ends' sound of one file.

// The 16-bit blocks one decoder hands over, from where its first block starts.
struct HeardSound {
  std::mutex mutex;
  // Negative until the first block arrives, which is how OnHeardAudio knows that it has to store
  // the start.
  double start = -1;  // seconds, the first block's
  std::vector<std::int16_t> samples;
  int rate = 0;
  int channels = 0;
  std::atomic<bool> ended{false};
  // The thread that Hear waits on. It is set before decoding starts, because OnHeardEnd wakes it
  // by this id.
  DWORD waiter = 0;
};
HeardSound* gHeard = nullptr;

bool OnHeardFormat(SourceFormatInfo* info) {
  std::lock_guard lock(gHeard->mutex);
  gHeard->rate = info->SampleRate;
  gHeard->channels = info->Channels;
  return true;
}
bool OnHeardAudio(double start, double, std::uint8_t* data, std::int32_t length) {
  std::lock_guard lock(gHeard->mutex);
  if (gHeard->start < 0) gHeard->start = start;
  const size_t old = gHeard->samples.size();
  // The length is in bytes and a sample takes two. An odd byte at the end is dropped in both the
  // size and the copy: 7 bytes give 3 samples from 6 bytes.
  gHeard->samples.resize(old + size_t(length) / 2);
  std::memcpy(gHeard->samples.data() + old, data, size_t(length) / 2 * 2);
  return true;
}
bool OnHeardEnd() {
  // The flag has to be set before the wake-up: the woken thread tests it at once, and in the other
  // order it could find it false and go back to waiting.
  gHeard->ended = true;
  platform::WakeThread(gHeard->waiter);
  return true;
}

// Decodes the file's sound to its end.
bool Hear(DecoderBase& decoder, HeardSound& heard) {
  heard.waiter = GetCurrentThreadId();
  gHeard = &heard;
  static enginetest::FunctionSink sink(OnHeardFormat, nullptr, OnHeardAudio, OnHeardEnd);
  decoder.SetSink(&sink);
  // When StartDecode fails, the wait is skipped and the result is false without using up the time
  // limit.
  const bool heardAll = decoder.StartDecode() &&
                        platform::PumpUntil([&] { return heard.ended.load(); }, kRunLimitMs) == platform::PumpResult::Done;
  // Stopped before gHeard is cleared: a run that hit the time limit may still be delivering, and
  // the callbacks use the pointer unchecked.
  decoder.Stop();
  gHeard = nullptr;
  return heardAll;
}

class BothBackEndsSound : public ::testing::TestWithParam<MediaFixture> {
 protected:
  void SetUp() override { platform::EnsureMessageQueue(); }
};

// Both decode with the same codecs and round to 16 bits alike, so that a conversion sounds the
// same whichever back-end read its source. The framework's converter quantizes through 32-bit
// integers and rounds a tie up where the built-in's rounds the float to the nearest even number:
// a sample may differ by one step, rarely (about one in a thousand). The demuxers may cut less
// than a codec frame differently at either end (an edit list's priming, to the sample; sound
// before the first picture of a transport or program stream).
TEST_P(BothBackEndsSound, IsTheSameSampleForSample) {
  const std::string path = FixturePath(GetParam());
  ASSERT_FALSE(path.empty());
  HeardSound builtIn;
  HeardSound shown;
  {
    // Each decoder has a block of its own and is destroyed before the next one starts, because
    // both runs share gHeard and the one static sink.
    BuiltInDecoder decoder(path);
    ASSERT_TRUE(Hear(decoder, builtIn));
  }
  {
    DirectShowDecoder decoder(path);
    ASSERT_TRUE(Hear(decoder, shown));
  }
  // Samples are compared by index from here on, which means something only when both sides have
  // the same rate and channel count.
  ASSERT_EQ(shown.rate, builtIn.rate);
  ASSERT_EQ(shown.channels, builtIn.channels);
  ASSERT_GT(builtIn.rate, 0);
  const long channels = builtIn.channels;
  const long shownCount = long(shown.samples.size()) / channels;
  const long builtInCount = long(builtIn.samples.size()) / channels;
  // Our sample (of all channels) i is the built-in's i + shift, for the shift within a frame's
  // length at which no sample of the two differs by more than a step.
  constexpr long kFrameSamples = 2048;
  // Stays negative until a shift fits, and then holds how many samples differ by one step. That
  // also ends the search at the first shift that fits.
  long differing = -1;
  long shared = 0;
  for (long shift = -kFrameSamples; shift <= kFrameSamples && differing < 0; ++shift) {
    // These bounds keep both indices inside their arrays. With a shift of -100 the comparison
    // starts at 100, where the built-in's index is 0; with a shift of 50 it ends 50 before the
    // built-in's count at the latest.
    const long first = std::max(0L, -shift);
    const long end = std::min(shownCount, builtInCount - shift);
    // Too small an overlap could agree by chance, or be empty and agree trivially, so at least
    // half of the DirectShow samples must take part.
    if (end - first < shownCount / 2) continue;
    long steps = 0;
    long i = first * channels;
    for (; i < end * channels; ++i) {
      // Widened to int before subtracting, since the difference of two 16-bit samples can reach
      // 65535.
      const int step = std::abs(int(shown.samples[size_t(i)]) - int(builtIn.samples[size_t(i + shift * channels)]));
      if (step > 1) break;
      steps += step;
    }
    // The loop stopped early at a difference of more than one step, so this shift is rejected and
    // the next one tried.
    if (i < end * channels) continue;
    differing = steps;
    shared = end - first;
  }
  ASSERT_GE(differing, 0) << "no shift at which the two agree";
  // What lies outside the overlap, at both ends together, has to stay below one frame's length.
  EXPECT_LT(shownCount - shared, kFrameSamples) << "the DirectShow back-end's own";
  EXPECT_LT(builtInCount - shared, kFrameSamples) << "the built-in back-end's own";
  // Allows one sample in 500, twice the expected rate. Five seconds of 44100 Hz stereo are 441000
  // samples, so fewer than 882 may differ.
  EXPECT_LT(differing, shared * channels / 500) << "samples a step apart, of " << shared * channels;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BothBackEndsSound,
                         ::testing::Values(MediaFixture::kAvi, MediaFixture::kFlv, MediaFixture::kMp4, MediaFixture::kMpeg,
                                           MediaFixture::kTsKeyEverySecond),
                         [](const auto& info) { return DescribeFixture(info.param).name; });

// ---------------------------------------------------------------------------------------------
// Whole conversions through jobrun.

struct Conversion {
  std::string profile;  // profile file body
  std::string extension;
};

class DirectShowJobRun : public ::testing::Test {
 protected:
  testsupport::ProcessResult Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), platform::ProgramFolder() + "jobrun");
    return testsupport::RunProcess(arguments);
  }
  // Writes a small profile file and returns its path. A width and height of 0 keep the source's
  // picture size. The file is named after the format, so a second call for the same format
  // overwrites the first.
  std::string Profile(const std::string& format, const std::string& section) {
    const std::string path = data / (format + ".pf");
    testsupport::WriteFile(path, "[ProfileCommon]\nProfileName=small\nVideoFormat=" + format + "\n[" + section +
                                     "]\nWidth=0\nHeight=0\nFrameRate=25\nVideoBitrate=400000\n");
    return path;
  }

  testsupport::DataFolderScope data;
};

TEST_F(DirectShowJobRun, TheClipConvertsToAviAndMp4AsWithTheBuiltInDecoder) {
  const auto& fixture = DescribeFixture(MediaFixture::kAvi);
  for (const auto& [format, section, extension] :
       {std::tuple{"AVI", "AVIProfile", ".avi"}, std::tuple{"MP4", "MP4Profile", ".mp4"}}) {
    SCOPED_TRACE(format);
    const std::string profile = Profile(format, section);
    // The extension is a plain C string here, and two of those cannot be joined with +, so the
    // first part is made a std::string.
    const std::string shown = data / (std::string("shown") + extension);
    const std::string builtIn = data / (std::string("builtin") + extension);
    auto result = Run({"--decoder", "directshow", profile, FixturePath(fixture.id), shown});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    // The whole output is compared, so any additional line printed by jobrun would fail the test.
    EXPECT_EQ(result.output, "state: Completed\noutput: " + shown + "\n");
    result = Run({"--decoder", "builtin", profile, FixturePath(fixture.id), builtIn});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const testsupport::ProbedFile a = testsupport::Ffprobe(shown);
    const testsupport::ProbedFile b = testsupport::Ffprobe(builtIn);
    ASSERT_TRUE(a.ok && b.ok);
    ASSERT_NE(a.firstOfType("video"), nullptr);
    ASSERT_NE(a.firstOfType("audio"), nullptr);
    EXPECT_EQ(a.firstOfType("video")->getInt("width"), b.firstOfType("video")->getInt("width"));
    EXPECT_EQ(a.firstOfType("audio")->getInt("sample_rate"), b.firstOfType("audio")->getInt("sample_rate"));
    // One key-frame interval wider than between two runs of one decoder.
    const double keyFrameInterval = 12.0 / fixture.framesPerSecond;
    // At 25 frames per second the interval is 12 / 25 = 0.48 s, which makes the tolerance 0.58 s.
    EXPECT_NEAR(std::stod(a.format.at("duration")), std::stod(b.format.at("duration")), 0.1 + keyFrameInterval);
    // The pictures are the source's, in order.
    const auto frames = testsupport::DecodeLumaFrames(shown, fixture.video[0].width, fixture.video[0].height);
    // One frame fewer than the source is accepted.
    ASSERT_GE(int(frames.size()), fixture.frameCount - 1);
    EXPECT_EQ(testsupport::ReadFrameNumber(frames.front(), fixture.video[0].width, fixture.video[0].height), 0);
    // The number drawn in the middle picture must equal its position, so no frame before it was
    // lost or repeated without another making up for it: of 250 frames, picture 125 must read 125.
    EXPECT_EQ(testsupport::ReadFrameNumber(frames[frames.size() / 2], fixture.video[0].width, fixture.video[0].height),
              int(frames.size() / 2));
  }
}

TEST_F(DirectShowJobRun, ATrimmedDirectShowConversionKeepsItsRange) {
  const std::string out = data / "trim.avi";
  const auto result = Run({"--decoder", "directshow", "--trim", "1", "3", Profile("AVI", "AVIProfile"),
                           FixturePath(MediaFixture::kAvi), out});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  const testsupport::ProbedFile probed = testsupport::Ffprobe(out);
  ASSERT_TRUE(probed.ok);
  // From second 1 to second 3 makes 2 seconds; the tolerance of 0.2 s is five frames at 25 frames
  // per second.
  EXPECT_NEAR(std::stod(probed.format.at("duration")), 2.0, 0.2);
}

TEST_F(DirectShowJobRun, ModesDecideTheFallbackForAFileOnlyOneBackEndReads) {
  const std::string only = MakeBuiltInOnlyClip(data.path());
  ASSERT_FALSE(only.empty());
  const std::string profile = Profile("AVI", "AVIProfile");
  for (int mode = 0; mode <= 3; ++mode) {
    SCOPED_TRACE(mode);
    const std::string number = std::to_string(mode);
    // jobrun is a separate process and does not see this one's global table, so the mode has to
    // reach it through the file in the data folder.
    testsupport::WriteFile(data / "DecoderMode.cfg", "[Default]\nDefaultDecoderMode=0\n[Ext]\n.smjpeg=\n.avi=\n"
                                                     "[.smjpeg]\nDecoderMode=" + number + "\n[.avi]\nDecoderMode=" +
                                                     number + "\n");
    const std::string out = data / ("only" + std::to_string(mode) + ".avi");
    auto result = Run({profile, only, out});
    // Mode 3 is DirectShow only and fails on this clip. The other three let the built-in decoder
    // read it, at once or after DirectShow has failed.
    EXPECT_EQ(result.exitCode, mode == 3 ? 1 : 0) << result.errors;
    // The clip both back-ends read converts under every mode.
    const std::string avi = data / ("avi" + std::to_string(mode) + ".avi");
    result = Run({profile, FixturePath(MediaFixture::kAvi), avi});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
  }
}

TEST_F(DirectShowJobRun, AFileThatBreaksAfterTheProbeFailsWithoutHanging) {
  // The DirectShow-only mode, and a source that is no media: the job fails, nothing is left.
  testsupport::WriteFile(data / "DecoderMode.cfg", "[Default]\nDefaultDecoderMode=3\n[Ext]\n");
  const std::string out = data / "broken.avi";
  const auto result = Run({Profile("AVI", "AVIProfile"), FixturePath(MediaFixture::kTruncatedMp4), out});
  EXPECT_EQ(result.exitCode, 1);
  // A failed job prints its state alone, without the output line that a completed one adds.
  EXPECT_EQ(result.output, "state: Failed\n");
}

}  // namespace
