// mainmenu_demo [seconds]: a frame-mode skinned form whose main menu shows as skin items in its
// menu band; after a second the File item opens its menu as the access key would. On the display
// host for a while (5 seconds by default), for looking at it under Xvfb. Not a test.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/Start.h"
#include "skin/forms/SkinnedForm.h"
#include "skintest/SkinBuilder.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/Timer.h"

namespace {

// The program skin's colours, so the demo looks like the program.
constexpr std::uint32_t kEdge = 0x343B48, kBand = 0x2A303B, kMenuBand = 0x242933, kClient = 0x1C2028;

skintest::SkinBuilder DemoSkin() {
  skintest::PictureSpec face;
  face.width = 400, face.height = 260, face.background = kEdge;
  face.fills = {{RECT{4, 0, 396, 26}, kBand}, {RECT{4, 26, 396, 48}, kMenuBand}, {RECT{4, 48, 396, 256}, kClient}};
  skintest::PictureSpec items;  // normal, hot and pressed item images, 40 x 22 each
  items.width = 120, items.height = 22, items.background = kMenuBand;
  items.fills = {{RECT{40, 0, 80, 22}, 0x3D8BFD}, {RECT{41, 1, 79, 21}, 0x333A47}, {RECT{80, 0, 120, 22}, 0x1C52C4}};
  skintest::SkinBuilder b;
  b.Picture("face.bmp", face, "picture")
      .ActivePicture("items.bmp", items)
      .Set("FORMINFO", {{"lefttoppoint", "60,48"},
                        {"righttoppoint", "340,48"},
                        {"leftbottompoint", "60,256"},
                        {"rightbottompoint", "340,256"},
                        {"clientrect", "4,48,396,256"},
                        {"captionrect", "4,0,396,26"},
                        {"mainmenurect", "6,26,394,48"},
                        {"borderwidth", "4"}})
      .Object("Caption", "caption",
              {{"skinrect", "4,0,300,26"}, {"textrect", "6,0,290,26"}, {"activepictureindex", "-1"}, {"fontname", "Arial"},
               {"fontheight", "14"}, {"fontcolor", "15790320"}, {"activefontcolor", "16777215"}})
      .Object("MAINMENUITEM", "mainmenuitem",
              {{"skinrect", "0,0,40,22"}, {"activeskinrect", "40,0,80,22"}, {"downrect", "80,0,120,22"},
               {"textrect", "4,0,36,22"}, {"itemleftoffset", "2"}, {"itemrightoffset", "2"}, {"activepictureindex", "0"},
               {"fontname", "Arial"}, {"fontheight", "14"}, {"fontcolor", "15854568"}, {"activefontcolor", "16777215"},
               {"downfontcolor", "16777215"}, {"unenabledfontColor", "9206899"}});
  return b;
}

TMenuItem* Add(TMenu* menu, TMenuItem* parent, const std::string& caption) {
  auto* item = new TMenuItem(menu);
  item->SetCaption(caption);
  parent->Add(item);
  return item;
}

}  // namespace

int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  testsupport::demo::ApplyDarkSystemColors();  // the classic parts in the program's dark colours
  const auto folder = std::filesystem::temp_directory_path() / "tarnwick-mainmenu-demo";
  std::filesystem::create_directories(folder);
  const std::string ini = DemoSkin().Write(folder.string() + "/");
  {
    ApplicationScope scope;
    Application->Initialize();
    TspSkinData skin(nullptr), menus(nullptr);
    if (!skin.LoadFromFile(ini)) return 1;
    // The open menus in the program's dialog skin: the demo skin has no pop-up record.
    const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick";
    if (!menus.LoadFromFile((program / "Skin.ini").string())) return 1;
    auto* form = new TForm(Application);
    form->SetCaption("Main menu");
    form->SetBounds(40, 40, 400, 260);
    auto* menu = new TMainMenu(form);
    TMenuItem* file = Add(menu, menu->Items(), "&File");
    Add(menu, file, "&Open...");
    Add(menu, Add(menu, file, "&Recent"), "clip.avi");
    Add(menu, file, "-");
    Add(menu, file, "E&xit");
    Add(menu, Add(menu, menu->Items(), "&Edit"), "&Copy");
    Add(menu, menu->Items(), "&Convert");
    Add(menu, menu->Items(), "&Options")->SetEnabled(false);
    Add(menu, menu->Items(), "&Help");
    auto* skinned = new TspSkinnedForm(form);
    skinned->AlwaysActive = true;
    skinned->SetSkinData(&skin);
    skinned->SetMenusSkinData(&menus);
    skinned->SetMainMenu(menu);
    form->Show();
    TTimer open(nullptr);
    open.SetInterval(1000);
    open.SetOnTimer([&](TObject*) {
      open.SetEnabled(false);
      // Alt+F through the form's short-cut handler, as the keyboard would.
      TWMKey altF{WM_SYSKEYDOWN, 'F', 0, kKeyDataAltDown, 0};
      bool handled = false;
      form->OnShortCut(altF, handled);
    });
    TTimer quit(nullptr);
    quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 5) * 1000);
    quit.SetOnTimer([&](TObject*) { Application->Terminate(); });
    Application->Run();
  }
  std::filesystem::remove_all(folder);
  return 0;
}
