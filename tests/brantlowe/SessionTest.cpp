// Decoding sessions through the DS_* exports on the shared media fixtures: the exports' edge
// cases, what a free-running decode delivers, the lock, the end of the stream through the
// creating thread's messages, ranges, frame layouts, failing runs and freeing a running session.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "brantlowe/Brantlowe.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/NumberedFrames.h"
#include "win32/MessageLoop.h"
#include "win32/Threads.h"

namespace {

using testsupport::DescribeFixture;
using testsupport::FixturePath;
using testsupport::MediaFixture;

// Drives decoding through the DS_* functions and checks what reaches the callbacks. Open creates
// the handle, hands over range and parameters, and copies the frame size and format into the
// Record, where OnVideo needs them to read the number drawn in a picture. The callbacks find that
// Record through gRecord, which is set for the length of one test. A test then starts the session
// and either waits on the condition variable for frames or pumps this thread's messages until
// OnStop has counted, since the end of the stream arrives as a message.
constexpr DWORD kRunLimitMs = 60000;

// What the callbacks of one session received; the callbacks have no context, so one at a time.
struct Record {
  // Guards the frame lists, the audio totals and the start data, which the callbacks write while
  // the test thread may read them. The values that are polled without it are atomics.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::pair<double, int>> frames;  // start time, frame number read back
  std::vector<std::int32_t> frameLengths;
  std::int64_t audioBytes = 0;
  double lastAudioStop = 0;
  int starts = 0;
  std::atomic<int> stops{0};
  DWORD stopThread = 0;
  std::atomic<int> inside{0};      // callbacks running now
  std::atomic<bool> overlapped{false};
  // -1 refuses nothing; n lets n frames pass and refuses the next.
  std::atomic<int> refuseAtFrame{-1};
  DecodeMediaInfo startInfo{};
  // Open fills these three before decoding starts, and the callbacks merely read them, so they
  // need no lock.
  int width = 0;
  int height = 0;
  int format = 0;
};
// Valid from SetUp to TearDown. The callbacks dereference it unchecked, so no session may outlive
// that span.
Record* gRecord = nullptr;

// The Y plane of a frame in any of the session's formats, as a top-to-bottom luma picture.
std::vector<std::uint8_t> LumaOf(const std::uint8_t* data, int width, int height, int format) {
  // Tight rows, so the width is also the stride that OnVideo passes to ReadFrameNumber.
  std::vector<std::uint8_t> luma(size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t value = 0;
      switch (format) {
        // Luma is every second byte. At width 5 a row takes (5 + 1) / 2 * 4 = 12 bytes, so pixel x
        // = 3, y = 1 is read at 12 + 6 = 18.
        case 1: value = data[size_t(y) * ((width + 1) / 2 * 4) + size_t(x) * 2]; break;  // whole pixel pairs
        // Green stands in for luma. In a picture of 5 by 4, the top left pixel is in the last
        // stored row, at (3 * 5 + 0) * 3 + 1 = 46.
        case 2: value = data[(size_t(height - 1 - y) * width + x) * 3 + 1]; break;  // green, last row first
        case 3: value = data[(size_t(height - 1 - y) * width + x) * 4 + 1]; break;
        // The planar formats begin with the Y plane, so its bytes can be taken as they are.
        default: value = data[size_t(y) * width + x]; break;
      }
      luma[size_t(y) * width + x] = value;
    }
  }
  return luma;
}

// fetch_add returns the count before the increment, so anything but 0 means that another callback
// was still inside. The flag stays set for the rest of the test. Each EnterCallback needs its
// LeaveCallback, or later callbacks would look like overlaps.
void EnterCallback() {
  if (gRecord->inside.fetch_add(1) != 0) gRecord->overlapped = true;
}
void LeaveCallback() { gRecord->inside.fetch_sub(1); }

void OnStart(DecodeMediaInfo* info) {
  std::lock_guard lock(gRecord->mutex);
  ++gRecord->starts;
  // Copied by value, so the tests can look at it after the callback has returned.
  gRecord->startInfo = *info;
}

// Reads the number out of the picture before taking the lock, which keeps the locked part short.
// The frame is recorded even when it is then refused, so a refused frame counts in the list.
bool OnVideo(double start, double, std::uint8_t* data, std::int32_t length) {
  EnterCallback();
  // Give the other stream's thread a chance to run into this one if nothing serialises them.
  std::this_thread::yield();
  const std::vector<std::uint8_t> luma = LumaOf(data, gRecord->width, gRecord->height, gRecord->format);
  const int number = testsupport::ReadFrameNumber(luma.data(), gRecord->width, gRecord->height, gRecord->width);
  bool accepted = true;
  {
    std::lock_guard lock(gRecord->mutex);
    gRecord->frames.emplace_back(start, number);
    gRecord->frameLengths.push_back(length);
    // The size already includes this frame: with refuseAtFrame = 5 the sixth frame gives 6 > 5 and
    // is refused.
    if (gRecord->refuseAtFrame >= 0 && int(gRecord->frames.size()) > gRecord->refuseAtFrame) accepted = false;
  }
  // Wakes tests waiting for a number of frames, after the lock is released so that they can take
  // it at once.
  gRecord->changed.notify_all();
  LeaveCallback();
  return accepted;
}

// Keeps the running byte total and the latest stop time. It does not notify, because the waits
// look at the frame list alone.
bool OnAudio(double, double stop, std::uint8_t*, std::int32_t length) {
  EnterCallback();
  std::this_thread::yield();
  {
    std::lock_guard lock(gRecord->mutex);
    gRecord->audioBytes += length;
    gRecord->lastAudioStop = stop;
  }
  LeaveCallback();
  return true;
}

void OnStop() {
  // Stored before the count goes up, so a test that has seen the new count also sees the thread
  // that belongs to it.
  gRecord->stopThread = GetCurrentThreadId();
  ++gRecord->stops;
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The end of the stream comes through the creating thread's messages, so the queue has to
    // exist before Open creates a handle here.
    platform::EnsureMessageQueue();
    gRecord = &record_;
  }
  void TearDown() override {
    // Freed before gRecord is cleared, because a session that still runs may be inside a callback
    // that uses it. This also covers tests that stop early at a failed assertion.
    if (handle_) DS_FreeBrantloweHandle(handle_);
    gRecord = nullptr;
  }

  // A fixture that cannot be provided is reported as a failure with its reason, but the test goes
  // on with an empty path.
  std::string Fixture(MediaFixture fixture) {
    std::string error;
    const std::string path = FixturePath(fixture, &error);
    EXPECT_FALSE(path.empty()) << error;
    return path;
  }

  enum class Pace { Free, Clock };
  // A conversion-like session: lock, both callbacks, no clock (unless asked), null renderers.
  bool Open(const std::string& path, std::vector<std::int32_t> formats = {5, 4, 1, 3}, double start = -1.0,
            double end = -1.0, Pace pace = Pace::Free) {
    // Kept in the member at once, so that TearDown frees it even if a later step of Open fails. A
    // handle from an earlier Open must be freed first, as this overwrites it.
    handle_ = DS_CreateBrantloweHandle();
    if (!handle_) return false;
    DS_SetDisplayWindow(handle_, nullptr);
    // The default of -1 at both ends plays the whole clip.
    DS_SetDecodeRange(handle_, start, end);
    DecodeParams params{};
    params.lock = 1;
    params.sourceKind = 1;
    params.path = path.c_str();
    params.deliverVideo = params.deliverAudio = 1;
    params.freeRunning = pace == Pace::Free ? 1 : 0;
    if (pace == Pace::Clock) { params.audioCallback = nullptr; }
    // The order is the order of preference: the default list starts with 5, and the AVI clip then
    // arrives in format 5. The list must fit the preferredFormats array.
    for (size_t i = 0; i < formats.size(); ++i) params.preferredFormats[i] = formats[i];
    params.formatCount = std::int32_t(formats.size());
    params.startCallback = OnStart;
    params.videoCallback = OnVideo;
    // A session on the clock gets no audio callback, so its tests see pictures only.
    params.audioCallback = pace == Pace::Clock ? nullptr : OnAudio;
    params.stopCallback = OnStop;
    if (!DS_SetBrantloweParameters(handle_, &params)) return false;
    DecodeMediaInfo info{};
    // Asked for after the parameters and before the start, so size and format are in place when
    // the first OnVideo needs them.
    DS_GetMediaInfoFromHandle(handle_, &info);
    record_.width = int(info.width);
    record_.height = int(info.height);
    record_.format = info.formatCode;
    return true;
  }

  // Runs the session to its end through this thread's messages.
  bool RunToEnd() {
    // Taken before the start and compared with >, so the method also works for a second run, when
    // the count is already above 0. A failed run ends the wait as well; the caller tells it apart
    // by the state.
    const int stops = record_.stops;
    if (!DS_StartDecode(handle_)) return false;
    return platform::PumpUntil([&] { return record_.stops > stops; }, kRunLimitMs) == platform::PumpResult::Done;
  }

  // Returns a copy made under the lock. The caller must not hold the record's mutex, since
  // std::mutex cannot be locked twice by one thread.
  std::vector<int> Numbers() {
    std::lock_guard lock(record_.mutex);
    std::vector<int> numbers;
    for (const auto& frame : record_.frames) numbers.push_back(frame.second);
    return numbers;
  }

  Record record_;
  BrantloweHandle handle_ = nullptr;
};

TEST_F(SessionTest, ExportsRefuseNullHandlesAndAnswerStoppedForNewOnes) {
  DecodeMediaInfo info{};
  double position = 0;
  EXPECT_FALSE(DS_FreeBrantloweHandle(nullptr));
  EXPECT_FALSE(DS_StartDecode(nullptr));
  EXPECT_FALSE(DS_GetCurrentPosition(nullptr, &position));
  EXPECT_FALSE(DS_GetMediaInfoFromHandle(nullptr, &info));
  // State 2 means stopped, and a null handle gives the same answer as a fresh one.
  EXPECT_EQ(DS_GetState(nullptr), 2);
  handle_ = DS_CreateBrantloweHandle();
  ASSERT_NE(handle_, nullptr);
  EXPECT_EQ(DS_GetState(handle_), 2);
  EXPECT_FALSE(DS_StartDecode(handle_)) << "no graph yet";
  EXPECT_FALSE(DS_Pause(handle_));
  EXPECT_FALSE(DS_Stop(handle_));
}

TEST_F(SessionTest, SourceKindOtherThanFileFailsAndLeavesAUsableHandle) {
  const std::string path = Fixture(MediaFixture::kAvi);
  handle_ = DS_CreateBrantloweHandle();
  DecodeParams params{};
  params.sourceKind = 2;
  params.path = path.c_str();
  EXPECT_FALSE(DS_SetBrantloweParameters(handle_, &params));
  EXPECT_EQ(DS_GetState(handle_), 2);
  EXPECT_FALSE(DS_StartDecode(handle_));
  // A refused record does not use up the handle: the same one accepts the corrected record.
  params.sourceKind = 1;
  EXPECT_TRUE(DS_SetBrantloweParameters(handle_, &params)) << "the handle is still usable";
}

// Once a record has been accepted, the handle takes no other, not even for the same file.
TEST_F(SessionTest, SecondParameterRecordFails) {
  ASSERT_TRUE(Open(Fixture(MediaFixture::kAvi)));
  DecodeParams params{};
  const std::string path = Fixture(MediaFixture::kAvi);
  params.sourceKind = 1;
  params.path = path.c_str();
  EXPECT_FALSE(DS_SetBrantloweParameters(handle_, &params));
}

TEST_F(SessionTest, MediaInfoOfUnreadableFilesIsFalseWithAZeroedRecord) {
  for (MediaFixture fixture : {MediaFixture::kTextFile, MediaFixture::kTruncatedMp4}) {
    DecodeMediaInfo info;
    // The filler makes sure that zeros found afterwards were written by the call and were not
    // there before.
    std::memset(&info, 0xAB, sizeof info);
    EXPECT_FALSE(DS_GetMediaInfo(Fixture(fixture).c_str(), &info)) << DescribeFixture(fixture).name;
    const DecodeMediaInfo zero{};
    EXPECT_EQ(std::memcmp(&info, &zero, sizeof info), 0) << DescribeFixture(fixture).name;
  }
  DecodeMediaInfo info{};
  EXPECT_FALSE(DS_GetMediaInfo(nullptr, &info));
  EXPECT_FALSE(DS_GetMediaInfo("/no/such/file.avi", &info));
}

TEST_F(SessionTest, MediaInfoOfAClip) {
  const auto& fixture = DescribeFixture(MediaFixture::kSixChannels);
  DecodeMediaInfo info{};
  ASSERT_TRUE(DS_GetMediaInfo(Fixture(fixture.id).c_str(), &info));
  EXPECT_EQ(info.valid, 1);
  EXPECT_EQ(info.hasVideo, 1);
  EXPECT_EQ(int(info.width), fixture.video[0].width);
  EXPECT_EQ(int(info.height), fixture.video[0].height);
  EXPECT_NEAR(info.framesPerSecond, fixture.framesPerSecond, 0.01);
  EXPECT_EQ(info.formatCode, 0) << "no preferred formats: the grabber stays unconnected";
  EXPECT_EQ(info.hasAudio, 1);
  EXPECT_EQ(info.channels, 2u) << "six channels are mixed down";
  EXPECT_EQ(info.bitsPerSample, 16u);
  EXPECT_EQ(int(info.sampleRate), fixture.audio[0].sampleRate);
  EXPECT_EQ(info.durationKnown, 1);
  EXPECT_NEAR(info.duration, fixture.seconds, 0.2);
}

// Waits on the condition variable first, which runs no messages, so the frames can all be in while
// the stop callback is still outstanding. Pumping then delivers the end on this very thread.
TEST_F(SessionTest, FreeRunningDecodeDeliversEveryFrameOnceWithoutOverlapAndEndsThroughMessages) {
  const auto& fixture = DescribeFixture(MediaFixture::kAvi);
  ASSERT_TRUE(Open(Fixture(fixture.id)));
  EXPECT_EQ(record_.format, 5);
  ASSERT_TRUE(DS_StartDecode(handle_));
  EXPECT_EQ(DS_GetState(handle_), 1);
  {
    std::unique_lock lock(record_.mutex);
    ASSERT_TRUE(record_.changed.wait_for(lock, std::chrono::seconds(60),
                                         [&] { return int(record_.frames.size()) >= fixture.frameCount; }));
  }
  EXPECT_EQ(record_.stops, 0) << "the end of the stream waits for this thread's messages";
  ASSERT_EQ(platform::PumpUntil([&] { return record_.stops > 0; }, kRunLimitMs), platform::PumpResult::Done);
  EXPECT_EQ(record_.stopThread, GetCurrentThreadId());
  EXPECT_EQ(DS_GetState(handle_), 2);
  EXPECT_FALSE(record_.overlapped) << "the lock keeps the two callbacks apart";

  std::vector<int> numbers = Numbers();
  std::vector<int> expected(size_t(fixture.frameCount));
  for (int i = 0; i < fixture.frameCount; ++i) expected[size_t(i)] = i;
  EXPECT_EQ(numbers, expected);
  EXPECT_EQ(record_.starts, 1);
  EXPECT_EQ(record_.startInfo.formatCode, 5);
  EXPECT_GT(record_.audioBytes, 0);
  // The Y plane plus two chroma planes of a quarter each make 1.5 bytes a pixel, for example
  // 115200 bytes at 320 by 240. This form needs even sizes.
  const std::int32_t frameBytes = record_.width * record_.height * 3 / 2;
  for (std::int32_t length : record_.frameLengths) ASSERT_EQ(length, frameBytes);
  double position = 0;
  EXPECT_TRUE(DS_GetCurrentPosition(handle_, &position));
  EXPECT_NEAR(position, fixture.seconds, 0.2);

  // After the end the session stands at the range start, and a new start plays it again.
  { std::lock_guard lock(record_.mutex); record_.frames.clear(); }
  // The list was emptied just before, so it holds the second run alone, while the start count
  // carries on to 2.
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(record_.starts, 2);
  EXPECT_EQ(Numbers(), expected);
}

TEST_F(SessionTest, ARangeDeliversOnlyItsSeconds) {
  const auto& fixture = DescribeFixture(MediaFixture::kAvi);
  ASSERT_TRUE(Open(Fixture(fixture.id), {5}, 1.0, 3.0));
  ASSERT_TRUE(RunToEnd());
  std::lock_guard lock(record_.mutex);
  ASSERT_FALSE(record_.frames.empty());
  // The length of one frame, 0.04 s at 25 frames a second. The range start then falls on frame
  // number 25, and the last frame has to start at 2.92 s or later but before 3.0 s.
  const double frame = 1.0 / fixture.framesPerSecond;
  EXPECT_NEAR(record_.frames.front().first, 1.0, frame / 2);
  EXPECT_EQ(record_.frames.front().second, int(fixture.framesPerSecond));
  EXPECT_LT(record_.frames.back().first, 3.0);
  EXPECT_GE(record_.frames.back().first, 3.0 - 2 * frame);
  EXPECT_NEAR(record_.lastAudioStop, 3.0, 0.1);
}

TEST_F(SessionTest, RgbFramesAreWidthTimesHeightTimesFourLastRowFirst) {
  const auto& fixture = DescribeFixture(MediaFixture::kOddSize);
  ASSERT_TRUE(Open(Fixture(fixture.id), {3}));
  EXPECT_EQ(record_.format, 3);
  ASSERT_TRUE(RunToEnd());
  std::lock_guard lock(record_.mutex);
  ASSERT_EQ(int(record_.frames.size()), fixture.frameCount);
  EXPECT_EQ(record_.frameLengths.front(), fixture.video[0].width * fixture.video[0].height * 4);
  // The right numbers also prove the row order: LumaOf turns the rows round for this format, so a
  // frame stored top row first would be read upside down.
  for (size_t i = 0; i < record_.frames.size(); ++i) EXPECT_EQ(record_.frames[i].second, int(i));
}

TEST_F(SessionTest, OddSizedPlanarFramesAreTight) {
  const auto& fixture = DescribeFixture(MediaFixture::kOddSize);
  ASSERT_TRUE(Open(Fixture(fixture.id), {4}));
  EXPECT_EQ(record_.format, 4);
  ASSERT_TRUE(RunToEnd());
  const int w = fixture.video[0].width;
  const int h = fixture.video[0].height;
  std::lock_guard lock(record_.mutex);
  ASSERT_FALSE(record_.frames.empty());
  // The chroma planes round up in both directions. A frame of 5 by 3 takes 15 + 2 * 3 * 2 = 27
  // bytes, with no padding between rows.
  EXPECT_EQ(record_.frameLengths.front(), w * h + 2 * ((w + 1) / 2) * ((h + 1) / 2));
  EXPECT_EQ(record_.frames.back().second, fixture.frameCount - 1);
}

// H.264 decoders keep pictures as references after handing them over and store them taller than
// shown (108 rows coded as 112): each picture still arrives once, in order, tight at its shown size.
TEST_F(SessionTest, H264PicturesArriveOnceInOrderAtTheirShownSize) {
  for (MediaFixture id : {MediaFixture::kWide, MediaFixture::kMkv}) {
    const auto& fixture = DescribeFixture(id);
    SCOPED_TRACE(fixture.name);
    ASSERT_TRUE(Open(Fixture(id), {5}));
    ASSERT_TRUE(RunToEnd());
    const int w = fixture.video[0].width;
    const int h = fixture.video[0].height;
    std::vector<int> expected(size_t(fixture.frameCount));
    for (int i = 0; i < fixture.frameCount; ++i) expected[size_t(i)] = i;
    EXPECT_EQ(Numbers(), expected);
    {
      std::lock_guard lock(record_.mutex);
      for (std::int32_t length : record_.frameLengths) ASSERT_EQ(length, w * h * 3 / 2);
      // Numbering starts at 0 again with the next clip, so what this one left behind would spoil
      // the comparison.
      record_.frames.clear();
      record_.frameLengths.clear();
    }
    // Each clip gets a handle of its own, freed here because Open would overwrite it; the null
    // keeps TearDown from freeing it twice.
    DS_FreeBrantloweHandle(handle_);
    handle_ = nullptr;
  }
}

// The repacking once cut odd-width YUY2 rows to width * 2 bytes, so readers of the frame layout
// (whole pixel pairs) read past every frame.
TEST_F(SessionTest, OddWidthYuy2FramesCarryWholePixelPairs) {
  const auto& fixture = DescribeFixture(MediaFixture::kOddSize);
  ASSERT_TRUE(Open(Fixture(fixture.id), {1}));
  EXPECT_EQ(record_.format, 1);
  ASSERT_TRUE(RunToEnd());
  const int w = fixture.video[0].width;
  const int h = fixture.video[0].height;
  std::lock_guard lock(record_.mutex);
  ASSERT_EQ(int(record_.frames.size()), fixture.frameCount);
  // At width 5 a row has 12 bytes, where 2 bytes a pixel would give 10.
  for (std::int32_t length : record_.frameLengths) ASSERT_EQ(length, (w + 1) / 2 * 4 * h);
  for (size_t i = 0; i < record_.frames.size(); ++i) EXPECT_EQ(record_.frames[i].second, int(i));
}

TEST_F(SessionTest, AudioOnlySourceFollowsTheAudioSamples) {
  const auto& fixture = DescribeFixture(MediaFixture::kAudioOnly);
  ASSERT_TRUE(Open(Fixture(fixture.id)));
  DecodeMediaInfo info{};
  DS_GetMediaInfoFromHandle(handle_, &info);
  EXPECT_EQ(info.hasVideo, 0);
  // Preferred video formats were passed, but without a video stream the format stays 0.
  EXPECT_EQ(info.formatCode, 0);
  EXPECT_EQ(info.durationKnown, 1);
  EXPECT_NEAR(info.duration, fixture.seconds, 0.2);
  ASSERT_TRUE(RunToEnd());
  double position = 0;
  EXPECT_TRUE(DS_GetCurrentPosition(handle_, &position));
  EXPECT_NEAR(position, fixture.seconds, 0.1);
  std::lock_guard lock(record_.mutex);
  EXPECT_TRUE(record_.frames.empty());
  // With no frames to follow, the position is exactly the stop time of the last audio sample, so
  // no tolerance is needed.
  EXPECT_DOUBLE_EQ(position, record_.lastAudioStop);
}

TEST_F(SessionTest, RefusedSampleEndsTheRunAsFailed) {
  // Set before the session exists, so the first callback already sees it.
  record_.refuseAtFrame = 5;
  ASSERT_TRUE(Open(Fixture(MediaFixture::kAvi)));
  ASSERT_TRUE(RunToEnd()) << "the stop callback runs for a failed run too";
  // State 4 marks the failed run; one that plays to its end goes back to 2.
  EXPECT_EQ(DS_GetState(handle_), 4);
  std::lock_guard lock(record_.mutex);
  EXPECT_EQ(record_.frames.size(), 6u) << "no sample after the refused one";
}

TEST_F(SessionTest, StopAndStartOnlyActOnceAndStopCallsTheStopCallback) {
  ASSERT_TRUE(Open(Fixture(MediaFixture::kAvi)));
  // Stopping a stopped session succeeds but leaves the stop callback uncalled.
  EXPECT_TRUE(DS_Stop(handle_)) << "stopped already";
  EXPECT_EQ(record_.stops, 0);
  ASSERT_TRUE(DS_StartDecode(handle_));
  EXPECT_TRUE(DS_StartDecode(handle_));
  EXPECT_EQ(record_.starts, 1);
  ASSERT_TRUE(DS_Pause(handle_));
  EXPECT_EQ(DS_GetState(handle_), 3);
  ASSERT_TRUE(DS_StartDecode(handle_));
  EXPECT_EQ(record_.starts, 1) << "resuming is no new start";
  ASSERT_TRUE(DS_Stop(handle_));
  // The callback has run by the time DS_Stop returns; the test pumps no messages for it.
  EXPECT_EQ(record_.stops, 1);
  EXPECT_EQ(DS_GetState(handle_), 2);
}

// The fixture's 100 pictures last 4 s: paused, a position at its end or past it shows the last
// picture, and the next position its own.
TEST_F(SessionTest, APausedSeekToTheEndShowsTheLastPicture) {
  for (double end : {4.0, 60.0}) {
    SCOPED_TRACE(end);
    if (handle_) DS_FreeBrantloweHandle(handle_);
    handle_ = nullptr;
    {
      std::lock_guard lock(record_.mutex);
      record_.frames.clear();
    }
    // On the clock the 4 s clip plays in real time, which leaves room to pause after the first
    // picture. A free-running decode could be over by then.
    ASSERT_TRUE(Open(Fixture(MediaFixture::kAvi), {5, 4, 1, 3}, -1.0, -1.0, Pace::Clock));
    ASSERT_TRUE(DS_StartDecode(handle_));
    // The condition is tested before waiting, so pictures that came in earlier count too and no
    // notification can be missed.
    auto shown = [&](size_t count) {
      std::unique_lock lock(record_.mutex);
      return record_.changed.wait_for(lock, std::chrono::seconds(30), [&] { return record_.frames.size() >= count; });
    };
    ASSERT_TRUE(shown(1));
    ASSERT_TRUE(DS_Pause(handle_));
    ASSERT_EQ(DS_GetState(handle_), 3);
    // A paused seek returns with its picture delivered; a picture that was on its way when the
    // pause came may arrive before it, never after.
    ASSERT_TRUE(DS_SetCurrentPosition(handle_, end));
    // At 25 pictures a second the last one, number 99, starts at 3.96 s, and both end positions
    // settle on it. Position 2.0 below gives 2.0 * 25 = 50.
    EXPECT_EQ(Numbers().back(), 99);
    ASSERT_TRUE(DS_SetCurrentPosition(handle_, 2.0));
    EXPECT_EQ(Numbers().back(), 50);
    EXPECT_EQ(DS_GetState(handle_), 3);
  }
}

TEST_F(SessionTest, FreeingARunningSessionCallsNothingAfterwards) {
  ASSERT_TRUE(Open(Fixture(MediaFixture::kAvi)));
  ASSERT_TRUE(DS_StartDecode(handle_));
  {
    std::unique_lock lock(record_.mutex);
    // Three frames show that the decode is really under way when the handle is freed.
    ASSERT_TRUE(record_.changed.wait_for(lock, std::chrono::seconds(30), [&] { return record_.frames.size() >= 3; }));
  }
  EXPECT_TRUE(DS_FreeBrantloweHandle(handle_));
  handle_ = nullptr;
  size_t frames = 0;
  {
    std::lock_guard lock(record_.mutex);
    frames = record_.frames.size();
  }
  // When the free returns, no callback is still running.
  EXPECT_EQ(record_.inside, 0);
  // Gives a message left over from the session its chance to arrive. The counts must stay as they
  // are, and unlike DS_Stop, freeing does not call the stop callback.
  platform::ProcessMessages();
  std::lock_guard lock(record_.mutex);
  EXPECT_EQ(record_.frames.size(), frames);
  EXPECT_EQ(record_.stops, 0);
}

}  // namespace
