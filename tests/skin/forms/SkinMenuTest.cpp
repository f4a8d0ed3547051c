// The skinned menu chain: placement, submenu delay, pointer and keys, choosing a command, and the closing order.
#include <algorithm>

#include "SkinMenusTestSupport.h"
#include "skin/data/SkinData.h"

using namespace menutest;

namespace {
// The default screen's work area is 1024 x 728.
constexpr int kWorkRight = 1024;
constexpr int kWorkBottom = 728;
}  // namespace

TEST_F(MenuGui, CanMenuCloseListsTheClosingMessages) {
  const unsigned closing[] = {3, 5, 6, 8, 31, 33, 161, 164, 167, 513, 516, 519, 528};
  // Sweeping the whole range makes a message wrongly added to the closing set fail just as one
  // left out does.
  for (unsigned msg = 0; msg < 1024; ++msg) {
    const bool expected = std::find(std::begin(closing), std::end(closing), msg) != std::end(closing);
    EXPECT_EQ(SkinMenus::CanMenuClose(msg), expected) << msg;
  }
}

TEST_F(MenuGui, WindowIsATopmostToolPopupThatNeverActivates) {
  AddItem(menu->Items(), "Open");
  menu->Popup(200, 200);
  // An ASSERT, because the lines below use window(0) and must not run without it.
  ASSERT_EQ(manager()->Count(), 1);
  const auto info = host().Describe(window(0)->Handle());
  EXPECT_TRUE(info.visible);
  EXPECT_EQ(info.style & WS_POPUP, DWORD(WS_POPUP));
  EXPECT_TRUE(info.exStyle & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(info.exStyle & WS_EX_TOPMOST);
  EXPECT_EQ(SendMessage(window(0)->Handle(), WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
  EXPECT_NE(GetActiveWindow(), window(0)->Handle());
  EXPECT_EQ(menu->PopupPoint().x, 200);
}

TEST_F(MenuGui, PopupPointStartsUnset) {
  EXPECT_EQ(menu->PopupPoint().x, -1);
  EXPECT_EQ(menu->PopupPoint().y, -1);
}

TEST_F(MenuGui, NearTheBottomRightCornerOpensAboveAndEndsAtTheWorkAreaEdge) {
  for (int i = 0; i < 4; ++i) AddItem(menu->Items(), "Item " + std::to_string(i));
  // Four items give a height of 4 * 20 + 6 = 86. The 5 pixels to the right and 10 below are too
  // few, so x is pulled back to the edge and y flips above the point: 728 - 10 - 86 = 632.
  menu->Popup(kWorkRight - 5, kWorkBottom - 10);
  TspSkinPopupWindow* w = window(0);
  EXPECT_EQ(w->ShowPosition().x, kWorkRight - w->Width());
  EXPECT_EQ(w->ShowPosition().y, kWorkBottom - 10 - w->Height());
  EXPECT_EQ(w->Height(), 4 * 20 + 6);
}

TEST_F(MenuGui, SubmenuThatDoesNotFitRightOpensLeftOfItsItem) {
  TMenuItem* sub = AddItem(menu->Items(), "More");
  AddItem(sub, "Deep");
  menu->Popup(kWorkRight - 60, 100);
  input().MoveMouse(ItemPoint(0, 0));
  Advance(550);
  ASSERT_EQ(manager()->Count(), 2);
  TspSkinPopupWindow* parent = window(0);
  TspSkinPopupWindow* child = window(1);
  // Taken from where the parent really stands, not from the popup point, since the parent may
  // itself have been moved to stay on the screen.
  const int itemLeft = parent->ShowPosition().x + parent->Item(0)->ObjectRect.left;
  EXPECT_EQ(child->ShowPosition().x, itemLeft - child->Width() - 1);
  // The first item of the submenu stands beside its parent item.
  EXPECT_EQ(child->ShowPosition().y + child->ItemsRect().top, parent->ShowPosition().y + parent->Item(0)->ObjectRect.top);
}

TEST_F(MenuGui, LimitedWindowScrollsOneItemPer100msOnTheLowerMarker) {
  for (int i = 0; i < 12; ++i) AddItem(menu->Items(), "Entry " + std::to_string(i));
  manager()->MaxMenuItemsInWindow = 5;
  menu->Popup(100, 100);
  TspSkinPopupWindow* w = window(0);
  EXPECT_TRUE(w->Scroll());
  EXPECT_EQ(w->VisibleCount(), 5);
  // Five rows of 20, 6 of border and 20 for the two scroll markers make 126. Each marker takes 10,
  // which is why the first row starts 10 below the top of the items area.
  EXPECT_EQ(w->Height(), 5 * 20 + 6 + 20);
  EXPECT_EQ(w->Item(0)->ObjectRect.top, w->ItemsRect().top + 10);
  EXPECT_FALSE(w->Item(5)->Visible);
  const TRect items = w->ItemsRect();
  // Five pixels above the bottom of the items area falls inside the lower 10-pixel marker.
  input().MoveMouse(POINT{w->ShowPosition().x + 20, w->ShowPosition().y + items.bottom - 5});
  // The time on the marker adds up to 50, 150 and 250 ms, which holds no, one and two full steps
  // of 100 ms.
  Advance(50);
  EXPECT_EQ(w->StartIndex(), 0);
  Advance(100);
  EXPECT_EQ(w->StartIndex(), 1);
  Advance(100);
  EXPECT_EQ(w->StartIndex(), 2);
  Advance(2000);
  // Twelve items with five showing leave 12 - 5 = 7 as the last start index. The 2000 ms would be
  // enough for many more steps, so this also checks that scrolling stops at the end.
  EXPECT_EQ(w->StartIndex(), 7);
  EXPECT_TRUE(w->Item(11)->Visible);
}

TEST_F(MenuGui, SubmenuOpensAfterItsDelayAndMovingAwayCancelsIt) {
  TMenuItem* sub = AddItem(menu->Items(), "More");
  AddItem(sub, "Deep");
  AddItem(menu->Items(), "Plain");
  menu->Popup(100, 100);
  input().MoveMouse(ItemPoint(0, 0));
  // The two advances bracket the delay: nothing may open by 400 ms, and the submenu must be there
  // by 550 ms.
  Advance(400);
  EXPECT_EQ(manager()->Count(), 1);
  Advance(150);
  ASSERT_EQ(manager()->Count(), 2);
  EXPECT_TRUE(window(0)->Item(0)->Down);
  // Another item of the first window closes the deeper one.
  input().MoveMouse(ItemPoint(0, 1));
  Advance(50);
  EXPECT_EQ(manager()->Count(), 1);
  // Entering the submenu item and leaving it before the delay opens nothing.
  input().MoveMouse(ItemPoint(0, 0));
  // 300 ms is below the 400 ms shown above to open nothing. The 1000 ms that follow would let a
  // timer still running expire, so the count of 1 proves that leaving the item stopped it.
  Advance(300);
  input().MoveMouse(ItemPoint(0, 1));
  Advance(1000);
  EXPECT_EQ(manager()->Count(), 1);
}

TEST_F(MenuGui, ClickingASubmenuItemOpensItAtOnceAndRunsItsOwnDispatch) {
  TMenuItem* sub = AddItem(menu->Items(), "More");
  AddItem(sub, "Deep");
  menu->Popup(100, 100);
  input().MoveMouse(ItemPoint(0, 0));
  // Far shorter than the submenu delay, so a second window can only come from the click.
  Advance(50);
  input().Click(ItemPoint(0, 0));
  Pump();
  EXPECT_EQ(manager()->Count(), 2);
  // Exactly once: opening the submenu neither suppresses the item's own OnClick nor runs it twice.
  EXPECT_EQ(std::count(log.begin(), log.end(), "click.More"), 1);
}

TEST_F(MenuGui, ChoosingACommandClosesEverythingInOrder) {
  TMenuItem* sub = AddItem(menu->Items(), "More");
  AddItem(sub, "Deep");
  int closes = 0;
  menu->OnMenuClose = [&](TObject*) {
    ++closes;
    log.push_back("menu.close");
  };
  // Without a skin the opening-control entry point opens nothing.
  menu->Popup2(control, 100, 100);
  EXPECT_EQ(manager()->Count(), 0);
  // No skin file is loaded; a non-null skin pointer in the component is enough for Popup2 to open
  // the menu.
  TspSkinData skin(nullptr);
  component->skin = &skin;
  menu->Popup2(control, 100, 100);
  ASSERT_EQ(manager()->Count(), 1);
  input().MoveMouse(ItemPoint(0, 0));
  Advance(550);
  ASSERT_EQ(manager()->Count(), 2);
  // Cleared only when both windows are up, so that the list below holds nothing but what the
  // choice itself causes.
  log.clear();
  input().MoveMouse(ItemPoint(1, 0));
  Advance(50);
  input().Click(ItemPoint(1, 0));
  Pump();
  EXPECT_EQ(manager()->Count(), 0);
  EXPECT_FALSE(manager()->Visible());
  // The closing messages come before the command, so OnClick runs with the chain already closed,
  // and the control hears 1229 last. A call of the component's SkinMenuClose would add
  // "form.close" and fail the comparison.
  const Log expected = {"control.1228", "menu.close", "form.1228", "click.Deep", "control.1229"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(closes, 1);
  // The windows are gone once the pump has run the deferred release.
  for (const auto& info : host().TopLevelWindows()) EXPECT_NE(info.className, "TspSkinPopupWindow");
}

TEST_F(MenuGui, AHandlerMayOpenASecondMenuFromOnClick) {
  TMenuItem* first = AddItem(menu->Items(), "First");
  auto* second = new TspSkinPopupMenu(form);
  auto* other = new TMenuItem(second);
  other->SetCaption("Other");
  second->Items()->Add(other);
  // OnClick runs after the closing steps of the first chain, so the menu opened here must survive
  // and the component must stay marked as open.
  first->OnClick = [&](TObject*) { second->Popup(300, 300); };
  menu->Popup(100, 100);
  input().MoveMouse(ItemPoint(0, 0));
  Advance(50);
  input().Click(ItemPoint(0, 0));
  Pump();
  ASSERT_EQ(manager()->Count(), 1);
  EXPECT_EQ(window(0)->Item(0)->MenuItem(), other);
  EXPECT_TRUE(component->open);
}

TEST_F(MenuGui, OpeningASecondMenuClosesTheFirst) {
  AddItem(menu->Items(), "One");
  int firstCloses = 0, secondCloses = 0;
  menu->OnMenuClose = [&](TObject*) { ++firstCloses; };
  menu->Popup(100, 100);
  auto* second = new TspSkinPopupMenu(form);
  auto* item = new TMenuItem(second);
  item->SetCaption("Two");
  second->Items()->Add(item);
  second->OnMenuClose = [&](TObject*) { ++secondCloses; };
  // Turned on between the two popups, so the second menu is the one that could fade. A fade would
  // start at opacity 0, not at the blend value of 200 that this test leaves unchanged.
  manager()->AlphaBlend = manager()->AlphaBlendAnimation = true;
  second->Popup(200, 200);
  // Checked without pumping, so the close event has to be raised inside the second Popup call and
  // not by a message posted for later.
  EXPECT_EQ(firstCloses, 1);
  EXPECT_EQ(secondCloses, 0);
  ASSERT_EQ(manager()->Count(), 1);
  // Shown while another chain was up: no fade.
  EXPECT_EQ(host().Describe(window(0)->Handle()).opacity, std::optional<BYTE>(200));
  manager()->Hide();
  EXPECT_EQ(secondCloses, 1);
}

TEST_F(MenuGui, FirstWindowFadesInStepsOfTenAndASubmenuDoesNot) {
  TMenuItem* sub = AddItem(menu->Items(), "More");
  AddItem(sub, "Deep");
  manager()->AlphaBlend = manager()->AlphaBlendAnimation = true;
  // Not a multiple of ten, so the last step shows the clipping: after 30 comes 35 and not 40, and
  // it stays there.
  manager()->AlphaBlendValue = 35;
  menu->Popup(100, 100);
  HWND first = window(0)->Handle();
  EXPECT_EQ(host().Describe(first).opacity, std::optional<BYTE>(0));
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) {
    Advance(10);
    // A window without an opacity is recorded as 255, which no expected step equals.
    seen.push_back(host().Describe(first).opacity.value_or(255));
  }
  EXPECT_EQ(seen, (std::vector<int>{10, 20, 30, 35, 35, 35}));
  input().MoveMouse(ItemPoint(0, 0));
  Advance(550);
  ASSERT_EQ(manager()->Count(), 2);
  // The submenu has the full blend value at once, although the animation is still on.
  EXPECT_EQ(host().Describe(window(1)->Handle()).opacity, std::optional<BYTE>(35));
}

TEST_F(MenuGui, KeysMoveWrapAndSkipDisabledItems) {
  AddItem(menu->Items(), "A");
  AddItem(menu->Items(), "-");
  TMenuItem* off = AddItem(menu->Items(), "Off");
  off->SetEnabled(false);
  TMenuItem* sub = AddItem(menu->Items(), "&Sub");
  AddItem(sub, "Inner");
  menu->Popup(100, 100);
  TspSkinPopupWindow* w = window(0);
  // The menu opens with item 0 lit, so the first Down starts from there and passes the separator
  // at 1 and the disabled item at 2 to reach 3.
  EXPECT_EQ(w->ActiveItem(), 0);
  w->PopupKeyDown(VK_DOWN);
  EXPECT_EQ(w->ActiveItem(), 3);
  EXPECT_EQ(manager()->Count(), 1);  // reaching a submenu item by key opens nothing
  // Item 3 is the last one: Down wraps to 0, and Up from 0 wraps back to 3.
  w->PopupKeyDown(VK_DOWN);
  EXPECT_EQ(w->ActiveItem(), 0);
  w->PopupKeyDown(VK_UP);
  EXPECT_EQ(w->ActiveItem(), 3);
  w->PopupKeyDown(VK_RIGHT);
  ASSERT_EQ(manager()->Count(), 2);
  // Sent to the deepest window, Escape closes that one alone and releases its parent item.
  manager()->LastWindow()->PopupKeyDown(VK_ESCAPE);
  EXPECT_EQ(manager()->Count(), 1);
  EXPECT_FALSE(w->Item(3)->Down);
  w->PopupKeyDown(VK_LEFT);  // the top window alone does not close by Left
  EXPECT_EQ(manager()->Count(), 1);
  w->PopupKeyDown(VK_ESCAPE);
  EXPECT_EQ(manager()->Count(), 0);
  Pump();
}

TEST_F(MenuGui, DownOnTheLastItemOfAScrollingWindowShowsTheRangeFromItemZero) {
  for (int i = 0; i < 8; ++i) AddItem(menu->Items(), "Row " + std::to_string(i));
  manager()->MaxMenuItemsInWindow = 3;
  menu->Popup(100, 100);
  TspSkinPopupWindow* w = window(0);
  // Seven steps from the lit item 0 reach item 7, the last of eight, and have to scroll the
  // three-row window along.
  for (int i = 0; i < 7; ++i) w->PopupKeyDown(VK_DOWN);
  EXPECT_EQ(w->ActiveItem(), 7);
  EXPECT_TRUE(w->Item(7)->Visible);
  w->PopupKeyDown(VK_DOWN);
  EXPECT_EQ(w->ActiveItem(), 0);
  // The start index must wrap with the active item; otherwise item 0 would be lit while scrolled
  // out of view.
  EXPECT_EQ(w->StartIndex(), 0);
  EXPECT_TRUE(w->Item(0)->Visible);
}

TEST_F(MenuGui, AcceleratorRunsItsCommandOrOpensItsSubmenuAtOnce) {
  AddItem(menu->Items(), "&Copy", "Copy");
  TMenuItem* sub = AddItem(menu->Items(), "&More", "More");
  AddItem(sub, "Inner");
  menu->Popup(100, 100);
  // No time is advanced before the check, so the submenu has to open without its hover delay.
  window(0)->PopupKeyDown('M');
  EXPECT_EQ(manager()->Count(), 2);
  // The key goes to the first window while its submenu is open; the command must still run and
  // close both.
  window(0)->PopupKeyDown('C');
  Pump();
  EXPECT_EQ(manager()->Count(), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "click.Copy"), 1);
}

TEST_F(MenuGui, WithoutAComponentNothingOpens) {
  auto* bare = new TForm(Application);
  auto* orphan = new TspSkinPopupMenu(bare);
  auto* item = new TMenuItem(orphan);
  item->SetCaption("X");
  orphan->Items()->Add(item);
  bool popped = false;
  orphan->OnPopup = [&](TObject*) { popped = true; };
  orphan->Popup(10, 10);
  // OnPopup is raised even though the form has no skinned-form component and no window follows.
  EXPECT_TRUE(popped);
  for (const auto& info : host().TopLevelWindows()) EXPECT_FALSE(info.visible && info.exStyle & WS_EX_TOOLWINDOW);
}

TEST_F(MenuGui, AMenuThatOpensNothingLeavesTheFormUnmarkedAndNoCloseEventBehind) {
  auto* empty = new TspSkinPopupMenu(form);
  auto* hidden = new TMenuItem(empty);
  hidden->SetCaption("Hidden");
  hidden->SetVisible(false);
  int emptyCloses = 0;
  empty->OnMenuClose = [&](TObject*) { ++emptyCloses; };
  empty->Popup(10, 10);
  EXPECT_FALSE(component->open);
  AddItem(menu->Items(), "Real");
  menu->Popup(100, 100);
  // Closing a real menu afterwards would deliver a close event wrongly kept for the empty one, and
  // emptyCloses would count it.
  window(0)->PopupKeyDown(VK_ESCAPE);
  Pump();
  EXPECT_EQ(emptyCloses, 0);
}

TEST_F(MenuGui, AMenuOfHiddenItemsOpensNoWindowAndItsControlIsNeverTold) {
  TMenuItem* a = AddItem(menu->Items(), "A");
  TMenuItem* b = AddItem(menu->Items(), "B");
  a->SetVisible(false);
  b->SetVisible(false);
  EXPECT_FALSE(menu->PopupFromRect2(control, TRect{10, 10, 110, 40}, false));
  EXPECT_EQ(manager()->Count(), 0);
  EXPECT_FALSE(component->open);
  for (const auto& info : host().TopLevelWindows()) EXPECT_NE(info.className, "TspSkinPopupWindow");
  // A menu opened and closed later does not send the earlier control its close.
  auto* other = new TspSkinPopupMenu(form);
  AddItem(other->Items(), "Real");
  log.clear();
  EXPECT_TRUE(other->PopupFromRect(TRect{10, 10, 110, 40}, false));
  window(0)->PopupKeyDown(VK_ESCAPE);
  Pump();
  EXPECT_EQ(std::count(log.begin(), log.end(), "control.1228"), 0);
  // One visible item is enough.
  b->SetVisible(true);
  EXPECT_TRUE(menu->PopupFromRect2(control, TRect{10, 10, 110, 40}, false));
  ASSERT_EQ(manager()->Count(), 1);
  EXPECT_EQ(window(0)->Item(0)->MenuItem(), b);
  manager()->Hide();
}

TEST_F(MenuGui, OpeningASecondMenuTellsTheFirstMenusControlAlone) {
  AddItem(menu->Items(), "One");
  Log secondLog;
  // Both controls write the same text, so the second gets its own log to tell the receivers apart.
  auto* second = new Control(form, &secondLog);
  second->SetParent(form);
  second->HandleNeeded();
  ASSERT_TRUE(menu->PopupFromRect2(control, TRect{10, 10, 110, 40}, false));
  log.clear();
  ASSERT_TRUE(menu->PopupFromRect2(second, TRect{10, 50, 110, 80}, false));
  EXPECT_EQ(std::count(log.begin(), log.end(), "control.1228"), 1);
  // If the new control took the first one's place before the old chain closed, the close message
  // would land here.
  EXPECT_TRUE(secondLog.empty());
  manager()->Hide();
  EXPECT_EQ(secondLog, Log{"control.1228"});
}

TEST_F(MenuGui, AControlFreedWhileItsMenuIsOpenIsForgotten) {
  AddItem(menu->Items(), "One");
  ASSERT_TRUE(menu->PopupFromRect2(control, TRect{10, 10, 110, 40}, false));
  delete control;
  // The fixture's pointer is cleared so that nothing uses the freed control. The log belongs to
  // the fixture and outlives it.
  control = nullptr;
  log.clear();
  window(0)->PopupKeyDown(VK_ESCAPE);
  Pump();
  EXPECT_EQ(std::count(log.begin(), log.end(), "control.1228"), 0);
  EXPECT_FALSE(manager()->Visible());
}

TEST_F(MenuGui, MdiChildMenusUseTheMainFormsComponent) {
  Log childLog;
  auto* child = new TForm(Application);
  child->SetFormStyle(fsMDIChild);
  // The child has a component of its own whose skin stays null, so the skin asserted below can
  // only come from the main form's component.
  new FakeSkinnedForm(child, &childLog);
  auto* childMenu = new TspSkinPopupMenu(child);
  auto* item = new TMenuItem(childMenu);
  item->SetCaption("Paste");
  childMenu->Items()->Add(item);
  TspSkinData skin(nullptr);
  component->skin = &skin;
  childMenu->Popup(50, 50);
  EXPECT_EQ(manager()->Count(), 1);
  EXPECT_EQ(childMenu->SkinData, &skin);
  manager()->Hide();
  Pump();
}
