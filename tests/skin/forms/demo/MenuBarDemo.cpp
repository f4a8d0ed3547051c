// menubar_demo [seconds]: a form with two menu bars, the built-in look with more items than fit
// (the marker at the right end), and a skinned bar below it with its Edit menu open in the skin's
// pop-up, on the display host for a while (5 seconds by default), for looking at them under Xvfb.
// Not a test.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/Start.h"
#include "skin/forms/SkinMainMenuBar.h"
#include "skintest/SkinBuilder.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Forms.h"
#include "vcl/Timer.h"

namespace {

skintest::SkinBuilder BarSkin() {
  // The bar: a dark band with lighter ends; items: a rest face, a hot face.
  skintest::PictureSpec picture;
  picture.width = 120, picture.height = 60, picture.background = 0x242933;  // the program skin's colours
  picture.fills = {{RECT{0, 0, 4, 24}, 0x343B48}, {RECT{96, 0, 100, 24}, 0x343B48},
                   {RECT{0, 30, 40, 50}, 0x242933}, {RECT{40, 30, 80, 50}, 0x1C52C4}};
  // The pop-ups: a frame with a dark edge, and the item faces at rest and lit in the bar's blue,
  // so that a menu opened from the skinned bar is lit as the bar is.
  skintest::PictureSpec frame;
  frame.width = 120, frame.height = 34, frame.background = 0x0D0F13;
  frame.fills = {{RECT{1, 1, 119, 33}, 0x262B35}};
  skintest::PictureSpec items;
  items.width = 120, items.height = 48, items.background = 0x262B35;
  items.fills = {{RECT{0, 20, 120, 40}, 0x1C52C4}, {RECT{6, 43, 114, 44}, 0x4A5260}};
  skintest::SkinBuilder b;
  b.ActivePicture("bar.bmp", picture)
      .ActivePicture("menuframe.bmp", frame)
      .ActivePicture("menu.bmp", items)
      .Set("POPUPWINDOW", {{"windowpictureindex", "1"}, {"maskpictureindex", "-1"}, {"cursorindex", "-1"},
                           {"lefttoppoint", "4,4"}, {"righttoppoint", "116,4"}, {"leftbottompoint", "4,30"},
                           {"rightbottompoint", "116,30"}, {"itemsrect", "3,3,117,31"}})
      .Object("menuitem", "menuitem",
              {{"activepictureindex", "2"}, {"skinrect", "0,0,120,20"}, {"activeskinrect", "0,20,120,40"},
               {"dividerrect", "1,41,119,46"}, {"dividerleftoffset", "5"}, {"dividerrightoffset", "5"},
               {"itemleftoffset", "4"}, {"itemrightoffset", "4"}, {"textrect", "26,0,110,20"}, {"cursorindex", "-1"},
               {"fontname", "Arial"}, {"fontheight", "13"}, {"fontcolor", "15790320"}, {"activefontcolor", "16777215"},
               {"unenabledfontcolor", "8421504"}})
      .Control("mainmenubar", "mainmenubar",
               {{"pictureindex", "0"}, {"skinrect", "0,0,100,24"}, {"itemsrect", "4,2,96,22"},
                {"menubaritem", "MenuBarItem"}, {"trackmarkcolor", "16777215"}, {"trackmarkactivecolor", "65535"}})
      .Object("MenuBarItem", "mainmenubaritem",
              {{"skinrect", "0,30,40,50"}, {"activeskinrect", "40,30,80,50"}, {"textrect", "4,2,36,18"},
               {"activepictureindex", "0"}, {"fontname", "Arial"}, {"fontheight", "13"}, {"fontcolor", "15790320"},
               {"activefontcolor", "16777215"}, {"downfontcolor", "16777215"}, {"unenabledfontColor", "8421504"}});
  return b;
}

void Fill(TMainMenu* menu, std::initializer_list<const char*> captions) {
  for (const char* caption : captions) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    for (const char* entry : {"&New", "&Open...", "-", "E&xit"}) {
      auto* sub = new TMenuItem(menu);
      sub->SetCaption(entry);
      item->Add(sub);
    }
    menu->Items()->Add(item);
  }
}

}  // namespace

int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  // The built-in bar and popups paint from the system colours: the program's dark ones here.
  testsupport::demo::ApplyDarkSystemColors();
  const auto folder = std::filesystem::temp_directory_path() / "tarnwick-menubar-demo";
  std::filesystem::create_directories(folder);
  const std::string ini = BarSkin().Write(folder.string() + "/");
  {
    ApplicationScope scope;
    Application->Initialize();
    TspSkinData skin(nullptr);
    if (!skin.LoadFromFile(ini)) return 1;
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetCaption("Menu bars");
    form->SetBounds(40, 40, 360, 220);
    auto* skinned = new TspSkinnedForm(form);
    auto* plainMenu = new TMainMenu(form);
    Fill(plainMenu, {"&File", "&Edit", "&View", "&Insert", "F&ormat", "&Tools", "T&able", "&Window", "&Help"});
    auto* skinMenu = new TMainMenu(form);
    Fill(skinMenu, {"&File", "&Edit", "&View", "&Help"});
    skinMenu->Items()->Items(2)->SetEnabled(false);
    auto* skinnedBar = new TspSkinMainMenuBar(form);
    skinnedBar->SetParent(form);
    skinnedBar->SetSkinnedForm(skinned);
    skinnedBar->SetMainMenu(skinMenu);
    skinnedBar->SetSkinData(&skin);
    // As the program wires its bar: the form drives the skinned bar's keyboard menu mode.
    skinned->SetMainMenuBar(skinnedBar);
    auto* plainBar = new TspSkinMainMenuBar(form);
    plainBar->SetParent(form);
    plainBar->SetSkinnedForm(skinned);
    plainBar->SetMainMenu(plainMenu);
    plainBar->SetTop(0);
    form->Show();
    TTimer open(nullptr);
    open.SetInterval(500);
    open.SetOnTimer([&](TObject*) {
      open.SetEnabled(false);
      skinnedBar->FindHotKeyItem('E');
    });
    TTimer quit(nullptr);
    quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 5) * 1000);
    quit.SetOnTimer([&](TObject*) { Application->Terminate(); });
    Application->Run();
  }
  std::filesystem::remove_all(folder);
  return 0;
}
