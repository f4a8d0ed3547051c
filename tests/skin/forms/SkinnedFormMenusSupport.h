// Fixture of the form-menu tests: a frame-mode skin with a main-menu band and a "MAINMENUITEM"
// record, a main menu on the form, and a focused control that logs the keys and wheel turns that
// reach it.
#pragma once

#include <string>
#include <vector>

#include "SkinnedFormTestSupport.h"
#include "skin/forms/SkinMainMenuItems.h"
#include "vcl/Menus.h"

namespace menuformtest {

// Colours of the 90 x 18 item strip: normal, hot and pressed images side by side.
inline constexpr std::uint32_t kItemNormal = 0x204060, kItemHot = 0x40A0C0, kItemDown = 0x603020;
inline constexpr std::uint32_t kMenuBand = 0xC0C0C0;
// Text colours of the record (TColor values, blue in the low byte).
inline constexpr TColor kFontColor = TColor(0x00FFFF00), kUnenabledColor = TColor(0x000000FF);

// The skin: 4-pixel borders, a caption band 0..20, the main-menu band 20..38, client from 38.
// `activePicture` -1 names no picture for the item record.
inline skintest::SkinBuilder MenuSkin(int activePicture = 0, bool withItemRecord = true) {
  skintest::PictureSpec frame;
  frame.width = 200, frame.height = 100, frame.background = formtest::kBorder;
  frame.fills = {{RECT{4, 0, 196, 20}, formtest::kBand},
                 {RECT{4, 20, 196, 38}, kMenuBand},
                 {RECT{4, 38, 196, 96}, formtest::kClient}};
  skintest::PictureSpec items;
  items.width = 90, items.height = 18, items.background = kItemNormal;
  items.fills = {{RECT{30, 0, 60, 18}, kItemHot}, {RECT{60, 0, 90, 18}, kItemDown}};
  skintest::SkinBuilder b;
  b.Picture("frame.bmp", frame, "picture")
      .ActivePicture("items.bmp", items)
      .Set("FORMINFO", {{"lefttoppoint", "40,38"},
                        {"righttoppoint", "160,38"},
                        {"leftbottompoint", "40,96"},
                        {"rightbottompoint", "160,96"},
                        {"hittestlefttoppoint", "8,8"},
                        {"hittestrighttoppoint", "192,8"},
                        {"hittestleftbottompoint", "8,92"},
                        {"hittestrightbottompoint", "192,92"},
                        {"clientrect", "4,38,196,96"},
                        {"maskrectarea", "8,8,192,92"},
                        {"captionrect", "4,0,196,20"},
                        {"mainmenurect", "4,20,196,38"},
                        {"borderwidth", "4"}});
  if (withItemRecord)
    b.Object("MAINMENUITEM", "mainmenuitem",
             {{"skinrect", "0,0,30,18"}, {"activeskinrect", "30,0,60,18"}, {"downrect", "60,0,90,18"},
              {"textrect", "4,0,26,18"}, {"itemleftoffset", "2"}, {"itemrightoffset", "2"},
              {"activepictureindex", std::to_string(activePicture)}, {"fontname", "Arial"},
              {"fontheight", "14"}, {"fontstyle", "fsbold"}, {"fontcolor", std::to_string(int(kFontColor))},
              {"activefontcolor", "0"}, {"downfontcolor", "16777215"},
              {"unenabledfontColor", std::to_string(int(kUnenabledColor))}});
  return b;
}

// Takes keyboard focus and logs the key-down and wheel messages that reach it.
class KeyLog : public TCustomControl {
 public:
  explicit KeyLog(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
  void Dispatch(TMessage& message) override {
    if (message.Msg == WM_KEYDOWN) keys.push_back(WORD(message.WParam));
    if (message.Msg == WM_SYSKEYDOWN) sysKeys.push_back(WORD(message.WParam));
    if (message.Msg == WM_MOUSEWHEEL) ++wheels;
    TCustomControl::Dispatch(message);
  }
  std::vector<WORD> keys, sysKeys;
  int wheels = 0;
};

class MenuForm : public formtest::SkinnedFormGui {
 protected:
  void SetUp() override {
    formtest::SkinnedFormGui::SetUp();
    BuildMenu();
  }

  // The main menu and the logging control on the form.
  void BuildMenu() {
    mainMenu = new TMainMenu(form);
    file = Add(mainMenu->Items(), "&File", "FileItem");
    open = Add(file, "&Open", "OpenItem");
    Add(open, "&Recent", "RecentItem");
    Add(file, "&Save", "SaveItem");
    edit = Add(mainMenu->Items(), "&Edit", "EditItem");
    Add(edit, "&Copy", "CopyItem");
    help = Add(mainMenu->Items(), "&Help", "HelpItem");
    keyLog = new KeyLog(form);
  }

  TMenuItem* Add(TMenuItem* parent, const std::string& caption, const std::string& name) {
    auto* item = new TMenuItem(mainMenu);
    item->SetCaption(caption);
    item->SetName(name);
    item->OnClick = [this, name](TObject*) { clicks.push_back(name); };
    parent->Add(item);
    return item;
  }

  // The skinned form shown with the main menu set and the logging control focused.
  void Show(const skintest::SkinBuilder& builder = MenuSkin()) {
    Skinned(builder);
    component->SetMainMenu(mainMenu);
    keyLog->SetBoundsRect(TRect{10, 10, 60, 30});
    keyLog->SetParent(form);
    form->Show();
    Pump();
    keyLog->SetFocus();
    Pump();
    Frame();  // lays the items out, as the first frame paint does
  }

  TspSkinMainMenuItem* Item(const std::string& name) {
    return dynamic_cast<TspSkinMainMenuItem*>(component->ObjectByName(name));
  }
  std::vector<TspSkinMainMenuItem*> Items() {
    std::vector<TspSkinMainMenuItem*> items;
    for (int i = 0; i < component->ObjectCount(); ++i)
      if (auto* item = dynamic_cast<TspSkinMainMenuItem*>(component->Object(i))) items.push_back(item);
    return items;
  }
  // The screen point at the middle of an item.
  POINT ItemPoint(const std::string& name) {
    const TRect r = component->ObjectRectToScreen(Item(name)->ObjectRect);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  TspSkinMenu* menu() { return component->SkinMenu(); }
  // The menu item the first entry of open window `w` stands for.
  TMenuItem* FirstEntryOf(int w) { return menu()->Window(w)->Item(0)->MenuItem(); }

  TMainMenu* mainMenu = nullptr;
  TMenuItem *file = nullptr, *open = nullptr, *edit = nullptr, *help = nullptr;
  KeyLog* keyLog = nullptr;
  std::vector<std::string> clicks;
};

}  // namespace menuformtest
