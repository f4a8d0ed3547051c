// TspFormMenuState: what a skinned form keeps of its menus: the main menu, whether a skinned menu
// is open and keyboard menu mode is on, the menu bar's strip, and the handlers it stands in front
// of (the application's message handler while a menu is open, the form's short-cut handler).
#pragma once

#include <utility>

#include "skin/forms/AppMessageHook.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

class TspFormMenuState {
 public:
  TMainMenu* MainMenu() const { return mainMenu_; }
  // False when `value` is the menu already; `notified` hears when the new menu goes.
  bool SetMainMenu(TMainMenu* value, TComponent* notified);
  // The main menu is going: there is no notification left to remove.
  void ForgetMainMenu() { mainMenu_ = nullptr; }

  // A skinned menu of the form is open.
  bool SkinMenuOpen() const { return skinMenuOpen_; }
  void SetSkinMenuOpen(bool value) { skinMenuOpen_ = value; }
  // Keyboard menu mode (Alt alone starts it): arrows and letters go to the menu bar.
  bool MainMenuActive() const { return mainMenuActive_; }
  void SetMainMenuActive(bool value) { mainMenuActive_ = value; }
  // The menu bar's strip at the form's size.
  TRect MainMenuRect() const { return mainMenuRect_; }
  void SetMainMenuRect(const TRect& value) { mainMenuRect_ = value; }
  // The last key was a short cut of a menu.
  bool MenuShortCut() const { return menuShortCut_; }
  void SetMenuShortCut(bool value) { menuShortCut_ = value; }

  // `handler` stands in front of the application's message handler, at most once: a second menu
  // over the first keeps the one hook, since saving again would save the hook itself.
  bool AppHooked() const { return appHook_.Hooked(); }
  void HookApp(TMessageEvent handler) { appHook_.Hook(std::move(handler)); }
  // The application gets back the handler this hook stood in front of. Where another hook has
  // stood in front of this one since, that hook stays, and this one passes every message on until
  // that one lets go: hooks may go in any order without one dropping another's or coming back.
  void UnHookApp() { appHook_.UnHook(); }
  // The application's own handler, when it had one, takes the message.
  void PassOnAppMessage(MSG& message, bool& handled) const;

  // `handler` stands in front of the form's short-cut handler; the form gets its own back, unless it
  // is going and nothing of it is left to give it to.
  void TakeShortCuts(TForm& form, TShortCutEvent handler);
  void GiveBackShortCuts(TForm& form);

 private:
  TMainMenu* mainMenu_ = nullptr;
  bool skinMenuOpen_ = false;
  bool mainMenuActive_ = false;
  TRect mainMenuRect_{};
  bool menuShortCut_ = false;
  TspAppMessageHook appHook_;
  TShortCutEvent oldFormShortCut_;
};
