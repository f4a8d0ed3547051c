// filedialog_demo [seconds [shot.png]]: on the X11 host with the program's dialog skin, installs the
// skinned file dialogs and asks through TOpenDialog (several video types, several files),
// SelectDirectory and TSaveDialog over an existing file with the overwrite question, in a temporary
// folder of sample files. Whatever dialog is on top is saved as name-N.png (with a file name) and
// closed once it has been up for the given seconds (6 by default) unless answered first; the answers are printed.
// For looking at it under Xvfb. Not a test.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DialogDemoSupport.h"
#include "host/Start.h"
#include "skin/data/SkinData.h"
#include "skin/shell/ShellFolders.h"
#include "skin/shell/SkinFileDialogService.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Bitmap.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/PngImage.h"
#include "vcl/Strings.h"
#include "vcl/Timer.h"

namespace {

constexpr const char* kAddFilesFilter =
    "All supported files|*.avi;*.mpg;*.mpeg;*.mp4;*.wmv;*.asf;*.mov;*.rm;*.rmvb;*.3gp;*.flv;*.mkv|"
    "AVI files (*.avi)|*.avi|MPEG files (*.mpg;*.mpeg)|*.mpg;*.mpeg|MP4 files (*.mp4)|*.mp4|"
    "Windows Media files (*.wmv;*.asf)|*.wmv;*.asf|All files (*.*)|*.*";

}  // namespace

int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  testsupport::demo::ApplyDarkSystemColors();  // the classic parts in the program's dark colours
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick";
  char pattern[] = "/tmp/filedialog_demo.XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  const std::string base = pattern;
  const std::string videos = base + "/Videos";
  for (const char* sub : {"Holidays", "Concerts", "Output"}) std::filesystem::create_directories(videos + "/" + sub);
  std::size_t size = 300;
  for (const char* file : {"beach.avi", "city walk.mp4", "notes.txt", "concert.mpg", "interview.wmv", "readme"}) {
    std::ofstream(videos + "/" + file) << std::string(size *= 5, 'x');
  }
  {
    ApplicationScope scope;
    Application->Initialize();
    ShellControlsUnit unit;
    TspSkinData skin(nullptr);
    if (!skin.LoadFromFile((folder / "Skin.ini").string())) return 1;
    if (!InstallSkinFileDialog(&skin, &skin)) return 1;

    dialogdemo::DialogCloser closer(*session, unsigned(argc > 1 ? std::atoi(argv[1]) : 6), argc > 2 ? argv[2] : "");

    TOpenDialog open(nullptr);
    open.Title = "Add Files";
    open.Filter = kAddFilesFilter;
    open.InitialDir = videos;
    open.Options.Include(ofAllowMultiSelect);
    const bool opened = open.Execute();
    std::printf("open: %s\n", opened ? open.Files()->Text().c_str() : "cancelled");

    std::string directory = videos;
    const bool chosen = SelectDirectory("Select Directory", "", directory);
    std::printf("folder: %s\n", chosen ? directory.c_str() : "cancelled");

    TSaveDialog save(nullptr);
    save.Filter = "AVI files (*.avi)|*.avi";
    save.DefaultExt = ".avi";
    save.InitialDir = videos;
    save.FileName = "beach";
    save.Options.Include(ofOverwritePrompt);
    const bool saved = save.Execute();
    std::printf("save: %s\n", saved ? save.FileName.c_str() : "cancelled");
    std::fflush(stdout);
  }
  std::filesystem::remove_all(base);
  return 0;
}
