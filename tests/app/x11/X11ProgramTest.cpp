// The program on the X11 host: the splash and the main window on the screen, the skinned message
// box and file dialogs in place of the platform's own, and the main skin's close button ending it;
// the preview of a moving clip with its markers, and the options dialog, shot; and a user's
// conversion with the live frame, dropped, accepted and started by keys.
#include "../MainFormTestPeer.h"
#include "X11ProgramSupport.h"

namespace {

using namespace x11app;


TEST_F(X11Program, StartUpShowsTheSplashThenTheMainSkinAndTheSkinnedMessageBox) {
  bool splashOnScreen = false;
  tarnwick::TCoverForm::OnPainted() = [&](tarnwick::TCoverForm& cover) {
    if (splashOnScreen || !cover.HandleAllocated()) return;
    platform::PresentWindows();
    RECT bounds;
    GetWindowRect(cover.Handle(), &bounds);
    // The SPLASH picture is no plain fill: two far corners differ from the middle.
    const std::uint32_t middle = ShownAt(POINT{(bounds.left + bounds.right) / 2, bounds.top + 100});
    const std::uint32_t corner = ShownAt(POINT{bounds.left + 5, bounds.top + 5});
    splashOnScreen = IsWindowVisible(cover.Handle()) && middle != corner;
  };
  bool checked = false;
  bool timedOut = false;
  std::unique_ptr<TTimer> safety;
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](tarnwick::TMainForm& mainForm) {
    checked = true;
    EXPECT_NE(dynamic_cast<TspSkinMessageBox*>(&platform::Service<platform::MessageBoxService>()), nullptr)
        << "the skinned message box was not installed on the display";
    // A TOpenDialog shows the skinned open dialog; a timer ends whatever dialog shows.
    bool skinnedDialog = false;
    TTimer closeDialog(nullptr);
    closeDialog.SetInterval(1000);
    closeDialog.SetOnTimer([&](TObject*) {
      TCustomForm* shown = ::Screen->ActiveForm();
      if (!shown) return;
      skinnedDialog = dynamic_cast<TspOpenDlgForm*>(shown) && IsWindowVisible(shown->Handle());
      shown->ModalResult = mrCancel;
    });
    TOpenDialog open(nullptr);
    EXPECT_FALSE(open.Execute());
    closeDialog.SetEnabled(false);
    EXPECT_TRUE(skinnedDialog) << "TOpenDialog did not show the skinned dialog";
    // Should the click miss, the loop still ends.
    safety = std::make_unique<TTimer>(nullptr);
    safety->SetInterval(10000);
    safety->SetOnTimer([&](TObject*) {
      timedOut = true;
      mainForm.Close();
    });
    mainForm.Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(mainForm.Handle()) != FALSE; }));
    windows_ = {mainForm.Handle()};
    UpdateAll();
    windows_.clear();
    RECT bounds;
    GetWindowRect(mainForm.Handle(), &bounds);
    EXPECT_EQ(bounds.right - bounds.left, 785);
    EXPECT_EQ(bounds.bottom - bounds.top, 521);
    // The main skin's face: the close button's light cross on the dark caption, the dark job list.
    const POINT close{bounds.left + 768, bounds.top + 16};
    EXPECT_GT(Green(ShownAt(close)), 0x70) << std::hex << ShownAt(close);
    EXPECT_LT(Green(ShownAt(POINT{bounds.left + 765, bounds.top + 10})), 0x50);
    EXPECT_LT(Green(ShownAt(POINT{bounds.left + 250, bounds.top + 250})), 0x40);
    Tool({"xdotool", "mousemove", "--sync", std::to_string(close.x), std::to_string(close.y), "click", "1"});
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
  safety.reset();
  EXPECT_TRUE(splashOnScreen) << "the splash did not reach the screen";
  EXPECT_TRUE(checked);
  EXPECT_FALSE(timedOut) << "the close button's click did not end the program";
}

// The preview as its user meets it: a moving clip added and selected, F5, a second later the
// picture and the moving track bar; F6, the track bar moved, Alt+B and Alt+E, the markers and the
// bar between them over the new position's picture; the options dialog with a row added. Each
// screenshot is kept as a PNG in the test's temporary folder and named in the log.
TEST_F(X11Program, ThePreviewPlaysPausesAndShowsTheMarkersAndTheOptionsShowARowAdded) {
  const std::string shots = ::testing::TempDir() + "tarnwick-preview-shots";
  std::filesystem::create_directories(shots);
  testsupport::TempDir folder;
  const std::string clip = folder / "moving.avi";
  ASSERT_TRUE(testsupport::RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=20", "-c:v", "mpeg4", clip}));
  auto shoot = [&](const RECT& area, const std::string& name) {
    const std::vector<std::uint32_t> pixels = Screenshot(area);
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(area.right - area.left, area.bottom - area.top);
    for (int y = 0; y < bitmap.Height(); ++y) {
      auto* row = static_cast<std::uint32_t*>(bitmap.ScanLine(y));
      for (int x = 0; x < bitmap.Width(); ++x) row[x] = 0xFF000000 | pixels[std::size_t(y * bitmap.Width() + x)];
    }
    TPngImage png;
    png.Assign(&bitmap);
    const std::string path = shots + "/" + name;
    png.SaveToFile(path);
    std::printf("screenshot: %s\n", path.c_str());
    return pixels;
  };
  // Distinct colours in a screenshot: a picture has many, an empty area one or two.
  auto colours = [](const std::vector<std::uint32_t>& pixels) {
    std::vector<std::uint32_t> sorted = pixels;
    std::sort(sorted.begin(), sorted.end());
    return std::unique(sorted.begin(), sorted.end()) - sorted.begin();
  };
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](tarnwick::TMainForm& form) {
    const RECT bounds = ShowWithJob(form, std::make_unique<TConvertJob>(clip));
    auto at = [&](int x, int y) { return std::vector<std::string>{std::to_string(bounds.left + x), std::to_string(bounds.top + y)}; };
    auto click = [&](int x, int y) {
      const auto p = at(x, y);
      Tool({"xdotool", "mousemove", "--sync", p[0], p[1], "click", "1"});
      PumpFor(300);
    };
    auto key = [&](const char* keys) {
      Tool({"xdotool", "key", keys});
      PumpFor(300);
    };
    // The window takes the keys once clicked; the job is selected as "Add Files" leaves it.
    click(400, 420);
    form.lvFileList->Items()->Item(0)->SetSelected(true);
    form.lvFileList->SetFocus();
    PumpFor(300);
    ASSERT_EQ(form.lvFileList->SelCount(), 1);
    key("F5");
    PumpUntil([&] { return form.Preview().Decoder() != nullptr; }, 3000);
    PumpFor(1000);
    ASSERT_NE(form.Preview().Decoder(), nullptr);
    const RECT window{bounds.left, bounds.top, bounds.right, bounds.bottom};
    const RECT area{bounds.left + 531, bounds.top + 38, bounds.left + 775, bounds.top + 222};
    shoot(window, "1-playing.png");
    EXPECT_GT(colours(Screenshot(area)), 8) << "no picture in the preview area";
    const int moving = form.tbPreview->Value();
    EXPECT_GT(moving, 0) << "the track bar does not move";

    key("F6");
    PumpFor(400);
    EXPECT_EQ(form.Preview().Decoder()->GetState(), dsPaused);
    // The track bar dragged to 5 s, the start there; to 15 s, the end.
    auto drag = [&](int seconds) {
      const int thumb = 541 + 8 + (179 - 16) * form.tbPreview->Value() / std::max(1, form.tbPreview->MaxValue());
      const int target = 541 + 8 + (179 - 16) * seconds / 20;
      const auto from = at(thumb, 240), to = at(target, 240);
      Tool({"xdotool", "mousemove", "--sync", from[0], from[1], "mousedown", "1", "mousemove", "--sync", to[0], to[1],
            "mouseup", "1"});
      PumpFor(500);
    };
    drag(5);
    key("alt+b");
    drag(15);
    key("alt+e");
    PumpFor(500);
    TConvertJob* previewed = form.Preview().Job();
    ASSERT_NE(previewed, nullptr);
    EXPECT_GT(previewed->Settings.TrimStart, 0);
    EXPECT_GT(previewed->Settings.TrimEnd, previewed->Settings.TrimStart);
    EXPECT_TRUE(form.imgStartTime->Visible());
    EXPECT_TRUE(form.imgEndTime->Visible());
    EXPECT_GT(form.StartEndTimeShape->Width(), 20);
    shoot(window, "2-markers.png");

    // The options with a row added and selected.
    TTimer shootOptions(nullptr);
    shootOptions.SetInterval(1500);
    shootOptions.SetOnTimer([&](TObject*) {
      shootOptions.SetEnabled(false);
      auto* options = dynamic_cast<tarnwick::TOptionForm*>(::Screen->ActiveForm());
      if (!options) return;
      options->btnAddClick(nullptr);
      options->edtExt->SetText(".mkv");
      options->edtNote->SetText("Matroska");
      options->cbDecoderMode->SetItemIndex(3);
      options->btnSaveClick(nullptr);
      PumpFor(500);
      RECT dialog;
      GetWindowRect(options->Handle(), &dialog);
      const auto pixels = shoot(dialog, "3-options.png");
      EXPECT_GT(colours(pixels), 8);
      options->ModalResult = mrCancel;
    });
    tarnwick::MainFormTestPeer::actOptionExecute(form);
    tarnwick::MainFormTestPeer::actStopPreviewExecute(form);
    form.Close();
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
}


// Long enough for three ticks in an optimised build too, which converts such a clip about six
// times faster than the instrumented one.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kUsersRunSeconds = 120;
#else
constexpr int kUsersRunSeconds = 300;
#endif

// The user's run: "Preview Movie" checked, a clip long enough for several ticks dropped, taken
// with the output settings, started with F9; at the second tick the window shows the row
// "Processing", the gauge, the hint line, the target and the live frame upright in the preview.
TEST_F(X11Conversion, AUsersRunShowsItsProgressAndTheLiveFrame) {
  const std::string clip = RedOverBlue(kUsersRunSeconds);
  bool shot = false;
  std::string runLength;
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](tarnwick::TMainForm& form) {
    form.Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form.Handle()) != FALSE; }));
    windows_ = {form.Handle()};
    UpdateAll();
    DropOnList(form, clip);
    ASSERT_EQ(form.Jobs().size(), 1u);
    TConvertJob& job = *form.Jobs()[0];
    EXPECT_EQ(tarnwick::JobCellText(job, tarnwick::jcStatus), "Queue");
    EXPECT_EQ(tarnwick::JobCellText(job, tarnwick::jcTargetFormat), "AVI");
    // Once, from the second tick on and once the gauge has moved (a loaded machine converts the
    // first percent slowly), the screen is read while the run goes on.
    TTimer look(nullptr);
    look.SetInterval(200);
    look.SetOnTimer([&](TObject*) {
      if (shot || !form.IsConverting() || TimeUsed(HintLine(form)) < 2 || form.Gauge->Value() < 1) return;
      shot = true;
      UpdateAll();
      const RECT bounds = WindowRect(form);
      const std::vector<std::uint32_t> pixels = Screenshot(bounds);
      SavePng(pixels, bounds.right - bounds.left, bounds.bottom - bounds.top, ShotPath("users-run-mid.png"));
      EXPECT_EQ(job.State, jsProcessing);
      EXPECT_EQ(tarnwick::JobCellText(job, tarnwick::jcStatus), "Processing");
      EXPECT_LE(form.Gauge->Value(), 99);
      EXPECT_NE(HintLine(form).find("Percent:"), std::string::npos) << HintLine(form);
      EXPECT_EQ(form.lblTargetFile->Caption(), job.OutputPath);
      // The live frame, upright: red in the preview area's upper part, blue in its lower part.
      const TPoint area = form.PreviewImage->ClientToScreen(TPoint{0, 0});
      const int w = form.PreviewImage->Width(), h = form.PreviewImage->Height();
      const std::uint32_t upper = ShownAt(POINT{area.x + w / 2, area.y + h / 2 - h / 6});
      const std::uint32_t lower = ShownAt(POINT{area.x + w / 2, area.y + h / 2 + h / 6});
      EXPECT_GT(Red(upper), 180) << std::hex << upper;
      EXPECT_LT(Blue(upper), 80) << std::hex << upper;
      EXPECT_GT(Blue(lower), 180) << std::hex << lower;
      EXPECT_LT(Red(lower), 80) << std::hex << lower;
    });
    Tool({"xdotool", "key", "F9"});
    PumpUntil([&] { return job.State.load() == jsCompleted || job.State.load() == jsFailed; }, 120000);
    look.SetEnabled(false);
    runLength = HintLine(form);
    EXPECT_EQ(job.State, jsCompleted) << job.GetFailureReason();
    const testsupport::ProbedFile probe = testsupport::Ffprobe(job.OutputPath);
    EXPECT_TRUE(probe.ok) << job.OutputPath;
    EXPECT_EQ(probe.countOfType("video"), 1);
    EXPECT_EQ(probe.countOfType("audio"), 1);
    form.Close();
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
  EXPECT_TRUE(shot) << "the run ended before its second tick or with the gauge at 0: " << runLength;
  EXPECT_EQ(launcher->opened.size(), 1u);
  EXPECT_EQ(power->requests, 0);
}

}  // namespace
