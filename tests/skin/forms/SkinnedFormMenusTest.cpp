// The skinned form's menus and menu keyboard: the application hook while a menu is open, keyboard
// menu mode, access keys and short cuts, and menus closed by the messages that close menus.
#include <gtest/gtest.h>

#include "SkinnedFormMenusSupport.h"
#include "SkinnedFormTestPeer.h"
#include "skin/controls/SkinClient.h"
#include "skin/forms/FormMenuState.h"
#include "vcl/StdCtrls.h"

using namespace menuformtest;

namespace {

class FormMenus : public MenuForm {
 protected:
  // Puts a program handler on the application that counts what it sees.
  void InstallProgramHandler() {
    Application->OnMessage = [this](MSG& message, bool&) {
      if (message.message == WM_KEYDOWN) ++programKeys;
    };
  }
  // Whether the application's handler now is the program's own: a key-down given to it counts.
  bool ProgramHandlerInPlace() {
    if (!Application->OnMessage) return false;
    const int before = programKeys;
    MSG probe{};
    probe.message = WM_KEYDOWN;
    probe.wParam = 'Q';
    bool handled = false;
    Application->OnMessage(probe, handled);
    return programKeys == before + 1 && !handled;
  }
  void Keys(std::initializer_list<UINT> keys) {
    for (UINT key : keys) input().Key(key);
    Pump();
  }
  int programKeys = 0;
};

TEST_F(FormMenus, WhileAMenuIsOpenNoKeyDownOrWheelReachesTheProgram) {
  Show();
  input().Key('Z');
  input().Wheel(Screen(50, 60), 1);
  Pump();
  ASSERT_EQ(keyLog->keys, (std::vector<WORD>{'Z'})) << "the control has the keys before";
  keyLog->keys.clear();
  keyLog->wheels = 0;

  input().Click(ItemPoint("FileItem"));
  Pump();
  ASSERT_TRUE(menu()->Visible());
  input().Key('Z');
  input().Key(VK_DOWN);
  input().Wheel(Screen(50, 60), 1);
  Pump();
  EXPECT_TRUE(keyLog->keys.empty());
  EXPECT_EQ(keyLog->wheels, 0);
  EXPECT_EQ(menu()->Window(0)->ActiveItem(), 1) << "Down went to the menu, which showed with its first entry hot";
  // The program's own loop filters through the hook too.
  PostMessage(keyLog->Handle(), WM_KEYDOWN, 'Y', 0);
  Application->ProcessMessages();
  EXPECT_TRUE(keyLog->keys.empty());

  input().Click(Screen(150, 80));  // the client area closes the menu
  Pump();
  ASSERT_FALSE(menu()->Visible());
  EXPECT_FALSE(component->MenuState().MainMenuActive()) << "the menu mode that the mouse started ends with the menu";
  input().Key('Z');
  Pump();
  EXPECT_EQ(keyLog->keys, (std::vector<WORD>{'Z'}));
  EXPECT_FALSE(component->MenuState().AppHooked());
}

TEST_F(FormMenus, HomeAndEndChooseTheFirstAndLastItemThatCanBeChosenAndShowTheirEnd) {
  for (int i = 2; i < 7; ++i) Add(file, "Row " + std::to_string(i), "Row" + std::to_string(i));
  Add(file, "Off", "OffItem")->SetEnabled(false);
  Show();
  menu()->MaxMenuItemsInWindow = 3;
  input().Click(ItemPoint("FileItem"));
  Pump();
  ASSERT_TRUE(menu()->Visible());
  TspSkinPopupWindow* w = menu()->Window(0);
  ASSERT_TRUE(w->Scroll());
  Keys({VK_END});
  ASSERT_EQ(w->ItemCount(), 8);
  EXPECT_EQ(w->ActiveItem(), 6) << "the disabled item cannot be chosen";
  EXPECT_TRUE(w->Item(6)->Visible);
  EXPECT_TRUE(w->Item(w->ItemCount() - 1)->Visible) << "the window shows the menu's end";
  EXPECT_FALSE(w->Item(0)->Visible);
  Keys({VK_HOME});
  EXPECT_EQ(w->ActiveItem(), 0);
  EXPECT_EQ(w->StartIndex(), 0) << "the window shows the menu's start";
  EXPECT_TRUE(w->Item(0)->Visible);
  EXPECT_EQ(menu()->Count(), 1) << "reaching a submenu item by key opens nothing";
  EXPECT_TRUE(keyLog->keys.empty()) << "the open menu took the keys";
  Keys({VK_ESCAPE});
}

TEST_F(FormMenus, AltF4IsNeverAMenuAccessKey) {
  // F4 is 0x73, an 's' to the access-key test.
  auto* settings = Add(mainMenu->Items(), "&Settings", "SettingsItem");
  Show();
  ASSERT_NE(Item("SettingsItem"), nullptr);
  TWMKey altF4{WM_SYSKEYDOWN, VK_F4, 0, kKeyDataAltDown, 0};
  bool handled = false;
  form->OnShortCut(altF4, handled);
  EXPECT_FALSE(handled);
  EXPECT_TRUE(clicks.empty());

  // The same letter as a key of its own is the access key.
  TWMKey altS{WM_SYSKEYDOWN, 'S', 0, kKeyDataAltDown, 0};
  form->OnShortCut(altS, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(clicks, (std::vector<std::string>{"SettingsItem"}));
  (void)settings;
}

TEST_F(FormMenus, AltAloneHighlightsTheBarAndArrowsReturnAndAccessKeysWalkIt) {
  Show();
  std::vector<std::string> events;
  component->OnMainMenuEnter = [&](TObject*) { events.push_back("enter"); };
  component->OnMainMenuExit = [&](TObject*) { events.push_back("exit"); };
  Keys({VK_MENU});
  ASSERT_TRUE(component->MenuState().MainMenuActive());
  EXPECT_TRUE(Item("FileItem")->FIsActive);
  EXPECT_TRUE(component->MenuState().AppHooked());
  EXPECT_FALSE(menu()->Visible());

  struct Step {
    UINT key;
    const char* hot;
  } steps[] = {{VK_RIGHT, "EditItem"}, {VK_RIGHT, "HelpItem"}, {VK_RIGHT, "FileItem"}, {VK_LEFT, "HelpItem"}};
  for (const Step& step : steps) {
    Keys({step.key});
    for (auto* item : Items()) EXPECT_EQ(item->FIsActive, item->IDName == step.hot) << step.key << " " << item->IDName;
  }
  EXPECT_TRUE(keyLog->keys.empty());

  Keys({'E'});  // the access key opens its item
  EXPECT_TRUE(Item("EditItem")->FIsDown);
  ASSERT_TRUE(menu()->Visible());
  EXPECT_EQ(FirstEntryOf(0)->Name(), "CopyItem");
  Keys({VK_RETURN});  // no entry highlighted yet: Return goes to the menu and does nothing
  Keys({VK_DOWN, VK_RETURN});
  EXPECT_EQ(clicks, (std::vector<std::string>{"CopyItem"}));
  EXPECT_FALSE(menu()->Visible());
  EXPECT_FALSE(component->MenuState().MainMenuActive());
  EXPECT_FALSE(component->MenuState().AppHooked());
  EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(FormMenus, RightOnAHighlightedEntryWithASubmenuOpensItInsteadOfMovingAlongTheBar) {
  Show();
  Keys({VK_MENU, VK_DOWN});  // Down on the bar opens the hot item, with "Open" (a submenu) hot
  ASSERT_TRUE(menu()->Visible());
  ASSERT_TRUE(Item("FileItem")->FIsDown);
  ASSERT_EQ(menu()->Window(0)->ActiveItem(), 0);
  Keys({VK_RIGHT});
  ASSERT_EQ(menu()->Count(), 2);
  EXPECT_EQ(FirstEntryOf(1)->Name(), "RecentItem");
  EXPECT_TRUE(Item("FileItem")->FIsDown);
  EXPECT_FALSE(Item("EditItem")->FIsActive);

  // Right inside the submenu, on an entry without one, moves along the bar.
  Keys({VK_RIGHT});
  EXPECT_TRUE(Item("EditItem")->FIsActive);
  EXPECT_FALSE(Item("FileItem")->FIsDown);
}

TEST_F(FormMenus, EscapeClosesOnlyTheSubmenuThenTheMenuKeepingTheBarHotThenEndsTheMode) {
  Show();
  Keys({VK_MENU, VK_DOWN, VK_RIGHT});
  ASSERT_EQ(menu()->Count(), 2);

  Keys({VK_ESCAPE});
  EXPECT_EQ(menu()->Count(), 1);
  EXPECT_TRUE(menu()->Visible());
  EXPECT_TRUE(component->MenuState().SkinMenuOpen());

  Keys({VK_ESCAPE});
  EXPECT_FALSE(menu()->Visible());
  EXPECT_FALSE(component->MenuState().SkinMenuOpen());
  EXPECT_TRUE(component->MenuState().MainMenuActive()) << "keyboard menu mode goes on";
  EXPECT_FALSE(Item("FileItem")->FIsDown);
  EXPECT_TRUE(Item("FileItem")->FIsActive) << "the bar stays highlighted";
  EXPECT_TRUE(component->MenuState().AppHooked());
  EXPECT_TRUE(keyLog->keys.empty());

  Keys({VK_ESCAPE});
  EXPECT_FALSE(component->MenuState().MainMenuActive());
  EXPECT_FALSE(Item("FileItem")->FIsActive);
  EXPECT_FALSE(component->MenuState().AppHooked());
  Keys({'Z'});
  EXPECT_EQ(keyLog->keys, (std::vector<WORD>{'Z'}));
}

// A click outside an open menu closes it and goes no further, as on every desktop; the next click
// is the form's again.
TEST_F(FormMenus, AClickOnTheFormClosesAnOpenMenuAndGoesNoFurther) {
  Show();
  int downs = 0;
  form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
  input().Click(ItemPoint("FileItem"));
  Pump();
  ASSERT_TRUE(menu()->Visible());
  input().Click(Screen(150, 80));
  Pump();
  EXPECT_FALSE(menu()->Visible());
  EXPECT_FALSE(component->MenuState().SkinMenuOpen());
  EXPECT_FALSE(Item("FileItem")->FIsDown);
  EXPECT_EQ(downs, 0);
  input().Click(Screen(150, 80));
  Pump();
  EXPECT_EQ(downs, 1);
}

TEST_F(FormMenus, TheHookIsInPlaceFromTheFirstOpenToTheLastCloseAndTheProgramHandlerComesBack) {
  Show();
  InstallProgramHandler();
  ASSERT_TRUE(ProgramHandlerInPlace());
  int opens = 0, closes = 0;
  component->OnSkinMenuOpen = [&](TObject*) { ++opens; };
  component->OnSkinMenuClose = [&](TObject*) { ++closes; };

  input().Click(ItemPoint("FileItem"));
  Pump();
  ASSERT_TRUE(component->MenuState().AppHooked());
  EXPECT_FALSE(ProgramHandlerInPlace());
  // A second menu over the first, as Alt+Space does with the system menu.
  auto* popup = new TPopupMenu(form);
  auto* entry = new TMenuItem(popup);
  entry->SetCaption("Entry");
  popup->Items()->Add(entry);
  SkinnedFormTestPeer::PopupSkinMenu(*component, popup, TPoint{150, 150});
  ASSERT_TRUE(menu()->Visible());
  EXPECT_TRUE(component->MenuState().AppHooked());
  TWMKey altSpace{WM_SYSKEYDOWN, VK_SPACE, 0, kKeyDataAltDown, 0};
  bool handled = false;
  form->OnShortCut(altSpace, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(opens, 1);

  input().Click(Screen(150, 80));
  Pump();
  EXPECT_FALSE(menu()->Visible());
  EXPECT_FALSE(component->MenuState().SkinMenuOpen());
  EXPECT_FALSE(component->MenuState().MainMenuActive());
  EXPECT_FALSE(component->MenuState().AppHooked());
  EXPECT_TRUE(ProgramHandlerInPlace());
  EXPECT_GE(closes, 1);

  // Open and close again: still the program's handler afterwards, never the hook saved as it.
  SkinnedFormTestPeer::PopupSkinMenu(*component, popup, TPoint{150, 150});
  SkinnedFormTestPeer::PopupSkinMenu(*component, popup, TPoint{160, 160});
  EXPECT_TRUE(component->MenuState().AppHooked());
  Keys({VK_ESCAPE});
  EXPECT_FALSE(menu()->Visible());
  EXPECT_FALSE(component->MenuState().AppHooked());
  EXPECT_TRUE(ProgramHandlerInPlace());
  Keys({'Z'});
  EXPECT_EQ(keyLog->keys, (std::vector<WORD>{'Z'}));
}

// Two forms' hooks let go in the order they came (the first form's menu closes while the second's
// stays open): the open menu keeps its keys, and once both let go the program's handler is back,
// never the first form's hook, which would take every key from the program until it ends.
TEST_F(FormMenus, HooksLetGoOutOfOrderLeaveTheOpenMenuItsKeysAndThenTheProgramItsHandler) {
  InstallProgramHandler();
  TspFormMenuState first, second;
  int firstKeys = 0, secondKeys = 0;
  auto counting = [](int& count) {
    return [&count](MSG& message, bool& handled) {
      if (message.message != WM_KEYDOWN) return;
      ++count;
      handled = true;
    };
  };
  first.HookApp(counting(firstKeys));
  second.HookApp(counting(secondKeys));
  first.UnHookApp();
  MSG key{};
  key.message = WM_KEYDOWN;
  bool handled = false;
  Application->OnMessage(key, handled);
  EXPECT_EQ(secondKeys, 1) << "the menu still open lost its keys";
  EXPECT_TRUE(handled);
  second.UnHookApp();
  EXPECT_TRUE(ProgramHandlerInPlace());
  EXPECT_EQ(firstKeys, 0) << "the hook of a form whose menu closed took a key";
}

TEST_F(FormMenus, WhileHookedOtherMessagesStillReachTheProgramHandler) {
  Show();
  int seen = 0;
  Application->OnMessage = [&](MSG& message, bool&) {
    if (message.message == WM_USER + 7) ++seen;
  };
  input().Click(ItemPoint("FileItem"));
  Pump();
  ASSERT_TRUE(component->MenuState().AppHooked());
  PostMessage(form->Handle(), WM_USER + 7, 0, 0);
  Pump();
  EXPECT_EQ(seen, 1);
}

TEST_F(FormMenus, APopupThatOpensNothingLeavesKeysReachingTheProgram) {
  Show();
  for (int i = 0; i < file->Count(); ++i) file->Items(i)->SetVisible(false);
  auto* empty = new TPopupMenu(form);
  auto* hidden = new TPopupMenu(form);
  auto* hiddenEntry = new TMenuItem(hidden);
  hiddenEntry->SetCaption("Hidden");
  hiddenEntry->SetVisible(false);
  hidden->Items()->Add(hiddenEntry);
  struct Case {
    const char* name;
    std::function<void()> open;
  } cases[] = {
      {"bar item without visible children", [&] { input().Click(ItemPoint("FileItem")); }},
      {"popup without items", [&] { SkinnedFormTestPeer::PopupSkinMenu(*component, empty, TPoint{150, 150}); }},
      {"popup menu without items", [&] { SkinnedFormTestPeer::DoPopupMenu(*component, empty, 150, 150); }},
      {"popup with hidden items only",
       [&] { SkinnedFormTestPeer::PopupSkinMenu(*component, hidden, TPoint{150, 150}); }},
      {"popup menu with hidden items only", [&] { SkinnedFormTestPeer::DoPopupMenu(*component, hidden, 150, 150); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keyLog->keys.clear();
    c.open();
    Pump();
    EXPECT_FALSE(menu()->Visible());
    EXPECT_FALSE(component->MenuState().SkinMenuOpen());
    EXPECT_FALSE(component->MenuState().AppHooked());
    EXPECT_FALSE(Item("FileItem")->FIsDown);
    input().Key('Z');
    Pump();
    EXPECT_EQ(keyLog->keys, (std::vector<WORD>{'Z'}));
  }
}

TEST_F(FormMenus, AltAloneWithoutAMainMenuLeavesTheKeysWithTheProgram) {
  Skinned(MenuSkin());
  keyLog->SetBoundsRect(TRect{10, 10, 60, 30});
  keyLog->SetParent(form);
  form->Show();
  Pump();
  keyLog->SetFocus();
  Keys({VK_MENU, 'Z'});
  EXPECT_FALSE(component->MenuState().MainMenuActive());
  EXPECT_FALSE(component->MenuState().AppHooked());
  EXPECT_EQ(keyLog->keys, (std::vector<WORD>{'Z'}));
}

TEST_F(FormMenus, AltSpaceIsTheFormsShortCutAndOtherKeysGoOnToTheMenusShortCuts) {
  help->SetShortCut(ShortCut(VK_F1, {}));
  Show();
  component->SetMainMenu(nullptr);  // Alt+Space works without a main menu
  input().Key(VK_SPACE, platform::host::kAlt);
  Pump();
  EXPECT_EQ(keyLog->sysKeys, std::vector<WORD>{VK_MENU}) << "the short-cut step took Alt+Space, not the Alt before it";

  component->SetMainMenu(mainMenu);
  Keys({VK_F1});
  EXPECT_EQ(clicks, (std::vector<std::string>{"HelpItem"}));
  EXPECT_TRUE(keyLog->keys.empty()) << "a menu short cut does not reach the control";

  bool asked = false;
  component->OnShortCut = [&](TWMKey&, bool& handled) {
    asked = true;
    handled = true;
  };
  Keys({VK_F1});
  EXPECT_TRUE(asked);
  EXPECT_EQ(clicks.size(), 1u) << "the component's handler took the key first";
}

TEST_F(FormMenus, AFormThatGoesWithItsMenuOpenTakesItsHookAlong) {
  Show();
  InstallProgramHandler();
  input().Click(ItemPoint("FileItem"));
  Pump();
  ASSERT_TRUE(component->MenuState().AppHooked());
  delete form;  // the component and the main menu go with it
  form = nullptr;
  component = nullptr;
  Pump();
  EXPECT_TRUE(ProgramHandlerInPlace());
}

TEST_F(FormMenus, SettingAndLosingTheMainMenuRebuildsTheItems) {
  Show();
  ASSERT_EQ(Items().size(), 3u);
  component->SetMainMenu(nullptr);
  EXPECT_TRUE(Items().empty());
  component->SetMainMenu(mainMenu);
  ASSERT_EQ(Items().size(), 3u);
  input().Click(ItemPoint("FileItem"));
  Pump();
  ASSERT_TRUE(menu()->Visible());
  delete mainMenu;
  mainMenu = nullptr;
  Pump();
  EXPECT_EQ(component->MainMenu(), nullptr);
  EXPECT_TRUE(Items().empty());
  EXPECT_FALSE(menu()->Visible());
  EXPECT_FALSE(component->MenuState().SkinMenuOpen());
  EXPECT_FALSE(component->MenuState().MainMenuActive());
  EXPECT_FALSE(component->MenuState().AppHooked());
}

// The keyboard walk of the frame's items as the user drives it, over menu items without names as
// most programs make them: one item lit at a time, always.
class FormMenuKeys : public FormMenus {
 protected:
  void SetUp() override {
    FormMenus::SetUp();
    for (TMenuItem* item : {file, open, edit, help}) item->SetName("");
  }
  void AltChord(UINT key) {
    input().KeyDown(VK_MENU);
    input().Key(key);
    input().KeyUp(VK_MENU);
    Pump();
  }
  // The items shown hot or pressed, by position: File 0, Edit 1, Help 2.
  std::vector<int> Lit() {
    std::vector<int> lit;
    const auto items = Items();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i]->FIsActive || items[i]->FIsDown) lit.push_back(int(i));
    return lit;
  }
  bool Pressed(int index) { return Items()[size_t(index)]->FIsDown; }
};

TEST_F(FormMenuKeys, RightFromASubmenuEntryWithoutChildrenMovesTheOpenMenuAndEscapeLeavesOneItemLit) {
  Show();
  AltChord('F');
  ASSERT_TRUE(menu()->Visible());
  Keys({VK_RIGHT});  // "Open", lit as the menu opened, has a submenu: Right opens it
  ASSERT_EQ(menu()->Count(), 2);
  Keys({VK_RIGHT});
  EXPECT_EQ(Lit(), std::vector<int>{1});
  EXPECT_TRUE(Pressed(1));
  ASSERT_EQ(menu()->Count(), 1);
  EXPECT_EQ(FirstEntryOf(0)->Caption(), "&Copy");
  Keys({VK_ESCAPE});
  EXPECT_FALSE(menu()->Visible());
  EXPECT_EQ(Lit(), std::vector<int>{1});
  Keys({VK_ESCAPE});
  EXPECT_EQ(Lit(), std::vector<int>{});
  EXPECT_FALSE(component->MenuState().MainMenuActive());
  EXPECT_FALSE(component->MenuState().AppHooked());
}

TEST_F(FormMenuKeys, AnAccessKeyAfterEscapeOpensItsMenuAgain) {
  Show();
  // The form itself has the keys, as on a form without a focusable control.
  SetFocus(form->Handle());
  Pump();
  // One Escape closes the menu and keeps the bar's keyboard mode, a second one ends it.
  for (int escapes : {1, 2}) {
    AltChord('E');
    ASSERT_TRUE(menu()->Visible()) << escapes;
    for (int i = 0; i < escapes; ++i) Keys({VK_ESCAPE});
    EXPECT_FALSE(menu()->Visible());
    AltChord('E');
    ASSERT_TRUE(menu()->Visible()) << escapes;
    EXPECT_EQ(FirstEntryOf(0)->Caption(), "&Copy");
    EXPECT_EQ(Lit(), std::vector<int>{1});
    Keys({VK_LEFT});
    ASSERT_TRUE(menu()->Visible());
    EXPECT_EQ(FirstEntryOf(0), open);
    EXPECT_EQ(Lit(), std::vector<int>{0});
    Keys({VK_ESCAPE, VK_ESCAPE});
    EXPECT_FALSE(component->MenuState().MainMenuActive());
    EXPECT_EQ(Lit(), std::vector<int>{});
  }
}

// The lit item is found among all items, not only the usable ones: one disabled while lit is left
// for the next usable item after it, instead of staying lit beside the first usable one.
TEST_F(FormMenuKeys, RightFromALitItemThatWasDisabledLightsTheNextUsableItemAfterIt) {
  Show();
  Keys({VK_MENU, VK_RIGHT});
  ASSERT_EQ(Lit(), std::vector<int>{1});
  Items()[1]->FIsEnabled = false;
  Keys({VK_RIGHT});
  EXPECT_EQ(Lit(), std::vector<int>{2});
  Keys({VK_LEFT});
  EXPECT_EQ(Lit(), std::vector<int>{0}) << "Left passes over the disabled item";
}

TEST_F(FormMenuKeys, AnAltChordWhoseAltIsUpBeforeTheLetterIsHandledStillOpensTheMenu) {
  Show();
  input().KeyDown(VK_MENU);
  input().KeyDown('E', "e");
  input().KeyUp('E');
  input().KeyUp(VK_MENU);
  Pump();
  ASSERT_TRUE(menu()->Visible());
  EXPECT_EQ(FirstEntryOf(0)->Caption(), "&Copy");
}

}  // namespace

namespace {

// Takes the cancel-mode message that closes a drop-down, as a skinned edit asks for it.
class CancelLog : public TEdit, public TspSkinClient {
 public:
  explicit CancelLog(TComponent* owner) : TEdit(owner) {}
  TspSkinData* ClientSkinData() const override { return nullptr; }
  void ClientBeforeChangeSkinData() override {}
  void ClientChangeSkinData() override {}
  bool ClientTakesCancelMode() const override { return true; }
  void Dispatch(TMessage& message) override {
    if (message.Msg == CM_CANCELMODE) ++cancels;
    TEdit::Dispatch(message);
  }
  int cancels = 0;
};

class MdiFormMenus : public MenuForm {
 protected:
  // The form becomes the application's MDI main form, skinned, with the main menu, and one
  // child with a component of its own.
  void ShowMdi() {
    delete form;
    Application->CreateForm(form);
    form->SetFormStyle(fsMDIForm);
    form->SetBoundsRect(TRect{100, 100, 400, 260});
    BuildMenu();
    Show();
    child = new TForm(Application);
    child->AfterConstruction();
    child->SetFormStyle(fsMDIChild);
    child->SetBoundsRect(TRect{0, 0, 120, 80});
    childComponent = new TspSkinnedForm(child);
    child->Show();
    Pump();
    ASSERT_EQ(form->ActiveMDIChild(), child);
  }
  TForm* child = nullptr;
  TspSkinnedForm* childComponent = nullptr;
};

TEST_F(MdiFormMenus, AChildsKeysGoToTheMainFormsOpenMenu) {
  ShowMdi();
  input().Click(ItemPoint("FileItem"));
  Pump();
  ASSERT_TRUE(menu()->Visible());
  ASSERT_EQ(menu()->Window(0)->ActiveItem(), 0);
  ASSERT_EQ(form->ActiveMDIChild(), child);
  input().Key(VK_DOWN);
  Pump();
  EXPECT_EQ(menu()->Window(0)->ActiveItem(), 1);
  input().Key(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(menu()->Visible());
  EXPECT_FALSE(component->MenuState().SkinMenuOpen());
  delete child;
}

TEST_F(MdiFormMenus, AClickOnTheMainFormClosesTheActiveChildsMenuAndCancelsDropDowns) {
  ShowMdi();
  auto* edit = new CancelLog(form);
  edit->SetBoundsRect(TRect{10, 10, 60, 30});
  edit->SetParent(form);
  edit->HandleNeeded();
  auto* popup = new TPopupMenu(child);
  auto* entry = new TMenuItem(popup);
  entry->SetCaption("Paste");
  popup->Items()->Add(entry);
  SkinnedFormTestPeer::PopupSkinMenu(*childComponent, popup, TPoint{150, 150});
  ASSERT_TRUE(childComponent->SkinMenu()->Visible());
  ASSERT_TRUE(childComponent->MenuState().AppHooked());

  SendMessage(form->Handle(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(250, 105));
  Pump();
  EXPECT_FALSE(childComponent->SkinMenu()->Visible());
  EXPECT_FALSE(childComponent->MenuState().SkinMenuOpen());
  EXPECT_FALSE(childComponent->MenuState().AppHooked());
  EXPECT_GE(edit->cancels, 1);
  delete child;
}

}  // namespace
