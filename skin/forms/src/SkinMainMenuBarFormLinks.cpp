// TspSkinMainMenuBar: what the bar asks of its form's keyboard menu state. The form's menu
// handling is merged separately; until then the bar keeps the main-menu-active flag itself.
#include "skin/forms/SkinMainMenuBar.h"

// wired at merge: the form's FMainMenuActive
bool TspSkinMainMenuBar::FormMainMenuActive() const { return FFormMainMenuActive; }

// wired at merge: the form's FMainMenuActive
void TspSkinMainMenuBar::SetFormMainMenuActive(bool value) { FFormMainMenuActive = value; }

// wired at merge: the form's SkinMainMenuClose
void TspSkinMainMenuBar::FormSkinMainMenuClose() { FFormMainMenuActive = false; }

// wired at merge: the form's OnMainMenuEnter, raised with the bar as sender
void TspSkinMainMenuBar::FormMainMenuEnter() {}

// wired at merge: the form's HookApp
void TspSkinMainMenuBar::FormHookApp() {}

// wired at merge: the form's FSkinMenuOpen := false
void TspSkinMainMenuBar::FormSkinMenuOpenOff() {}
