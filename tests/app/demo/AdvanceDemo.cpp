// app_advance_demo [seconds [shot.png]]: the per-job settings dialog on the display host over a
// generated clip, fed one frame with a black border round a coloured picture, and walked through
// its views: the source with "Auto Crop" applied, the output with "Fix Aspect Ratio", the streams
// page, the output page and the report. Each view stays the given seconds (3 by default); with a file name the
// screen is saved late in each (name-1.png, ...). For looking at it under Xvfb. Not a test.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/AdvanceSettingsFrm.h"
#include "app/AppCommon.h"
#include "app/ProgramServices.h"
#include "app/ResourceFrm.h"
#include "app/StartUp.h"
#include "bitmap32/Bitmap32.h"
#include "engine/ConvertJob.h"
#include "engine/ProfileManager.h"
#include "host/Start.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Notebook.h"
#include "skin/shell/SkinTabs.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"
#include "vcl/Bitmap.h"
#include "vcl/Forms.h"
#include "vcl/PngImage.h"
#include "vcl/Timer.h"

namespace {

void SaveScreen(platform::PlatformSession& session, const std::string& fileName) {
  auto screen = session.host().ReadScreen(RECT{0, 0, 1280, 1024});
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(screen->width(), screen->height());
  for (int y = 0; y < screen->height(); ++y) {
    auto* row = static_cast<std::uint32_t*>(bitmap.ScanLine(y));
    for (int x = 0; x < screen->width(); ++x) row[x] = 0xFF000000 | screen->Pixel(x, y);
  }
  TPngImage png;
  png.Assign(&bitmap);
  png.SaveToFile(fileName);
  std::printf("shot %s\n", fileName.c_str());
}

// 320 x 240: black border of 24 and 16 pixels round eight colour bars.
void PaintFrame(Bmp32::TBitmap32& frame) {
  frame.SetSize(320, 240);
  frame.Clear(0xFF000000);
  const Bmp32::TColor32 bars[] = {0xFFC0C0C0, 0xFFC0C000, 0xFF00C0C0, 0xFF00C000,
                                  0xFFC000C0, 0xFFC00000, 0xFF0000C0, 0xFF202020};
  for (int i = 0; i < 8; ++i) frame.FillRectS(24 + i * 34, 16, 24 + (i + 1) * 34, 224, bars[i]);
}

}  // namespace

int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  const unsigned seconds = unsigned(argc > 1 ? std::atoi(argv[1]) : 3);
  const std::string shotName = argc > 2 ? argv[2] : "";
  testsupport::TempDir folder;
  const std::string clip = folder / "bars in a border.avi";
  if (!testsupport::RunFfmpeg({"-f", "lavfi", "-i", "smptebars=size=272x208:rate=25:duration=3", "-f", "lavfi", "-i",
                               "sine=frequency=440:duration=3", "-vf", "pad=320:240:24:16:black", "-c:v", "mpeg4",
                               "-c:a", "mp3", clip})) {
    std::fprintf(stderr, "the clip could not be made\n");
    return 1;
  }
  {
    tarnwick::LibraryStartUp libraries;
    ApplicationScope scope;
    Application->Initialize();
    Application->SetTitle(tarnwick::kProductName);
    tarnwick::ResourceForm = TForm::Create<tarnwick::TResourceForm>(Application, tarnwick::ProgramSkinFolder());
    if (!tarnwick::ResourceForm->LoadMainSkin() || !tarnwick::ResourceForm->LoadFormSkin()) return 1;
    // As the program sets itself up: the skinned message box and the dialog skin's classic colours.
    tarnwick::ProgramServices services(tarnwick::ResourceForm->FormSkinData);
    TProfileManager* manager = tarnwick::ResourceForm->ProfileManager();
    manager->ScanProfiles();

    TConvertJob job(clip);
    if (!job.AnalyseSource()) std::fprintf(stderr, "the clip could not be read\n");
    for (int i = 0; i < manager->GetCount(); ++i)
      if (manager->GetProfile(i)->Format == pfMP4) {
        job.SetProfile(manager->GetProfile(i)->Clone());
        break;
      }
    job.OutputPath = folder / "bars in a border.mp4";
    job.Settings.TrimEnd = 2.5;
    job.Settings.Tags.Title = "Colour bars";
    Bmp32::TBitmap32 frame;
    PaintFrame(frame);

    auto* dialog = TForm::Create<tarnwick::TAdvanceForm>(Application, nullptr, &job);
    int shot = 0;
    const std::vector<std::function<void()>> steps = {
        [&] { dialog->DrawPreview(&frame); },
        [&] { dialog->btnAutoCropClick(); },
        [&] {
          dialog->chkFixAspectRatio->SetChecked(true);
          dialog->chkOutputMovie->SetChecked(true);
        },
        [&] { dialog->spSkinNotebook->SetPageIndex(1); },
        [&] { dialog->PageControl->SelectNextPage(true); },
        [&] { dialog->PageControl->SelectNextPage(true); },
    };
    std::size_t next = 0;
    TTimer step(nullptr);
    step.SetInterval(seconds * 1000);
    // Each tick saves the view the last one set up, then sets up the next.
    step.SetOnTimer([&](TObject*) {
      if (next > 0 && !shotName.empty())
        SaveScreen(*session, shotName.substr(0, shotName.size() - 4) + "-" + std::to_string(++shot) + ".png");
      if (next == steps.size()) {
        step.SetEnabled(false);
        dialog->ModalResult = mrCancel;
        return;
      }
      steps[next++]();
    });
    step.SetEnabled(true);
    std::printf("advance settings: %d\n", dialog->ShowModal());
    step.SetEnabled(false);
    dialog->Free();
    std::fflush(stdout);
    platform::InstallService<platform::MessageBoxService>(nullptr);
    while (Application->ComponentCount() > 0) Application->Components(Application->ComponentCount() - 1)->Free();
  }
  return 0;
}
