// skinmessage_demo [seconds [shot.png]]: installs the skinned message box with the program's dialog skin and
// asks a question through the message-box service on the display host, with a second, custom
// dialog with the "show again" box after it and an error of one long line last; each closes by
// itself after a while (5 seconds by default) unless answered, and the answers are printed; with a
// file name, the screen is saved as a PNG picture while each dialog shows (the second as
// name-2.png, the third as name-2-2.png). For looking at it under Xvfb.
// Not a test.
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <string>

#include "host/Start.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinMessage.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Bitmap.h"
#include "vcl/Forms.h"
#include "vcl/PngImage.h"
#include "vcl/Timer.h"

int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  testsupport::demo::ApplyDarkSystemColors();  // the classic parts in the program's dark colours
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick";
  {
    ApplicationScope scope;
    Application->Initialize();
    Application->SetTitle("Tarnwick");
    TspSkinData skin(nullptr);
    if (!skin.LoadFromFile((folder / "Skin.ini").string())) return 1;
    if (!InstallSkinMessageBox(&skin, &skin)) {
      std::fprintf(stderr, "the skinned message box was not installed\n");
      return 1;
    }
    const unsigned seconds = unsigned(argc > 1 ? std::atoi(argv[1]) : 5);
    std::string shotName = argc > 2 ? argv[2] : "";
    TTimer shoot(nullptr);
    shoot.SetInterval(seconds * 500);
    shoot.SetOnTimer([&](TObject*) {
      if (shotName.empty()) return;
      auto screen = session->host().ReadScreen(RECT{0, 0, 800, 600});
      TBitmap bitmap;
      bitmap.SetPixelFormat(pf32bit);
      bitmap.SetSize(screen->width(), screen->height());
      for (int y = 0; y < screen->height(); ++y) {
        auto* row = static_cast<std::uint32_t*>(bitmap.ScanLine(y));
        for (int x = 0; x < screen->width(); ++x) row[x] = 0xFF000000 | screen->Pixel(x, y);
      }
      TPngImage png;
      png.Assign(&bitmap);
      png.SaveToFile(shotName);
      shotName = shotName.substr(0, shotName.size() - 4) + "-2.png";
    });
    TTimer close(nullptr);
    close.SetInterval(seconds * 1000);
    close.SetOnTimer([&](TObject*) {
      if (TForm* shown = Screen->ActiveForm()) shown->ModalResult = mrCancel;
    });
    const int first = platform::Service<platform::MessageBoxService>().Show(
        "The output folder does not exist.\nCreate it now?", "Tarnwick", MB_YESNOCANCEL | MB_ICONQUESTION);
    std::printf("answer %d\n", first);
    TspSkinMessage message(nullptr);
    message.SetSkinData(&skin);
    message.SetCtrlSkinData(&skin);
    message.ShowAgainFlag = true;
    message.ShowAgainFlagValue = true;
    const int second = message.MessageDlg("Converting may take a while for long videos.", mtInformation,
                                          {mbOK, mbHelp}, 0);
    std::printf("answer %d, show again %d\n", second, int(message.ShowAgainFlagValue));
    // One long line: it wraps, and the path that alone is too wide loses its middle.
    message.ShowAgainFlag = false;
    const int third = message.MessageDlg(
        "The file could not be written because the folder that should hold it is missing or cannot be written: "
        "/home/somebody/Videos/Converted/For the phone/Holidays 2026/Summer by the sea with the whole family/"
        "Day three, the lighthouse and the long walk back/clip-0001-with-a-rather-long-name.mp4",
        mtError, {mbOK}, 0);
    std::printf("answer %d\n", third);
  }
  return 0;
}
