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

// The application's handler while a form hooks it. A link whose form let go passes messages on.
struct TspFormMenuState::AppHook {
  std::shared_ptr<AppLink> link;
  void operator()(MSG& message, bool& handled) const {
    // Copies: the form's handler may end its last menu, which lets go of the hook running now.
    const std::shared_ptr<AppLink> kept = link;
    if (TMessageEvent handler = kept->handler) {
      handler(message, handled);
    } else if (TMessageEvent saved = kept->saved) {
      saved(message, handled);
    }
  }
};

void TspFormMenuState::HookApp(TMessageEvent handler) {
  if (appLink_ || !Application) return;
  appLink_ = std::make_shared<AppLink>(AppLink{std::move(handler), Application->OnMessage});
  Application->OnMessage = AppHook{appLink_};
}

void TspFormMenuState::UnHookApp() {
  if (!appLink_) return;
  const std::shared_ptr<AppLink> link = std::move(appLink_);
  const AppHook* current = Application ? Application->OnMessage.target<AppHook>() : nullptr;
  if (current && current->link == link) {
    Application->OnMessage = link->saved;
  } else {
    // Another hook stands in front: giving the application the saved handler would drop that one,
    // and once it let go it would put this form's hook back for good, taking every key.
    link->handler = nullptr;
  }
}

void TspFormMenuState::PassOnAppMessage(MSG& message, bool& handled) const {
  if (!appLink_ || !appLink_->saved) return;
  // A copy: the handler may end the last menu, which gives the application its handler back.
  TMessageEvent saved = appLink_->saved;
  saved(message, handled);
}

void TspFormMenuState::TakeShortCuts(TForm& form, TShortCutEvent handler) {
  oldFormShortCut_ = form.OnShortCut;
  form.OnShortCut = std::move(handler);
}

void TspFormMenuState::GiveBackShortCuts(TForm& form) {
  if (!form.ComponentState().Contains(csDestroying)) form.OnShortCut = std::move(oldFormShortCut_);
}
