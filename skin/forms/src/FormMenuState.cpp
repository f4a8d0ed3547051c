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

void TspFormMenuState::PassOnAppMessage(MSG& message, bool& handled) const {
  // A copy: the handler may end the last menu, which gives the application its handler back.
  if (TMessageEvent saved = appHook_.Saved()) saved(message, handled);
}

void TspFormMenuState::TakeShortCuts(TForm& form, TShortCutEvent handler) {
  oldFormShortCut_ = form.OnShortCut;
  form.OnShortCut = std::move(handler);
}

void TspFormMenuState::GiveBackShortCuts(TForm& form) {
  if (!form.ComponentState().Contains(csDestroying)) form.OnShortCut = std::move(oldFormShortCut_);
}
