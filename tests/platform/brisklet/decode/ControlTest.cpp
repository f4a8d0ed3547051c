// Pause, resume, stop and release of a running decode, failures that end a run, and the paced
// preview on the virtual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "DecodeRecorder.h"
#include "brisklet/BriskletTesting.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/TempDir.h"
#include "win32/Clock.h"

namespace {

using decodetest::DecodeRecorder;
using decodetest::DecoderPtr;
using testsupport::MediaFixture;

DecoderPtr OpenDecoder(MediaFixture fixture, DecodeRecorder& recorder, int format = 5) {
  const std::string path = testsupport::FixturePath(fixture);
  DecoderPtr decoder(Brisklet_CreateDecoder(path.c_str()));
  const BriskletDecodeParams params = recorder.Params(format);
  EXPECT_EQ(decoder->Open(&params), 0);
  EXPECT_EQ(decoder->Prepare(), 0);
  return decoder;
}

std::vector<int> Numbers(const std::vector<decodetest::Frame>& frames) {
  std::vector<int> numbers;
  for (const auto& frame : frames) numbers.push_back(frame.number);
  return numbers;
}

std::vector<int> Sequence(int first, int last) {
  std::vector<int> numbers;
  for (int n = first; n <= last; ++n) numbers.push_back(n);
  return numbers;
}

class ReadFaultScope {
 public:
  explicit ReadFaultScope(const brisklet::testing::ReadFault& fault) { brisklet::testing::SetReadFault(fault); }
  ~ReadFaultScope() { brisklet::testing::ClearReadFault(); }
};

TEST(RunControl, PauseResumeAndStopFromAnotherThread) {
  DecodeRecorder recorder;
  DecoderPtr decoder = OpenDecoder(MediaFixture::kAvi, recorder);
  BriskletDecoder* raw = decoder.get();
  // The run pauses itself at frames 10 and 30, so that the test meets it mid-stream.
  recorder.OnEachFrame([raw](int count) {
    if (count == 10 || count == 30) raw->Pause();
  });
  std::atomic<int> runResult{-1};
  std::thread runner([&] { runResult = raw->Run(); });

  // The count moves before the callback pauses: wait for both, or the test may look in between.
  ASSERT_TRUE(recorder.WaitFor([&] { return recorder.frameCount() >= 10 && raw->GetState() == 3; }));
  EXPECT_EQ(raw->GetState(), 3);
  EXPECT_EQ(recorder.frameCount(), 10);
  EXPECT_EQ(raw->Resume(), 0);
  ASSERT_TRUE(recorder.WaitFor([&] { return recorder.frameCount() >= 30 && raw->GetState() == 3; }));
  EXPECT_EQ(raw->GetState(), 3);
  EXPECT_EQ(raw->Pause(), 0);  // pausing again while paused is fine

  EXPECT_EQ(raw->Stop(), 0);  // wakes the paused run and waits for it
  EXPECT_EQ(raw->GetState(), 2);
  decoder.reset();  // freed right after the stop, maybe before Run has returned
  runner.join();
  EXPECT_EQ(runResult.load(), 0);
  EXPECT_EQ(Numbers(recorder.frames()), Sequence(0, 29));
  EXPECT_EQ(recorder.endCalls(), 0);  // a stopped run gets no end callback
  EXPECT_FALSE(recorder.overlapped());
}

TEST(RunControl, FreeingARunningDecoderStopsAndWaitsForIt) {
  for (int round = 0; round < 10; ++round) {
    DecodeRecorder recorder;
    DecoderPtr decoder = OpenDecoder(MediaFixture::kMp4, recorder);
    BriskletDecoder* raw = decoder.get();
    std::atomic<bool> freed{false};
    std::atomic<bool> lateCallback{false};
    recorder.OnEachFrame([&, raw](int count) {
      if (freed) lateCallback = true;
      if (count == 3 + round) raw->Pause();
    });
    std::thread runner([raw] { raw->Run(); });
    ASSERT_TRUE(recorder.WaitFor([&] { return recorder.frameCount() >= 3 + round; }));
    if (round % 2) decoder->Stop();
    decoder.reset();
    freed = true;
    runner.join();
    EXPECT_FALSE(lateCallback);
  }
}

TEST(RunControl, StopFromInsideACallbackEndsTheRun) {
  DecodeRecorder recorder;
  DecoderPtr decoder = OpenDecoder(MediaFixture::kAvi, recorder);
  BriskletDecoder* raw = decoder.get();
  recorder.OnEachFrame([raw](int count) {
    if (count == 5) raw->Stop();
  });
  EXPECT_EQ(raw->Run(), 0);
  EXPECT_EQ(raw->GetState(), 2);
  EXPECT_EQ(recorder.frameCount(), 5);
  EXPECT_EQ(recorder.endCalls(), 0);
}

TEST(RunControl, FreeFromInsideACallbackFreesWhenTheRunEnds) {
  DecodeRecorder recorder;
  DecoderPtr decoder = OpenDecoder(MediaFixture::kAvi, recorder);
  BriskletDecoder* raw = decoder.release();
  recorder.OnEachFrame([raw](int count) {
    if (count == 5) Brisklet_FreeDecoder(raw);
  });
  raw->Run();  // the object is gone once this returns
  EXPECT_EQ(recorder.frameCount(), 5);
  EXPECT_EQ(recorder.endCalls(), 0);
}

TEST(RunControl, PauseAndResumeNeedARun) {
  DecodeRecorder recorder;
  DecoderPtr decoder = OpenDecoder(MediaFixture::kAvi, recorder);
  EXPECT_EQ(decoder->GetState(), 2);
  EXPECT_NE(decoder->Pause(), 0);
  EXPECT_NE(decoder->Resume(), 0);
  EXPECT_EQ(decoder->Stop(), 0);
  EXPECT_EQ(decoder->GetState(), 2);
}

// What GetLastError says now.
std::string LastError(BriskletDecoder& decoder) {
  char text[256] = {};
  decoder.GetLastError(text, int(sizeof text));
  return text;
}

TEST(RunFailure, AReadErrorMidRunEndsItFailed) {
  const std::string path = testsupport::FixturePath(MediaFixture::kAvi);
  const auto size = std::int64_t(testsupport::ReadFile(path).size());
  brisklet::testing::ReadFault fault;
  fault.unreadableFrom = size / 2;  // a bad spot in the middle of the pictures
  fault.unreadableTo = size / 2 + 1;
  ReadFaultScope scope(fault);
  DecodeRecorder recorder;
  DecoderPtr decoder = OpenDecoder(MediaFixture::kAvi, recorder);
  BriskletDecoder* raw = decoder.get();
  int stateAtEnd = -1;
  recorder.OnEndCall([&] { stateAtEnd = raw->GetState(); });
  EXPECT_NE(raw->Run(), 0);
  EXPECT_EQ(raw->GetState(), 5);
  EXPECT_EQ(stateAtEnd, 5);  // the end callback can already tell
  EXPECT_EQ(recorder.endCalls(), 1);
  EXPECT_EQ(LastError(*raw), "the source could not be read to its end (read error)");
  const auto numbers = Numbers(recorder.frames());
  ASSERT_GT(numbers.size(), 10u);
  ASSERT_LT(numbers.size(), 100u);
  EXPECT_EQ(numbers, Sequence(0, int(numbers.size()) - 1));
}

TEST(RunFailure, ADamagedFrameIsSkippedAndTheRunEnds) {
  const std::string path = testsupport::FixturePath(MediaFixture::kAvi);
  const auto packets = testsupport::FfprobePackets(path);
  const testsupport::ProbedPacket* damaged = nullptr;
  double nextKey = -1;
  for (const auto& packet : packets) {
    if (packet.codecType != "video") continue;
    if (!damaged && packet.ptsTime >= 2.0 && !packet.keyFrame) {
      damaged = &packet;
    } else if (damaged && packet.keyFrame) {
      nextKey = packet.ptsTime;
      break;
    }
  }
  ASSERT_NE(damaged, nullptr);
  ASSERT_GT(nextKey, 0);
  brisklet::testing::ReadFault fault;
  fault.damagedFrom = damaged->position + 8;
  fault.damagedTo = damaged->position + damaged->size;
  ReadFaultScope scope(fault);

  DecodeRecorder recorder;
  DecoderPtr decoder = OpenDecoder(MediaFixture::kAvi, recorder);
  EXPECT_EQ(decoder->Run(), 0);
  EXPECT_EQ(decoder->GetState(), 2);
  EXPECT_EQ(recorder.endCalls(), 1);
  EXPECT_EQ(LastError(*decoder), "") << "a skipped picture is no failure";
  // Pictures before the damage and from the next key picture on are exact.
  const int damagedNumber = int(damaged->ptsTime * 25 + 0.5);
  const int keyNumber = int(nextKey * 25 + 0.5);
  std::vector<int> before, after;
  for (const auto& frame : recorder.frames()) {
    if (frame.start < damaged->ptsTime - 0.001) before.push_back(frame.number);
    if (frame.start >= nextKey - 0.001) after.push_back(frame.number);
  }
  EXPECT_EQ(before, Sequence(0, damagedNumber - 1));
  EXPECT_EQ(after, Sequence(keyNumber, 99));
}

TEST(RunFailure, ARefusedFormatEndsTheRunFailed) {
  DecodeRecorder recorder;
  recorder.RefuseFormat();
  DecoderPtr decoder = OpenDecoder(MediaFixture::kAvi, recorder);
  EXPECT_NE(decoder->Run(), 0);
  EXPECT_EQ(decoder->GetState(), 5);
  EXPECT_TRUE(recorder.frames().empty());
  EXPECT_EQ(recorder.endCalls(), 1);
  EXPECT_EQ(LastError(*decoder), "the source's format was refused");
}

// Previews on the platform's virtual clock, which only the test moves. A preview never hands
// out a picture before its time, so once the pictures due by now have come, no more come until
// the clock moves again: waiting for a count is waiting for the preview to catch up.
DecoderPtr OpenPreview(MediaFixture fixture, DecodeRecorder& recorder) {
  const std::string path = testsupport::FixturePath(fixture);
  DecoderPtr decoder(Brisklet_CreateDecoder(path.c_str()));
  const BriskletDecodeParams params = recorder.Params(1, /*video=*/true, /*audio=*/false);
  EXPECT_EQ(decoder->Open(&params), 0);
  EXPECT_EQ(decoder->Prepare(), 0);
  return decoder;
}

// Playing, with its first picture handed out: the clock sets the pace from there.
DecoderPtr StartedPreview(MediaFixture fixture, DecodeRecorder& recorder) {
  DecoderPtr decoder = OpenPreview(fixture, recorder);
  EXPECT_EQ(decoder->StartPreview(nullptr), 0);
  EXPECT_TRUE(recorder.WaitFor([&] { return recorder.frameCount() >= 1; }));
  return decoder;
}

int LastNumber(const DecodeRecorder& recorder) {
  const auto frames = recorder.frames();
  return frames.empty() ? -1 : frames.back().number;
}

TEST(Preview, PlaysInRealTimeOnTheClockWithPauseSeekAndEnd) {
  platform::ScopedVirtualClock clock;  // outlives the decoder and its thread
  DecodeRecorder recorder;
  DecoderPtr preview = OpenPreview(MediaFixture::kAvi, recorder);
  BriskletDecoder& decoder = *preview;
  EXPECT_EQ(decoder.StartPreview(nullptr), 0);
  EXPECT_EQ(decoder.GetState(), 4);
  ASSERT_TRUE(recorder.WaitFor([&] { return recorder.frameCount() >= 1; }));
  EXPECT_EQ(recorder.frameCount(), 1);  // the first picture comes at once
  EXPECT_EQ(recorder.format().formatCode, 1);

  clock->Advance(1000);
  ASSERT_TRUE(recorder.WaitFor([&] { return recorder.frameCount() >= 26; }));
  EXPECT_EQ(Numbers(recorder.frames()), Sequence(0, 25));  // one second of pictures
  EXPECT_EQ(decoder.StartPreview(nullptr), 0);  // already playing: nothing changes
  EXPECT_EQ(decoder.GetState(), 4);

  EXPECT_EQ(decoder.Pause(), 0);
  EXPECT_EQ(decoder.GetState(), 3);
  clock->Advance(1000);
  EXPECT_EQ(recorder.frameCount(), 26);  // nothing is handed out while paused
  EXPECT_NE(decoder.Run(), 0);           // busy with the preview
  EXPECT_EQ(decoder.Resume(), 0);
  EXPECT_EQ(decoder.GetState(), 4);
  ASSERT_TRUE(recorder.WaitFor([&] { return recorder.frameCount() >= 27; }));
  EXPECT_EQ(recorder.frameCount(), 27);  // resumes where it was, from now on
  EXPECT_EQ(LastNumber(recorder), 26);

  EXPECT_EQ(decoder.SetPosition(3.0), 0);
  double position = 0;
  decoder.GetPosition(&position);
  EXPECT_DOUBLE_EQ(position, 3.0);
  ASSERT_TRUE(recorder.WaitFor([&] { return recorder.frameCount() >= 28; }));
  EXPECT_EQ(LastNumber(recorder), 75);

  clock->Advance(2000);
  ASSERT_TRUE(recorder.WaitFor([&] { return recorder.endCalls() == 1; }));
  const auto frames = recorder.frames();
  EXPECT_EQ(Numbers({frames.begin() + 27, frames.end()}), Sequence(75, 99));
  ASSERT_TRUE(recorder.WaitFor([&] { return decoder.GetState() == 2; }));
  EXPECT_FALSE(recorder.overlapped());

  // At the end, going back to 0 and starting again plays from the start.
  EXPECT_EQ(decoder.SetPosition(0.0), 0);
  EXPECT_EQ(decoder.StartPreview(nullptr), 0);
  ASSERT_TRUE(recorder.WaitFor([&] { return recorder.frameCount() > int(frames.size()); }));
  EXPECT_EQ(LastNumber(recorder), 0);
  EXPECT_EQ(recorder.formatCalls(), 2);
  EXPECT_EQ(decoder.Stop(), 0);
  EXPECT_EQ(decoder.GetState(), 2);
}

// A step of the clock that lands while the preview is on its way into its wait must still let
// the picture out: the wait's deadline is a time on the clock, not a span from when it began.
TEST(Preview, AClockStepJustBeforeThePreviewWaitsIsNotLost) {
  platform::ScopedVirtualClock clock;
  DecodeRecorder recorder;
  DecoderPtr decoder = StartedPreview(MediaFixture::kAvi, recorder);
  for (int frame = 1; frame < 60; ++frame) {
    clock->Advance(40);  // as soon as the last picture is out, without waiting for the preview to settle
    ASSERT_TRUE(recorder.WaitFor([&] { return recorder.frameCount() > frame; })) << "stuck before frame " << frame;
  }
  EXPECT_EQ(Numbers(recorder.frames()), Sequence(0, 59));
}

TEST(Preview, SeekWhilePausedShowsThePictureThereAndStaysPaused) {
  platform::ScopedVirtualClock clock;
  DecodeRecorder recorder;
  DecoderPtr preview = StartedPreview(MediaFixture::kAvi, recorder);
  BriskletDecoder& decoder = *preview;
  ASSERT_EQ(decoder.Pause(), 0);
  ASSERT_EQ(decoder.SetPosition(2.0), 0);
  ASSERT_TRUE(recorder.WaitFor([&] { return recorder.frameCount() == 2; }));
  EXPECT_EQ(LastNumber(recorder), 50);
  EXPECT_EQ(decoder.GetState(), 3);
  clock->Advance(1000);
  EXPECT_EQ(recorder.frameCount(), 2);
  EXPECT_EQ(decoder.StartPreview(nullptr), 0);  // starting a paused preview resumes it
  EXPECT_EQ(decoder.GetState(), 4);
  ASSERT_TRUE(recorder.WaitFor([&] { return recorder.frameCount() >= 3; }));
  EXPECT_EQ(LastNumber(recorder), 51);
}

// The fixture's 100 pictures last 4 s: a paused seek to its end or past it has no picture of its
// own, and the paused preview stays where it is for the next seek instead of ending.
TEST(Preview, APausedSeekToTheEndShowsTheLastPictureAndTheNextSeekStillShowsItsOwn) {
  platform::ScopedVirtualClock clock;
  for (double end : {4.0, 3.99, 60.0}) {
    SCOPED_TRACE(end);
    DecodeRecorder recorder;
    DecoderPtr preview = StartedPreview(MediaFixture::kAvi, recorder);
    BriskletDecoder& decoder = *preview;
    ASSERT_EQ(decoder.Pause(), 0);
    ASSERT_EQ(decoder.SetPosition(end), 0);
    ASSERT_TRUE(recorder.WaitFor([&] { return recorder.frameCount() == 2; }));
    EXPECT_EQ(LastNumber(recorder), 99);
    EXPECT_EQ(decoder.GetState(), 3);
    EXPECT_EQ(recorder.endCalls(), 0);

    ASSERT_EQ(decoder.SetPosition(2.0), 0);
    ASSERT_TRUE(recorder.WaitFor([&] { return recorder.frameCount() == 3; }));
    EXPECT_EQ(LastNumber(recorder), 50);
    clock->Advance(1000);
    EXPECT_EQ(recorder.frameCount(), 3);
    EXPECT_EQ(decoder.GetState(), 3);

    // Played from the end, the preview ends as a playing one does.
    ASSERT_EQ(decoder.SetPosition(end), 0);
    ASSERT_TRUE(recorder.WaitFor([&] { return recorder.frameCount() == 4; }));
    EXPECT_EQ(decoder.StartPreview(nullptr), 0);
    clock->Advance(1000);
    ASSERT_TRUE(recorder.WaitFor([&] { return recorder.endCalls() == 1; }));
    ASSERT_TRUE(recorder.WaitFor([&] { return decoder.GetState() == 2; }));
    EXPECT_EQ(LastNumber(recorder), 99);
  }
}

TEST(Preview, SwitchingTheVideoStreamDescribesTheNewFramesAndKeepsThePlace) {
  platform::ScopedVirtualClock clock;
  DecodeRecorder recorder;
  DecoderPtr preview = StartedPreview(MediaFixture::kMultiStream, recorder);
  BriskletDecoder& decoder = *preview;
  clock->Advance(400);
  ASSERT_TRUE(recorder.WaitFor([&] { return recorder.frameCount() >= 11; }));
  ASSERT_EQ(LastNumber(recorder), 10);
  recorder.SetVideoEntry(1);  // nothing reads it while the preview waits for its clock
  ASSERT_EQ(decoder.SelectVideoStream(1), 0);
  ASSERT_TRUE(recorder.WaitFor([&] { return recorder.frameCount() == 12; }));
  EXPECT_EQ(recorder.formatCalls(), 2);
  EXPECT_EQ(LastNumber(recorder), 10);  // the same place, now from the small stream
  clock->Advance(40);
  ASSERT_TRUE(recorder.WaitFor([&] { return recorder.frameCount() >= 13; }));
  EXPECT_EQ(LastNumber(recorder), 11);
}

TEST(Preview, FreeingAPlayingOrPausedPreviewJoinsItsThread) {
  platform::ScopedVirtualClock clock;
  for (bool pause : {false, true}) {
    DecodeRecorder recorder;
    DecoderPtr decoder = StartedPreview(MediaFixture::kAvi, recorder);
    if (pause) decoder->Pause();
    decoder.reset();
    EXPECT_EQ(recorder.endCalls(), 0);
  }
}

TEST(Preview, RealClockPlaysToTheEnd) {
  DecodeRecorder recorder;
  const std::string path = testsupport::FixturePath(MediaFixture::kAnamorphic);  // 0.2 s
  DecoderPtr decoder(Brisklet_CreateDecoder(path.c_str()));
  const BriskletDecodeParams params = recorder.Params(1, true, false);
  ASSERT_EQ(decoder->Open(&params), 0);
  ASSERT_EQ(decoder->StartPreview(nullptr), 0);  // prepares on its own
  ASSERT_TRUE(recorder.WaitFor([&] { return recorder.endCalls() == 1; }));
  EXPECT_EQ(Numbers(recorder.frames()), Sequence(0, 4));
  ASSERT_TRUE(recorder.WaitFor([&] { return decoder->GetState() == 2; }));
}

}  // namespace
