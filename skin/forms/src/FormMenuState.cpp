// TspFormMenuState: the main menu link, the application hook and the form's short-cut handler.
#include "skin/forms/FormMenuState.h"

#include <utility>

bool TspFormMenuState::SetMainMenu(TMainMenu* value, TComponent* notified) {
  if (mainMenu_ == value) return false;
  if (mainMenu_) mainMenu_->RemoveFreeNotification(notified);
  mainMenu_ = value;
  if (mainMenu_) mainMenu_->FreeNotification(notified);
  return true;
}

void TspFormMenuState::HookApp(TMessageEvent handler) {
  if (appHooked_ || !Application) return;
  oldAppOnMessage_ = Application->OnMessage;
  Application->OnMessage = std::move(handler);
  appHooked_ = true;
}

void TspFormMenuState::UnHookApp() {
  if (!appHooked_) return;
  appHooked_ = false;
  if (Application) Application->OnMessage = std::move(oldAppOnMessage_);
  oldAppOnMessage_ = nullptr;
}

void TspFormMenuState::PassOnAppMessage(MSG& message, bool& handled) const {
  if (!oldAppOnMessage_) return;
  // A copy: the handler may end the last menu, which gives the application its handler back.
  TMessageEvent saved = oldAppOnMessage_;
  saved(message, handled);
}

void TspFormMenuState::TakeShortCuts(TForm& form, TShortCutEvent handler) {
  oldFormShortCut_ = form.OnShortCut;
  form.OnShortCut = std::move(handler);
}

void TspFormMenuState::GiveBackShortCuts(TForm& form) {
  if (!form.ComponentState().Contains(csDestroying)) form.OnShortCut = std::move(oldFormShortCut_);
}
