// The encoder libraries' pipeline: order kept across converter threads, failures of a converter
// and of the library answered later and by Finish, a finish while the queue is full, frames that
// need no converter; and whole conversions that give the same bytes twice.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "brisklet/BriskletTesting.h"
#include "engine/EncoderPipeline.h"
#include "framelayout/FrameLayout.h"
#include "JobTestSupport.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/NumberedFrames.h"
#include "testsupport/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 32;
constexpr int kHeight = 16;
const std::size_t kFrameBytes = framelayout::FrameBytes(framelayout::kIYUV, kWidth, kHeight);

// Converters from IYUV to IYUV at the same size: the picture keeps the frame's grey level.
EncoderPipeline::ConverterFactory SameSizeConverters(int width = kWidth) {
  return [width] {
    FrameConverterPtr converter(Brisklet_CreateFrameConverter());
    converter->Setup(width, kHeight, width, kHeight, framelayout::kIYUV, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    return converter;
  };
}

std::vector<std::uint8_t> GreyFrame(int level) { return std::vector<std::uint8_t>(kFrameBytes, std::uint8_t(level)); }

// What reached the sinks, in their order: "v<grey level>@<start>" and "a<bytes>@<start>".
struct Recorder {
  std::mutex mutex;
  std::vector<std::string> calls;
  int failAt = -1;  // the sink call that is refused

  bool Record(std::string call) {
    std::lock_guard lock(mutex);
    calls.push_back(std::move(call));
    return int(calls.size()) - 1 != failAt;
  }
  EncoderPipeline::VideoSink Video() {
    return [this](const std::uint8_t* picture, double start, double) {
      return Record("v" + std::to_string(picture[0]) + "@" + std::to_string(int(start)));
    };
  }
  EncoderPipeline::AudioSink Audio() {
    return [this](const std::uint8_t*, std::int32_t bytes, double start, double) {
      return Record("a" + std::to_string(bytes) + "@" + std::to_string(int(start)));
    };
  }
};

TEST(EncoderPipeline, FramesConvertedSideBySideReachTheLibraryInTheOrderTheyCame) {
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    Recorder recorder;
    EncoderPipeline pipeline;
    ASSERT_TRUE(pipeline.Start(SameSizeConverters(), threads, kFrameBytes, recorder.Video(), recorder.Audio()));
    std::vector<std::string> expected;
    const std::vector<std::uint8_t> block(64, 0);
    for (int i = 0; i < 60; ++i) {
      const int level = 16 + 3 * i;
      ASSERT_TRUE(pipeline.PushVideo(GreyFrame(level).data(), kFrameBytes, i, i + 1));
      expected.push_back("v" + std::to_string(level) + "@" + std::to_string(i));
      if (i % 3 == 0) {
        ASSERT_TRUE(pipeline.PushAudio(block.data(), 64, i, i + 1));
        expected.push_back("a64@" + std::to_string(i));
      }
    }
    EXPECT_TRUE(pipeline.Finish());
    EXPECT_EQ(recorder.calls, expected);
    EXPECT_TRUE(pipeline.Finish());  // a second finish answers the same
    EXPECT_FALSE(pipeline.PushAudio(block.data(), 64, 0, 1));  // nothing is taken after the end
  }
}

TEST(EncoderPipeline, ARefusedSampleStopsTheEncodingAndFailsLaterPushesAndTheFinish) {
  Recorder recorder;
  recorder.failAt = 2;
  EncoderPipeline pipeline;
  ASSERT_TRUE(pipeline.Start(SameSizeConverters(), 3, kFrameBytes, recorder.Video(), recorder.Audio()));
  bool refused = false;
  for (int i = 0; i < 200 && !refused; ++i) refused = !pipeline.PushVideo(GreyFrame(i).data(), kFrameBytes, i, i + 1);
  EXPECT_TRUE(refused);
  EXPECT_FALSE(pipeline.Finish());
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"v0@0", "v1@1", "v2@2"}));  // nothing after the refusal
}

TEST(EncoderPipeline, AFrameThatDoesNotConvertFailsTheFinishAndReachesNoLibrary) {
  Recorder recorder;
  EncoderPipeline pipeline;
  // Converters that were never set up convert nothing.
  const auto unset = [] { return FrameConverterPtr(Brisklet_CreateFrameConverter()); };
  ASSERT_TRUE(pipeline.Start(unset, 2, kFrameBytes, recorder.Video(), recorder.Audio()));
  pipeline.PushVideo(GreyFrame(1).data(), kFrameBytes, 0, 1);
  EXPECT_FALSE(pipeline.Finish());
  EXPECT_TRUE(recorder.calls.empty());
}

TEST(EncoderPipeline, WithoutConvertersNothingStartsAndNothingIsTaken) {
  Recorder recorder;
  EncoderPipeline pipeline;
  ASSERT_FALSE(pipeline.Start([] { return FrameConverterPtr(); }, 2, kFrameBytes, recorder.Video(), recorder.Audio()));
  EXPECT_FALSE(pipeline.PushVideo(GreyFrame(1).data(), kFrameBytes, 0, 1));
  EXPECT_TRUE(pipeline.Finish());
}

// Frames that are already the library's pictures skip the converters: the library gets the
// very bytes a converter would have made, in the order they came, and a refusal still ends it.
TEST(EncoderPipeline, UnconvertedFramesReachTheLibraryAsAConverterWouldMakeThem) {
  std::vector<std::uint8_t> frame(kFrameBytes);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = std::uint8_t(i * 13 + i / 7);
  std::vector<std::uint8_t> pictures[2];
  for (const bool unconverted : {false, true}) {
    SCOPED_TRACE(unconverted);
    std::vector<std::uint8_t>& seen = pictures[unconverted];
    Recorder recorder;
    const EncoderPipeline::VideoSink video = [&](const std::uint8_t* picture, double start, double end) {
      seen.insert(seen.end(), picture, picture + kFrameBytes);
      return recorder.Video()(picture, start, end);
    };
    EncoderPipeline pipeline;
    ASSERT_TRUE(unconverted ? pipeline.StartUnconverted(video, recorder.Audio())
                            : pipeline.Start(SameSizeConverters(), 2, kFrameBytes, video, recorder.Audio()));
    const std::vector<std::uint8_t> block(64, 0);
    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i) {
      frame[0] = std::uint8_t(i);
      ASSERT_TRUE(pipeline.PushVideo(frame.data(), kFrameBytes, i, i + 1));
      expected.push_back("v" + std::to_string(i) + "@" + std::to_string(i));
      if (i % 2 == 0) {
        ASSERT_TRUE(pipeline.PushAudio(block.data(), 64, i, i + 1));
        expected.push_back("a64@" + std::to_string(i));
      }
    }
    EXPECT_TRUE(pipeline.Finish());
    EXPECT_EQ(recorder.calls, expected);
  }
  EXPECT_TRUE(pictures[0] == pictures[1]);

  Recorder refusing;
  refusing.failAt = 1;
  EncoderPipeline pipeline;
  ASSERT_TRUE(pipeline.StartUnconverted(refusing.Video(), refusing.Audio()));
  bool refused = false;
  for (int i = 0; i < 200 && !refused; ++i) refused = !pipeline.PushVideo(GreyFrame(i).data(), kFrameBytes, i, i + 1);
  EXPECT_TRUE(refused);
  EXPECT_FALSE(pipeline.Finish());
  EXPECT_EQ(refusing.calls, (std::vector<std::string>{"v0@0", "v1@1"}));
}

TEST(EncoderPipeline, OnlyUncroppedIyuvFramesAtThePictureSizeAreThePictures) {
  struct Row {
    const char* what;
    int format;
    int cropLeft, cropRight, cropTop, cropBottom;
    int pictureWidth, pictureHeight;
    bool arePictures;
  };
  const Row rows[] = {
      {"IYUV at the picture size", framelayout::kIYUV, 0, 0, 0, 0, 640, 480, true},
      {"YV12: other plane order", framelayout::kYV12, 0, 0, 0, 0, 640, 480, false},
      {"YUY2", framelayout::kYUY2, 0, 0, 0, 0, 640, 480, false},
      {"RGB24", framelayout::kRGB24, 0, 0, 0, 0, 640, 480, false},
      {"scaled", framelayout::kIYUV, 0, 0, 0, 0, 320, 240, false},
      {"cropped to the picture's size", framelayout::kIYUV, 0, 0, 4, 4, 640, 472, false},
      {"cropped on the left", framelayout::kIYUV, 2, 0, 0, 0, 640, 480, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(EncoderPipeline::FramesAreThePictures(row.format, 640, 480, row.cropLeft, row.cropRight, row.cropTop,
                                                    row.cropBottom, row.pictureWidth, row.pictureHeight),
              row.arePictures);
  }
}

// A decoder blocked on a full queue while the job ends: its push gives up at once, everything
// taken is still encoded, and every thread is joined.
TEST(EncoderPipeline, AFinishWhileTheQueueIsFullReleasesTheBlockedDecoder) {
  std::mutex gateMutex;
  std::condition_variable gateChanged;
  bool open = false;
  Recorder recorder;
  const EncoderPipeline::VideoSink blocked = [&](const std::uint8_t* picture, double start, double end) {
    std::unique_lock lock(gateMutex);
    gateChanged.wait(lock, [&] { return open; });
    lock.unlock();
    return recorder.Video()(picture, start, end);
  };
  EncoderPipeline pipeline;
  ASSERT_TRUE(pipeline.Start(SameSizeConverters(), 2, kFrameBytes, blocked, recorder.Audio()));
  std::atomic<int> taken{0};
  std::atomic<bool> refused{false};
  std::thread decoder([&] {
    for (int i = 0; i < 100 && !refused; ++i) {
      if (pipeline.PushVideo(GreyFrame(i).data(), kFrameBytes, i, i + 1)) {
        ++taken;
      } else {
        refused = true;
      }
    }
  });
  // The queue fills while the library does not answer: one item in the library, the queue full.
  const int full = 1 + int(EncoderPipeline::kCapacity) + 2;
  while (taken < full) std::this_thread::yield();
  for (int i = 0; i < 10000; ++i) std::this_thread::yield();  // a decoder that would overrun gets the chance
  EXPECT_EQ(taken.load(), full);
  // The job ends while the decoder waits for room: the decoder is let go at once.
  std::thread finisher([&] { EXPECT_TRUE(pipeline.Finish()); });
  while (!refused) std::this_thread::yield();
  {
    std::lock_guard lock(gateMutex);
    open = true;
  }
  gateChanged.notify_all();
  finisher.join();
  decoder.join();
  EXPECT_EQ(taken.load(), full);
  EXPECT_EQ(int(recorder.calls.size()), full);  // everything taken is encoded
}

// --- whole conversions, twice ---


struct RepeatCase {
  const char* profile;
  const char* extension;
};

void PrintTo(const RepeatCase& each, std::ostream* out) { *out << each.profile; }

class PipelineConversion : public jobtest::EncoderLibraryJobTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(PipelineConversion, TwoRunsGiveTheSameBytes) {
  std::string outputs[2];
  for (int run = 0; run < 2; ++run) {
    auto job = Job(testsupport::MediaFixture::kAvi, jobtest::ShippedProfile(GetParam().profile),
                   "run" + std::to_string(run) + GetParam().extension);
    job->Settings.TrimEnd = 2.0;
    job->Convert();
    ASSERT_EQ(job->State, jsCompleted) << job->GetFailureReason();
    outputs[run] = testsupport::ReadFile(job->OutputPath);
  }
  EXPECT_FALSE(outputs[0].empty());
  EXPECT_TRUE(outputs[0] == outputs[1]) << "sizes " << outputs[0].size() << " and " << outputs[1].size();
}

// At the source's own size an IYUV frame is the encoder's picture as it comes, with no converter
// between: the pictures written are still the source's, in their order, and the bytes repeat.
TEST_P(PipelineConversion, AtTheSourcesSizeThePicturesAreTheSourcesInOrder) {
  constexpr int kSourceWidth = 128;  // the AVI fixture's size
  constexpr int kSourceHeight = 96;
  std::string outputs[2];
  for (int run = 0; run < 2; ++run) {
    auto profile = jobtest::ShippedProfile(GetParam().profile);
    profile->Width = kSourceWidth;
    profile->Height = kSourceHeight;
    auto job = Job(testsupport::MediaFixture::kAvi, std::move(profile),
                   "own" + std::to_string(run) + GetParam().extension);
    job->Settings.TrimEnd = 2.0;
    job->Convert();
    ASSERT_EQ(job->State, jsCompleted) << job->GetFailureReason();
    outputs[run] = testsupport::ReadFile(job->OutputPath);
    if (run > 0) continue;
    const std::vector<std::string> frames =
        testsupport::DecodeLumaFrames(job->OutputPath, kSourceWidth, kSourceHeight);
    ASSERT_GE(frames.size(), 10u);
    // RealVideo at this size and rate blurs a digit now and then: most pictures must read.
    int last = -1;
    std::size_t unreadable = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const int number = testsupport::ReadFrameNumber(frames[i], kSourceWidth, kSourceHeight);
      if (number < 0) {
        ++unreadable;
        continue;
      }
      EXPECT_GE(number, last) << "picture " << i;
      last = number;
    }
    EXPECT_LE(unreadable * 5, frames.size()) << unreadable << " of " << frames.size() << " pictures do not read";
    EXPECT_GE(last, 40) << "the pictures reach the trim's end (frame 50)";
  }
  EXPECT_TRUE(outputs[0] == outputs[1]) << "sizes " << outputs[0].size() << " and " << outputs[1].size();
}

// The source failing to read in the middle: the decoder stage fails, and the job ends "Failed"
// with the encoder's stages joined and no file left.
TEST_P(PipelineConversion, AReadErrorInTheMiddleEndsTheJobFailed) {
  std::string error;
  const std::string source = testsupport::FixturePath(testsupport::MediaFixture::kAvi, &error);
  ASSERT_TRUE(error.empty()) << error;
  auto job = Job(testsupport::MediaFixture::kAvi, jobtest::ShippedProfile(GetParam().profile),
                 std::string("unreadable") + GetParam().extension);
  const auto size = std::int64_t(testsupport::ReadFile(source).size());
  brisklet::testing::ReadFault fault;
  fault.unreadableFrom = size / 2;
  fault.unreadableTo = size / 2 + 1;
  brisklet::testing::SetReadFault(fault);
  job->Convert();
  brisklet::testing::ClearReadFault();
  EXPECT_EQ(job->State, jsFailed);
  // The codec engine's cause, not a bare "decoding failed".
  EXPECT_EQ(job->GetFailureReason(), "decoding failed: the source could not be read to its end (read error)");
  EXPECT_FALSE(fs::exists(job->OutputPath));
}

INSTANTIATE_TEST_SUITE_P(ShippedProfiles, PipelineConversion,
                         ::testing::Values(RepeatCase{"WMV 8 320x240", ".wmv"}, RepeatCase{"RealMedia 8 320x240", ".rm"},
                                           RepeatCase{"MP4 MPEG-4 320x240", ".mp4"},
                                           RepeatCase{"FLV Web Video 320x240", ".flv"}),
                         [](const auto& info) { return std::string(info.param.extension + 1); });

}  // namespace
