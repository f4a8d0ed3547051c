// Cascading sub-menus of the classic popup menu: opened by resting the pointer, by a click and by
// keys, a leaf chosen through two levels, levels closed one at a time, and cascades kept on the
// monitor's work area.
#include <algorithm>

#include "MenuGuiSupport.h"
#include "win32/Input.h"

using namespace formtest;

namespace {

class CascadeMenu : public MenusGui {
 protected:
  void SetUp() override {
    MenusGui::SetUp();
    form = MakeForm("form", Bounds(100, 100, 300, 200));
    menu = new TPopupMenu(form);
    // &File > (&New, &Recent > (&One, &Two)), -, &Quit
    TMenuItem* file = AddItem(menu->Items(), "&File");
    AddItem(file, "&New");
    TMenuItem* recent = AddItem(file, "&Recent");
    AddItem(recent, "&One");
    AddItem(recent, "&Two");
    AddItem(menu->Items(), "-");
    AddItem(menu->Items(), "&Quit");
    // Parents' handlers run when their sub-menus open; these log only the chosen leaves.
    file->OnClick = nullptr;
    recent->OnClick = nullptr;
    form->Show();
    Pump();
  }

  TPopupMenu* menu = nullptr;
};

TEST_F(CascadeMenu, RestingOnAnItemOpensItsCascadeAndClicksChooseALeafTwoLevelsDown) {
  menu->Popup(150, 150);
  Pump();
  ASSERT_EQ(MenuWindows().size(), 1u);
  const RECT root = MenuWindows()[0];
  input().MoveMouse(RowPoint(root, 0));
  Pump();
  host().AdvanceTime(399);
  Pump();
  EXPECT_EQ(MenuWindows().size(), 1u) << "the sub-menu waits for the pointer to rest";
  host().AdvanceTime(1);
  Pump();
  ASSERT_EQ(MenuWindows().size(), 2u);
  const RECT file = MenuWindows()[1];
  EXPECT_EQ(file.left, root.right - 3);
  EXPECT_EQ(file.top, root.top);  // its first row beside the "File" row

  // A click on an item with sub-items opens them at once; a click on a leaf chooses it.
  input().Click(RowPoint(file, 1));
  Pump();
  ASSERT_EQ(MenuWindows().size(), 3u);
  const RECT recent = MenuWindows()[2];
  EXPECT_EQ(recent.top, file.top + 20);
  input().Click(RowPoint(recent, 1));
  Pump();
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_EQ(log, (Log{"Two"}));
}

TEST_F(CascadeMenu, RestingOnAnotherItemClosesTheOpenCascade) {
  menu->Popup(150, 150);
  Pump();
  const RECT root = MenuWindows()[0];
  input().Click(RowPoint(root, 0));
  Pump();
  ASSERT_EQ(MenuWindows().size(), 2u);
  input().MoveMouse(RowPoint(root, 1, 1));  // "Quit"
  Pump();
  EXPECT_EQ(MenuWindows().size(), 2u);
  host().AdvanceTime(400);
  Pump();
  EXPECT_EQ(MenuWindows().size(), 1u);
  // Back into the cascade before the delay keeps it open.
  input().Click(RowPoint(root, 0));
  Pump();
  ASSERT_EQ(MenuWindows().size(), 2u);
  const RECT file = MenuWindows()[1];
  input().MoveMouse(RowPoint(root, 1, 1));
  input().MoveMouse(RowPoint(file, 0));
  host().AdvanceTime(400);
  Pump();
  EXPECT_EQ(MenuWindows().size(), 2u);
  // A click outside every level closes them all, unchosen.
  input().Click(POINT{5, 5});
  Pump();
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_TRUE(log.empty());
}

TEST_F(CascadeMenu, KeysOpenAndCloseOneLevelAtATimeAndChoose) {
  menu->Popup(150, 150);
  Pump();
  input().Key(VK_DOWN);   // File
  input().Key(VK_RIGHT);  // its cascade, New lit
  Pump();
  ASSERT_EQ(MenuWindows().size(), 2u);
  input().Key(VK_DOWN);   // Recent
  input().Key(VK_RIGHT);  // One lit
  Pump();
  ASSERT_EQ(MenuWindows().size(), 3u);
  input().Key(VK_LEFT);
  Pump();
  EXPECT_EQ(MenuWindows().size(), 2u);
  input().Key(VK_ESCAPE);
  Pump();
  EXPECT_EQ(MenuWindows().size(), 1u);
  input().Key(VK_ESCAPE);
  Pump();
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_TRUE(log.empty());

  // Access keys walk down; Enter chooses the lit item.
  menu->Popup(150, 150);
  Pump();
  input().Key('F');
  input().Key('R');
  Pump();
  ASSERT_EQ(MenuWindows().size(), 3u);
  input().Key(VK_DOWN);
  input().Key(VK_RETURN);
  Pump();
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_EQ(log, (Log{"Two"}));
}

TEST_F(CascadeMenu, ASubMenuBuiltOnDemandByItsParentsHandlerShowsWhatItBuilt) {
  TMenuItem* file = menu->Items()->Items(0);
  file->OnClick = [this, file](TObject*) {
    if (file->Count() == 2) AddItem(file, "&Late");
  };
  menu->Popup(150, 150);
  Pump();
  input().Key('F');
  input().Key('L');
  Pump();
  EXPECT_EQ(log, (Log{"Late"}));
}

TEST_F(CascadeMenu, AMenuRebuiltOrFreedWhileItsCascadeIsOpenClosesEveryLevel) {
  menu->Popup(150, 150);
  Pump();
  input().Key('F');
  input().Key('R');
  Pump();
  ASSERT_EQ(MenuWindows().size(), 3u);
  // The rows may point at items that go: nothing is left to choose from.
  menu->Items()->Items(0)->Items(1)->Items(0)->Free();
  Pump();
  EXPECT_TRUE(MenuWindows().empty());

  menu->Popup(150, 150);
  Pump();
  input().Key('F');
  Pump();
  ASSERT_EQ(MenuWindows().size(), 2u);
  // A check mark is no rebuild: the menu stays.
  menu->Items()->Items(0)->Items(0)->SetChecked(true);
  Pump();
  EXPECT_EQ(MenuWindows().size(), 2u);
  menu->Free();
  Pump();
  EXPECT_TRUE(MenuWindows().empty());
  input().Key(VK_RETURN);
  Pump();
  EXPECT_TRUE(log.empty());
}

// Two monitors side by side; the left one's work area ends 40 pixels above its bottom.
class CascadeOnMonitors : public CascadeMenu {
 protected:
  platform::host::HeadlessConfig config() const override {
    return testsupport::SideBySideMonitors(SIZE{1600, 1200}, 40, SIZE{1280, 1024});
  }
};

TEST_F(CascadeOnMonitors, ACascadeAtTheRightEdgeOfAMonitorFlipsToTheLeftAndShiftsUp) {
  // The root fits at the right edge of the left monitor; its cascades would not, and the
  // longer second one would run past the work area's end.
  TMenuItem* recentItem = menu->Items()->Items(0)->Items(1);
  for (const char* caption : {"&3", "&4", "&5"}) AddItem(recentItem, caption);
  menu->Popup(1600 - 150, 1160 - 75);
  Pump();
  ASSERT_EQ(MenuWindows().size(), 1u);
  const RECT root = MenuWindows()[0];
  EXPECT_LE(root.right, 1600);
  EXPECT_LE(root.bottom, 1160);
  input().Click(RowPoint(root, 0));
  Pump();
  ASSERT_EQ(MenuWindows().size(), 2u);
  const RECT file = MenuWindows()[0];  // now left of the root
  EXPECT_EQ(file.right, root.left + 3);
  input().Click(RowPoint(file, 1));
  Pump();
  ASSERT_EQ(MenuWindows().size(), 3u);
  const RECT recent = MenuWindows()[0];
  EXPECT_EQ(recent.right, file.left + 3);
  EXPECT_EQ(recent.bottom, 1160) << "shifted up to the work area's end";
  EXPECT_GE(recent.left, 0);
}

TEST_F(CascadeOnMonitors, APopupPastTheWorkAreaOpensLeftOfAndAboveThePoint) {
  menu->Popup(1590, 1150);
  Pump();
  ASSERT_EQ(MenuWindows().size(), 1u);
  const RECT root = MenuWindows()[0];
  EXPECT_EQ(root.right, 1590);
  EXPECT_EQ(root.bottom, 1150);
}

}  // namespace
