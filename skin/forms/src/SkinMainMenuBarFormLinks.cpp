// TspSkinMainMenuBar: what the bar asks of its form's keyboard menu state. A bar without a skinned
// form keeps the main-menu-active flag itself.
#include "skin/forms/SkinMainMenuBar.h"

bool TspSkinMainMenuBar::FormMainMenuActive() const {
  return FSkinnedForm ? FSkinnedForm->MainMenuActive() : FFormMainMenuActive;
}

void TspSkinMainMenuBar::SetFormMainMenuActive(bool value) {
  FFormMainMenuActive = value;
  if (FSkinnedForm) FSkinnedForm->SetMainMenuActive(value);
}

void TspSkinMainMenuBar::FormSkinMainMenuClose() {
  FFormMainMenuActive = false;
  if (FSkinnedForm) FSkinnedForm->SkinMainMenuClose();
}

void TspSkinMainMenuBar::FormMainMenuEnter() {
  if (FSkinnedForm && FSkinnedForm->OnMainMenuEnter) FSkinnedForm->OnMainMenuEnter(this);
}

void TspSkinMainMenuBar::FormHookApp() {
  if (FSkinnedForm) FSkinnedForm->HookApp();
}

void TspSkinMainMenuBar::FormSkinMenuOpenOff() {
  if (FSkinnedForm) FSkinnedForm->ClearSkinMenuOpen();
}
