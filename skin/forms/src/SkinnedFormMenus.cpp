// The skinned form's menus: menu-bar items from the main menu, popups in the form's skin, opening
// and closing, keyboard menu mode, short cuts and the application hook that takes keys while a
// menu of the form is open.
#include "skin/controls/SkinClient.h"
#include "skin/data/Geometry.h"
#include "skin/forms/SkinHint.h"
#include "skin/forms/SkinMainMenuItems.h"
#include "skin/forms/SkinSwitchObjects.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/Bitmap.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "win32/Input.h"
#include "win32/Windows.h"

using SPUtils::IsNullRect;
using SPUtils::Moved;
using SPUtils::PointInRect;

namespace {

// The skinned-form component of a form, or none.
TspSkinnedForm* MenuHostOf(TCustomForm* form) {
  // The cast also gives none when the menu host found is something other than a skinned-form
  // component.
  return form ? dynamic_cast<TspSkinnedForm*>(FindSkinMenuHost(form)) : nullptr;
}

// The menu engine opens an empty window for items that are all hidden: such a menu shows nothing.
bool ShowsSomething(TMenu* menu) {
  TMenuItem* items = menu ? menu->Items() : nullptr;
  if (!items) return false;
  // One visible item at the top level is enough; submenus are not looked into.
  for (int i = 0; i < items->Count(); ++i)
    if (items->Items(i)->Visible()) return true;
  return false;
}
}  // namespace

// ---- Menu-bar items ----

std::vector<TspSkinMainMenuItem*> TspSkinnedForm::MainMenuItems() const {
  // The pointers belong to host_.Objects() and go stale once UpdateMainMenu or ForgetMainMenu
  // removes the items, so the list is built anew for each use and not kept.
  std::vector<TspSkinMainMenuItem*> items;
  for (const auto& object : host_.Objects())
    if (auto* item = dynamic_cast<TspSkinMainMenuItem*>(object.get())) items.push_back(item);
  return items;
}

TspMenuBarEntries TspSkinnedForm::MainMenuEntries() const {
  TspMenuBarEntries entries;
  for (TspSkinMainMenuItem* item : MainMenuItems()) entries.push_back(item);
  return entries;
}

void TspSkinnedForm::CreateMainMenu() {
  TMainMenu* mainMenu = menus_.MainMenu();
  if (!mainMenu || !skinData_) return;
  // The skin's record describes how a bar item looks. A skin without one gets no bar items.
  const int index = skinData_->GetIndex("MAINMENUITEM");
  if (index < 0) return;
  auto* record = dynamic_cast<TspDataSkinMainMenuItem*>(skinData_->ObjectRecords[size_t(index)].get());
  if (!record) return;
  TMenuItem* items = mainMenu->Items();
  for (int i = 0; i < items->Count(); ++i) {
    TMenuItem* menuItem = items->Items(i);
    // Hidden items are left out, so a position in the bar can differ from the position in the
    // menu; FLinkedMenuItem holds the connection.
    if (!menuItem->Visible()) continue;
    auto item = std::make_unique<TspSkinMainMenuItem>(this, record);
    item->IDName = menuItem->Name();
    item->FIsEnabled = item->FSavedEnabled = menuItem->Enabled();
    item->FLinkedMenuItem = menuItem;
    host_.Objects().push_back(std::move(item));
  }
}

void TspSkinnedForm::UpdateMainMenu(bool redraw) {
  // Indices into the list go stale with the items.
  host_.ResetIndices();
  // The old items have to go first, because CreateMainMenu only appends and would double the bar.
  std::erase_if(host_.Objects(), [](const auto& object) { return dynamic_cast<TspSkinMainMenuItem*>(object.get()); });
  CreateMainMenu();
  if (!redraw || !ownerForm_->HandleAllocated()) return;
  // With the non-client area in use the bar is repainted as part of the frame; otherwise only its
  // rectangle in the client area is invalidated.
  if (supportNCArea_) {
    RepaintFrame();
  } else {
    const RECT r = menus_.MainMenuRect();
    InvalidateRect(ownerForm_->Handle(), &r, TRUE);
  }
}

void TspSkinnedForm::SetMainMenu(TMainMenu* value) {
  if (!menus_.SetMainMenu(value, this)) return;
  // In the designer, or while no skin is loaded, the menu is only remembered and no bar items are
  // made.
  if (skinData_ && !skinData_->Empty && !ComponentState().Contains(csDesigning)) UpdateMainMenu(true);
}

void TspSkinnedForm::ForgetMainMenu(TComponent* component) {
  if (!menus_.MainMenu() || component != menus_.MainMenu()) return;
  // The menu's items are gone by now: the bar items forget them, and an open menu closes.
  for (TspSkinMainMenuItem* item : MainMenuItems()) item->FLinkedMenuItem = nullptr;
  if (ownerForm_->ComponentState().Contains(csDestroying)) {
    // A going form draws nothing more: the items just go.
    menus_.ForgetMainMenu();
    std::erase_if(host_.Objects(), [](const auto& object) { return dynamic_cast<TspSkinMainMenuItem*>(object.get()); });
    host_.ResetIndices();
    return;
  }
  // Whatever is open closes before the menu is forgotten: first the popup, then the menu-open
  // state, then keyboard menu mode if SkinMenuClose has not already ended it.
  if (skinMenu_->Visible()) skinMenu_->CloseMenu(0);
  if (menus_.SkinMenuOpen()) SkinMenuClose();
  if (menus_.MainMenuActive()) SkinMainMenuClose();
  menus_.ForgetMainMenu();
  // With the menu forgotten CreateMainMenu has nothing to add, so this only removes the old bar
  // items, and it does not repaint.
  UpdateMainMenu(false);
}

void TspSkinnedForm::CalcMainMenuRect() {
  const TspSkinData& s = *skinData_;
  TRect r = s.mainmenurect;
  if (CanScale()) {
    // These are the amounts by which the form exceeds the skin picture. A 400 by 300 picture on a
    // 600 by 500 form gives 200 and 200, so a bar from 10 to 390 now ends at 590.
    const int dx = formWidth_ - s.PictureBitmap->Width(), dy = formHeight_ - s.PictureBitmap->Height();
    r.right += dx;
    const TRect lowerLeft{0, s.leftbottompoint.y, s.leftbottompoint.x, s.PictureBitmap->Height()};
    // A bar that starts in the picture's lower left corner keeps its distance from the bottom.
    // With the corner point at 50,250, a bar at 10,260 moves down by 200 to 460.
    if (PointInRect(lowerLeft, TPoint{s.mainmenurect.left, s.mainmenurect.top})) r = Moved(r, 0, dy);
  }
  menus_.SetMainMenuRect(r);
}

void TspSkinnedForm::LayoutMainMenuItems() {
  for (TspSkinMainMenuItem* item : MainMenuItems()) item->Layout();
}

bool TspSkinnedForm::DrawMainMenuItem(TspActiveSkinObject* object, TCanvas* top, TCanvas* bottom) {
  auto* item = dynamic_cast<TspSkinMainMenuItem*>(object);
  if (!item) return false;
  // A bar that starts below the top of the client area belongs to the lower part of the frame and
  // goes on the bottom canvas. With the client top at 30, a bar at 460 goes to bottom and one at 5
  // to top.
  item->Draw(geometry_.Frame.Client.top < menus_.MainMenuRect().top ? bottom : top, false);
  return true;
}

// ---- Opening ----

void TspSkinnedForm::SkinMenuOpen() {
  // Keyboard menu mode has the hook in place already; HookApp keeps to one hook either way.
  HookApp();
  // A popup that follows another while the state is still set does not raise OnSkinMenuOpen again.
  if (menus_.SkinMenuOpen()) return;
  menus_.SetSkinMenuOpen(true);
  if (OnSkinMenuOpen) OnSkinMenuOpen(this);
}

void TspSkinnedForm::PopupSkinMenu(TMenu* menu, TPoint p) { PopupSkinMenu1(menu, TRect{p.x, p.y, p.x, p.y}, false); }

void TspSkinnedForm::PopupSkinMenu1(TMenu* menu, const TRect& r, bool popupUp) {
  if (!ShowsSomething(menu)) return;
  SkinMenuOpen();
  skinMenu_->Popup(nullptr, MenusSkinData(), 0, r, menu->Items(), popupUp);
  // A menu with nothing to show leaves no menu-open state and no hook behind.
  if (!skinMenu_->Visible()) SkinMenuClose();
}

void TspSkinnedForm::DoPopupMenu(TPopupMenu* menu, int x, int y) {
  if (!menu) return;
  if (menu->OnPopup) menu->OnPopup(this);
  // The earlier menu is closed completely, state included; otherwise SkinMenuOpen below would find
  // the state set and return without raising its event.
  if (skinMenu_->Visible() || menus_.SkinMenuOpen()) {
    skinMenu_->CloseMenu(0);
    SkinMenuClose();
  }
  // Checked after OnPopup, which may show or hide items.
  if (!ShowsSomething(menu)) return;
  SkinMenuOpen();
  skinMenu_->Popup(nullptr, skinData_, 0, TRect{x, y, x, y}, menu->Items(), false);
  if (!skinMenu_->Visible()) SkinMenuClose();
}

// ---- Closing ----

void TspSkinnedForm::SkinMenuClose() {
  menus_.SetSkinMenuOpen(false);
  // At most one object is let go, the one whose menu was open: a bar item is looked for first,
  // then a button linked to a menu, then an animation. The flag ends the later searches.
  bool released = false;
  for (TspSkinMainMenuItem* item : MainMenuItems())
    if (item->FIsDown) {
      item->FIsActive = false;
      item->SetDown(false);
      released = true;
      break;
    }
  for (size_t i = 0; i < host_.Objects().size() && !released; ++i)
    if (auto* button = dynamic_cast<TspSkinButtonObject*>(host_.Objects()[i].get());
        button && button->FIsDown && button->FLinkedMenuItem) {
      button->SetDown(false);
      released = true;
    }
  for (size_t i = 0; i < host_.Objects().size() && !released; ++i)
    if (auto* animate = dynamic_cast<TspSkinAnimateObject*>(host_.Objects()[i].get()); animate && animate->FMenuShowing) {
      // The animation runs back from its last frame once its menu is gone.
      animate->FPressed = animate->FMenuShowing = false;
      animate->FIsActive = true;
      animate->FFrameIndex = animate->countframes;
      animate->FForward = false;
      host_.StartAnimateTimer();
      released = true;
    }
  // The hook and the open state are gone before the event is raised, so a handler that opens
  // another menu starts afresh.
  UnHookApp();
  if (OnSkinMenuClose) OnSkinMenuClose(this);
  // Closing the popup this way also ends keyboard menu mode. SkinMenuClose2 is the variant that
  // stays in it.
  if (menus_.MainMenuActive()) {
    menus_.SetMainMenuActive(false);
    MenuBarMenuExit();
    if (OnMainMenuExit) OnMainMenuExit(this);
  }
}

// Closes the popup but stays in menu mode: neither the hook nor the main-menu-active state is
// touched, so the arrow keys go on walking the bar.
void TspSkinnedForm::SkinMenuClose2() {
  menus_.SetSkinMenuOpen(false);
  if (MainMenuBar())
    MenuBarMenuClose();
  else
    MenuBarNavigator::MenuClosed(MainMenuEntries());
  if (OnSkinMenuClose) OnSkinMenuClose(this);
}

void TspSkinnedForm::SkinMainMenuClose() {
  // Cleared first, so code that runs while the popup hides no longer finds menu mode active.
  menus_.SetMainMenuActive(false);
  if (skinMenu_->Visible()) skinMenu_->Hide();
  if (MainMenuBar())
    MenuBarMenuExit();
  else
    MenuBarNavigator::Exit(MainMenuEntries());
  UnHookApp();
  if (OnMainMenuExit) OnMainMenuExit(this);
}

void TspSkinnedForm::CheckMenuVisible(UINT msg) {
  if (!SkinMenus::CanMenuClose(msg)) return;
  if (ShowObjectHint && SkinHint) SkinHint->HideHint();
  // Menu mode with no popup open ends as a whole in the else branch. In other cases only the popup
  // is dealt with, and an MDI main form with nothing of its own open passes the message to its
  // active child.
  if (!menus_.MainMenuActive() || menus_.SkinMenuOpen()) {
    if (skinMenu_->Visible()) {
      skinMenu_->Hide();
    } else if (menus_.SkinMenuOpen()) {
      SkinMenuClose();
    } else if (ownerForm_->FormStyle() == fsMDIForm && ownerForm_->Visible()) {
      if (TspSkinnedForm* child = MenuHostOf(ownerForm_->ActiveMDIChild())) child->CheckMenuVisible(msg);
    }
  } else {
    SkinMainMenuClose();
  }
  CancelMessageToControls();
}

void TspSkinnedForm::CancelMessageToControls() {
  const auto state = ComponentState();
  if (state.Contains(csLoading) || state.Contains(csDesigning) || state.Contains(csDestroying)) return;
  if (ownerForm_->FormStyle() != fsMDIForm || !ownerForm_->Visible()) return;
  for (int i = 0; i < ownerForm_->ComponentCount(); ++i) {
    // Drop-down lists of the form's edit and combo controls close with the menus.
    auto* control = dynamic_cast<TWinControl*>(ownerForm_->Components(i));
    auto* client = dynamic_cast<TspSkinClient*>(control);
    // A component that is not a window control gives a null control, and the second cast then
    // gives null as well, so this one test covers both.
    if (!control || !client || !client->ClientTakesCancelMode()) continue;
    if (control->Visible() && control->Enabled() && control->HandleAllocated())
      SendMessage(control->Handle(), CM_CANCELMODE, 0, 0);
  }
}

// ---- The application hook ----

void TspSkinnedForm::HookApp() {
  menus_.HookApp([this](MSG& message, bool& handled) { NewAppMessage(message, handled); });
}

void TspSkinnedForm::UnHookApp() { menus_.UnHookApp(); }

void TspSkinnedForm::NewAppMessage(MSG& message, bool& handled) {
  // While the hook is in place, every key press and wheel turn that arrives here is kept from the
  // program. Keys drive the menu; the wheel is simply dropped.
  if (message.message == WM_KEYDOWN || message.message == WM_MOUSEWHEEL) {
    if (message.message == WM_KEYDOWN) {
      TWMKey key{WM_KEYDOWN, WORD(message.wParam), 0, LONG(message.lParam), 0};
      // The key may close the last menu, which puts the program's handler back in place of this one.
      FormKeyDown(key);
    }
    // The message number is cleared besides setting handled, so code that still looks at this
    // message sees neither a key nor a wheel turn.
    message.message = 0;
    handled = true;
    return;
  }
  // Everything else goes on to the handler the program had.
  menus_.PassOnAppMessage(message, handled);
}

// ---- Keyboard menu mode ----

bool TspSkinnedForm::KeyMenu(LPARAM key) {
  // Alt with a character is an access key the short-cut step did not take.
  if (key != 0) return true;
  // Read before the popup is hidden, in case hiding it ends menu mode; that is also why the state
  // is tested again below. Pressing Alt in menu mode therefore leaves it and does not enter it
  // anew.
  const bool wasActive = menus_.MainMenuActive();
  if (skinMenu_->Visible()) skinMenu_->Hide();
  if (wasActive) {
    if (menus_.MainMenuActive()) SkinMainMenuClose();
    return true;
  }
  if (MainMenuBar())
    MenuBarMenuEnter();
  else
    ActivateMenu();
  return true;
}

void TspSkinnedForm::ActivateMenu() {
  const TspMenuBarEntries entries = MainMenuEntries();
  // Without a menu bar there is nothing to walk: the keys stay with the program.
  if (!entries.empty()) {
    MenuBarNavigator::Enter(entries);
    menus_.SetMainMenuActive(true);
    HookApp();
  }
  if (OnMainMenuEnter) OnMainMenuEnter(this);
}

bool TspSkinnedForm::CanNextMainMenuItem() const {
  TspSkinPopupWindow* last = skinMenu_->LastWindow();
  if (!skinMenu_->Visible() || !last) return true;
  // With nothing highlighted there is no submenu to open, so the right arrow may move along the
  // bar.
  if (last->ActiveItem() < 0 || last->ActiveItem() >= last->ItemCount()) return true;
  // On an item with a submenu the right arrow belongs to the popup, which gets the key at the end
  // of FormKeyDown.
  return last->Item(last->ActiveItem())->MenuItem()->Count() == 0;
}

// With a submenu open there are two or more windows, and the left arrow then belongs to the popup
// and not to the bar.
bool TspSkinnedForm::CanPriorMainMenuItem() const { return !skinMenu_->Visible() || skinMenu_->Count() <= 1; }

void TspSkinnedForm::NextMainMenuItem() { MenuBarNavigator::Next(MainMenuEntries()); }

void TspSkinnedForm::PriorMainMenuItem() { MenuBarNavigator::Prior(MainMenuEntries()); }

bool TspSkinnedForm::FindHotKeyItem(WORD key) {
  if (MainMenuBar()) return MenuBarFindHotKeyItem(key);
  return MenuBarNavigator::AccessKey(MainMenuEntries(), key, menus_.SkinMenuOpen());
}

bool TspSkinnedForm::CheckReturnKey() {
  if (MainMenuBar()) return MenuBarCheckReturnKey();
  return MenuBarNavigator::Return(MainMenuEntries(), menus_.SkinMenuOpen());
}

void TspSkinnedForm::FormKeyDown(TWMKey& message) {
  if (ownerForm_->FormStyle() == fsMDIChild && Application) {
    TspSkinnedForm* main = MenuHostOf(Application->MainForm());
    // A child hands its keys to the main form while a menu is open there. The test against this
    // keeps a component from calling itself without end.
    if (main && main != this && (main->MenuState().SkinMenuOpen() || main->menus_.MainMenuActive() || main->skinMenu_->Visible())) {
      main->FormKeyDown(message);
      return;
    }
  }
  const WORD key = message.CharCode;
  // Access keys come first, so a letter that belongs to a menu item never reaches the arrow,
  // Return or popup handling below.
  if (menus_.MainMenuActive() && FindHotKeyItem(key)) return;
  if (key == VK_ESCAPE && menus_.MainMenuActive() && !menus_.SkinMenuOpen()) {
    SkinMainMenuClose();
    return;
  }
  if (key == VK_LEFT && menus_.MainMenuActive() && CanPriorMainMenuItem()) {
    if (MainMenuBar())
      MenuBarPriorMainMenuItem();
    else
      PriorMainMenuItem();
    return;
  }
  if (key == VK_RIGHT && menus_.MainMenuActive() && CanNextMainMenuItem()) {
    if (MainMenuBar())
      MenuBarNextMainMenuItem();
    else
      NextMainMenuItem();
    return;
  }
  if (key == VK_RETURN || key == VK_DOWN) {
    // The bar is asked first, and the popup gets the key only when the bar did not use it. Either
    // way Return and Down end here.
    if (!CheckReturnKey() && skinMenu_->Visible() && skinMenu_->LastWindow())
      skinMenu_->LastWindow()->PopupKeyDown(key);
    return;
  }
  if (skinMenu_->Visible() && skinMenu_->LastWindow()) skinMenu_->LastWindow()->PopupKeyDown(key);
  // Checked after the popup has had the key: Escape in a submenu leaves its parent window open, so
  // the count is above 0 and the menu state stays.
  if (key == VK_ESCAPE && skinMenu_->Count() == 0) {
    // A menu the keyboard opened goes back to the bar; one a click opened ends the menu mode.
    if (menus_.MainMenuActive() && !MenuBarMenuByMouse())
      SkinMenuClose2();
    else
      SkinMenuClose();
  }
}

// ---- Short cuts ----

void TspSkinnedForm::TakeShortCuts() {
  menus_.TakeShortCuts(*ownerForm_, [this](TWMKey& message, bool& handled) { FormShortCut(message, handled); });
}

void TspSkinnedForm::GiveBackShortCuts() { menus_.GiveBackShortCuts(*ownerForm_); }

bool TspSkinnedForm::MenuShortCutIn(TMenu* menu, TWMKey& message, bool& handled) {
  const bool alt = (message.KeyData & kKeyDataAltDown) != 0;
  // Alt+F4 is kept out of the access-key search so that it can still close the window.
  if (alt && message.CharCode != VK_F4 && FindHotKeyItem(message.CharCode)) {
    handled = true;
    return true;
  }
  // The result is also stored in menus_, where it stays after this call; FormShortCut clears it
  // before each search.
  menus_.SetMenuShortCut(menu->IsShortCut(message));
  handled = menus_.MenuShortCut();
  return handled;
}

void TspSkinnedForm::FormShortCut(TWMKey& message, bool& handled) {
  // The program's own handler comes first, and a key it takes goes no further.
  if (OnShortCut) {
    OnShortCut(message, handled);
    if (handled) return;
  }
  const TShiftState shift = KeyMessageShiftState(message.KeyData);
  // The shift state must be exactly Alt: with Shift or Ctrl held as well, the system menu does not
  // open.
  if (message.CharCode == VK_SPACE && shift == TShiftState{ssAlt}) {
    PopupSystemMenu();
    menus_.SetMenuShortCut(false);
    handled = true;
    return;
  }
  menus_.SetMenuShortCut(false);
  // The menu bar's own menu is preferred to the one set on this component, which serves when there
  // is no bar or the bar has none.
  TMenu* menu = MainMenuBar() && MenuBarMainMenu() ? MenuBarMainMenu() : menus_.MainMenu();
  if (menu && MenuShortCutIn(menu, message, handled)) return;
  // The child's menu is searched only after the main one has declined the key, so the main form's
  // short cut wins when both use the same one.
  if (MainMenuBar())
    if (TMenu* child = MenuBarGetChildMainMenu()) MenuShortCutIn(child, message, handled);
}
