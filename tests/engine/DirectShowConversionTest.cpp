// Conversion jobs whose source was read through DirectShow: a whole run, pause and resume from
// the GUI thread while the graph runs, and a run whose frames fail.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "engine/ConvertJob.h"
#include "engine/DecoderModeMap.h"
#include "engine/CodecEngineProfiles.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/TempDir.h"
#include "win32/MessageLoop.h"
#include "win32/Messages.h"

namespace {

using testsupport::MediaFixture;

class DirectShowConversion : public ::testing::Test {
 protected:
  DirectShowConversion() { TDecoderModeMap::CreateGlobal(); }

  std::unique_ptr<TConvertJob> Job(MediaFixture fixture) {
    auto job = std::make_unique<TConvertJob>(testsupport::FixturePath(fixture));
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

TEST_F(DirectShowConversion, PauseAndResumeLoseNothing) {
  const auto& fixture = testsupport::DescribeFixture(MediaFixture::kAvi);
  auto job = Job(fixture.id);
  FrameWatch watch;
  watch.postAt = 30;
  TJobState paused = jsQueue;
  TDecoderState decoderPaused = dsIdle;
  bool resumed = false;
  watch.window = platform::CreateMessageWindow([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_APP) {
      job->Pause();
      paused = job->State;
      decoderPaused = job->Decoder->GetState();
      PostMessage(hwnd, WM_APP + 1, 0, 0);
      return 0;
    }
    if (message == WM_APP + 1) {
      resumed = job->Resume();
      return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
  });
  job->SetPreviewHook(&FrameWatch::OnFrame, &watch);
  job->Convert();
  job->SetPreviewHook(nullptr, nullptr);
  DestroyWindow(watch.window);
  EXPECT_EQ(paused, jsPaused);
  EXPECT_EQ(decoderPaused, dsPaused);
  EXPECT_TRUE(resumed);
  EXPECT_EQ(job->State, jsCompleted);
  EXPECT_EQ(job->GetFrameCount(), fixture.frameCount);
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

}  // namespace
