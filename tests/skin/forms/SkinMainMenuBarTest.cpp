// The skinned menu bar: the default look, the overflow marker, the MDI merge by group, the maximized
// child's buttons, the keyboard menu mode and the repaint of transparent items.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/HeadlessHost.h"
#include "host/HeadlessInput.h"
#include "SkinMenusTestSupport.h"
#include "skin/forms/SkinMainMenuBar.h"
#include "skintest/SkinBuilder.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TempDir.h"
#include "vcl/Forms.h"
#include "win32/Windows.h"

namespace {

using menutest::At;

// The width of `text` in the bar's default item font, measured apart from the bar.
int TextWidthAt(const std::string& text, int height) {
  TBitmap b(1, 1);
  b.Canvas()->Font()->SetName("Arial");
  b.Canvas()->Font()->SetHeight(height);
  return b.Canvas()->TextWidth(text);
}
int DefaultTextWidth(const std::string& text) { return TextWidthAt(text, 14); }

class MenuBarGui : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    testsupport::GuiTest::SetUp();
    scope_ = std::make_unique<ApplicationScope>();
    Application->Initialize();
    input_ = std::make_unique<platform::host::HeadlessInput>(host());
  }
  void TearDown() override {
    Pump();
    skin.reset();
    scope_.reset();
    testsupport::GuiTest::TearDown();
  }

  // The main form with its skinned-form component, a main menu and the bar on top of it.
  void MakeForm(TFormStyle style = fsNormal, int width = 400) {
    Application->CreateForm(form);
    form->SetFormStyle(style);
    form->SetBounds(100, 100, width, 300);
    form->Show();
    component = new TspSkinnedForm(form);
    menu = new TMainMenu(form);
    bar = new TspSkinMainMenuBar(form);
    bar->SetParent(form);
    bar->SetSkinnedForm(component);
    Pump();
  }
  TMenuItem* Add(TMenuItem* parent, const std::string& caption, int group = 0) {
    auto* item = new TMenuItem(parent->Owner());
    item->SetCaption(caption);
    item->SetGroupIndex(group);
    const std::string name = CaptionWithoutHotkey(caption);
    item->OnClick = [this, name](TObject*) { log.push_back("click." + name); };
    parent->Add(item);
    return item;
  }
  // A top item with one child, so that it opens a menu.
  TMenuItem* AddMenu(TMenuItem* parent, const std::string& caption, int group = 0) {
    TMenuItem* item = Add(parent, caption, group);
    Add(item, CaptionWithoutHotkey(caption) + " entry");
    return item;
  }
  std::vector<std::string> ShownCaptions() const {
    std::vector<std::string> captions;
    for (int i = 0; i < bar->ItemCount(); ++i) captions.push_back(bar->Item(i)->FLinkedMenuItem->Caption());
    return captions;
  }
  POINT Screen(const TRect& r) {
    const TPoint p = bar->ClientToScreen(TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    return POINT{p.x, p.y};
  }
  TspSkinMenu* engine() { return component->SkinMenu(); }
  // The menu items the open menu's first window lists.
  std::vector<TMenuItem*> OpenItems() {
    std::vector<TMenuItem*> items;
    if (engine()->Count() == 0) return items;
    TspSkinPopupWindow* w = engine()->Window(0);
    for (int i = 0; i < w->ItemCount(); ++i) items.push_back(w->Item(i)->MenuItem());
    return items;
  }
  bool Load(const skintest::SkinBuilder& builder) {
    skin = std::make_unique<TspSkinData>(nullptr);
    return skin->LoadFromFile(builder.Write(dir / "skin/"));
  }
  void Pump() { host().PumpUntilIdle(); }
  void Advance(DWORD ms) {
    host().AdvanceTime(ms);
    host().PumpUntilIdle();
  }
  platform::host::HeadlessInput& input() { return *input_; }

  testsupport::TempDir dir;
  std::unique_ptr<TspSkinData> skin;
  TForm* form = nullptr;
  TspSkinnedForm* component = nullptr;
  TMainMenu* menu = nullptr;
  TspSkinMainMenuBar* bar = nullptr;
  std::vector<std::string> log;

 private:
  std::unique_ptr<ApplicationScope> scope_;
  std::unique_ptr<platform::host::HeadlessInput> input_;
};

// A menu-bar skin: the bar picture cut from active picture 0, its items from the same picture.
// Below them, three animation frames side by side.
skintest::SkinBuilder BarSkin(bool itemTransparent, const std::string& recordName = "mainmenubar",
                              const skintest::Keys& itemKeys = {}) {
  skintest::PictureSpec picture;
  picture.width = 120, picture.height = 80, picture.background = 0x204060;
  picture.fills = {{RECT{0, 30, 40, 50}, 0x00FF00},  {RECT{40, 30, 80, 50}, 0xFF0000},
                   {RECT{0, 60, 40, 80}, 0x000011},  {RECT{40, 60, 80, 80}, 0x000022},
                   {RECT{80, 60, 120, 80}, 0x000033}};
  skintest::Keys keys = {{"skinrect", "0,30,40,50"},
                         {"activeskinrect", "40,30,80,50"},
                         {"textrect", "4,2,36,18"},
                         {"activepictureindex", "0"},
                         {"fontname", "Arial"},
                         {"fontheight", "13"}};
  keys.insert(keys.end(), itemKeys.begin(), itemKeys.end());
  skintest::SkinBuilder b;
  b.ActivePicture("bar.bmp", picture)
      .Control(recordName, "mainmenubar",
               {{"pictureindex", "0"},
                {"skinrect", "0,0,100,24"},
                {"itemsrect", "4,2,96,22"},
                {"menubaritem", "MenuBarItem"},
                {"itemtransparent", itemTransparent ? "1" : "0"}})
      .Object("MenuBarItem", "mainmenubaritem", keys);
  return b;
}

TEST_F(MenuBarGui, WithoutARecordTheBarIsButtonFaceAndItemsAreTwelvePixelsWiderThanTheirText) {
  MakeForm();
  AddMenu(menu->Items(), "&File");
  AddMenu(menu->Items(), "Window");
  bar->SetMainMenu(menu);
  Pump();
  EXPECT_EQ(bar->Height(), 22);
  EXPECT_EQ(bar->Align(), alTop);
  ASSERT_EQ(bar->ItemCount(), 2);
  const TRect first = bar->Item(0)->ObjectRect, second = bar->Item(1)->ObjectRect;
  EXPECT_EQ(first.left, 2);
  EXPECT_EQ(first.right - first.left, DefaultTextWidth("File") + 12);
  EXPECT_EQ(second.left, first.right);
  EXPECT_EQ(second.right - second.left, DefaultTextWidth("Window") + 12);
  EXPECT_EQ(first.top, 2);
  EXPECT_EQ(first.bottom, 20);
  auto shot = host().CaptureWindow(bar->Handle());
  const COLORREF face = ColorToRGB(clBtnFace);
  EXPECT_EQ(At(*shot, 0, 0), face);
  EXPECT_EQ(At(*shot, bar->Width() - 1, 21), face);
  EXPECT_EQ(At(*shot, first.left + 1, first.top + 1), face);  // an item at rest is the bar's colour
  // A skin without a record of the bar's name keeps the default look at the default height.
  ASSERT_TRUE(Load(BarSkin(false, "othermenubar")));
  bar->SetDefaultHeight(30);
  bar->SetSkinData(skin.get());
  Pump();
  EXPECT_FALSE(bar->HasSkin());
  EXPECT_EQ(bar->Height(), 30);
  EXPECT_EQ(bar->Item(0)->ObjectRect.bottom, 28);
}

TEST_F(MenuBarGui, ASkinRecordSetsTheHeightAndTheItemsFromItsPictures) {
  MakeForm();
  AddMenu(menu->Items(), "File");
  bar->SetMainMenu(menu);
  ASSERT_TRUE(Load(BarSkin(false)));
  bar->SetSkinData(skin.get());
  Pump();
  ASSERT_TRUE(bar->HasSkin());
  EXPECT_EQ(bar->Height(), 24);
  bar->SetHeight(40);  // a skinned bar keeps its picture's height
  EXPECT_EQ(bar->Height(), 24);
  ASSERT_EQ(bar->ItemCount(), 1);
  TspSkinMainMenuBarItem* item = bar->Item(0);
  EXPECT_TRUE(item->FHasSkin);
  // Picture width minus text width, plus the text and 2.
  EXPECT_EQ(item->ObjectRect.right - item->ObjectRect.left, 40 - 32 + TextWidthAt("File", 13) + 2);
  EXPECT_EQ(item->ObjectRect.left, 4);
  EXPECT_EQ(item->ObjectRect.bottom - item->ObjectRect.top, 20);
  auto shot = host().CaptureWindow(bar->Handle());
  EXPECT_EQ(At(*shot, item->ObjectRect.left + 1, item->ObjectRect.top + 1), RGB(0, 0xFF, 0));
}

// The items and the bar keep pointers into the skin's pictures: a skin taken away or freed must
// leave none behind (the sanitizer build reads them on the next paint).
TEST_F(MenuBarGui, ASkinTakenAwayOrFreedGivesTheBuiltInLookAtOnce) {
  MakeForm();
  AddMenu(menu->Items(), "File");
  bar->SetMainMenu(menu);
  for (const bool freeIt : {false, true}) {
    SCOPED_TRACE(freeIt);
    ASSERT_TRUE(Load(BarSkin(false)));
    bar->SetSkinData(skin.get());
    Pump();
    ASSERT_TRUE(bar->HasSkin());
    ASSERT_TRUE(bar->Item(0)->FHasSkin);
    if (freeIt)
      skin.reset();
    else
      bar->SetSkinData(nullptr);
    EXPECT_FALSE(bar->HasSkin());
    EXPECT_EQ(bar->SkinData(), nullptr);
    EXPECT_FALSE(bar->Item(0)->FHasSkin);
    EXPECT_EQ(bar->Height(), 22);
    bar->Repaint();
    Pump();
    auto shot = host().CaptureWindow(bar->Handle());
    EXPECT_EQ(At(*shot, 0, 0), ColorToRGB(clBtnFace));
  }
}

TEST_F(MenuBarGui, TooLongAMenuHidesTheRestBehindTheMarkerWhichListsExactlyThem) {
  MakeForm(fsNormal, 260);
  for (const char* caption : {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel"})
    AddMenu(menu->Items(), caption);
  menu->Items()->Items(7)->SetEnabled(false);
  bar->SetMainMenu(menu);
  Pump();
  ASSERT_TRUE(bar->Overflow());
  const int limit = bar->ItemsArea().right - 5;
  std::vector<TMenuItem*> hidden;
  for (int i = 0; i < bar->ItemCount(); ++i) {
    TspSkinMainMenuBarItem* item = bar->Item(i);
    const bool fits = item->ObjectRect.right <= limit;
    EXPECT_EQ(item->FIsVisible, fits) << i;
    if (!fits) {
      EXPECT_FALSE(item->FIsEnabled) << i;
      hidden.push_back(item->FLinkedMenuItem);
    } else {
      EXPECT_TRUE(item->FIsEnabled) << i;
    }
  }
  ASSERT_FALSE(hidden.empty());
  ASSERT_LT(hidden.size(), size_t(bar->ItemCount()));
  // The marker is drawn in the last five pixels of the items area.
  auto shot = host().CaptureWindow(bar->Handle());
  const TRect marker = bar->GetMarkerRect();
  int ink = 0;
  for (int y = marker.top; y < marker.bottom; ++y)
    for (int x = marker.left; x < marker.right; ++x) ink += At(*shot, x, y) != ColorToRGB(clBtnFace);
  EXPECT_GT(ink, 0);
  // A hidden item is not hot under the mouse.
  input().Click(Screen(marker));
  Pump();
  EXPECT_EQ(OpenItems(), hidden);
  engine()->Hide();
  Pump();
  // Wide enough again, each item returns with its own enabled state.
  form->SetWidth(900);
  Pump();
  EXPECT_FALSE(bar->Overflow());
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(bar->Item(i)->FIsEnabled) << i;
  EXPECT_FALSE(bar->Item(7)->FIsEnabled);
}

TEST_F(MenuBarGui, AChildMenuReplacesTheMainMenusItemsOfItsGroupsInGroupOrder) {
  MakeForm();
  AddMenu(menu->Items(), "File", 0);
  AddMenu(menu->Items(), "Edit", 5);
  AddMenu(menu->Items(), "View", 5);
  AddMenu(menu->Items(), "Help", 9);
  auto* childMenu = new TMainMenu(form);
  AddMenu(childMenu->Items(), "Format", 5);
  AddMenu(childMenu->Items(), "Table", 5);
  AddMenu(childMenu->Items(), "Tools", 2);
  bar->SetMainMenu(menu);
  EXPECT_EQ(ShownCaptions(), (std::vector<std::string>{"File", "Edit", "View", "Help"}));
  EXPECT_TRUE(bar->ScrollMenu);
  bar->Merge(childMenu);
  EXPECT_EQ(ShownCaptions(), (std::vector<std::string>{"File", "Tools", "Format", "Table", "Help"}));
  EXPECT_TRUE(bar->ChildMenuMode());
  EXPECT_FALSE(bar->ScrollMenu);  // for good
  bar->UnMerge();
  EXPECT_EQ(ShownCaptions(), (std::vector<std::string>{"File", "Edit", "View", "Help"}));
  EXPECT_FALSE(bar->ScrollMenu);
}

TEST_F(MenuBarGui, AnMdiMainFormMergesItsActiveChildsMainMenu) {
  MakeForm(fsMDIForm);
  AddMenu(menu->Items(), "File", 0);
  AddMenu(menu->Items(), "Window", 5);
  bar->SetMainMenu(menu);
  EXPECT_EQ(ShownCaptions(), (std::vector<std::string>{"File", "Window"}));
  TForm* child = new TForm(Application);
  child->AfterConstruction();
  child->SetFormStyle(fsMDIChild);
  auto* childMenu = new TMainMenu(child);
  AddMenu(childMenu->Items(), "Document", 5);
  child->Show();
  Pump();
  ASSERT_EQ(form->ActiveMDIChild(), child);
  EXPECT_EQ(bar->GetChildMainMenu(), childMenu);
  bar->UpDateItems();
  EXPECT_EQ(ShownCaptions(), (std::vector<std::string>{"File", "Document"}));
  // The child goes with its menu: the bar shows the main menu's own items at once.
  delete child;
  EXPECT_EQ(ShownCaptions(), (std::vector<std::string>{"File", "Window"}));
  Pump();
  bar->UpDateItems();
  EXPECT_EQ(ShownCaptions(), (std::vector<std::string>{"File", "Window"}));
}

// The bar keeps pointers to the items it shows: a change of a shown menu must not leave it any
// freed item (the sanitizer build reads them on the next paint).
TEST_F(MenuBarGui, ItemsFollowTopItemsAddedRemovedHiddenAndMenusThatGo) {
  MakeForm();
  AddMenu(menu->Items(), "File");
  TMenuItem* edit = AddMenu(menu->Items(), "Edit");
  bar->SetMainMenu(menu);
  auto* merged = new TMainMenu(form);
  AddMenu(merged->Items(), "Sheet", 3);
  bar->Merge(merged);
  EXPECT_EQ(ShownCaptions(), (std::vector<std::string>{"File", "Edit", "Sheet"}));
  delete edit;
  EXPECT_EQ(ShownCaptions(), (std::vector<std::string>{"File", "Sheet"}));
  Pump();
  AddMenu(menu->Items(), "Help", 9);
  EXPECT_EQ(ShownCaptions(), (std::vector<std::string>{"File", "Sheet", "Help"}));
  menu->Items()->Items(0)->SetVisible(false);
  EXPECT_EQ(ShownCaptions(), (std::vector<std::string>{"Sheet", "Help"}));
  // A change below a top item leaves the items as they are.
  TspSkinMainMenuBarItem* first = bar->Item(0);
  Add(merged->Items()->Items(0), "Deeper");
  EXPECT_EQ(bar->Item(0), first);
  delete merged;
  EXPECT_EQ(ShownCaptions(), (std::vector<std::string>{"Help"}));
  Pump();
  delete menu;
  menu = nullptr;
  EXPECT_EQ(bar->ObjectCount(), 0);
  EXPECT_EQ(bar->MainMenu(), nullptr);
  Pump();
}

TEST_F(MenuBarGui, HoverMorphsOnTheMorphTimerWhichStopsWhenTheItemsAreThere) {
  MakeForm();
  AddMenu(menu->Items(), "File");
  bar->SetMainMenu(menu);
  ASSERT_TRUE(Load(BarSkin(false, "mainmenubar", {{"morphing", "1"}})));
  bar->SetSkinData(skin.get());
  Pump();
  TspSkinMainMenuBarItem* item = bar->Item(0);
  ASSERT_TRUE(item->EnableMorphing());
  EXPECT_EQ(bar->MorphTimer()->Interval(), 25u);
  EXPECT_EQ(bar->MouseTimer()->Interval(), 50u);
  input().MoveMouse(Screen(item->ObjectRect));
  Advance(50);
  ASSERT_TRUE(item->FIsActive);
  EXPECT_TRUE(bar->MorphTimer()->Enabled());
  for (int i = 0; i < 6; ++i) Advance(25);
  EXPECT_DOUBLE_EQ(item->FMorphFactor, 1.0);
  EXPECT_FALSE(bar->MorphTimer()->Enabled());
  auto shot = host().CaptureWindow(bar->Handle());
  EXPECT_EQ(At(*shot, item->ObjectRect.left + 1, item->ObjectRect.top + 1), RGB(0xFF, 0, 0));
  // Leaving runs the morph back to the normal image.
  input().MoveMouse(Screen(TRect{bar->Width() - 10, 2, bar->Width() - 8, 4}));
  Advance(50);
  EXPECT_FALSE(item->FIsActive);
  for (int i = 0; i < 6; ++i) Advance(25);
  EXPECT_DOUBLE_EQ(item->FMorphFactor, 0.0);
  EXPECT_FALSE(bar->MorphTimer()->Enabled());
  shot = host().CaptureWindow(bar->Handle());
  EXPECT_EQ(At(*shot, item->ObjectRect.left + 1, item->ObjectRect.top + 1), RGB(0, 0xFF, 0));
}

TEST_F(MenuBarGui, HoverPlaysTheFramesOnTheAnimationTimerAtTheItemsInterval) {
  MakeForm();
  AddMenu(menu->Items(), "File");
  bar->SetMainMenu(menu);
  ASSERT_TRUE(Load(BarSkin(false, "mainmenubar",
                           {{"animateskinrect", "0,60,120,80"}, {"framecount", "3"}, {"animateinterval", "40"}})));
  bar->SetSkinData(skin.get());
  Pump();
  TspSkinMainMenuBarItem* item = bar->Item(0);
  ASSERT_TRUE(item->EnableAnimation());
  input().MoveMouse(Screen(item->ObjectRect));
  Advance(50);
  ASSERT_TRUE(item->FIsActive);
  EXPECT_TRUE(bar->AnimateTimer()->Enabled());
  EXPECT_EQ(bar->AnimateTimer()->Interval(), 40u);
  const std::uint32_t frames[] = {0x11, 0x22, 0x33};
  while (item->FAnimFrame < 1) Advance(40);
  for (int frame = 1; frame <= 3; ++frame) {
    ASSERT_EQ(item->FAnimFrame, frame);
    auto shot = host().CaptureWindow(bar->Handle());
    EXPECT_EQ(At(*shot, item->ObjectRect.left + 1, item->ObjectRect.top + 1), COLORREF(RGB(0, 0, frames[frame - 1])))
        << frame;
    Advance(40);
  }
  // Past the last frame the hot image stays and the timer stops.
  Advance(40);
  EXPECT_FALSE(bar->AnimateTimer()->Enabled());
  auto shot = host().CaptureWindow(bar->Handle());
  EXPECT_EQ(At(*shot, item->ObjectRect.left + 1, item->ObjectRect.top + 1), RGB(0xFF, 0, 0));
  // Without inactiveanimation leaving shows the normal image at once.
  input().MoveMouse(Screen(TRect{bar->Width() - 10, 2, bar->Width() - 8, 4}));
  Advance(50);
  EXPECT_EQ(item->FAnimFrame, 0);
  shot = host().CaptureWindow(bar->Handle());
  EXPECT_EQ(At(*shot, item->ObjectRect.left + 1, item->ObjectRect.top + 1), RGB(0, 0xFF, 0));
}

TEST_F(MenuBarGui, ItemEventsHintsEnabledStatesAndTheSkinnedMainMenu) {
  MakeForm();
  TMenuItem* file = AddMenu(menu->Items(), "File");
  file->SetHint("Files and folders");
  TMenuItem* edit = AddMenu(menu->Items(), "Edit");
  bar->SetMainMenu(menu);
  Pump();
  std::vector<std::string> events;
  bar->OnItemMouseEnter = [&events](TMenuItem* item) { events.push_back("enter." + item->Caption()); };
  bar->OnItemMouseLeave = [&events](TMenuItem* item) { events.push_back("leave." + item->Caption()); };
  input().MoveMouse(Screen(bar->Item(0)->ObjectRect));
  Advance(50);
  input().MoveMouse(Screen(bar->Item(1)->ObjectRect));
  Advance(50);
  EXPECT_EQ(events, (std::vector<std::string>{"enter.File", "leave.File", "enter.Edit"}));
  EXPECT_EQ(bar->Hint(), "");
  input().MoveMouse(Screen(bar->Item(0)->ObjectRect));
  Advance(50);
  EXPECT_EQ(bar->Hint(), "Files and folders");
  // Outside the bar the mouse timer stops and nothing stays hot.
  input().MoveMouse(POINT{5, 5});
  Advance(50);
  EXPECT_FALSE(bar->MouseTimer()->Enabled());
  EXPECT_FALSE(bar->Item(0)->FIsActive);
  edit->SetEnabled(false);
  EXPECT_TRUE(bar->Item(1)->FIsEnabled);  // until asked
  bar->UpDateEnabledItems();
  EXPECT_FALSE(bar->Item(1)->FIsEnabled);
  // A disabled item is never hot.
  input().MoveMouse(Screen(bar->Item(1)->ObjectRect));
  Advance(50);
  EXPECT_FALSE(bar->Item(1)->FIsActive);

  auto* skinned = new TspSkinMainMenu(form);
  auto popupSkin = std::make_unique<TspSkinData>(nullptr);
  skinned->SetSkinData(popupSkin.get());
  EXPECT_EQ(skinned->SkinData(), popupSkin.get());
  popupSkin.reset();
  EXPECT_EQ(skinned->SkinData(), nullptr);
}

class MenuBarMdi : public MenuBarGui {
 protected:
  // An MDI main form with one skinned child of the given border icons.
  void MakeChild(TspBorderIcons icons) {
    MakeForm(fsMDIForm, 500);
    AddMenu(menu->Items(), "File");
    bar->SetMainMenu(menu);
    child = new TForm(Application);
    child->AfterConstruction();
    child->SetFormStyle(fsMDIChild);
    child->SetBounds(10, 10, 200, 150);
    childComponent = new TspSkinnedForm(child);
    childComponent->SetBorderIcons(icons);
    child->Show();
    Pump();
  }
  TspSkinMainMenuBarButton* Button(int index) { return static_cast<TspSkinMainMenuBarButton*>(bar->Object(index)); }
  TForm* child = nullptr;
  TspSkinnedForm* childComponent = nullptr;
};

TEST_F(MenuBarMdi, MaximizingAChildAddsItsButtonsAndRestoringRemovesThem) {
  MakeChild(kspBiSystemMenu | kspBiMinimize | kspBiMaximize);
  childComponent->SetWindowState(wsMaximized);
  bar->MDIChildMaximize();
  Pump();
  ASSERT_EQ(bar->ButtonCount(), 4);
  const struct {
    const char* name;
    TStdCommand command;
  } expected[] = {{"SysMenuButton", cmSysMenu}, {"CloseButton", cmClose}, {"MaxButton", cmMaximize},
                  {"MinButton", cmMinimize}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Button(i)->IDName, expected[i].name) << i;
    EXPECT_EQ(Button(i)->command, expected[i].command) << i;
    EXPECT_TRUE(Button(i)->FIsEnabled) << i;
  }
  const TRect area{2, 2, bar->Width() - 2, 20};
  const int side = 18;
  EXPECT_EQ(Button(0)->ObjectRect.left, area.left);
  EXPECT_EQ(Button(0)->ObjectRect.right - Button(0)->ObjectRect.left, side);
  EXPECT_EQ(Button(1)->ObjectRect.right, area.right);
  EXPECT_EQ(Button(2)->ObjectRect.right, Button(1)->ObjectRect.left - 2);
  EXPECT_EQ(Button(3)->ObjectRect.right, Button(2)->ObjectRect.left - 2);
  EXPECT_EQ(bar->Item(0)->ObjectRect.left, area.left + side + 2);
  EXPECT_EQ(bar->ItemsArea().right, Button(3)->ObjectRect.left - 2);
  // The restore button under the mouse restores the child, and the form's restore removes the buttons.
  input().Click(Screen(Button(2)->ObjectRect));
  Pump();
  EXPECT_EQ(childComponent->WindowState(), wsNormal);
  bar->MDIChildRestore();
  EXPECT_EQ(bar->ButtonCount(), 0);
  EXPECT_FALSE(bar->ChildMaximized());
  ASSERT_EQ(bar->ItemCount(), 1);
  EXPECT_EQ(bar->Item(0)->ObjectRect.left, 2);
}

TEST_F(MenuBarMdi, TheSystemMenuButtonOpensTheChildsSystemMenuAndIsReleasedWhenItCloses) {
  MakeChild(kspBiSystemMenu | kspBiMinimize | kspBiMaximize);
  childComponent->SetWindowState(wsMaximized);
  bar->MDIChildMaximize();
  Pump();
  ASSERT_EQ(bar->ButtonCount(), 4);
  input().Press(Screen(Button(0)->ObjectRect));
  Pump();
  EXPECT_TRUE(Button(0)->FIsDown);
  ASSERT_TRUE(engine()->Visible());
  // The child's own system menu, as its component builds it for a maximized child.
  TMenuItem* items = childComponent->GetSystemMenu();
  ASSERT_NE(items, nullptr);
  int visible = 0;
  for (int i = 0; i < items->Count(); ++i) visible += items->Items(i)->Visible() ? 1 : 0;
  EXPECT_GT(visible, 0);
  EXPECT_EQ(engine()->Window(0)->ItemCount(), visible);
  input().Release(Screen(Button(0)->ObjectRect));
  Pump();
  EXPECT_TRUE(Button(0)->FIsDown);  // held while its menu is open
  engine()->Hide();
  Pump();
  EXPECT_FALSE(engine()->Visible());
  EXPECT_FALSE(Button(0)->FIsDown);
}

TEST_F(MenuBarMdi, TheCloseButtonClosesTheMaximizedChild) {
  MakeChild(kspBiSystemMenu | kspBiMinimize | kspBiMaximize);
  childComponent->SetWindowState(wsMaximized);
  bar->MDIChildMaximize();
  Pump();
  bool closed = false;
  child->OnClose = [&closed](TObject*, TCloseAction& action) {
    closed = true;
    action = caNone;
  };
  input().Click(Screen(Button(1)->ObjectRect));
  Pump();
  EXPECT_TRUE(closed);
  // A press that leaves the button before its release runs nothing.
  closed = false;
  input().Press(Screen(Button(1)->ObjectRect));
  input().MoveMouse(Screen(bar->Item(0)->ObjectRect));
  Advance(50);
  input().Release(Screen(bar->Item(0)->ObjectRect));
  Pump();
  EXPECT_FALSE(closed);
  // Nor one released at once, before the mouse timer saw the pointer leave: the release is
  // judged where it happened.
  input().Press(Screen(Button(1)->ObjectRect));
  input().MoveMouse(Screen(bar->Item(0)->ObjectRect));
  input().Release(Screen(bar->Item(0)->ObjectRect));
  Pump();
  EXPECT_FALSE(closed);
}

TEST_F(MenuBarMdi, ASkinnedBarMakesTheButtonsFromItsRecordsCentredInTheItemsArea) {
  MakeChild(kspBiSystemMenu | kspBiMinimize | kspBiMaximize);
  skintest::SkinBuilder b = BarSkin(false);
  b.Set("mainmenubar", {{"closebutton", "BarClose"}, {"maxbutton", "BarMax"}, {"minbutton", "BarMin"},
                        {"sysmenubutton", "BarSys"}});
  const struct {
    const char* name;
    const char* command;
  } records[] = {{"BarClose", "cmclose"}, {"BarMax", "cmmaximize"}, {"BarMin", "cmminimize"}};
  for (const auto& r : records)
    b.Object(r.name, "mainmenubarbutton",
             {{"command", r.command}, {"skinrect", "80,30,96,46"}, {"activeskinrect", "96,30,112,46"},
              {"activepictureindex", "0"}});
  ASSERT_TRUE(Load(b));
  bar->SetSkinData(skin.get());
  childComponent->SetWindowState(wsMaximized);
  bar->MDIChildMaximize();
  Pump();
  ASSERT_EQ(bar->ButtonCount(), 4);
  const struct {
    const char* name;
    TStdCommand command;
    bool hasSkin;
  } expected[] = {{"BarSys", cmSysMenu, false}, {"BarClose", cmClose, true}, {"BarMax", cmMaximize, true},
                  {"BarMin", cmMinimize, true}};
  const TRect area = TRect{4, 2, bar->Width() - 4, 22};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Button(i)->IDName, expected[i].name);
    EXPECT_EQ(Button(i)->command, expected[i].command);
    EXPECT_EQ(Button(i)->FHasSkin, expected[i].hasSkin);
  }
  // A record's button has its picture's size, centred; one without a record is a square of the area.
  EXPECT_EQ(Button(0)->ObjectRect.left, area.left);
  EXPECT_EQ(Button(0)->ObjectRect.right - Button(0)->ObjectRect.left, 20);
  EXPECT_EQ(Button(1)->ObjectRect.right, area.right);
  EXPECT_EQ(Button(1)->ObjectRect.right - Button(1)->ObjectRect.left, 16);
  EXPECT_EQ(Button(1)->ObjectRect.top, 2 + 10 - 8);
  EXPECT_EQ(Button(2)->ObjectRect.right, Button(1)->ObjectRect.left - 2);
  EXPECT_EQ(bar->Item(0)->ObjectRect.left, area.left + 20 + 2);
}

TEST_F(MenuBarMdi, AChildWithoutMinimizeGetsADisabledMinimizeButton) {
  MakeChild(kspBiSystemMenu | kspBiMaximize);
  childComponent->SetWindowState(wsMaximized);
  bar->MDIChildMaximize();
  ASSERT_EQ(bar->ButtonCount(), 4);
  EXPECT_FALSE(Button(3)->FIsEnabled);
  EXPECT_TRUE(Button(0)->FIsEnabled);
  EXPECT_TRUE(Button(1)->FIsEnabled);
  EXPECT_TRUE(Button(2)->FIsEnabled);
  // A rebuild keeps the buttons and their states while the child stays maximized.
  bar->UpDateItems();
  ASSERT_EQ(bar->ButtonCount(), 4);
  EXPECT_FALSE(Button(3)->FIsEnabled);
  // A disabled button is not hot and runs nothing.
  input().Click(Screen(Button(3)->ObjectRect));
  Pump();
  EXPECT_EQ(childComponent->WindowState(), wsMaximized);
}

TEST_F(MenuBarGui, AnAcceleratorOpensItsMenuAndRightMovesItToTheNextEnabledItemAndWraps) {
  MakeForm();
  TMenuItem* file = AddMenu(menu->Items(), "&File");
  TMenuItem* edit = AddMenu(menu->Items(), "&Edit");
  AddMenu(menu->Items(), "&Off")->SetEnabled(false);
  TMenuItem* help = AddMenu(menu->Items(), "&Help");
  bar->SetMainMenu(menu);
  Pump();
  EXPECT_FALSE(bar->FindHotKeyItem('Z'));
  EXPECT_FALSE(engine()->Visible());
  ASSERT_TRUE(bar->FindHotKeyItem('E'));
  Pump();
  EXPECT_TRUE(bar->Item(1)->FIsDown);
  EXPECT_TRUE(bar->MenuMode());
  ASSERT_TRUE(engine()->Visible());
  EXPECT_EQ(OpenItems(), (std::vector<TMenuItem*>{edit->Items(0)}));
  bar->NextMainMenuItem();  // past the disabled item
  Pump();
  EXPECT_FALSE(bar->Item(1)->FIsDown);
  EXPECT_TRUE(bar->Item(3)->FIsDown);
  EXPECT_EQ(OpenItems(), (std::vector<TMenuItem*>{help->Items(0)}));
  bar->NextMainMenuItem();  // wraps to the first
  Pump();
  EXPECT_TRUE(bar->Item(0)->FIsDown);
  EXPECT_FALSE(bar->Item(3)->FIsDown);
  EXPECT_EQ(OpenItems(), (std::vector<TMenuItem*>{file->Items(0)}));
  bar->PriorMainMenuItem();  // and back over the end
  Pump();
  EXPECT_TRUE(bar->Item(3)->FIsDown);
  EXPECT_EQ(OpenItems(), (std::vector<TMenuItem*>{help->Items(0)}));
  EXPECT_EQ(engine()->Count(), 1);
  // The menu closed, the item stays hot without being pressed.
  engine()->Hide();
  bar->MenuClose();
  EXPECT_FALSE(bar->Item(3)->FIsDown);
  EXPECT_TRUE(bar->Item(3)->FIsActive);
  bar->MenuExit();
  EXPECT_FALSE(bar->MenuMode());
  for (int i = 0; i < bar->ItemCount(); ++i) EXPECT_FALSE(bar->Item(i)->FIsDown || bar->Item(i)->FIsActive) << i;
}

TEST_F(MenuBarGui, ReturnOnAHotItemWithoutChildrenRunsItsCommand) {
  MakeForm();
  AddMenu(menu->Items(), "File");
  Add(menu->Items(), "Run");
  bar->SetMainMenu(menu);
  Pump();
  EXPECT_FALSE(bar->CheckReturnKey());  // nothing hot
  bar->MenuEnter();
  EXPECT_TRUE(bar->Item(0)->FIsActive);
  bar->NextMainMenuItem();
  EXPECT_TRUE(bar->Item(1)->FIsActive);
  EXPECT_FALSE(bar->Item(0)->FIsActive);
  ASSERT_TRUE(bar->CheckReturnKey());
  Pump();
  EXPECT_EQ(log, (std::vector<std::string>{"click.Run"}));
  EXPECT_FALSE(engine()->Visible());
  // An accelerator of an item without children runs it at once.
  log.clear();
  menu->Items()->Items(1)->SetCaption("&Run");
  ASSERT_TRUE(bar->FindHotKeyItem('R'));
  Pump();
  EXPECT_EQ(log, (std::vector<std::string>{"click.Run"}));
}

TEST_F(MenuBarGui, ClickingAnItemOpensItsMenuAndTheMenuFollowsTheMouse) {
  MakeForm();
  TMenuItem* file = AddMenu(menu->Items(), "File");
  TMenuItem* edit = AddMenu(menu->Items(), "Edit");
  bar->SetMainMenu(menu);
  std::vector<std::string> clicked;
  bar->OnMainMenuItemClick = [&clicked](const std::string& id) { clicked.push_back(id); };
  file->SetName("FileItem");
  bar->UpDateItems();
  Pump();
  input().Click(Screen(bar->Item(0)->ObjectRect));
  Pump();
  EXPECT_EQ(clicked, (std::vector<std::string>{"FileItem"}));
  ASSERT_TRUE(engine()->Visible());
  EXPECT_EQ(OpenItems(), (std::vector<TMenuItem*>{file->Items(0)}));
  input().MoveMouse(Screen(bar->Item(1)->ObjectRect));
  Advance(50);
  EXPECT_TRUE(bar->Item(1)->FIsDown);
  EXPECT_EQ(OpenItems(), (std::vector<TMenuItem*>{edit->Items(0)}));
}

// Hovering a transparent item repaints the whole bar, as its rest image is the bar under it.
class MenuBarHover : public MenuBarGui, public testing::WithParamInterface<bool> {};

TEST_P(MenuBarHover, HoveringRepaintsTheWholeBarOnlyWithTransparentItems) {
  const bool transparent = GetParam();
  MakeForm();
  AddMenu(menu->Items(), "File");
  AddMenu(menu->Items(), "Edit");
  bar->SetMainMenu(menu);
  ASSERT_TRUE(Load(BarSkin(transparent)));
  bar->SetSkinData(skin.get());
  Pump();
  ASSERT_TRUE(bar->HasSkin());
  EXPECT_EQ(bar->ItemTransparent(), transparent);
  input().MoveMouse(Screen(TRect{bar->Width() - 10, 2, bar->Width() - 8, 4}));
  Advance(50);
  const int before = bar->BarPaintCount();
  input().MoveMouse(Screen(bar->Item(1)->ObjectRect));
  Advance(50);
  ASSERT_TRUE(bar->Item(1)->FIsActive);
  EXPECT_EQ(bar->BarPaintCount() > before, transparent);
  auto shot = host().CaptureWindow(bar->Handle());
  const TRect hot = bar->Item(1)->ObjectRect, rest = bar->Item(0)->ObjectRect;
  EXPECT_EQ(At(*shot, hot.left + 1, hot.top + 1), RGB(0xFF, 0, 0));  // the active image
  // At rest a transparent item shows the bar's own picture, an opaque one its item image.
  EXPECT_EQ(At(*shot, rest.left + 1, rest.top + 1), transparent ? RGB(0x20, 0x40, 0x60) : RGB(0, 0xFF, 0));
}

INSTANTIATE_TEST_SUITE_P(Transparency, MenuBarHover, testing::Bool());

}  // namespace

// The form hands its keyboard menu mode to the bar it is linked to: Alt alone enters it on the bar,
// Right moves along the bar, an access key opens that item's menu, and Escape twice ends it.
TEST_F(MenuBarGui, TheFormsKeysDriveItsLinkedBar) {
  MakeForm();
  AddMenu(menu->Items(), "&File");
  TMenuItem* edit = AddMenu(menu->Items(), "&Edit");
  bar->SetMainMenu(menu);
  component->SetMainMenuBar(bar);
  form->Show();
  Pump();
  input().Key(VK_MENU);
  Pump();
  EXPECT_TRUE(bar->MenuMode());
  EXPECT_TRUE(component->MenuState().MainMenuActive());
  EXPECT_TRUE(bar->Item(0)->FIsActive);
  input().Key(VK_RIGHT);
  Pump();
  EXPECT_TRUE(bar->Item(1)->FIsActive);
  EXPECT_FALSE(bar->Item(0)->FIsActive);
  input().KeyDown(VK_MENU);
  input().Key('E');
  input().KeyUp(VK_MENU);
  Pump();
  ASSERT_TRUE(engine()->Visible());
  EXPECT_EQ(OpenItems(), (std::vector<TMenuItem*>{edit->Items(0)}));
  input().Key(VK_ESCAPE);
  input().Key(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(engine()->Visible());
  EXPECT_FALSE(component->MenuState().MainMenuActive());
  EXPECT_FALSE(component->MenuState().AppHooked());
}

namespace {

// The form's keyboard menu mode over its linked bar, as the user drives it.
class MenuBarKeys : public MenuBarGui {
 protected:
  void SetUp() override {
    MenuBarGui::SetUp();
    MakeForm();
    file = AddMenu(menu->Items(), "&File");
    edit = AddMenu(menu->Items(), "&Edit");
    bar->SetMainMenu(menu);
    component->SetMainMenuBar(bar);
    form->Show();
    Pump();
  }
  void AltChord(UINT key) {
    input().KeyDown(VK_MENU);
    input().Key(key);
    input().KeyUp(VK_MENU);
    Pump();
  }
  void Key(UINT key) {
    input().Key(key);
    Pump();
  }
  // The items shown hot or pressed: one at most, always.
  std::vector<int> Lit() const {
    std::vector<int> lit;
    for (int i = 0; i < bar->ItemCount(); ++i)
      if (bar->Item(i)->FIsActive || bar->Item(i)->FIsDown) lit.push_back(i);
    return lit;
  }
  // A third item, after Edit.
  void Help() {
    AddMenu(menu->Items(), "&Help");
    bar->UpDateItems();
    Pump();
  }
  TMenuItem* file = nullptr;
  TMenuItem* edit = nullptr;
};

TEST_F(MenuBarKeys, RightOnAnEntryWithoutChildrenMovesTheOpenMenuAndEscapeLeavesOneItemLit) {
  AltChord('F');
  ASSERT_TRUE(engine()->Visible());
  Key(VK_DOWN);
  Key(VK_RIGHT);
  EXPECT_EQ(Lit(), std::vector<int>{1});
  EXPECT_TRUE(bar->Item(1)->FIsDown);
  EXPECT_EQ(OpenItems(), (std::vector<TMenuItem*>{edit->Items(0)}));
  EXPECT_EQ(engine()->Count(), 1);
  Key(VK_ESCAPE);
  EXPECT_FALSE(engine()->Visible());
  EXPECT_EQ(Lit(), std::vector<int>{1});
  Key(VK_ESCAPE);
  EXPECT_EQ(Lit(), std::vector<int>{});
  EXPECT_FALSE(bar->MenuMode());
  EXPECT_FALSE(component->MenuState().MainMenuActive());
}

TEST_F(MenuBarKeys, AnAccessKeyAfterEscapeOpensItsMenuAgain) {
  AltChord('F');
  ASSERT_TRUE(engine()->Visible());
  Key(VK_ESCAPE);
  EXPECT_FALSE(engine()->Visible());
  AltChord('F');
  ASSERT_TRUE(engine()->Visible());
  EXPECT_EQ(OpenItems(), (std::vector<TMenuItem*>{file->Items(0)}));
  EXPECT_EQ(Lit(), std::vector<int>{0});
  Key(VK_RIGHT);
  EXPECT_EQ(OpenItems(), (std::vector<TMenuItem*>{edit->Items(0)}));
  EXPECT_EQ(Lit(), std::vector<int>{1});
}

TEST_F(MenuBarKeys, RightFromALitItemThatWasDisabledLightsTheNextUsableItemAfterIt) {
  Help();
  Key(VK_MENU);
  Key(VK_RIGHT);
  ASSERT_EQ(Lit(), std::vector<int>{1});
  bar->Item(1)->FIsEnabled = false;
  Key(VK_RIGHT);
  EXPECT_EQ(Lit(), std::vector<int>{2});
  EXPECT_EQ(bar->ActiveIndex(), bar->ButtonCount() + 2);
  Key(VK_LEFT);
  EXPECT_EQ(Lit(), std::vector<int>{0});
}

// A bar whose form was never told of it still leaves menu mode whenever its menu closes.
TEST_F(MenuBarGui, WithoutAFormToldOfTheBarItsItemUnlightsHoweverItsMenuCloses) {
  MakeForm();
  AddMenu(menu->Items(), "File");
  AddMenu(menu->Items(), "Edit");
  bar->SetMainMenu(menu);
  Pump();
  const struct {
    const char* how;
    std::function<void()> close;
  } ways[] = {
      {"command",
       [&] {
         TspSkinPopupWindow* w = engine()->Window(0);
         const TPoint o = w->ShowPosition();
         const TRect r = w->Item(0)->ObjectRect;
         input().Click(POINT{o.x + (r.left + r.right) / 2, o.y + (r.top + r.bottom) / 2});
       }},
      {"click outside", [&] { input().Click(POINT{form->Left() + 200, form->Top() + 200}); }},
      {"escape", [&] { input().Key(VK_ESCAPE); }},
  };
  for (const auto& way : ways) {
    input().Click(Screen(bar->Item(0)->ObjectRect));
    Pump();
    ASSERT_TRUE(engine()->Visible()) << way.how;
    ASSERT_TRUE(bar->MenuMode());
    way.close();
    Pump();
    Advance(100);
    EXPECT_FALSE(engine()->Visible()) << way.how;
    EXPECT_FALSE(bar->MenuMode()) << way.how;
    for (int i = 0; i < bar->ItemCount(); ++i)
      EXPECT_FALSE(bar->Item(i)->FIsDown || bar->Item(i)->FIsActive) << way.how << " " << i;
  }
  EXPECT_EQ(log, (std::vector<std::string>{"click.File entry"}));
}

// With the form told of the bar, a menu opened by a click closes on the first Escape and leaves
// no item lit and the bar out of menu mode at once.
TEST_F(MenuBarKeys, OneEscapeClosesAClickedMenuAndUnlightsTheBar) {
  input().Click(Screen(bar->Item(0)->ObjectRect));
  Pump();
  ASSERT_TRUE(engine()->Visible());
  Key(VK_ESCAPE);
  EXPECT_FALSE(engine()->Visible());
  EXPECT_EQ(Lit(), std::vector<int>{});
  EXPECT_FALSE(bar->MenuMode());
  EXPECT_FALSE(component->MenuState().MainMenuActive());
}

// With the form told of the bar, a clicked menu however it closes (a command, a click outside,
// Escape) leaves no item lit and the bar and the form out of menu mode.
TEST_F(MenuBarKeys, HoweverAClickedMenuClosesTheLinkedBarLeavesMenuMode) {
  const struct {
    const char* how;
    std::function<void()> close;
  } ways[] = {
      {"command",
       [&] {
         TspSkinPopupWindow* w = engine()->Window(0);
         const TPoint o = w->ShowPosition();
         const TRect r = w->Item(0)->ObjectRect;
         input().Click(POINT{o.x + (r.left + r.right) / 2, o.y + (r.top + r.bottom) / 2});
       }},
      {"click outside", [&] { input().Click(POINT{form->Left() + 200, form->Top() + 200}); }},
      {"escape", [&] { input().Key(VK_ESCAPE); }},
  };
  for (const auto& way : ways) {
    input().Click(Screen(bar->Item(1)->ObjectRect));
    Pump();
    ASSERT_TRUE(engine()->Visible()) << way.how;
    way.close();
    Pump();
    Advance(100);
    EXPECT_FALSE(engine()->Visible()) << way.how;
    EXPECT_EQ(Lit(), std::vector<int>{}) << way.how;
    EXPECT_FALSE(bar->MenuMode()) << way.how;
    EXPECT_FALSE(component->MenuState().MainMenuActive()) << way.how;
  }
}

TEST_F(MenuBarKeys, AnAltChordWhoseAltIsUpBeforeTheLetterIsHandledStillOpensTheMenu) {
  input().KeyDown(VK_MENU);
  input().KeyDown('F', "f");
  input().KeyUp('F');
  input().KeyUp(VK_MENU);
  Pump();
  ASSERT_TRUE(engine()->Visible());
  EXPECT_EQ(OpenItems(), (std::vector<TMenuItem*>{file->Items(0)}));
}

}  // namespace
