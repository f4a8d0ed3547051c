// shelltree_demo [seconds [shot.png]]: a frame-mode form with the program's dialog skin holding the
// folder tree as the add-folder dialog places it, with a folder four levels below a temporary
// folder selected and its context menu open; closes after a while (5 seconds by default); with a
// file name the screen is saved as a PNG picture while the menu shows. For looking at it under
// Xvfb. Not a test.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/Start.h"
#include "skin/controls/Button.h"
#include "skin/controls/Panel.h"
#include "skin/controls/ScrollBar.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/ShellTreeView.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Bitmap.h"
#include "vcl/Forms.h"
#include "vcl/PngImage.h"
#include "vcl/Timer.h"

// Builds a small folder tree on disk, shows it in a skinned form on a real X11 display, and lets
// three one-shot actions drive the rest: open the menu, save the picture, quit. Controls and skin
// live in an inner block, so they are gone before the temporary folder is removed. A start, folder
// or skin that fails ends the program with 1.
int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  testsupport::demo::ApplyDarkSystemColors();  // the classic parts in the program's dark colours
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick";
  // mkdtemp replaces the six X characters in place, so this has to be a writable array, and the
  // path may be copied only after the call.
  char pattern[] = "/tmp/shelltree_demo.XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  const std::string base = pattern;
  const std::string deep = base + "/Videos/Holidays/2026/Summer";
  std::filesystem::create_directories(deep);
  std::filesystem::create_directories(base + "/Videos/Holidays/2025");
  std::filesystem::create_directories(base + "/Videos/Concerts");
  int result = 0;
  {
    ApplicationScope scope;
    Application->Initialize();
    ShellControlsUnit unit;
    TspSkinData skin(nullptr);
    if (!skin.LoadFromFile((folder / "Skin.ini").string())) return 1;
    auto* form = new TForm(Application);
    form->SetCaption("Add Folder");
    form->SetBounds(40, 40, 380, 460);
    auto* skinned = new TspSkinnedForm(form);
    skinned->SetSkinData(&skin);
    auto* back = new TspSkinPanel(form);
    back->SetParent(form);
    back->SetSkinData(&skin);
    back->SetAlign(alClient);
    back->SetBorderStyle(TspSkinBorderStyle::bvNone);
    auto* buttons = new TspSkinPanel(form);
    buttons->SetParent(back);
    buttons->SetSkinData(&skin);
    buttons->SetBorderStyle(TspSkinBorderStyle::bvNone);
    buttons->SetHeight(40);
    buttons->SetAlign(alBottom);
    for (int i = 0; i < 2; ++i) {
      auto* button = new TspSkinButton(form);
      button->SetParent(buttons);
      button->SetSkinData(&skin);
      button->SetCaption(i == 0 ? "Add" : "Cancel");
      // The buttons run from 150 to 240 and from 250 to 340, inside the form's width of 380.
      button->SetBounds(150 + i * 100, 8, 90, 25);
    }
    auto* holder = new TspSkinPanel(form);
    holder->SetParent(back);
    holder->SetSkinData(&skin);
    holder->SetAlign(alClient);
    auto* vbar = new TspSkinScrollBar(form);
    // The upright bar needs its kind and its skin object named; the horizontal one below keeps the
    // defaults for both.
    vbar->SetKind(sbVertical);
    vbar->SetSkinDataName("vscrollbar");
    vbar->SetParent(holder);
    vbar->SetSkinData(&skin);
    vbar->SetWidth(19);
    vbar->SetAlign(alRight);
    auto* hbar = new TspSkinScrollBar(form);
    hbar->SetParent(holder);
    hbar->SetSkinData(&skin);
    hbar->SetHeight(19);
    hbar->SetAlign(alBottom);
    auto* tree = new TspSkinDirTreeView(form);
    tree->SetParent(holder);
    // The tree fills what the two bars leave of the holder, and the calls below connect it to them
    // for scrolling.
    tree->SetAlign(alClient);
    tree->SetIndent(19);
    tree->SetSkinData(&skin);
    tree->SetVScrollBar(vbar);
    tree->SetHScrollBar(hbar);
    // Set before the path is selected, so the first selection is printed too. With nothing
    // selected there is no folder and nothing is printed.
    tree->OnChange = [tree](TObject*, TTreeNode*) {
      if (TspShellFolder* selected = tree->SelectedFolder()) std::printf("selected %s\n", selected->PathName().c_str());
    };
    form->Show();
    // Selecting a path deep in the tree needs its ancestors opened, which brings the whole branch
    // into view.
    tree->SetPath(deep);

    const unsigned seconds = unsigned(argc > 1 ? std::atoi(argv[1]) : 5);
    const std::string shotName = argc > 2 ? argv[2] : "";
    TTimer menu(nullptr);
    // The three timers are fractions of the running time and must keep their order. With 5 seconds
    // the menu opens at 1500 ms, the picture is taken at 3000 ms, while the menu still shows, and
    // the program quits at 5000 ms.
    menu.SetInterval(seconds * 300);
    menu.SetOnTimer([&](TObject*) {
      // Switched off first, so that the timer acts only once.
      menu.SetEnabled(false);
      if (TTreeNode* node = tree->Selected()) {
        const TRect r = node->DisplayRect(true);
        // The point lies ten pixels inside the right end of the label, at half its height.
        InvokeContextMenu(tree, tree->SelectedFolder(), r.right - 10, (r.top + r.bottom) / 2);
      }
    });
    TTimer shoot(nullptr);
    shoot.SetInterval(seconds * 600);
    shoot.SetOnTimer([&](TObject*) {
      shoot.SetEnabled(false);
      if (shotName.empty()) return;
      // The form spans 40 to 420 across and 40 to 500 down, so this area holds all of it with room
      // for the menu to hang over the edge.
      auto screen = session->host().ReadScreen(RECT{0, 0, 640, 560});
      TBitmap bitmap;
      // The rows are written below as 32-bit values, so the format must be set before the pixels
      // are touched.
      bitmap.SetPixelFormat(pf32bit);
      bitmap.SetSize(screen->width(), screen->height());
      for (int y = 0; y < screen->height(); ++y) {
        auto* row = static_cast<std::uint32_t*>(bitmap.ScanLine(y));
        // The top byte is forced to full opacity, whatever the screen's pixel carries there.
        for (int x = 0; x < screen->width(); ++x) row[x] = 0xFF000000 | screen->Pixel(x, y);
      }
      TPngImage png;
      png.Assign(&bitmap);
      png.SaveToFile(shotName);
    });
    TTimer quit(nullptr);
    quit.SetInterval(seconds * 1000);
    quit.SetOnTimer([&](TObject*) { Application->Terminate(); });
    // Returns only after the last timer has asked the application to terminate.
    Application->Run();
    delete form;  // before the skin it draws with
  }
  std::filesystem::remove_all(base);
  return result;
}
