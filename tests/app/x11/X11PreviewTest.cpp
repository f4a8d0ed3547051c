// The main window's preview track bar on the X11 host as its user meets it: a paused preview of a
// moving clip, a click on the track away from the thumb, the thumb and the picture moved there.
#include "../MainFormTestPeer.h"
#include "X11ProgramSupport.h"

namespace {

using namespace x11app;

TEST_F(X11Program, AClickOnThePreviewTrackMovesThePausedPreviewThere) {
  testsupport::TempDir folder;
  const std::string clip = folder / "moving.avi";
  ASSERT_TRUE(testsupport::RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=20", "-c:v", "mpeg4", clip}));
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](tarnwick::TMainForm& form) {
    auto job = std::make_unique<TConvertJob>(clip);
    job->SetProfile(tarnwick::ResourceForm->ProfileManager()->GetProfile(0)->Clone());
    job->OutputPath = form.ConversionQueue().MakeTargetPath(*job);
    form.ConversionQueue().AddJob(std::move(job));
    form.RefreshFileList();
    form.Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form.Handle()) != FALSE; }));
    windows_ = {form.Handle()};
    UpdateAll();
    windows_.clear();
    RECT bounds;
    GetWindowRect(form.Handle(), &bounds);
    auto click = [&](int x, int y) {
      Tool({"xdotool", "mousemove", "--sync", std::to_string(bounds.left + x), std::to_string(bounds.top + y), "click", "1"});
      PumpFor(500);
    };
    auto key = [&](const char* keys) {
      Tool({"xdotool", "key", keys});
      PumpFor(400);
    };
    // The window takes the keys once clicked; the row is selected as "Add Files" leaves it.
    click(400, 420);
    form.lvFileList->Items()->Item(0)->SetSelected(true);
    form.lvFileList->SetFocus();
    PumpFor(300);
    key("F5");
    ASSERT_TRUE(PumpUntil([&] { return form.Preview().Decoder() != nullptr; }, 3000));
    PumpFor(800);
    key("F6");
    ASSERT_EQ(form.Preview().Decoder()->GetState(), dsPaused);
    const int before = form.tbPreview->Value();
    ASSERT_LT(before, form.tbPreview->MaxValue() / 4) << "the preview ran too far for the check";

    // Three quarters along the track, in window coordinates.
    const TPoint bar = form.tbPreview->ClientToScreen(TPoint{0, 0});
    click(int(bar.x - bounds.left) + form.tbPreview->Width() * 3 / 4, int(bar.y - bounds.top) + form.tbPreview->Height() / 2);
    PumpFor(800);
    const int value = form.tbPreview->Value();
    EXPECT_GT(value, form.tbPreview->MaxValue() / 2);
    EXPECT_LT(value, form.tbPreview->MaxValue() * 9 / 10);
    double position = 0;
    form.Preview().Decoder()->GetPosition(position);
    EXPECT_NEAR(position, value * 0.01, 0.5) << "the decoder did not follow the thumb";
    EXPECT_EQ(form.Preview().Decoder()->GetState(), dsPaused);
    const RECT window{bounds.left, bounds.top, bounds.right, bounds.bottom};
    SavePng(Screenshot(window), window.right - window.left, window.bottom - window.top, ShotPath("preview-track-jumped.png"));

    tarnwick::MainFormTestPeer::actStopPreviewExecute(form);
    form.Close();
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
}

}  // namespace
