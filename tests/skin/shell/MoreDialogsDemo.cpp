// moredialogs_demo [seconds [shot.png]]: on the X11 host with the program's dialog skin, the open
// picture dialog over a folder of generated BMP and PNG pictures (one selected, stretch on), the
// skin dialog on the program's skin folder with the sample showing, and the sound dialog. Each
// closes once it has been up for the given seconds (6 by default) unless answered first, and is
// saved as shot-N.png when a file name is given; the answers are printed. For a look under Xvfb.
// Not a test.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DialogDemoSupport.h"
#include "host/Start.h"
#include "skin/data/SkinData.h"
#include "skin/shell/PictureDialogs.h"
#include "skin/shell/PreviewDialogs.h"
#include "skin/shell/ShellFolders.h"
#include "skin/shell/ShellListView.h"
#include "skin/shell/SkinOpenSkinDialog.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Bitmap.h"
#include "vcl/Forms.h"
#include "vcl/PngImage.h"

namespace {

// A landscape: a sky fading to the horizon, a sun and hills, coloured by the seed.
std::unique_ptr<TBitmap> MakePicture(int width, int height, int seed) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(width, height);
  const int horizon = height * 3 / 5, sunX = width * (1 + seed) / 6, sunY = horizon / 2, sunR = height / 8;
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<std::uint32_t*>(bitmap->ScanLine(y));
    for (int x = 0; x < width; ++x) {
      std::uint32_t r, g, b;
      const int hill = horizon + int(height / 10 * ((x * (seed + 2) / 37) % 7 - 3) / 3);
      if ((x - sunX) * (x - sunX) + (y - sunY) * (y - sunY) < sunR * sunR) {
        r = 255, g = 220 - std::uint32_t(seed) * 30, b = 90;
      } else if (y < hill) {
        r = std::uint32_t(40 + 150 * y / horizon), g = std::uint32_t(80 + 90 * y / horizon), b = 200;
      } else {
        r = std::uint32_t(30 + seed * 30), g = std::uint32_t(120 - 40 * (y - hill) / height), b = 50;
      }
      row[x] = 0xFF000000 | (r << 16) | (g << 8) | b;
    }
  }
  return bitmap;
}

}  // namespace

int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  testsupport::demo::ApplyDarkSystemColors();  // the classic parts in the program's dark colours
  const auto skins = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick";
  char pattern[] = "/tmp/moredialogs_demo.XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  const std::string base = pattern;
  const std::string pictures = base + "/Pictures";
  const std::string sounds = base + "/Sounds";
  std::filesystem::create_directories(pictures + "/Holidays");
  std::filesystem::create_directories(sounds);
  for (const char* file : {"door bell.wav", "rain.wav", "theme.ogg", "voice memo.mp3"})
    std::ofstream(sounds + "/" + file) << std::string(2000, 'x');
  {
    ApplicationScope scope;
    Application->Initialize();
    ShellControlsUnit unit;
    TspSkinData skin(nullptr);
    if (!skin.LoadFromFile((skins / "Skin.ini").string())) return 1;

    int seed = 0;
    for (const char* name : {"sunset", "harbour", "mountains"}) {
      MakePicture(320 + seed * 80, 240, seed)->SaveToFile(pictures + "/" + name + ".bmp");
      ++seed;
    }
    for (const char* name : {"portrait", "garden"}) {
      TPngImage png;
      png.Assign(MakePicture(200, 300, seed++).get());
      png.SaveToFile(pictures + "/" + name + ".png");
    }

    dialogdemo::DialogCloser closer(*session, unsigned(argc > 1 ? std::atoi(argv[1]) : 6), argc > 2 ? argv[2] : "");
    const auto selectIn = [](TspOpenDlgForm* form, const std::string& name) {
      TspSkinFileListView* list = form->FLV;
      for (int i = 0; i < list->FolderCount(); ++i)
        if (list->GetFolder(i)->DisplayName() == name) list->SetItemIndex(i);
    };

    TspSkinOpenPictureDialog picture(nullptr);
    picture.SetSkinData(&skin);
    picture.SetCtrlSkinData(&skin);
    picture.Filter = "Pictures (*.bmp;*.png)|*.bmp;*.png|" + picture.Filter;
    picture.InitialDir = pictures;
    picture.StretchPicture = true;
    closer.WhenShown = [&](TCustomForm* form) {
      if (auto* dialog = dynamic_cast<TspOpenDlgForm*>(form)) selectIn(dialog, "harbour.bmp");
    };
    std::printf("picture: %s\n", picture.Execute() ? picture.FileName().c_str() : "cancelled");

    TspOpenSkinDialog skinDialog(nullptr);
    skinDialog.SetSkinData(&skin);
    skinDialog.SetCtrlSkinData(&skin);
    skinDialog.FilterIndex = 2;
    skinDialog.SetFileName((skins / "MainSkin.ini").string());
    closer.WhenShown = [&](TCustomForm* form) {
      if (auto* dialog = dynamic_cast<TspOpenDlgForm*>(form)) selectIn(dialog, "Skin.ini");
    };
    std::printf("skin: %s\n", skinDialog.Execute() ? skinDialog.FileName().c_str() : "cancelled");

    TspSkinOpenSoundDialog sound(nullptr);
    sound.SetSkinData(&skin);
    sound.SetCtrlSkinData(&skin);
    sound.InitialDir = sounds;
    sound.Filter = "Sounds (*.wav;*.ogg;*.mp3)|*.wav;*.ogg;*.mp3|All files|*.*";
    sound.OnPlayButtonClick = [&](TObject*) { std::printf("play %s\n", sound.GetSelectedFile().c_str()); };
    sound.OnStopButtonClick = [&](TObject* sender) {
      std::printf("stop (%s)\n", sender == &sound ? "dialog closed" : "button");
    };
    closer.WhenShown = [&](TCustomForm* form) {
      if (auto* dialog = dynamic_cast<TspOpenDlgForm*>(form)) selectIn(dialog, "rain.wav");
    };
    std::printf("sound: %s\n", sound.Execute() ? sound.FileName().c_str() : "cancelled");
    std::fflush(stdout);
  }
  std::filesystem::remove_all(base);
  return 0;
}
