// The live frame of "Preview Movie" during a run: the picture upright in the preview area with
// each back-end and with a rotated source, the linear stretch filter, and at most one new
// picture per progress tick.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ConversionRunSupport.h"
#include "FakeCodecEngine.h"
#include "bitmap32/Bitmap32.h"
#include "bitmap32/Image.h"
#include "skin/controls/CheckRadioBox.h"
#include "testsupport/Process.h"
#include "vcl/Timer.h"

namespace {

using namespace tarnwick;
using apptest::ConversionRun;
using testsupport::MediaFixture;

int Red(Bmp32::TColor32 color) { return int(color >> 16 & 0xFF); }
int Blue(Bmp32::TColor32 color) { return int(color & 0xFF); }

// A clip whose upper half is red and lower half blue, with sound, `seconds` long.
std::string RedOverBlueClip(const testsupport::TempDir& folder, int width, int height, int seconds) {
  const std::string path = folder / "redblue.avi";
  std::string errors;
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  EXPECT_TRUE(testsupport::RunFfmpeg({"-f", "lavfi", "-i",
                                      "color=c=blue:s=" + size + ":r=25:d=" + std::to_string(seconds) +
                                          ",drawbox=x=0:y=0:w=" + std::to_string(width) + ":h=" +
                                          std::to_string(height / 2) + ":color=red:t=fill",
                                      "-f", "lavfi", "-i", "sine=frequency=440:d=" + std::to_string(seconds), "-c:v",
                                      "mpeg4", "-q:v", "2", "-c:a", "mp3", "-shortest", path},
                                     &errors))
      << errors;
  return path;
}

TEST_F(ConversionRun, ThePreviewShowsTheRunningJobUprightWithEachBackEnd) {
  testsupport::TempDir clips;
  // Long enough that the window thread, which shows a frame only while the run lasts, gets to run
  // during it on a loaded machine too.
  const std::string clip = RedOverBlueClip(clips, 64, 48, 4);
  form->chkPreviewMovie->SetChecked(true);
  for (TDecoderKind kind : {dkBuiltIn, dkDirectShow}) {
    SCOPED_TRACE(kind == dkBuiltIn ? "built-in decoder" : "DirectShow decoder");
    form->PreviewImage->Bitmap()->SetSize(0, 0);
    TConvertJob& job = QueuePath(clip, jsQueue, kind);
    form->actGo->Execute();
    EXPECT_EQ(job.State, jsCompleted) << job.GetFailureReason();
    const Bmp32::TBitmap32& shown = *form->PreviewImage->Bitmap();
    ASSERT_EQ(shown.Width(), 64);
    ASSERT_EQ(shown.Height(), 48);
    const Bmp32::TColor32 top = *shown.PixelPtr(32, 4), bottom = *shown.PixelPtr(32, 44);
    EXPECT_GT(Red(top), 200) << std::hex << top;
    EXPECT_LT(Blue(top), 60) << std::hex << top;
    EXPECT_GT(Blue(bottom), 200) << std::hex << bottom;
    EXPECT_LT(Red(bottom), 60) << std::hex << bottom;
    EXPECT_EQ(shown.StretchFilter(), Bmp32::sfLinear);
  }
}

TEST_F(ConversionRun, ARotatedSourceShowsUpright) {
  form->chkPreviewMovie->SetChecked(true);
  Queue(MediaFixture::kRotated90);
  form->actGo->Execute();
  EXPECT_EQ(form->PreviewImage->Bitmap()->Width(), 96);
  EXPECT_EQ(form->PreviewImage->Bitmap()->Height(), 128);
}

TEST_F(ConversionRun, WithoutPreviewMovieNoPictureShows) {
  form->chkPreviewMovie->SetChecked(false);
  form->PreviewImage->Bitmap()->SetSize(0, 0);
  Queue(MediaFixture::kAvi);
  form->actGo->Execute();
  EXPECT_TRUE(form->PreviewImage->Bitmap()->Empty());
}

// The fake engine's frames differ in their first luma sample (the frame's number), so the
// preview's top-left pixel tells the pictures apart. Its decoder gives the GUI thread time for
// each frame: a hook that stayed on would show nearly every one.
TEST_F(ConversionRun, ThePreviewTakesAtMostOneFramePerTick) {
  enginetest::FakeCodecEngine engine;
  engine.source.frames = 60;
  engine.beforeFrame = [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(3)); };
  testsupport::TempDir sources;
  testsupport::WriteFile(sources / "fake.avi", "read by the fake engine only");
  TConvertJob& job = QueuePath(sources / "fake.avi", jsQueue, dkBuiltIn);
  form->chkPreviewMovie->SetChecked(true);
  std::vector<Bmp32::TColor32> pictures;
  form->PreviewImage->OnChange = [&](TObject*) {
    const Bmp32::TBitmap32& shown = *form->PreviewImage->Bitmap();
    if (shown.Width() != 64 || shown.Height() != 48) return;
    const Bmp32::TColor32 corner = *shown.PixelPtr(0, 0);
    if (pictures.empty() || pictures.back() != corner) pictures.push_back(corner);
  };
  // The run waits before frame 20 for one tick; ticks are counted from then on, and the hook
  // was installed once before them. The job's end shows a frame its hook took after the last
  // tick, which a loaded machine may not have shown before the job ended.
  engine.source.holdBefore = 20;
  int ticks = 0;
  host().SetScript({[&] {
    const TNotifyEvent tick = form->ConvertInfoTimer->OnTimer();
    form->ConvertInfoTimer->SetOnTimer([&ticks, tick](TObject* sender) {
      ++ticks;
      tick(sender);
    });
    enginetest::FakeDecoder* decoder = engine.WaitForRun();
    ASSERT_TRUE(decoder && decoder->WaitHeld());
    host().AdvanceTime(1000);
    decoder->Release();
  }});
  form->actGo->Execute();
  form->PreviewImage->OnChange = nullptr;
  engine.beforeFrame = nullptr;
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(job.State, jsCompleted) << job.GetFailureReason();
  EXPECT_EQ(job.GetFrameCount(), 60);
  EXPECT_GE(pictures.size(), 2u) << "the tick lets the next frame show";
  EXPECT_LE(int(pictures.size()), ticks + 2) << "pictures " << pictures.size() << ", ticks " << ticks;
}

// A job so short that it ends before the run's loop wakes for its picture still shows it: three
// frames of the fake engine are decoded before the window thread waits once.
TEST_F(ConversionRun, AJobThatEndsBeforeTheLoopWakesStillShowsItsPicture) {
  enginetest::FakeCodecEngine engine;
  engine.source.frames = 3;
  testsupport::TempDir sources;
  testsupport::WriteFile(sources / "fake.avi", "read by the fake engine only");
  TConvertJob& job = QueuePath(sources / "fake.avi", jsQueue, dkBuiltIn);
  form->chkPreviewMovie->SetChecked(true);
  form->PreviewImage->Bitmap()->SetSize(0, 0);
  form->actGo->Execute();
  EXPECT_EQ(job.State, jsCompleted) << job.GetFailureReason();
  EXPECT_EQ(form->PreviewImage->Bitmap()->Width(), 64);
  EXPECT_EQ(form->PreviewImage->Bitmap()->Height(), 48);
}

}  // namespace
