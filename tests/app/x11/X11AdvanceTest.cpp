// The per-job settings dialog on the X11 host as its user meets it: opened with "Accurate Settings"
// over a previewed clip, its three pages shot, then Auto Crop, a crop rectangle dragged on the
// paused source and the output view with Fix Aspect Ratio, each kept as a PNG and looked at.
// The dialog's headers come before the fixtures', which bring Xlib's macros; the Ex memo's header
// clashes with the list view's names there, so the report is read as the memo it is.
#include <cmath>
#include <cstdlib>

#include "app/AdvanceSettingsFrm.h"
#include "app/EditProfileFrm.h"
#include "app/FormatPanels.h"
#include "app/OutputSettingsFrm.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Panel.h"
#include "skin/controls/StdLabel.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/SkinTabs.h"

#include "X11ProgramSupport.h"

namespace {

using namespace x11app;

constexpr int kClipWidth = 320, kClipHeight = 240;
// The coloured picture inside the clip's black border.
constexpr int kBorderX = 24, kBorderY = 16;
// The dialog skin's colours: the panel round the preview, and the report's field and text.
constexpr std::uint32_t kPanel = 0x242933, kField = 0x15181E, kFieldText = 0xE8EBF1;

bool Near(std::uint32_t shown, std::uint32_t wanted, int tolerance) {
  return std::abs(Red(shown) - Red(wanted)) <= tolerance && std::abs(Green(shown) - Green(wanted)) <= tolerance &&
         std::abs(Blue(shown) - Blue(wanted)) <= tolerance;
}

class X11Advance : public X11Program {
 protected:
  // 320 x 240 of 20 seconds with sound: a black border of 24 and 16 pixels round a blue picture
  // with an orange block, so that Auto Crop has something to find.
  std::string BorderedClip() {
    const std::string path = clips_ / "bordered.avi";
    std::string errors;
    EXPECT_TRUE(testsupport::RunFfmpeg(
        {"-f", "lavfi", "-i", "color=c=0x3070E0:s=272x208:r=25:d=20,drawbox=x=150:y=60:w=80:h=90:color=0xF09020:t=fill",
         "-f", "lavfi", "-i", "sine=frequency=440:d=20", "-vf", "pad=320:240:24:16:black", "-c:v", "mpeg4", "-q:v",
         "2", "-c:a", "mp3", "-shortest", path},
        &errors))
        << errors;
    return path;
  }

  // A left click at (x, y) of `control`'s client area, as the user gives it.
  void ClickOn(TControl* control, int x, int y, DWORD settle = 400) {
    const TPoint at = control->ClientToScreen(TPoint{x, y});
    Tool({"xdotool", "mousemove", "--sync", std::to_string(at.x), std::to_string(at.y), "click", "1"});
    PumpFor(settle);
  }
  void ClickOn(TControl* control) { ClickOn(control, control->Width() / 2, control->Height() / 2); }
  void ClickTab(tarnwick::TAdvanceForm& dialog, int index) {
    const TRect tab = dialog.PageControl->TabRect(index);
    ClickOn(dialog.PageControl, int(tab.left + tab.right) / 2, int(tab.top + tab.bottom) / 2, 800);
  }

  // The dialog on the screen, kept as `name`; its pixels.
  std::vector<std::uint32_t> Shoot(TForm& form, const std::string& name) {
    UpdateAll();
    RECT bounds;
    GetWindowRect(form.Handle(), &bounds);
    std::vector<std::uint32_t> pixels = Screenshot(bounds);
    SavePng(pixels, bounds.right - bounds.left, bounds.bottom - bounds.top, ShotPath(name));
    return pixels;
  }
  // The screen's colour at (x, y) of `control`'s client area.
  std::uint32_t At(TControl* control, int x, int y) {
    const TPoint at = control->ClientToScreen(TPoint{x, y});
    return ShownAt(POINT{at.x, at.y});
  }
  // Whether `control`'s area (x0, y0)-(x1, y1) shows `colour` somewhere.
  bool Shows(TControl* control, int x0, int y0, int x1, int y1, std::uint32_t colour) {
    const TPoint from = control->ClientToScreen(TPoint{x0, y0});
    const TPoint to = control->ClientToScreen(TPoint{x1, y1});
    const std::vector<std::uint32_t> pixels = Screenshot(RECT{from.x, from.y, to.x, to.y});
    return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
  }
  static std::vector<int> Crops(tarnwick::TAdvanceForm& dialog) {
    return {int(dialog.edtCropLeft->Value()), int(dialog.edtCropTop->Value()), int(dialog.edtCropRight->Value()),
            int(dialog.edtCropBottom->Value())};
  }

  testsupport::TempDir clips_;
};

// What the user sees of the dialog over a previewed clip, page by page; then the crop by the
// button, by a dragged rectangle, and the output view with its bars; OK gives the job the crop.
TEST_F(X11Advance, AccurateSettingsShowsItsPagesAndCropsByButtonAndByMouse) {
  const std::string clip = BorderedClip();
  bool inDialog = false;
  bool okPressed = false;
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](tarnwick::TMainForm& form) {
    auto job = std::make_unique<TConvertJob>(clip);
    ASSERT_TRUE(job->AnalyseSource());
    TConvertJob* added = job.get();
    const RECT bounds = ShowWithJob(form, std::move(job));
    Tool({"xdotool", "mousemove", "--sync", std::to_string(bounds.left + 400), std::to_string(bounds.top + 420),
          "click", "1"});
    PumpFor(300);
    form.lvFileList->Items()->Item(0)->SetSelected(true);
    PumpFor(300);
    ASSERT_EQ(form.lvFileList->SelCount(), 1);

    // The dialog is looked at from a timer: it runs modally inside the menu's click.
    TTimer look(nullptr);
    look.SetInterval(200);
    look.SetOnTimer([&](TObject*) {
      auto* dialog = dynamic_cast<tarnwick::TAdvanceForm*>(::Screen->ActiveForm());
      if (!dialog || !IsWindowVisible(dialog->Handle())) return;
      look.SetEnabled(false);
      inDialog = true;
      windows_ = {dialog->Handle()};
      // A check that stops this early still closes the dialog, so the program can end.
      struct CancelUnlessDone {
        tarnwick::TAdvanceForm* dialog;
        bool& done;
        ~CancelUnlessDone() {
          if (!done) dialog->ModalResult = mrCancel;
          done = true;
        }
      } cancel{dialog, okPressed};
      TConvertJob& edited = *added;

      // ---- "Edit": the running preview's picture, paused by its button ----
      ASSERT_TRUE(PumpUntil([&] { return dialog->FrameBitmap() != nullptr; }, 30000)) << "no frame reached the dialog";
      // A busy machine may start the preview late: the button reads "Pause" once it runs.
      ASSERT_TRUE(PumpUntil([&] { return dialog->btnPlayPause->Caption() == "Pause"; }, 30000));
      ClickOn(dialog->btnPlayPause, 20, 14, 400);
      EXPECT_TRUE(PumpUntil([&] { return dialog->btnPlayPause->Caption() == "Play"; }, 30000));
      EXPECT_EQ(form.Preview().Decoder()->GetState(), dsPaused);
      PumpFor(400);
      Shoot(*dialog, "advance-1-edit.png");
      EXPECT_EQ(dialog->lblStartTime->Caption(), "00:00:00 ");
      EXPECT_EQ(dialog->lblEndTime->Caption(), "00:00:20 ");
      ASSERT_EQ(dialog->FrameBitmap()->Width(), kClipWidth);
      TControl* image = dialog->PreviewImage;
      const TRect picture = dialog->PictureRect();
      const int ox = int(picture.left), oy = int(picture.top);
      ASSERT_EQ(picture.right - picture.left, kClipWidth);
      // The picture in its place: black border, the blue inside, margins in the panel's colour, and the green
      // outline round the whole frame while nothing is cropped.
      EXPECT_TRUE(Near(At(image, ox + 60, oy + 30), 0x3070E0, 40)) << std::hex << At(image, ox + 60, oy + 30);
      EXPECT_TRUE(Near(At(image, ox + 10, oy + 120), 0x000000, 24)) << std::hex << At(image, ox + 10, oy + 120);
      EXPECT_EQ(At(image, ox + 160, oy), 0x00FF00u);
      EXPECT_EQ(At(image, ox, oy + 120), 0x00FF00u);
      EXPECT_EQ(At(image, ox - 3, oy + 120), kPanel);
      // The outlined caption "Source File: ..." on the margin: white round black.
      EXPECT_TRUE(Shows(image, 3, 3, 160, 20, 0xFFFFFF));
      EXPECT_TRUE(Shows(image, 3, 3, 160, 20, 0x000000));
      // The markers at both ends of the bar and the lime span between them.
      EXPECT_EQ(dialog->imgStartTime->Left(), dialog->MarkerMinX());
      EXPECT_EQ(dialog->imgEndTime->Left(), dialog->MarkerMaxX());
      EXPECT_EQ(At(dialog->imgStartTime, 4, 1), 0x00A000u);
      EXPECT_EQ(At(dialog->imgEndTime, 4, 1), 0xC00000u);
      EXPECT_EQ(At(dialog->StartEndTimeShape, dialog->StartEndTimeShape->Width() / 2, 2), 0x00FF00u);
      EXPECT_TRUE(IsWindowVisible(dialog->edtCropLeft->Handle()));

      // ---- "Output Settings": the output settings dialog's page with the job's format ----
      ClickTab(*dialog, 1);
      ASSERT_EQ(dialog->PageControl->ActivePage(), dialog->tsOutputSettings);
      EXPECT_EQ(dialog->Width(), 705);
      EXPECT_EQ(dialog->Height(), 690);
      Shoot(*dialog, "advance-2-output-settings.png");
      const TProfileFormat format = TProfileFormat(edited.GetProfile()->Format);
      EXPECT_TRUE(dialog->OutputPage->Radio(format)->Checked());
      EXPECT_EQ(dialog->OutputPage->cbProfiles->Text(), edited.GetProfile()->ProfileName);
      EXPECT_EQ(dialog->edtName->Text(), edited.OutputPath);
      // The banner's icons: many colours over the format row.
      {
        TControl* page = dialog->OutputPage->MainPanel;
        const TPoint from = page->ClientToScreen(TPoint{13, 0}), to = page->ClientToScreen(TPoint{650, 83});
        std::vector<std::uint32_t> banner = Screenshot(RECT{from.x, from.y, to.x, to.y});
        std::sort(banner.begin(), banner.end());
        EXPECT_GT(std::unique(banner.begin(), banner.end()) - banner.begin(), 40) << "no banner";
      }
      // The format's settings panel stands in the page's settings area, and shows on the screen.
      tarnwick::TSettingsPanel* panel = dialog->OutputPage->ProfileEditor()->Panel(format);
      EXPECT_TRUE(IsWindowVisible(panel->Handle()));
      EXPECT_EQ(panel->ClientToScreen(TPoint{0, 0}).y, dialog->OutputPage->VideoPanel->ClientToScreen(TPoint{0, 0}).y);

      // ---- "Detail": the report in the fixed-pitch face ----
      ClickTab(*dialog, 2);
      ASSERT_EQ(dialog->PageControl->ActivePage(), dialog->tbDetail);
      Shoot(*dialog, "advance-3-detail.png");
      auto* memo = dynamic_cast<TMemo*>(dialog->FindComponent("DetailMemo"));
      ASSERT_NE(memo, nullptr);
      ASSERT_GT(memo->Lines()->Count(), 20);
      EXPECT_EQ(memo->Lines()->Strings(1), " Source File           : " + clip);
      EXPECT_EQ(memo->Lines()->Strings(7), " Video Size            : 320 x 240 pixels");
      EXPECT_EQ(memo->Font()->Name(), "Fixedsys");
      EXPECT_EQ(At(memo, memo->Width() - 30, memo->Height() - 8), kField);
      EXPECT_TRUE(Shows(memo, 4, 4, 300, 40, kFieldText)) << "no text in the report's first lines";

      // ---- Back on "Edit": Auto Crop finds the border ----
      ClickTab(*dialog, 0);
      ASSERT_EQ(dialog->PageControl->ActivePage(), dialog->tbVisualAdjust);
      ClickOn(dialog->btnAutoCrop);
      const std::vector<int> found = Crops(*dialog);
      // Left and Top count the border; Right and Bottom also take in the picture's last column
      // and row. The encoder may soften an edge by a pixel.
      const int wanted[] = {kBorderX, kBorderY, kBorderX + 1, kBorderY + 1};
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(found[std::size_t(i)], wanted[i], 2) << "crop " << i;
      Shoot(*dialog, "advance-4-auto-crop.png");
      EXPECT_EQ(At(image, ox + found[0], oy + 120), 0x00FF00u) << "the outline on the left crop";
      EXPECT_EQ(At(image, ox + 160, oy + found[1]), 0x00FF00u) << "the outline on the top crop";

      // ---- A rectangle dragged on the paused source from (200, 150) up to (60, 40) ----
      {
        const TPoint from = image->ClientToScreen(TPoint{ox + 200, oy + 150});
        const TPoint to = image->ClientToScreen(TPoint{ox + 60, oy + 40});
        Tool({"xdotool", "mousemove", "--sync", std::to_string(from.x), std::to_string(from.y), "mousedown", "1",
              "mousemove", "--sync", std::to_string((from.x + to.x) / 2), std::to_string((from.y + to.y) / 2),
              "mousemove", "--sync", std::to_string(to.x), std::to_string(to.y), "mouseup", "1"});
        PumpFor(600);
      }
      EXPECT_EQ(Crops(*dialog), (std::vector<int>{60, 40, kClipWidth - 200, kClipHeight - 150}));
      EXPECT_EQ(dialog->PreviewImage->Cursor(), crCross);
      Shoot(*dialog, "advance-5-dragged-crop.png");
      EXPECT_EQ(At(image, ox + 60, oy + 95), 0x00FF00u);
      EXPECT_EQ(At(image, ox + 199, oy + 95), 0x00FF00u);
      EXPECT_EQ(At(image, ox + 130, oy + 40), 0x00FF00u);
      EXPECT_EQ(At(image, ox + 130, oy + 149), 0x00FF00u);
      EXPECT_NE(At(image, ox + 130, oy + 95), 0x00FF00u);

      // ---- The output view with Fix Aspect Ratio: the cropped 140 x 110 between black bars ----
      if (!dialog->chkFixAspectRatio->Checked()) ClickOn(dialog->chkFixAspectRatio, 8, 10);
      ClickOn(dialog->chkOutputMovie, 8, 10, 800);
      ASSERT_TRUE(dialog->chkFixAspectRatio->Checked());
      ASSERT_TRUE(dialog->chkOutputMovie->Checked());
      Shoot(*dialog, "advance-6-output-view.png");
      const TVideoProfile* shown = dialog->ShownProfile();
      ASSERT_NE(shown, nullptr);
      const int ow = shown->Width > 0 ? shown->Width : 140, oh = shown->Height > 0 ? shown->Height : 110;
      const TRect output = dialog->PictureRect();
      EXPECT_EQ(output.right - output.left, ow);
      EXPECT_EQ(output.bottom - output.top, oh);
      const int px = int(output.left), py = int(output.top);
      const double outputAspect = double(ow) / oh, pictureAspect = 140.0 / 110.0;
      if (outputAspect >= pictureAspect) {
        const int excess = int(std::trunc(ow - oh * pictureAspect));
        const int first = excess / 2 - (excess / 2) % 2;
        if (first > 0) { EXPECT_EQ(At(image, px + first / 2, py + oh / 2), 0x000000u) << "no left bar"; }
        if (excess - first > 0) { EXPECT_EQ(At(image, px + ow - 1 - (excess - first) / 2, py + oh / 2), 0x000000u); }
      } else {
        const int excess = int(std::trunc(oh - ow / pictureAspect));
        const int first = excess / 2 - (excess / 2) % 2;
        if (first > 0) { EXPECT_EQ(At(image, px + ow / 2, py + first / 2), 0x000000u) << "no top bar"; }
      }
      // The middle of the cropped picture is the blue inside the border (the orange block lies
      // right of it).
      EXPECT_TRUE(Near(At(image, px + ow / 4, py + oh / 2), 0x3070E0, 40)) << std::hex << At(image, px + ow / 4, py + oh / 2);
      EXPECT_EQ(At(image, px - 3, py + oh / 2), kPanel);
      EXPECT_TRUE(Shows(image, 3, 3, 200, 40, 0xFFFFFF)) << "no \"Profile:\" caption";

      ClickOn(dialog->btnOk);
      EXPECT_EQ(dialog->ModalResult, mrOk);
      windows_.clear();
    });
    look.SetEnabled(true);

    // "Accurate Settings" of the player menu, as the user finds it.
    Tool({"xdotool", "mousemove", "--sync", std::to_string(bounds.left + 755), std::to_string(bounds.top + 277),
          "click", "1"});
    PumpFor(600);
    TspSkinMenu* menus = form.SkinnedForm()->SkinMenu();
    ASSERT_NE(menus->LastWindow(), nullptr) << "the player menu did not open";
    TspSkinPopupWindow* menu = menus->LastWindow();
    int index = -1;
    for (int i = 0; i < menu->ItemCount(); ++i)
      if (menu->Item(i)->MenuItem()->Caption() == "Accurate Settings") index = i;
    ASSERT_GE(index, 0);
    const TRect item = menu->Item(index)->ObjectRect;
    const TPoint at = menu->ClientToScreen(TPoint{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    Tool({"xdotool", "mousemove", "--sync", std::to_string(at.x), std::to_string(at.y), "click", "1"});
    PumpUntil([&] { return okPressed && dynamic_cast<tarnwick::TAdvanceForm*>(::Screen->ActiveForm()) == nullptr; },
              120000);
    look.SetEnabled(false);
    EXPECT_TRUE(inDialog) << "the dialog did not show";
    // OK gave the job the dragged crop and the fixed aspect.
    EXPECT_EQ(added->Settings.CropLeft, 60);
    EXPECT_EQ(added->Settings.CropTop, 40);
    EXPECT_EQ(added->Settings.CropRight, kClipWidth - 200);
    EXPECT_EQ(added->Settings.CropBottom, kClipHeight - 150);
    EXPECT_TRUE(added->Settings.FixAspectRatio);
    form.Close();
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
}

}  // namespace
