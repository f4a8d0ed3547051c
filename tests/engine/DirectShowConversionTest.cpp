// Conversion jobs whose source was read through DirectShow: a whole run, pause and resume from
// the GUI thread while the graph runs, a run whose frames fail, and one that delivers only black.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "engine/ConvertJob.h"
#include "engine/DecoderModeMap.h"
#include "engine/CodecEngineProfiles.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"
#include "win32/MessageLoop.h"
#include "win32/Messages.h"

namespace {

using testsupport::MediaFixture;

class DirectShowConversion : public ::testing::Test {
 protected:
  DirectShowConversion() { TDecoderModeMap::CreateGlobal(); }

  std::unique_ptr<TConvertJob> Job(MediaFixture fixture) { return Job(testsupport::FixturePath(fixture)); }

  std::unique_ptr<TConvertJob> Job(const std::string& source) {
    auto job = std::make_unique<TConvertJob>(source);
    auto profile = std::make_unique<TAVIProfile>("same size", "");
    profile->Width = 0;
    profile->Height = 0;
    profile->FrameRate = 25;
    job->SetProfile(std::move(profile));
    job->OutputPath = data / "out.avi";
    EXPECT_TRUE(job->AnalyseSourceWithDecoder(dkDirectShow));
    EXPECT_EQ(job->Source.GetDecoderKind(), dkDirectShow);
    job->State = jsProcessing;
    return job;
  }

  testsupport::DataFolderScope data;
};

// Counts frames on the streaming thread and, once, posts a command to the GUI thread.
struct FrameWatch {
  std::atomic<int> frames{0};
  int postAt = -1;
  int throwAt = -1;
  HWND window = nullptr;

  static bool OnFrame(void* user, std::uint8_t*, std::int32_t, std::int32_t, TVideoFormatCode) {
    auto* self = static_cast<FrameWatch*>(user);
    const int frame = ++self->frames;
    if (frame == self->postAt) PostMessage(self->window, WM_APP, 0, 0);
    if (frame == self->throwAt) throw std::runtime_error("the encoder gave up");
    return true;
  }
};

TEST_F(DirectShowConversion, ARunCompletesWithEveryFrame) {
  const auto& fixture = testsupport::DescribeFixture(MediaFixture::kMp4);
  auto job = Job(fixture.id);
  job->Convert();
  EXPECT_EQ(job->State, jsCompleted);
  EXPECT_EQ(job->GetFrameCount(), fixture.frameCount);
  const testsupport::ProbedFile probed = testsupport::Ffprobe(job->OutputPath);
  ASSERT_TRUE(probed.ok);
  EXPECT_NE(probed.firstOfType("audio"), nullptr);
}

// What a run that is paused from the GUI thread at a frame and then resumed saw.
struct PausedRun {
  TJobState paused = jsQueue;
  TDecoderState decoderPaused = dsIdle;
  bool resumed = false;
};

PausedRun ConvertPausingAt(TConvertJob& job, int frame) {
  FrameWatch watch;
  watch.postAt = frame;
  PausedRun run;
  watch.window = platform::CreateMessageWindow([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_APP) {
      job.Pause();
      run.paused = job.State;
      run.decoderPaused = job.Decoder->GetState();
      PostMessage(hwnd, WM_APP + 1, 0, 0);
      return 0;
    }
    if (message == WM_APP + 1) {
      run.resumed = job.Resume();
      return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
  });
  job.SetPreviewHook(&FrameWatch::OnFrame, &watch);
  job.Convert();
  job.SetPreviewHook(nullptr, nullptr);
  DestroyWindow(watch.window);
  return run;
}

TEST_F(DirectShowConversion, PauseAndResumeLoseNothing) {
  const auto& fixture = testsupport::DescribeFixture(MediaFixture::kAvi);
  auto job = Job(fixture.id);
  const PausedRun run = ConvertPausingAt(*job, 30);
  EXPECT_EQ(run.paused, jsPaused);
  EXPECT_EQ(run.decoderPaused, dsPaused);
  EXPECT_TRUE(run.resumed);
  EXPECT_EQ(job->State, jsCompleted);
  EXPECT_EQ(job->GetFrameCount(), fixture.frameCount);
}

// A running conversion bounds how far one stream is read ahead of the other; a file that stores
// its sound five seconds before the pictures that go with it still prerolls, converts, pauses
// and resumes whole.
TEST_F(DirectShowConversion, SoundStoredFarAheadOfItsPicturesStillConvertsWhole) {
  const std::string source = data / "sound-ahead.mkv";
  ASSERT_EQ(testsupport::RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i",
                                     "testsrc2=size=160x120:rate=25:duration=8", "-f", "lavfi", "-i",
                                     "sine=frequency=440:duration=8", "-c:v", "libx264", "-c:a", "aac",
                                     "-audio_preload", "5000000", "-max_interleave_delta", "0", source})
                .exitCode,
            0);
  auto job = Job(source);
  const PausedRun run = ConvertPausingAt(*job, 100);
  EXPECT_EQ(run.paused, jsPaused);
  EXPECT_TRUE(run.resumed);
  EXPECT_EQ(job->State, jsCompleted);
  EXPECT_EQ(job->GetFrameCount(), 200);
  const testsupport::ProbedFile probed = testsupport::Ffprobe(job->OutputPath);
  ASSERT_TRUE(probed.ok);
  const auto* sound = probed.firstOfType("audio");
  ASSERT_NE(sound, nullptr);
  EXPECT_NEAR(sound->getDouble("duration"), 8.0, 0.1);
}

TEST_F(DirectShowConversion, AFrameThatFailsEndsTheJobFailedWithoutHanging) {
  auto job = Job(MediaFixture::kAvi);
  FrameWatch watch;
  watch.throwAt = 10;
  job->SetPreviewHook(&FrameWatch::OnFrame, &watch);
  job->Convert();
  job->SetPreviewHook(nullptr, nullptr);
  EXPECT_EQ(job->State, jsFailed);
  EXPECT_LT(watch.frames, 20) << "the graph stops on the refused frame";
}

// A DirectShow decoder that hands over only black pictures (as one did with DNxHR) lost the
// picture when the built-in back-end shows one; a source that is black all through converts.
TEST_F(DirectShowConversion, OnlyBlackPicturesFailWhereTheSourceShowsMore) {
  const std::string black = data / "black.avi";
  ASSERT_EQ(testsupport::RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i",
                                     "color=black:s=128x96:r=25:d=1", "-c:v", "mpeg4", "-q:v", "3", black})
                .exitCode,
            0);
  struct Case {
    const char* name;
    std::string source;
    bool blacken;  // the hook turns every delivered picture black, as a failing decoder would
    TJobState ending;
  };
  const Case cases[] = {
      {"pictures lost", testsupport::FixturePath(MediaFixture::kAvi), true, jsFailed},
      {"pictures kept", testsupport::FixturePath(MediaFixture::kAvi), false, jsCompleted},
      {"a black source", black, false, jsCompleted},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    auto job = Job(each.source);
    const auto blacken = [](void*, std::uint8_t* frame, std::int32_t width, std::int32_t height,
                            TVideoFormatCode format) {
      if (format == vfIYUV || format == vfYV12) std::memset(frame, 16, size_t(width) * size_t(height));
      return true;
    };
    if (each.blacken) job->SetPreviewHook(blacken, nullptr);
    job->Convert();
    job->SetPreviewHook(nullptr, nullptr);
    EXPECT_EQ(job->State, each.ending);
    EXPECT_EQ(std::filesystem::exists(job->OutputPath), each.ending == jsCompleted);
    std::filesystem::remove(job->OutputPath);
  }
}

}  // namespace
