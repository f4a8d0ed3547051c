// The classic menu bar of a form's main menu: the band above the client area and what aligned
// controls and ClientHeight see, its painted items, menus opened by clicks, by moving along the
// bar, by Alt with an access key and by Alt alone or F10 with the arrows; changes to the menu;
// a replaced presenter; and the window list of an MDI frame.
#include <algorithm>

#include "MenuGuiSupport.h"
#include "vcl/ClassicMenuBar.h"
#include "vcl/ExtCtrls.h"
#include "win32/Screen.h"
#include "win32/SysColors.h"
#include "win32/WindowFrame.h"

using namespace formtest;

namespace {

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// A field that records the keys it gets.
class KeyField : public Field {
 public:
  KeyField(TComponent* owner, Log* log) : Field(owner), log_(log) {}
  void Dispatch(TMessage& message) override {
    if (message.Msg == WM_KEYDOWN) log_->push_back("key " + std::to_string(message.WParam));
    Field::Dispatch(message);
  }

 private:
  Log* log_;
};

class MenuBarTest : public MenusGui {
 protected:
  void SetUp() override {
    MenusGui::SetUp();
    form = MakeForm("form", Bounds(100, 100, 400, 300));
    menu = new TMainMenu(form);
    TMenuItem* file = AddItem(menu->Items(), "&File");
    AddItem(file, "&New");
    AddItem(file, "&Open");
    AddItem(file, "-");
    TMenuItem* recent = AddItem(file, "&Recent");
    AddItem(recent, "&A");
    AddItem(recent, "&B");
    TMenuItem* edit = AddItem(menu->Items(), "&Edit");
    AddItem(edit, "&Undo");
    AddItem(edit, "Cu&t");
    AddItem(menu->Items(), "&Help");  // no sub-items: a click chooses it
    for (TMenuItem* parent : {file, recent, edit}) parent->OnClick = nullptr;
    form->SetMenu(menu);
    top = Add<TPanel>(form, "top", Bounds(0, 0, 100, 30));
    top->SetAlign(alTop);
    field = Add<KeyField>(form, "field", Bounds(0, 0, 100, 100), &log);
    field->SetAlign(alClient);
    form->Show();
    Pump();
  }
  RECT ItemRect(int index) {
    RECT r{};
    EXPECT_TRUE(platform::GetMenuBarItemRect(form->Handle(), index, &r)) << "item " << index;
    return r;
  }

  TMainMenu* menu = nullptr;
  TPanel* top = nullptr;
  KeyField* field = nullptr;
};

TEST_F(MenuBarTest, TheBarLiesAboveTheClientAreaThatAlignedControlsAndClientHeightSee) {
  RECT window;
  GetWindowRect(form->Handle(), &window);
  const RECT insets = platform::FrameInsets(GetWindowLong(form->Handle(), GWL_STYLE), GetWindowLong(form->Handle(), GWL_EXSTYLE));
  const int barHeight = GetSystemMetrics(SM_CYMENU);
  const RECT file = ItemRect(0);
  EXPECT_EQ(file.left, window.left + insets.left);
  EXPECT_EQ(file.top, window.top + insets.top);
  EXPECT_EQ(file.bottom, file.top + barHeight);
  EXPECT_EQ(ItemRect(1).left, file.right);
  RECT none;
  EXPECT_FALSE(platform::GetMenuBarItemRect(form->Handle(), 3, &none));

  EXPECT_EQ(form->ClientHeight(), 300 - insets.top - insets.bottom - barHeight);
  EXPECT_EQ(form->ClientOrigin().y, file.bottom);
  EXPECT_EQ(top->ClientOrigin().y, file.bottom) << "a top-aligned control starts below the bar";
  EXPECT_EQ(field->Top() + field->Height(), form->ClientHeight());

  // ClientHeight asked for keeps meaning the area below the bar.
  form->SetClientHeight(200);
  EXPECT_EQ(form->ClientHeight(), 200);
  EXPECT_EQ(form->Height(), 200 + insets.top + insets.bottom + barHeight);
  // Without the menu the frame gives the room back.
  form->SetMenu(nullptr);
  EXPECT_EQ(form->ClientHeight(), 200 + barHeight);
  EXPECT_FALSE(platform::GetMenuBarItemRect(form->Handle(), 0, &none));
}

TEST_F(MenuBarTest, ANarrowFormWrapsTheBarIntoRowsAndTheClientAreaMovesDown) {
  const RECT insets = platform::FrameInsets(GetWindowLong(form->Handle(), GWL_STYLE), GetWindowLong(form->Handle(), GWL_EXSTYLE));
  const int barHeight = GetSystemMetrics(SM_CYMENU);
  // A captioned form is never narrower than its minimum tracking width: the first two items
  // have to be wider than that for a form to hold them and not the third.
  menu->Items()->Items(1)->SetCaption("&Edit and arrange the pictures");
  const RECT file = ItemRect(0), edit = ItemRect(1);
  ASSERT_GT(edit.right - file.left, GetSystemMetrics(SM_CXMINTRACK));
  // Room for File and Edit, not for Help.
  form->SetWidth(int(edit.right - file.left) + insets.left + insets.right + 5);
  const RECT help = ItemRect(2);
  EXPECT_EQ(help.left, file.left);
  EXPECT_EQ(help.top, file.bottom);
  EXPECT_EQ(form->ClientHeight(), 300 - insets.top - insets.bottom - 2 * barHeight);
  EXPECT_EQ(top->ClientOrigin().y, help.bottom);
  // A click on the second row opens nothing but chooses Help.
  input().Click(Centre(help));
  Pump();
  EXPECT_EQ(log, (Log{"Help"}));

  // Wide again: one row; a caption that no longer fits wraps it again.
  form->SetWidth(400);
  EXPECT_EQ(ItemRect(2).top, file.top);
  EXPECT_EQ(form->ClientHeight(), 300 - insets.top - insets.bottom - barHeight);
  menu->Items()->Items(2)->SetCaption("&Help with a caption that is far too long to share one row with the others");
  EXPECT_EQ(ItemRect(2).top, file.bottom);
  EXPECT_EQ(form->ClientHeight(), 300 - insets.top - insets.bottom - 2 * barHeight);
}

TEST_F(MenuBarTest, ClientHeightSetBeforeTheWindowExistsIsTheAreaBelowTheBar) {
  TForm* other = new TForm(Application);
  other->AfterConstruction();
  auto* otherMenu = new TMainMenu(other);
  AddItem(otherMenu->Items(), "&Only");
  other->SetMenu(otherMenu);
  other->SetClientWidth(250);
  other->SetClientHeight(150);
  other->Show();
  Pump();
  EXPECT_EQ(other->ClientHeight(), 150);
  EXPECT_EQ(other->ClientWidth(), 250);
}

TEST_F(MenuBarTest, TheBarShowsItsItemsInTheMenuColours) {
  auto pixels = host().CaptureWindow(form->Handle());
  RECT window;
  GetWindowRect(form->Handle(), &window);
  auto textPixelsIn = [&](const RECT& screen) {
    int count = 0;
    for (int y = screen.top; y < screen.bottom; ++y) {
      for (int x = screen.left; x < screen.right; ++x) {
        count += ctltest::PixelAt(pixels, x - window.left, y - window.top) == ctltest::Rgb(clMenuText);
      }
    }
    return count;
  };
  // Every pixel that is not the menu's background.
  auto inkIn = [&](const RECT& screen) {
    int count = 0;
    for (int y = screen.top; y < screen.bottom; ++y) {
      for (int x = screen.left; x < screen.right; ++x) {
        count += ctltest::PixelAt(pixels, x - window.left, y - window.top) != ctltest::Rgb(clMenu);
      }
    }
    return count;
  };
  const RECT file = ItemRect(0), help = ItemRect(2);
  EXPECT_EQ(ctltest::PixelAt(pixels, file.left + 1 - window.left, file.top + 1 - window.top), ctltest::Rgb(clMenu));
  // Past the last item the band is empty.
  const RECT rest{help.right + 1, help.top, window.right - 10, help.bottom};
  EXPECT_EQ(inkIn(rest), 0);
  for (int i = 0; i < 3; ++i) EXPECT_GT(textPixelsIn(ItemRect(i)), 5) << "item " << i << " shows its caption";
  const int editInk = inkIn(ItemRect(1));
  EXPECT_GT(editInk, 20);

  // A disabled item is drawn grey: ink, none of it in the text colour.
  menu->Items()->Items(1)->SetEnabled(false);
  pixels = host().CaptureWindow(form->Handle());
  EXPECT_EQ(textPixelsIn(ItemRect(1)), 0);
  EXPECT_GT(inkIn(ItemRect(1)), 20);
}

TEST_F(MenuBarTest, AClickOpensTheItemsMenuBelowItAndAClickChooses) {
  const RECT file = ItemRect(0);
  input().Click(Centre(file));
  Pump();
  ASSERT_EQ(MenuWindows().size(), 1u);
  const RECT opened = MenuWindows()[0];
  EXPECT_EQ(opened.left, file.left);
  EXPECT_EQ(opened.top, file.bottom);
  input().Click(RowPoint(opened, 1));  // Open
  Pump();
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_EQ(log, (Log{"Open"}));

  // A cascade from the bar's menu, then a leaf in it.
  input().Click(Centre(file));
  Pump();
  input().Click(RowPoint(MenuWindows()[0], 2, 1));  // Recent
  Pump();
  ASSERT_EQ(MenuWindows().size(), 2u);
  input().Click(RowPoint(MenuWindows()[1], 1));  // B
  Pump();
  EXPECT_EQ(log, (Log{"Open", "B"}));

  // An item without sub-items fires on its click.
  input().Click(Centre(ItemRect(2)));
  Pump();
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_EQ(log, (Log{"Open", "B", "Help"}));
}

TEST_F(MenuBarTest, MovingAlongTheBarSwitchesMenusAndASecondClickCloses) {
  input().Click(Centre(ItemRect(0)));
  Pump();
  ASSERT_EQ(MenuWindows().size(), 1u);
  input().MoveMouse(Centre(ItemRect(1)));
  Pump();
  ASSERT_EQ(MenuWindows().size(), 1u);
  EXPECT_EQ(MenuWindows()[0].left, ItemRect(1).left);
  // Over Help, which has no menu, the open one closes; back over File, its menu opens.
  input().MoveMouse(Centre(ItemRect(2)));
  Pump();
  EXPECT_TRUE(MenuWindows().empty());
  input().MoveMouse(Centre(ItemRect(0)));
  Pump();
  ASSERT_EQ(MenuWindows().size(), 1u);
  EXPECT_EQ(MenuWindows()[0].left, ItemRect(0).left);
  input().MoveMouse(Centre(ItemRect(1)));
  Pump();
  input().Click(Centre(ItemRect(1)));
  Pump();
  EXPECT_TRUE(MenuWindows().empty());
  // Moving over the bar with no menu open opens nothing.
  input().MoveMouse(Centre(ItemRect(0)));
  Pump();
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_TRUE(log.empty());
}

TEST_F(MenuBarTest, AltWithAnAccessKeyOpensThatMenu) {
  field->SetFocus();
  input().Key('E', platform::host::kAlt);
  Pump();
  ASSERT_EQ(MenuWindows().size(), 1u);
  EXPECT_EQ(MenuWindows()[0].left, ItemRect(1).left);
  input().Key(VK_RETURN);  // the first item is lit
  Pump();
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_EQ(log, (Log{"Undo"}));
}

TEST_F(MenuBarTest, AltAloneEntersTheBarAndArrowsAndEscapeWalkIt) {
  field->SetFocus();
  input().Key(VK_MENU);
  Pump();
  EXPECT_TRUE(MenuWindows().empty());
  input().Key(VK_RIGHT);  // Edit
  input().Key(VK_DOWN);
  Pump();
  ASSERT_EQ(MenuWindows().size(), 1u);
  EXPECT_EQ(MenuWindows()[0].left, ItemRect(1).left);
  input().Key(VK_RIGHT);  // along the bar to Help, which has no menu: it stays lit
  Pump();
  input().Key(VK_LEFT);   // back to Edit's menu
  Pump();
  ASSERT_EQ(MenuWindows().size(), 1u);
  EXPECT_EQ(MenuWindows()[0].left, ItemRect(1).left);
  input().Key(VK_ESCAPE);  // back to the bar
  Pump();
  EXPECT_TRUE(MenuWindows().empty());
  input().Key(VK_LEFT);    // File
  input().Key(VK_RETURN);
  Pump();
  ASSERT_EQ(MenuWindows().size(), 1u);
  EXPECT_EQ(MenuWindows()[0].left, ItemRect(0).left);
  input().Key(VK_ESCAPE);
  input().Key(VK_ESCAPE);  // leaves the bar
  Pump();
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_TRUE(log.empty());
  // The keys go to the focused control again.
  input().Key('X');
  Pump();
  EXPECT_EQ(log, (Log{"key " + std::to_string('X')}));
}

TEST_F(MenuBarTest, F10EntersTheBarAndAnAccessKeyOpensAMenu) {
  field->SetFocus();
  input().Key(VK_F10);
  Pump();
  input().Key('F');
  Pump();
  ASSERT_EQ(MenuWindows().size(), 1u);
  input().Key('N');
  Pump();
  EXPECT_EQ(log, (Log{"New"}));
}

TEST_F(MenuBarTest, ChangesToTheMenuShowOnTheBar) {
  const RECT edit = ItemRect(1);
  menu->Items()->Items(0)->SetCaption("&Document");
  EXPECT_GT(ItemRect(0).right, edit.left) << "the longer caption pushes the others right";
  menu->Items()->Items(1)->SetVisible(false);
  RECT r;
  EXPECT_FALSE(platform::GetMenuBarItemRect(form->Handle(), 2, &r));
  TMenuItem* view = AddItem(menu->Items(), "&View");
  EXPECT_TRUE(platform::GetMenuBarItemRect(form->Handle(), 2, &r));
  view->Free();
  EXPECT_FALSE(platform::GetMenuBarItemRect(form->Handle(), 2, &r));
  // The bar goes with its menu.
  menu->Free();
  Pump();
  EXPECT_EQ(form->Menu(), nullptr);
  EXPECT_FALSE(platform::GetMenuBarItemRect(form->Handle(), 0, &r));
}

TEST_F(MenuBarTest, AReplacedBarPresenterLeavesTheFrameWhole) {
  auto previousBar = platform::InstallService<platform::MenuBarPresenter>(std::make_unique<platform::NoMenuBarPresenter>());
  TForm* other = new TForm(Application);
  other->AfterConstruction();
  other->SetBounds(0, 0, 300, 200);
  auto* otherMenu = new TMainMenu(other);
  AddItem(otherMenu->Items(), "&Only");
  other->SetMenu(otherMenu);
  other->Show();
  Pump();
  const RECT insets = platform::FrameInsets(GetWindowLong(other->Handle(), GWL_STYLE), GetWindowLong(other->Handle(), GWL_EXSTYLE));
  EXPECT_EQ(other->ClientHeight(), 200 - insets.top - insets.bottom);
  RECT r;
  EXPECT_FALSE(platform::GetMenuBarItemRect(other->Handle(), 0, &r));
  platform::InstallService<platform::MenuBarPresenter>(std::move(previousBar));
}

// ---- the window list of an MDI frame ----------------------------------------------------------

class WindowList : public MenusGui {
 protected:
  void SetUp() override {
    MenusGui::SetUp();
    Application->CreateForm(frame);
    form = frame;
    frame->SetName("frame");
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 640, 480);
    menu = new TMainMenu(frame);
    windowItem = new TMenuItem(frame);
    windowItem->SetCaption("&Window");
    menu->Items()->Add(windowItem);
    auto* cascade = new TMenuItem(frame);
    cascade->SetCaption("&Cascade");
    windowItem->Add(cascade);
    frame->SetMenu(menu);
    frame->SetWindowMenu(windowItem);
    frame->Show();
    for (const char* caption : {"Alpha", "Beta", "Gamma"}) {
      TForm* child = new TForm(Application);
      child->AfterConstruction();
      child->SetFormStyle(fsMDIChild);
      child->SetCaption(caption);
      child->SetBounds(10, 10, 200, 150);
      child->Show();
      children.push_back(child);
    }
    Pump();
  }
  std::vector<std::string> Listed() {
    std::vector<std::string> listed;
    for (const auto& entry : platform::MdiWindowList(*frame)) listed.push_back(entry.caption + (entry.active ? " *" : ""));
    return listed;
  }

  TForm* frame = nullptr;
  TMainMenu* menu = nullptr;
  TMenuItem* windowItem = nullptr;
  std::vector<TForm*> children;
};

TEST_F(WindowList, ItListsTheChildrenInCreationOrderWithTheActiveOneChecked) {
  EXPECT_EQ(Listed(), (std::vector<std::string>{"&1 Alpha", "&2 Beta", "&3 Gamma *"}));
  children[0]->BringToFront();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"&1 Alpha *", "&2 Beta", "&3 Gamma"}));
  children[1]->SetCaption("Beta 2");
  children[2]->Free();
  Pump();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"&1 Alpha *", "&2 Beta 2"}));
  children[1]->Hide();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"&1 Alpha *"}));
  // The menu tree itself is untouched: the list is the bar's to show.
  EXPECT_EQ(windowItem->Count(), 1);
}

TEST_F(WindowList, ChoosingAChildInTheWindowMenuActivatesAndRestoresIt) {
  children[0]->SetWindowState(wsMinimized);
  Pump();
  RECT bar{};
  ASSERT_TRUE(platform::GetMenuBarItemRect(frame->Handle(), 0, &bar));
  input().Click(Centre(bar));
  Pump();
  ASSERT_EQ(MenuWindows().size(), 1u);
  // Cascade, a line, then the three children: the first one is Alpha.
  input().Click(RowPoint(MenuWindows()[0], 1, 1));
  Pump();
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_EQ(frame->ActiveMDIChild(), children[0]);
  EXPECT_EQ(children[0]->WindowState(), wsNormal);

  // And by keys: Alt+W, then the child's number.
  input().Key('W', platform::host::kAlt);
  Pump();
  ASSERT_EQ(MenuWindows().size(), 1u);
  input().Key('2');
  Pump();
  EXPECT_EQ(frame->ActiveMDIChild(), children[1]);
}

}  // namespace
