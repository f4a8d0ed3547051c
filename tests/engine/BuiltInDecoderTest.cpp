// The built-in decoder against the fake engine: the start sequence, the worker thread's life,
// pause, stop, preview, states, the format call and the decoders open side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <ostream>
#include <vector>

#include "FakeCodecEngine.h"
#include "FunctionSink.h"
#include "engine/BuiltInDecoder.h"
#include "testsupport/TempDir.h"
#include "win32/LogCapture.h"

namespace {

using enginetest::FakeCodecEngine;

// What the sink's functions received.
struct Received {
  // Guards the plain members, which the worker thread writes while the test thread reads them. The
  // two atomic flags are used without it.
  std::mutex mutex;
  std::vector<SourceFormatInfo> formats;
  std::vector<int> frames;
  std::vector<double> times;
  int audioBlocks = 0;
  int ends = 0;
  std::atomic<bool> closed{false};       // set once Stop returned: nothing may arrive after
  std::atomic<bool> lateCallback{false};
};
// The sink's functions are plain functions without a context argument, so they find their record
// here. The fixture sets it before a test's decoders exist and clears it after they are gone, and
// one fixture at a time can own it.
Received* gReceived = nullptr;

// Copies the record, so a test can read it once the call has returned.
bool OnFormat(SourceFormatInfo* info) {
  std::lock_guard lock(gReceived->mutex);
  gReceived->formats.push_back(*info);
  return true;
}

// The first byte of a picture is the number the fake gave it, so the stored list shows order, gaps
// and repeats. A byte ends at 255, so in longer runs the size of the list counts, not its values.
bool OnVideo(double start, double, std::uint8_t* frame) {
  // Looked at before the lock is taken, so time spent waiting for the mutex cannot make a call
  // that began in time look late.
  if (gReceived->closed) gReceived->lateCallback = true;
  std::lock_guard lock(gReceived->mutex);
  gReceived->frames.push_back(frame[0]);
  gReceived->times.push_back(start);
  return true;
}

bool OnAudio(double, double, std::uint8_t*, std::int32_t) {
  if (gReceived->closed) gReceived->lateCallback = true;
  std::lock_guard lock(gReceived->mutex);
  ++gReceived->audioBlocks;
  return true;
}

// Counts the calls instead of setting a flag, so that a second end callback would show.
bool OnEnd() {
  if (gReceived->closed) gReceived->lateCallback = true;
  std::lock_guard lock(gReceived->mutex);
  ++gReceived->ends;
  return true;
}

// Holds the fake engine, the record and both sinks for each test. A test's decoders are locals or
// temporaries of its body and go before these members, which they point to through SetSink.
class BuiltInDecoderTest : public ::testing::Test {
 protected:
  BuiltInDecoderTest() {
    gReceived = &received;
    // The file has to exist although its content is never read: a start on a missing path fails
    // before an engine decoder is made, as the missing_file case shows.
    testsupport::WriteFile(source, "not read by the fake engine");
  }
  ~BuiltInDecoderTest() override { gReceived = nullptr; }

  // The decoder gets a pointer to a sink of the fixture. Passing false picks the sink whose format
  // function is null.
  std::unique_ptr<BuiltInDecoder> MakeDecoder(bool withFormat = true) {
    auto decoder = std::make_unique<BuiltInDecoder>(source);
    decoder->SetSink(withFormat ? &sink : &sinkWithoutFormat);
    return decoder;
  }

  // Starts a run of `decoder` that the fake holds before frame `frame`; the fake, or null.
  enginetest::FakeDecoder* StartHeldAt(BuiltInDecoder& decoder, int frame) {
    // Has to be set before the start, because the worker may reach the frame as soon as
    // StartDecode has made the run.
    engine.source.holdBefore = frame;
    if (!decoder.StartDecode()) return nullptr;
    enginetest::FakeDecoder* fake = engine.lastDecoder();
    // A run that never reaches the hold gives null too, so callers check the result once and can
    // then rely on a run that stands still.
    return fake && fake->WaitHeld() ? fake : nullptr;
  }

  // Returns a copy made under the lock, since a run may still be adding frames.
  std::vector<int> Frames() {
    std::lock_guard lock(received.mutex);
    return received.frames;
  }

  FakeCodecEngine engine;
  Received received;
  enginetest::FunctionSink sink{OnFormat, OnVideo, OnAudio, OnEnd};
  enginetest::FunctionSink sinkWithoutFormat{nullptr, OnVideo, OnAudio, OnEnd};
  testsupport::TempDir folder;
  // Built from `folder`, so it must stay declared after it: members are initialised in the order
  // of their declaration.
  std::string source = folder / "clip.avi";
};

TEST_F(BuiltInDecoderTest, StartOpensSelectsRangesPreparesThenRunsOnAWorker) {
  // Holding before the first frame lets the call list be compared while the run has begun and
  // delivered nothing.
  engine.source.holdBefore = 0;
  auto decoder = MakeDecoder();
  decoder->SetRange(0.4, 1.0);
  ASSERT_TRUE(decoder->StartDecode());
  enginetest::FakeDecoder* fake = engine.lastDecoder();
  ASSERT_TRUE(fake->WaitHeld());
  const std::vector<std::string> expected = {"Open(5)",          "GetMediaInfo", "SelectVideoStream(0)",
                                             "SelectAudioStream(0)", "SetRange(0.4,1)", "Prepare",
                                             "Run"};
  // Compares the whole list, so an extra call or a changed order fails as well as a missing one.
  EXPECT_EQ(fake->calls(), expected);
  fake->Release();
  // After the release no hold is left, so this wait lasts until the run ends. Deleting the decoder
  // earlier could cut the frames short.
  ASSERT_TRUE(fake->WaitHeld());
  decoder.reset();
  EXPECT_EQ(engine.liveDecoders(), 0);
  EXPECT_EQ(Frames().front(), 10);  // the fake honours the range: 0.4 s at 25 fps
  // The end of the range is not delivered: 1.0 s is frame 25, so frames 10 to 24 arrive, which
  // makes 15.
  EXPECT_EQ(Frames().size(), 15u);
}

TEST_F(BuiltInDecoderTest, DeliversEveryFrameInOrderAndTheEndOnce) {
  auto decoder = MakeDecoder();
  ASSERT_TRUE(decoder->StartDecode());
  ASSERT_TRUE(engine.lastDecoder()->WaitHeld());  // no hold: waits for the end of the run
  // The run is over by now, so Stop cuts nothing off and the state read below is stopped, not
  // failed.
  decoder->Stop();
  std::vector<int> expected(50);
  for (int i = 0; i < 50; ++i) expected[size_t(i)] = i;
  EXPECT_EQ(Frames(), expected);
  EXPECT_EQ(received.ends, 1);
  // The fake sends one audio block with each of its 50 frames.
  EXPECT_EQ(received.audioBlocks, 50);
  // The format call comes once for a run, not once for each stream.
  ASSERT_EQ(received.formats.size(), 1u);
  EXPECT_EQ(received.formats[0].Width, 64);
  EXPECT_EQ(received.formats[0].FormatCode, vfIYUV);
  EXPECT_EQ(received.formats[0].BitsPerSample, 16);
  EXPECT_EQ(decoder->GetState(), dsStopped);
}

TEST_F(BuiltInDecoderTest, FormatThunkNarrowsTheRecordToTheChosenStreams) {
  // The two video streams differ in size and rate and the two audio streams in sample rate, so a
  // record filled from stream 0 fails the checks below.
  engine.source.video = {{{"mpeg4"}, 160, 120, 4, 3, 25.0}, {{"h264"}, 96, 64, 3, 2, 12.5}};
  engine.source.audio = {{{"aac"}, 44100, 2}, {{"mp3"}, 22050, 6}};
  auto decoder = MakeDecoder();
  decoder->SetVideoStream(1);
  decoder->SetAudioStream(1);
  ASSERT_TRUE(decoder->StartDecode());
  ASSERT_TRUE(engine.lastDecoder()->WaitHeld());
  decoder->Stop();
  ASSERT_EQ(received.formats.size(), 1u);
  const SourceFormatInfo& format = received.formats[0];
  EXPECT_EQ(format.Width, 96);
  EXPECT_EQ(format.Height, 64);
  EXPECT_DOUBLE_EQ(format.FramesPerSecond, 12.5);
  EXPECT_EQ(format.SampleRate, 22050);
  // The chosen stream has 6 channels. Stream 0 has 2 as well, so it is the sample rate that tells
  // the streams apart, and this line checks the downmix.
  EXPECT_EQ(format.Channels, 2);  // delivered downmixed
}

TEST_F(BuiltInDecoderTest, StreamIndexesBeyondTheSourceAreClampedWithALogLine) {
  platform::LogCapture log;
  auto decoder = MakeDecoder();
  // One index lies above the range and one below it. Both end as 0, as the Select calls show.
  decoder->SetVideoStream(3);
  decoder->SetAudioStream(-2);
  ASSERT_TRUE(decoder->StartDecode());
  ASSERT_TRUE(engine.lastDecoder()->WaitHeld());
  // The list is copied while the engine decoder is known to be open.
  const std::vector<std::string> calls = engine.lastDecoder()->calls();
  decoder->Stop();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SelectVideoStream(0)"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SelectAudioStream(0)"), calls.end());
  // One line for each index that had to be changed, so two in all.
  EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string& line) { return line.find("clamped") != std::string::npos; }),
            2);
}

TEST_F(BuiltInDecoderTest, SetVideoStreamBeforeTheStartOnlyRemembersTheIndex) {
  engine.source.video = {{{"mpeg4"}, 160, 120, 4, 3, 25.0}, {{"mpeg4"}, 96, 64, 4, 3, 25.0}};
  auto decoder = MakeDecoder();
  // Succeeds with no engine decoder to pass the index to. It is applied by the SelectVideoStream
  // call during the start.
  EXPECT_TRUE(decoder->SetVideoStream(1));
  EXPECT_EQ(engine.decodersCreated(), 0);
  ASSERT_TRUE(decoder->StartDecode());
  ASSERT_TRUE(engine.lastDecoder()->WaitHeld());
  const std::vector<std::string> calls = engine.lastDecoder()->calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SelectVideoStream(1)"), calls.end());
}

// Each case breaks one step of the start: finding the file, opening it, or preparing the decoder.
struct StartFailure {
  const char* name;
  bool missingFile;
  bool unreadable;
  bool prepareFails;
};

// Test parameters print as their case name.
void PrintTo(const StartFailure& each, std::ostream* out) { *out << each.name; }

class BuiltInDecoderStartFailure : public BuiltInDecoderTest, public ::testing::WithParamInterface<StartFailure> {};

// A failed start must leave the object as if it had never started: no engine decoder, the stopped
// state, and control calls that return false instead of acting on something half open.
TEST_P(BuiltInDecoderStartFailure, ReturnsFalseAndLeavesNoEngineDecoder) {
  const StartFailure& failure = GetParam();
  engine.source.readable = !failure.unreadable;
  engine.source.prepareFails = failure.prepareFails;
  // Built by hand because MakeDecoder uses the fixture's existing file.
  auto decoder = std::make_unique<BuiltInDecoder>(failure.missingFile ? folder / "missing.avi" : source);
  decoder->SetSink(&sink);
  EXPECT_FALSE(decoder->StartDecode());
  EXPECT_EQ(engine.liveDecoders(), 0);
  EXPECT_EQ(decoder->GetState(), dsStopped);
  EXPECT_FALSE(decoder->Pause());
  EXPECT_FALSE(decoder->Stop());
  double position = -1;
  EXPECT_FALSE(decoder->GetPosition(position));
  EXPECT_EQ(received.ends, 0);
  if (failure.missingFile) {
    // The file is looked for before the engine is asked. In the other two cases a decoder may have
    // been created, and the check of live decoders above covers its release.
    EXPECT_EQ(engine.decodersCreated(), 0);
  }
}

// The case names become part of the test names, so they keep to letters, digits and underscores,
// as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, BuiltInDecoderStartFailure,
                         ::testing::Values(StartFailure{"missing_file", true, false, false},
                                           StartFailure{"not_valid", false, true, false},
                                           StartFailure{"prepare_fails", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuiltInDecoderTest, StartOnAPausedDecoderResumesWithoutASecondRun) {
  auto decoder = MakeDecoder();
  enginetest::FakeDecoder* fake = StartHeldAt(*decoder, 10);
  ASSERT_NE(fake, nullptr);
  ASSERT_TRUE(decoder->Pause());
  // With the hold gone, the pause alone keeps the worker from going on.
  fake->Release();
  EXPECT_EQ(decoder->GetState(), dsPaused);
  // The decoder is paused, so this start has to resume the run that exists. The counts below show
  // one Run, one Resume and a single engine decoder.
  ASSERT_TRUE(decoder->StartDecode());
  EXPECT_EQ(engine.decodersCreated(), 1);
  decoder->Stop();
  // The fake can still be read after Stop, because the engine decoder stays open until the decoder
  // is closed or deleted.
  const std::vector<std::string> calls = fake->calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Run"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Resume"), 1);
}

// Held before frame 20, the run has delivered frames 0 to 19. Stop is called without releasing the
// hold, so it has to wake the waiting worker itself and wait until it has finished.
TEST_F(BuiltInDecoderTest, StopMidStreamEndsEveryCallbackBeforeItReturns) {
  auto decoder = MakeDecoder();
  enginetest::FakeDecoder* fake = StartHeldAt(*decoder, 20);
  ASSERT_NE(fake, nullptr);
  EXPECT_TRUE(decoder->Stop());
  // Set after Stop has returned and not before: a callback that is still finishing while Stop
  // waits is allowed.
  received.closed = true;
  EXPECT_EQ(Frames().size(), 20u);
  EXPECT_EQ(received.ends, 0);  // a stopped run gets no end callback
  EXPECT_EQ(decoder->GetState(), dsStopped);
  EXPECT_EQ(engine.liveDecoders(), 1);  // open until CloseDecoder
  decoder.reset();
  EXPECT_EQ(engine.liveDecoders(), 0);
  EXPECT_FALSE(received.lateCallback);
}

TEST_F(BuiltInDecoderTest, DeletingAPausedDecoderWakesAndJoinsTheWorker) {
  auto decoder = MakeDecoder();
  enginetest::FakeDecoder* fake = StartHeldAt(*decoder, 5);
  ASSERT_NE(fake, nullptr);
  ASSERT_TRUE(decoder->Pause());
  // Moves the worker from the fake's hold to the pause, which is the wait that the deletion has to
  // end.
  fake->Release();
  decoder.reset();
  // From here a callback would come from a worker that outlived its decoder.
  received.closed = true;
  EXPECT_EQ(engine.liveDecoders(), 0);
  EXPECT_FALSE(received.lateCallback);
}

// Stop races with a worker that has barely begun. Thirty rounds give the two threads many chances
// to meet at different points of the start.
TEST_F(BuiltInDecoderTest, StopRightAfterTheStartNeverLetsARunOutlastIt) {
  engine.source.frames = 2000;
  for (int round = 0; round < 30; ++round) {
    // Cleared before the next decoder starts, or the frames of the new run would be marked as
    // late.
    received.closed = false;
    auto decoder = MakeDecoder();
    ASSERT_TRUE(decoder->StartDecode());
    decoder->Stop();
    received.closed = true;
    decoder.reset();
  }
  EXPECT_FALSE(received.lateCallback);
  // The list grows over all rounds. 30 runs left to finish would give 60000 frames, so a smaller
  // number shows that stopping cut at least one short.
  EXPECT_LT(Frames().size(), 30u * 2000u);
}

// The end callback comes for a failed run too, so a sink has to ask for the state to tell the two
// ends apart. The Stop that follows must not turn failed into stopped.
TEST_F(BuiltInDecoderTest, ARunThatEndsOnAnErrorReportsFailed) {
  engine.source.failAtEnd = true;
  auto decoder = MakeDecoder();
  ASSERT_TRUE(decoder->StartDecode());
  ASSERT_TRUE(engine.lastDecoder()->WaitHeld());
  decoder->Stop();
  EXPECT_EQ(decoder->GetState(), dsFailed);
  EXPECT_EQ(received.ends, 1);
}

TEST_F(BuiltInDecoderTest, EngineStatesMapToDecoderStates) {
  auto decoder = MakeDecoder();
  EXPECT_EQ(decoder->GetState(), dsStopped);  // no engine decoder
  // A preview opens an engine decoder without starting a run, so no worker changes the state that
  // the test forces.
  ASSERT_TRUE(decoder->StartPreview(nullptr));
  enginetest::FakeDecoder* fake = engine.lastDecoder();
  // Engine states 1 to 5 each have a decoder state of their own. The values just outside, 0 and 6,
  // and the negative one fall back to idle.
  const std::pair<int, TDecoderState> cases[] = {{1, dsDecoding}, {2, dsStopped}, {3, dsPaused}, {4, dsPreviewing},
                                                 {5, dsFailed},   {0, dsIdle},     {6, dsIdle},   {-1, dsIdle}};
  for (const auto& [engineState, expected] : cases) {
    fake->ForceState(engineState);
    EXPECT_EQ(decoder->GetState(), expected) << "engine state " << engineState;
  }
  // Puts the fake back to stopped before the decoder closes it, instead of leaving it in the last
  // case's -1.
  fake->ForceState(2);
}

TEST_F(BuiltInDecoderTest, PreviewOpensForYuy2AndStartsOnlyOnce) {
  auto decoder = MakeDecoder();
  ASSERT_TRUE(decoder->StartPreview(nullptr));
  // The second call succeeds but must not reach the engine again, as the count of StartPreview
  // below shows.
  ASSERT_TRUE(decoder->StartPreview(nullptr));
  const std::vector<std::string> calls = engine.lastDecoder()->calls();
  EXPECT_EQ(calls.front(), "Open(1)");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "StartPreview"), 1);
  EXPECT_EQ(decoder->GetState(), dsPreviewing);
  EXPECT_TRUE(decoder->SetPosition(1.5));
  double position = 0;
  EXPECT_TRUE(decoder->GetPosition(position));
  EXPECT_DOUBLE_EQ(position, 1.5);
}

// A sink may lack the format function. The run then goes on without that call and still delivers
// its 50 frames.
TEST_F(BuiltInDecoderTest, WithoutAFormatCallbackTheEngineGetsNone) {
  auto decoder = MakeDecoder(false);
  ASSERT_TRUE(decoder->StartDecode());
  ASSERT_TRUE(engine.lastDecoder()->WaitHeld());
  decoder->Stop();
  EXPECT_TRUE(received.formats.empty());
  EXPECT_EQ(Frames().size(), 50u);
}

TEST_F(BuiltInDecoderTest, ADecoderWithoutSetRangeDecodesTheWholeFile) {
  auto decoder = MakeDecoder();
  ASSERT_TRUE(decoder->StartDecode());
  ASSERT_TRUE(engine.lastDecoder()->WaitHeld());
  const std::vector<std::string> calls = engine.lastDecoder()->calls();
  // Without a range the engine is still told one, with -1 at both ends standing for no limit.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SetRange(-1,-1)"), calls.end());
}

// Counts what one decoder delivers.
class CountingSink final : public DecoderSink {
 public:
  ~CountingSink() = default;
  bool OnDecodeOpen(SourceFormatInfo*) override { return true; }
  bool OnVideoFrame(double, double, std::uint8_t*) override {
    ++frames;
    return true;
  }
  bool OnAudioSamples(double, double, std::uint8_t*, std::int32_t) override { return true; }
  bool OnDecodeEnd() override {
    ++ends;
    return true;
  }
  // Atomic because the decoder's worker counts while the test thread reads.
  std::atomic<int> frames{0};
  std::atomic<int> ends{0};
};

TEST_F(BuiltInDecoderTest, DecodersRunningAtOnceDeliverEachToItsOwnSink) {
  // Declared before the decoders and so destroyed after them, which keeps the sinks alive until
  // both workers are gone.
  CountingSink firstSink, secondSink;
  BuiltInDecoder first(source), second(source);
  first.SetSink(&firstSink);
  second.SetSink(&secondSink);
  engine.source.holdBefore = 20;
  ASSERT_TRUE(first.StartDecode());
  // Has to be fetched before the second start, after which lastDecoder gives the other fake.
  enginetest::FakeDecoder* firstFake = engine.lastDecoder();
  ASSERT_TRUE(firstFake->WaitHeld());
  // Lets the second run go through without a hold, while the first keeps waiting at frame 20.
  engine.source.holdBefore = -1;
  ASSERT_TRUE(second.StartDecode());
  ASSERT_TRUE(engine.lastDecoder()->WaitHeld());  // the second run ends while the first waits
  EXPECT_EQ(secondSink.frames, 50);
  EXPECT_EQ(secondSink.ends, 1);
  // Still 20 after the second run has delivered all of its 50: the runs share neither sink nor
  // progress.
  EXPECT_EQ(firstSink.frames, 20);
  firstFake->Release();
  ASSERT_TRUE(firstFake->WaitHeld());
  EXPECT_EQ(firstSink.frames, 50);
  EXPECT_EQ(firstSink.ends, 1);
}

TEST_F(BuiltInDecoderTest, ADecoderThatClosesLetsAnotherOpenWhenAllSlotsAreHeld) {
  platform::LogCapture log;
  std::vector<std::unique_ptr<BuiltInDecoder>> open;
  // Previews hold their engine decoders open without a thread of ours.
  for (;;) {
    auto decoder = MakeDecoder();
    if (!decoder->StartPreview(nullptr)) break;
    open.push_back(std::move(decoder));
    // Ends the loop if no start is ever refused.
    ASSERT_LE(open.size(), 64u) << "decoders open without bound";
  }
  ASSERT_GE(open.size(), 2u);
  EXPECT_TRUE(log.Contains("decoders are open already"));
  // The slot is freed by closing, although the decoder object itself lives on in the list.
  open.back()->CloseDecoder();
  auto another = MakeDecoder();
  EXPECT_TRUE(another->StartPreview(nullptr));
  // `another` has taken the freed slot and still holds it, so one more start is refused again.
  EXPECT_FALSE(MakeDecoder()->StartPreview(nullptr));
}

}  // namespace
