// The skinned form's system menu: its items by window state and border icons, their captions from
// the skin's text table, the merge into a user system menu, its handlers, and where it opens.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SkinnedFormTestPeer.h"
#include "SkinnedFormTestSupport.h"
#include "skin/data/ResourceStrData.h"
#include "vcl/ShortCut.h"

namespace {

using formtest::FrameSkin;
using formtest::SkinnedFormGui;
using Names = std::vector<std::string>;

// The frame-mode test skin with a system-menu button at the caption's left.
skintest::SkinBuilder SysMenuSkin() {
  // Starts from the plain frame skin, so the caption, frame sizes and border behaviour stay those
  // of the other frame-mode tests and only the button is new.
  auto b = FrameSkin();
  // The button's three looks are 16 x 16 cells side by side in one picture row: normal at x 0..16,
  // active at 16..32, pressed at 32..48. Tests find the button by the name given here.
  b.Object("SysMenu", "stdbutton",
           {{"command", "cmsysmenu"}, {"skinrectinapicture", "1"}, {"skinrect", "0,0,16,16"},
            {"activeskinrect", "16,0,32,16"}, {"downrect", "32,0,48,16"}, {"activepictureindex", "0"}});
  return b;
}

// Gives the menu as a list that one comparison can check for content and order. A separator
// becomes "-" whatever its own name is, so its place is checked too.
Names NamesOf(TMenuItem* items) {
  Names names;
  for (int i = 0; i < items->Count(); ++i)
    names.push_back(items->Items(i)->IsLine() ? "-" : items->Items(i)->Name());
  return names;
}

// Looks only at the top level and returns the first exact match, or nullptr when there is none.
// Tests pass in a fresh GetSystemMenu() result after a state change, because that call rebuilds
// the standard items.
TMenuItem* Named(TMenuItem* items, const std::string& name) {
  for (int i = 0; i < items->Count(); ++i)
    if (items->Items(i)->Name() == name) return items->Items(i);
  return nullptr;
}

class SystemMenu : public SkinnedFormGui {
 protected:
  // Skins the fixture's form before showing it, then pumps so that the window has settled before a
  // test sends input or reads positions.
  void Shown(const skintest::SkinBuilder& builder = SysMenuSkin()) {
    Skinned(builder);
    form->Show();
    Pump();
  }
  TspSkinPopupWindow* OpenWindow() { return component->SkinMenu()->LastWindow(); }
};

// One row of the item table: the border icons are set first, then `state` runs on the component,
// and the names are compared at once. `name` only labels a failure.
struct ItemSetCase {
  const char* name;
  TspBorderIcons icons;
  std::function<void(TspSkinnedForm*)> state;
  Names expected;
};

TEST_F(SystemMenu, ItemsFollowTheStateAndTheBorderIcons) {
  constexpr TspBorderIcons standard = kspBiSystemMenu | kspBiMinimize | kspBiMaximize | kspBiRollUp;
  // Restore stands in for the command that the state has already carried out: maximized drops
  // Maximize, rolled up drops Roll-up, and minimized drops both Minimize and Roll-up. The
  // separator needs something above Close, so the row with the system-menu icon alone expects just
  // DSF_CLOSE.
  const std::vector<ItemSetCase> cases = {
      {"normal", standard, [](TspSkinnedForm*) {},
       {"DSF_MINITEM", "DSF_MAXITEM", "DSF_ROLLUP", "-", "DSF_CLOSE"}},
      {"maximized", standard, [](TspSkinnedForm* c) { c->SetWindowState(wsMaximized); },
       {"DSF_MINITEM", "DSF_RESTORE", "DSF_ROLLUP", "-", "DSF_CLOSE"}},
      {"minimized", standard, [](TspSkinnedForm* c) { c->SetWindowState(wsMinimized); },
       {"DSF_MAXITEM", "DSF_RESTORE", "-", "DSF_CLOSE"}},
      {"rolled up", standard, [](TspSkinnedForm* c) { c->SetRollUpState(true); },
       {"DSF_MINITEM", "DSF_MAXITEM", "DSF_RESTORE", "-", "DSF_CLOSE"}},
      {"to tray", kspBiSystemMenu | kspBiMinimizeToTray, [](TspSkinnedForm*) {},
       {"DSF_MINTOTRAY", "-", "DSF_CLOSE"}},
      {"close only", kspBiSystemMenu, [](TspSkinnedForm*) {}, {"DSF_CLOSE"}},
  };
  Shown();
  for (const ItemSetCase& c : cases) {
    // The rows share one form, so each starts by undoing the last. The roll-up is taken back while
    // the standard icons are set, and the row's own icons follow: after "rolled up", the form is
    // rolled down before "to tray" removes the roll-up icon.
    component->SetWindowState(wsNormal);
    component->SetBorderIcons(standard);
    component->SetRollUpState(false);
    component->SetBorderIcons(c.icons);
    // Runs after the icons are set, because a roll-up is refused while its border icon is missing.
    // Nothing is pumped before the check: the menu has to follow the new state immediately.
    c.state(component);
    EXPECT_EQ(NamesOf(component->GetSystemMenu()), c.expected) << c.name;
  }
}

TEST_F(SystemMenu, CaptionsComeFromTheTextTableOrTheBuiltInTexts) {
  Shown();
  TMenuItem* items = component->GetSystemMenu();
  EXPECT_EQ(Named(items, "DSF_MINITEM")->Caption(), "Mi&nimize");
  EXPECT_EQ(Named(items, "DSF_MAXITEM")->Caption(), "Ma&ximize");
  EXPECT_EQ(Named(items, "DSF_ROLLUP")->Caption(), "Ro&llUp");
  EXPECT_EQ(Named(items, "DSF_CLOSE")->Caption(), "&Close");
  EXPECT_EQ(ShortCutToText(Named(items, "DSF_CLOSE")->ShortCut()), "Alt+F4");

  // An attached table gives its texts, and an empty caption for a key it lacks.
  TspResourceStrData table(nullptr);
  TStringList lines;
  // Each line is key=text. Only two keys are given, so that Close can show what a missing key
  // does.
  lines.Add("MI_MINCAPTION=Rapetisser");
  lines.Add("MI_MAXCAPTION=Agrandir");
  table.SetResStrs(&lines);
  skin->SetResourceStrData(&table);
  // The menu is fetched again because the captions are filled in when it is built.
  items = component->GetSystemMenu();
  EXPECT_EQ(Named(items, "DSF_MINITEM")->Caption(), "Rapetisser");
  EXPECT_EQ(Named(items, "DSF_MAXITEM")->Caption(), "Agrandir");
  EXPECT_EQ(Named(items, "DSF_CLOSE")->Caption(), "");
  // The table is local to this test while the skin belongs to the fixture, so it is detached
  // before it goes out of scope. Detaching also has to bring the built-in texts back.
  skin->SetResourceStrData(nullptr);
  EXPECT_EQ(Named(component->GetSystemMenu(), "DSF_CLOSE")->Caption(), "&Close");
}

TEST_F(SystemMenu, AUserMenuKeepsItsItemsBetweenTheStandardOnesAndClose) {
  Shown();
  auto* user = new TPopupMenu(form);
  for (const char* caption : {"Help", "About"}) {
    auto* item = new TMenuItem(form);
    // The name is what NamesOf reports, so each item uses its caption as its name too.
    item->SetName(caption);
    item->SetCaption(caption);
    user->Items()->Add(item);
  }
  component->SetSystemMenu(user);
  // With a user menu there is no separator before Close: three standard items, two of the user's
  // and Close make the six that the open window must count below.
  const Names normal{"DSF_MINITEM", "DSF_MAXITEM", "DSF_ROLLUP", "Help", "About", "DSF_CLOSE"};
  EXPECT_EQ(NamesOf(component->GetSystemMenu()), normal);
  // Opening again rebuilds the standard items in place.
  EXPECT_EQ(NamesOf(component->GetSystemMenu()), normal);
  component->TrackSystemMenu(300, 300);
  Pump();
  ASSERT_NE(OpenWindow(), nullptr);
  EXPECT_EQ(OpenWindow()->ItemCount(), 6);
  component->SkinMenu()->Hide();
  Pump();
  component->SetWindowState(wsMaximized);
  EXPECT_EQ(NamesOf(component->GetSystemMenu()),
            (Names{"DSF_MINITEM", "DSF_RESTORE", "DSF_ROLLUP", "Help", "About", "DSF_CLOSE"}));

  // Without the standard items the user's menu is shown as it is.
  component->UseDefaultSysMenu = false;
  user->Items()->Items(0)->SetName("First");
  // Compares pointers: the user's own item list is handed out, not a copy of it.
  EXPECT_EQ(component->GetSystemMenu(), user->Items());
  // The component forgets a menu that goes.
  delete user;
  EXPECT_EQ(component->SystemMenu(), nullptr);
  // UseDefaultSysMenu is still false, yet without a user menu the standard items are used again.
  // The form is still maximized, hence Restore in the second place.
  EXPECT_EQ(NamesOf(component->GetSystemMenu()), (Names{"DSF_MINITEM", "DSF_RESTORE", "DSF_ROLLUP", "-", "DSF_CLOSE"}));
}

TEST_F(SystemMenu, ItemsRunTheirCommands) {
  Shown();
  // Every step fetches the menu anew, since each command changes the state and with it the items
  // on offer.
  Named(component->GetSystemMenu(), "DSF_MAXITEM")->Click();
  EXPECT_EQ(component->WindowState(), wsMaximized);
  Named(component->GetSystemMenu(), "DSF_RESTORE")->Click();
  EXPECT_EQ(component->WindowState(), wsNormal);
  Named(component->GetSystemMenu(), "DSF_ROLLUP")->Click();
  EXPECT_TRUE(component->RolledUp());
  // Restore on a form rolled up while normal rolls it down.
  Named(component->GetSystemMenu(), "DSF_RESTORE")->Click();
  EXPECT_FALSE(component->RolledUp());
  EXPECT_EQ(component->WindowState(), wsNormal);
  Named(component->GetSystemMenu(), "DSF_MINITEM")->Click();
  EXPECT_EQ(component->WindowState(), wsMinimized);
  Named(component->GetSystemMenu(), "DSF_RESTORE")->Click();
  Pump();
  // These are the bounds the form had before it was minimized, so Restore must bring back place
  // and size as well as the state.
  EXPECT_EQ(form->BoundsRect(), (TRect{100, 100, 400, 260}));
  Named(component->GetSystemMenu(), "DSF_CLOSE")->Click();
  Pump();
  // Closing only hides this form; the object is still there to be asked.
  EXPECT_FALSE(form->Visible());
}

TEST_F(SystemMenu, RightClickOnTheCaptionOpensItAtTheCursor) {
  Shown();
  input().Click(Screen(170, 12), platform::host::HeadlessInput::Button::Right);
  Pump();
  ASSERT_TRUE(component->SkinMenu()->Visible());
  ASSERT_NE(OpenWindow(), nullptr);
  EXPECT_EQ(OpenWindow()->BoundsRect().left, Screen(170, 12).x);
  EXPECT_EQ(OpenWindow()->BoundsRect().top, Screen(170, 12).y);
  // The separator counts as an item: Minimize, Maximize, Roll-up, the line and Close.
  EXPECT_EQ(OpenWindow()->ItemCount(), 5);

  // On the client area nothing opens.
  component->SkinMenu()->Hide();
  Pump();
  input().Click(Screen(150, 100), platform::host::HeadlessInput::Button::Right);
  Pump();
  EXPECT_FALSE(component->SkinMenu()->Visible());
}

TEST_F(SystemMenu, RightClickOnTheCaptionOfAClientModeFormOpensItAtTheCursor) {
  ASSERT_TRUE(Load(SysMenuSkin(), *skin));
  // Without a border and without non-client support the skin draws the caption inside the client
  // area. The click therefore arrives as a client-area message, a different path from the
  // frame-mode test above.
  form->SetBorderStyle(bsNone);
  form->SetBoundsRect(TRect{100, 100, 400, 260});
  component = new TspSkinnedForm(form);
  component->SetSupportNCArea(false);
  component->SetSkinData(skin.get());
  form->Show();
  Pump();
  // The caption lies in client coordinates here, so the point is converted through the form.
  const TPoint at = form->ClientToScreen(TPoint{70, 12});
  input().Click(POINT{at.x, at.y}, platform::host::HeadlessInput::Button::Right);
  Pump();
  ASSERT_TRUE(component->SkinMenu()->Visible());
  ASSERT_NE(OpenWindow(), nullptr);
  EXPECT_EQ(OpenWindow()->BoundsRect().left, at.x);
  EXPECT_EQ(OpenWindow()->BoundsRect().top, at.y);
  EXPECT_FALSE(SkinnedFormTestPeer::DragActive(*component)) << "no drag left running under the menu";

  // Below the caption nothing opens.
  component->SkinMenu()->Hide();
  Pump();
  const TPoint below = form->ClientToScreen(TPoint{70, 60});
  input().Click(POINT{below.x, below.y}, platform::host::HeadlessInput::Button::Right);
  Pump();
  EXPECT_FALSE(component->SkinMenu()->Visible());
}

TEST_F(SystemMenu, PopupSystemMenuOpensUnderTheSystemMenuButton) {
  Shown();
  ASSERT_EQ(form->Menu(), nullptr);
  TspActiveSkinObject* button = component->ObjectByName("SysMenu");
  ASSERT_NE(button, nullptr);
  const TRect r = button->ObjectRect;
  // An empty rectangle would mean the button was never laid out, and the position checks below
  // would then prove nothing.
  ASSERT_GT(r.right, r.left);
  SkinnedFormTestPeer::PopupSystemMenu(*component);
  Pump();
  ASSERT_TRUE(component->SkinMenu()->Visible());
  ASSERT_NE(OpenWindow(), nullptr);
  // ObjectRect counts from the window's top left corner. The menu lines up with the button's left
  // edge and starts at its bottom edge.
  EXPECT_EQ(OpenWindow()->BoundsRect().left, form->Left() + r.left);
  EXPECT_EQ(OpenWindow()->BoundsRect().top, form->Top() + r.bottom);

  // Without the system-menu icon the button is off and nothing opens.
  component->SkinMenu()->Hide();
  Pump();
  component->SetBorderIcons(kspBiMinimize | kspBiMaximize);
  SkinnedFormTestPeer::PopupSystemMenu(*component);
  Pump();
  EXPECT_FALSE(component->SkinMenu()->Visible());
}

TEST_F(SystemMenu, ThePressedSystemMenuButtonDropsTheMenu) {
  Shown();
  const TRect r = component->ObjectByName("SysMenu")->ObjectRect;
  const POINT at = Screen((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  input().MoveMouse(at);
  // Lets time pass with the pointer over the button before it is pressed.
  Advance(60);
  input().Press(at);
  Pump();
  // Checked while the button is still held down: the press opens the menu, not the release.
  ASSERT_TRUE(component->SkinMenu()->Visible());
  EXPECT_EQ(OpenWindow()->ItemCount(), 5);
  EXPECT_EQ(OpenWindow()->BoundsRect().top, form->Top() + r.bottom);
  input().Release(at);
  Pump();
}

TEST_F(SystemMenu, AnMdiChildsMenuOpensThroughTheMainFormsComponent) {
  ASSERT_TRUE(Load(SysMenuSkin(), *skin));
  // The fixture's form is replaced because the MDI parent has to be the application's main form,
  // which is what the first form made by CreateForm becomes.
  delete form;
  Application->CreateForm(form);
  form->SetFormStyle(fsMDIForm);
  form->SetBoundsRect(TRect{50, 50, 650, 450});
  form->Show();
  Pump();
  auto* child = new TForm(Application);
  child->AfterConstruction();
  child->SetFormStyle(fsMDIChild);
  child->Show();
  auto* childComponent = new TspSkinnedForm(child);
  childComponent->SetSkinData(skin.get());
  Pump();
  // An MDI child closes with Ctrl+F4, whereas Alt+F4 belongs to a top-level window.
  EXPECT_EQ(ShortCutToText(Named(childComponent->GetSystemMenu(), "DSF_CLOSE")->ShortCut()), "Ctrl+F4");

  // A main form without a component shows nothing.
  childComponent->TrackSystemMenu(300, 300);
  Pump();
  EXPECT_FALSE(childComponent->SkinMenu()->Visible());

  component = new TspSkinnedForm(form);
  component->SetSkinData(skin.get());
  Pump();
  childComponent->TrackSystemMenu(300, 300);
  Pump();
  // The child's own popup stays closed even now; the menu appears in the main form's component.
  EXPECT_FALSE(childComponent->SkinMenu()->Visible());
  ASSERT_TRUE(component->SkinMenu()->Visible());
  EXPECT_EQ(component->SkinMenu()->LastWindow()->ItemCount(), 5);
  component->SkinMenu()->Hide();
  Pump();
  // The child form owns its component, so the component is deleted first; the other way round it
  // would already be gone.
  delete childComponent;
  delete child;
  Pump();
}

// A maximized child shows no caption of its own: Alt+Space with the focus in it still opens its
// own system menu, whose Restore brings its frame back and whose Close closes it.
TEST_F(SystemMenu, AMaximizedMdiChildIsRestoredAndClosedByKeyboard) {
  ASSERT_TRUE(Load(SysMenuSkin(), *skin));
  delete form;
  Application->CreateForm(form);
  form->SetFormStyle(fsMDIForm);
  form->SetBoundsRect(TRect{50, 50, 650, 450});
  component = new TspSkinnedForm(form);
  component->SetSkinData(skin.get());
  form->Show();
  Pump();
  // The component is owned by the child and goes with it, so nothing here is deleted by hand.
  const auto makeChild = [&](const char* name) {
    auto* child = new TForm(Application);
    child->AfterConstruction();
    child->SetName(name);
    child->SetFormStyle(fsMDIChild);
    // A document window goes when it closes (an MDI child minimizes by default).
    child->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    (new TspSkinnedForm(child))->SetSkinData(skin.get());
    child->Show();
    Pump();
    return child;
  };
  // makeChild returns only the form, so the component is looked up among those the form owns.
  const auto componentOf = [](TForm* f) {
    for (int i = 0; i < f->ComponentCount(); ++i)
      if (auto* c = dynamic_cast<TspSkinnedForm*>(f->Components(i))) return c;
    // The cast gives both return statements the same type, which the lambda's deduced return type
    // requires.
    return static_cast<TspSkinnedForm*>(nullptr);
  };
  TForm* child = makeChild("doc");
  componentOf(child)->SetWindowState(wsMaximized);
  Pump();
  ASSERT_EQ(form->ActiveMDIChild(), child);
  // Asks the main form's component, which has to know that its active child is maximized.
  ASSERT_TRUE(SkinnedFormTestPeer::IsMDIChildMaximized(*component));

  input().Key(VK_SPACE, platform::host::kAlt);
  Pump();
  ASSERT_TRUE(component->SkinMenu()->Visible()) << "Alt+Space opens the child's system menu";
  input().Key('R');
  Pump();
  EXPECT_FALSE(component->SkinMenu()->Visible());
  EXPECT_EQ(componentOf(child)->WindowState(), wsNormal);
  EXPECT_FALSE(SkinnedFormTestPeer::IsMDIChildMaximized(*component));

  // Restore ended the maximized state, so it is set again to try Close from the same starting
  // point.
  componentOf(child)->SetWindowState(wsMaximized);
  Pump();
  input().Key(VK_SPACE, platform::host::kAlt);
  Pump();
  ASSERT_TRUE(component->SkinMenu()->Visible());
  // The key comes from the "&Close" caption.
  input().Key('C');
  Pump();
  // With caFree the form is released through a posted message, so the count falls only after the
  // pump.
  EXPECT_EQ(form->MDIChildCount(), 0) << "Close closes the child";
}

}  // namespace
