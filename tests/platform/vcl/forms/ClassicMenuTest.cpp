// The plain popup menu on screen: a right click shows it, a scripted click chooses an item, keys
// move and choose, a click elsewhere closes it unchosen.
#include "MenuGuiSupport.h"
#include "win32/Input.h"

using namespace formtest;

namespace {

class ClassicMenu : public MenusGui {
 protected:
  void SetUp() override {
    MenusGui::SetUp();
    form = MakeForm("form", Bounds(100, 100, 300, 200));
    field = Add<Field>(form, "field", Bounds(10, 10, 200, 150));
    menu = new TPopupMenu(form);
    for (const char* caption : {"&Open", "-", "&Remove", "&Clear"}) {
      auto* item = new TMenuItem(form);
      item->SetCaption(caption);
      item->OnClick = [this, caption](TObject*) { log.push_back(StripHotkey(caption)); };
      menu->Items()->Add(item);
    }
    menu->Items()->Items(2)->SetEnabled(false);
    field->SetPopupMenu(menu);
    form->Show();
    Pump();
  }
  // The shown menu window, or null.
  HWND MenuWindow() {
    for (const auto& info : host().TopLevelWindows()) {
      if (info.visible && (info.exStyle & WS_EX_TOOLWINDOW) && info.window != form->Handle()) return info.window;
    }
    return nullptr;
  }
  Field* field = nullptr;
  TPopupMenu* menu = nullptr;
};

TEST_F(ClassicMenu, ARightClickShowsTheMenuAndAClickChoosesAnItem) {
  const POINT at = field->ClientToScreen(Point(20, 20));
  input().Click(at, platform::host::HeadlessInput::Button::Right);
  Pump();
  HWND window = MenuWindow();
  ASSERT_NE(window, nullptr);
  RECT bounds;
  GetWindowRect(window, &bounds);
  EXPECT_EQ(bounds.left, at.x);
  EXPECT_EQ(bounds.top, at.y);
  EXPECT_EQ(menu->PopupComponent(), field);
  // The disabled item takes no click; "Clear" is the fourth row (a line is 8 pixels high).
  input().Click(POINT{bounds.left + 30, bounds.top + 2 + 20 + 8 + 10});
  Pump();
  EXPECT_NE(MenuWindow(), nullptr);
  input().Click(POINT{bounds.left + 30, bounds.top + 2 + 20 + 8 + 20 + 10});
  Pump();
  EXPECT_EQ(MenuWindow(), nullptr);
  EXPECT_EQ(log, (Log{"Clear"}));
}

TEST_F(ClassicMenu, KeysMoveAndChooseAndAClickElsewhereCloses) {
  menu->Popup(150, 150);
  Pump();
  ASSERT_NE(MenuWindow(), nullptr);
  input().Key(VK_DOWN);
  input().Key(VK_DOWN);  // skips the line and the disabled item
  input().Key(VK_RETURN);
  Pump();
  EXPECT_EQ(log, (Log{"Clear"}));
  menu->Popup(150, 150);
  Pump();
  input().Click(POINT{5, 5});
  Pump();
  EXPECT_EQ(MenuWindow(), nullptr);
  menu->Popup(150, 150);
  Pump();
  input().Key('O');
  Pump();
  EXPECT_EQ(log, (Log{"Clear", "Open"}));
}

TEST_F(ClassicMenu, AMenuFreedWhileShownClosesItsWindow) {
  menu->Popup(150, 150);
  Pump();
  ASSERT_NE(MenuWindow(), nullptr);
  menu->Free();
  Pump();
  EXPECT_EQ(MenuWindow(), nullptr);
}

}  // namespace
