// TspSkinnedForm: the form's side of its menu-bar control and of the main form's tabs bar.
#include "skin/forms/SkinnedForm.h"

void TspSkinnedForm::SetMainMenuBar(TspSkinMainMenuBar* value) { FMainMenuBar = value; }
void TspSkinnedForm::SetMDITabsBar(TspSkinMDITabsBar* value) { FMDITabsBar = value; }
void TspSkinnedForm::ForgetBars(TComponent*) {}

void TspSkinnedForm::MenuBarMenuEnter() {}
void TspSkinnedForm::MenuBarMenuExit() {}
void TspSkinnedForm::MenuBarMenuClose() {}
bool TspSkinnedForm::MenuBarFindHotKeyItem(WORD) { return false; }
bool TspSkinnedForm::MenuBarCheckReturnKey() { return false; }
void TspSkinnedForm::MenuBarNextMainMenuItem() {}
void TspSkinnedForm::MenuBarPriorMainMenuItem() {}
TMainMenu* TspSkinnedForm::MenuBarMainMenu() const { return nullptr; }
TMainMenu* TspSkinnedForm::MenuBarGetChildMainMenu() const { return nullptr; }
void TspSkinnedForm::MenuBarUpDateItems() {}
void TspSkinnedForm::MenuBarMDIChildMaximize() {}
void TspSkinnedForm::MenuBarMDIChildRestore() {}
void TspSkinnedForm::TabsBarAddTab(TCustomForm*) {}
void TspSkinnedForm::TabsBarDeleteTab(TCustomForm*) {}
void TspSkinnedForm::TabsBarCheckActive() {}
void TspSkinnedForm::TabsBarRedrawTabsOf(TCustomForm*) {}
