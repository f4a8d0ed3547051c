// shellviews_demo [seconds [shot.png]]: a frame-mode form with the program's dialog skin holding the
// shell combo box over the file list, linked to a folder tree, and the drive combo, directory list,
// file list with its file edit and filter combo chained below, over a temporary folder of sample
// files; after a quarter of the time the file list shows large icons, after half of it the shell
// combo's list opens. Closes after a while (8 seconds by default); with a file name the screen is
// saved as a PNG picture in the report view, as name-2.png in the icon view and as name-3.png with
// the drop-down open. For looking at it under Xvfb. Not a test.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/Start.h"
#include "skin/controls/Panel.h"
#include "skin/controls/ScrollBar.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/DriveComboBox.h"
#include "skin/shell/FileCtrls.h"
#include "skin/shell/FilterComboBox.h"
#include "skin/shell/ShellComboBox.h"
#include "skin/shell/ShellListView.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Bitmap.h"
#include "vcl/Forms.h"
#include "vcl/PngImage.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timer.h"

namespace {

template <class T>
T* Place(TComponent* owner, TWinControl* parent, TRect r) {
  auto* control = new T(owner);
  control->SetParent(parent);
  control->SetBoundsRect(r);
  return control;
}

TspSkinScrollBar* Bar(TComponent* owner, TWinControl* parent, TspSkinData* skin, bool vertical) {
  auto* bar = new TspSkinScrollBar(owner);
  if (vertical) {
    bar->SetKind(sbVertical);
    bar->SetSkinDataName("vscrollbar");
  }
  bar->SetParent(parent);
  bar->SetSkinData(skin);
  if (vertical) {
    bar->SetWidth(19);
    bar->SetAlign(alRight);
  } else {
    bar->SetHeight(19);
    bar->SetAlign(alBottom);
  }
  return bar;
}

void SaveScreen(platform::PlatformSession& session, const std::string& name) {
  if (name.empty()) return;
  auto screen = session.host().ReadScreen(RECT{0, 0, 980, 700});
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(screen->width(), screen->height());
  for (int y = 0; y < screen->height(); ++y) {
    auto* row = static_cast<std::uint32_t*>(bitmap.ScanLine(y));
    for (int x = 0; x < screen->width(); ++x) row[x] = 0xFF000000 | screen->Pixel(x, y);
  }
  TPngImage png;
  png.Assign(&bitmap);
  png.SaveToFile(name);
}

}  // namespace

int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  testsupport::demo::ApplyDarkSystemColors();  // the classic parts in the program's dark colours
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick";
  char pattern[] = "/tmp/shellviews_demo.XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  const std::string base = pattern;
  const std::string videos = base + "/Videos";
  for (const char* sub : {"Holidays", "Concerts", "Interviews"}) std::filesystem::create_directories(videos + "/" + sub);
  std::size_t size = 300;
  for (const char* file : {"beach.avi", "city walk.mp4", "notes.txt", "concert.mkv", "interview.wmv", "readme"}) {
    std::ofstream(videos + "/" + file) << std::string(size *= 5, 'x');
  }
  {
    ApplicationScope scope;
    Application->Initialize();
    ShellControlsUnit unit;
    TspSkinData skin(nullptr);
    if (!skin.LoadFromFile((folder / "Skin.ini").string())) return 1;
    auto* form = new TForm(Application);
    form->SetCaption("Shell views");
    form->SetBounds(20, 20, 940, 640);
    auto* skinned = new TspSkinnedForm(form);
    skinned->SetSkinData(&skin);
    auto* back = Place<TspSkinPanel>(form, form, TRect{0, 0, 940, 640});
    back->SetSkinData(&skin);
    back->SetAlign(alClient);
    back->SetBorderStyle(TspSkinBorderStyle::bvNone);

    auto* treeHolder = Place<TspSkinPanel>(form, back, TRect{8, 8, 258, 368});
    treeHolder->SetSkinData(&skin);
    auto* tree = Place<TspSkinDirTreeView>(form, treeHolder, TRect{0, 0, 10, 10});
    tree->SetVScrollBar(Bar(form, treeHolder, &skin, true));
    tree->SetHScrollBar(Bar(form, treeHolder, &skin, false));
    tree->SetAlign(alClient);
    tree->SetSkinData(&skin);

    auto* combo = Place<TspSkinShellComboBox>(form, back, TRect{266, 8, 918, 29});
    combo->SetSkinData(&skin);
    combo->SetDropDownCount(12);
    auto* listHolder = Place<TspSkinPanel>(form, back, TRect{266, 36, 918, 368});
    listHolder->SetSkinData(&skin);
    auto* list = Place<TspSkinFileListView>(form, listHolder, TRect{0, 0, 10, 10});
    list->SetVScrollBar(Bar(form, listHolder, &skin, true));
    list->SetHScrollBar(Bar(form, listHolder, &skin, false));
    list->SetAlign(alClient);
    list->SetSkinData(&skin);
    list->SetViewStyle(vsReport);
    list->SetShellTreeView(tree);
    combo->SetShellTreeView(tree);
    combo->SetShellListView(list);

    auto* drives = Place<TspSkinDriveComboBox>(form, back, TRect{8, 378, 300, 399});
    drives->SetSkinData(&skin);
    auto* dirs = Place<TspSkinDirectoryListBox>(form, back, TRect{8, 406, 300, 588});
    dirs->SetSkinData(&skin);
    auto* files = Place<TspSkinFileListBox>(form, back, TRect{308, 406, 600, 560});
    files->SetSkinData(&skin);
    files->SetFileType({TspFileAttr::spftNormal, TspFileAttr::spftDirectory});
    auto* edit = Place<TEdit>(form, back, TRect{308, 566, 600, 588});
    auto* filter = Place<TspSkinFilterComboBox>(form, back, TRect{308, 378, 600, 399});
    filter->SetSkinData(&skin);
    filter->SetFilter("All files (*.*)|*.*|Videos (*.avi;*.mp4;*.mkv;*.wmv)|*.avi;*.mp4;*.mkv;*.wmv|Text (*.txt)|*.txt");
    drives->SetDirListBox(dirs);
    dirs->SetFileListBox(files);
    files->SetFileEdit(edit);
    filter->SetFileList(files);

    form->Show();
    tree->SetPath(videos);
    dirs->SetDirectory(videos);
    filter->SetItemIndex(1);
    list->SetItemIndex(3);

    const unsigned seconds = unsigned(argc > 1 ? std::atoi(argv[1]) : 8);
    std::string shotName = argc > 2 ? argv[2] : "";
    int step = 0;
    TTimer steps(nullptr);
    steps.SetInterval(seconds * 1000 / 4);
    steps.SetOnTimer([&](TObject*) {
      if (step == 0) {
        SaveScreen(*session, shotName);
        list->SetViewStyle(vsIcon);
      } else if (step == 1) {
        SaveScreen(*session, shotName.empty() ? "" : shotName.substr(0, shotName.size() - 4) + "-2.png");
        list->SetViewStyle(vsReport);
        combo->DropDown();
      } else if (step == 2) {
        SaveScreen(*session, shotName.empty() ? "" : shotName.substr(0, shotName.size() - 4) + "-3.png");
        combo->CloseUp(false);
      } else {
        Application->Terminate();
      }
      ++step;
    });
    Application->Run();
    delete form;  // before the skin it draws with
  }
  std::filesystem::remove_all(base);
  return 0;
}
