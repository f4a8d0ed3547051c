// TspSkinMainMenuBar: what the bar asks of its form's keyboard menu state. A bar without a skinned
// form keeps the main-menu-active flag itself.
#include "skin/forms/SkinMainMenuBar.h"

bool TspSkinMainMenuBar::FormMainMenuActive() const {
  return skinnedForm_ ? skinnedForm_->MenuState().MainMenuActive() : formMainMenuActive_;
}

void TspSkinMainMenuBar::SetFormMainMenuActive(bool value) {
  formMainMenuActive_ = value;
  if (skinnedForm_) skinnedForm_->SetMainMenuActive(value);
}

void TspSkinMainMenuBar::FormSkinMainMenuClose() {
  formMainMenuActive_ = false;
  if (skinnedForm_) skinnedForm_->SkinMainMenuClose();
}

void TspSkinMainMenuBar::FormMainMenuEnter() {
  if (skinnedForm_ && skinnedForm_->OnMainMenuEnter) skinnedForm_->OnMainMenuEnter(this);
}

void TspSkinMainMenuBar::FormHookApp() {
  if (skinnedForm_) skinnedForm_->HookApp();
}

void TspSkinMainMenuBar::FormSkinMenuOpenOff() {
  if (skinnedForm_) skinnedForm_->ClearSkinMenuOpen();
}
