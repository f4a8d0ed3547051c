// TspSkinnedForm: the form's side of its menu-bar control, of the main form's tabs bar and of its
// status bar's grip.
#include "skin/controls/StatusBar.h"
#include "skin/forms/SkinMDITabsBar.h"
#include "skin/forms/SkinMainMenuBar.h"
#include "skin/forms/SkinnedForm.h"

void TspSkinnedForm::SetMainMenuBar(TspSkinMainMenuBar* value) {
  FMainMenuBar = value;
  if (value) value->FreeNotification(this);
}

void TspSkinnedForm::SetMDITabsBar(TspSkinMDITabsBar* value) {
  FMDITabsBar = value;
  if (value) value->FreeNotification(this);
}

void TspSkinnedForm::SetStatusBar(TspSkinStatusBar* value) {
  FStatusBar = value;
  if (value) value->FreeNotification(this);
}

void TspSkinnedForm::StatusBarShowGrip(bool show) {
  if (FStatusBar && FStatusBar->SizeGrip()) FStatusBar->SetShowGrip(show);
}

// Compared as components: by the time the notification comes the bar may be only a component.
void TspSkinnedForm::ForgetBars(TComponent* component) {
  if (FMainMenuBar && component == static_cast<TComponent*>(FMainMenuBar)) FMainMenuBar = nullptr;
  if (FMDITabsBar && component == static_cast<TComponent*>(FMDITabsBar)) FMDITabsBar = nullptr;
  if (FStatusBar && component == static_cast<TComponent*>(FStatusBar)) FStatusBar = nullptr;
}

void TspSkinnedForm::MenuBarMenuEnter() {
  if (FMainMenuBar) FMainMenuBar->MenuEnter();
}
bool TspSkinnedForm::MenuBarMenuByMouse() const { return FMainMenuBar && FMainMenuBar->MenuByMouse(); }
void TspSkinnedForm::MenuBarMenuExit() {
  if (FMainMenuBar) FMainMenuBar->MenuExit();
}
void TspSkinnedForm::MenuBarMenuClose() {
  if (FMainMenuBar) FMainMenuBar->MenuClose();
}
bool TspSkinnedForm::MenuBarFindHotKeyItem(WORD key) { return FMainMenuBar && FMainMenuBar->FindHotKeyItem(key); }
bool TspSkinnedForm::MenuBarCheckReturnKey() { return FMainMenuBar && FMainMenuBar->CheckReturnKey(); }
void TspSkinnedForm::MenuBarNextMainMenuItem() {
  if (FMainMenuBar) FMainMenuBar->NextMainMenuItem();
}
void TspSkinnedForm::MenuBarPriorMainMenuItem() {
  if (FMainMenuBar) FMainMenuBar->PriorMainMenuItem();
}
TMainMenu* TspSkinnedForm::MenuBarMainMenu() const { return FMainMenuBar ? FMainMenuBar->MainMenu() : nullptr; }
TMainMenu* TspSkinnedForm::MenuBarGetChildMainMenu() const {
  return FMainMenuBar ? FMainMenuBar->GetChildMainMenu() : nullptr;
}
void TspSkinnedForm::MenuBarUpDateItems() {
  if (FMainMenuBar) FMainMenuBar->UpDateItems();
}
void TspSkinnedForm::MenuBarMDIChildMaximize() {
  if (FMainMenuBar) FMainMenuBar->MDIChildMaximize();
}
void TspSkinnedForm::MenuBarMDIChildRestore() {
  if (FMainMenuBar) FMainMenuBar->MDIChildRestore();
}

void TspSkinnedForm::TabsBarAddTab(TCustomForm* child) {
  if (FMDITabsBar) FMDITabsBar->AddTab(child);
}
void TspSkinnedForm::TabsBarDeleteTab(TCustomForm* child) {
  if (FMDITabsBar) FMDITabsBar->DeleteTab(child);
}
void TspSkinnedForm::TabsBarCheckActive() {
  if (FMDITabsBar) FMDITabsBar->CheckActive();
}
void TspSkinnedForm::TabsBarRedrawTabsOf(TCustomForm* child) {
  if (!FMDITabsBar || !FMDITabsBar->HandleAllocated()) return;
  for (int i = 0; i < FMDITabsBar->TabCount(); ++i)
    if (FMDITabsBar->Tab(i)->Child == child) FMDITabsBar->Tab(i)->Draw(FMDITabsBar->Canvas());
}
