// TspSkinnedForm: the form's side of its menu-bar control, of the main form's tabs bar and of its
// status bar's grip.
#include "skin/controls/StatusBar.h"
#include "skin/forms/SkinMDITabsBar.h"
#include "skin/forms/SkinMainMenuBar.h"
#include "skin/forms/SkinnedForm.h"

// Keeps the form's pointers to its menu bar, tabs bar and status bar and passes calls on to
// whichever of them is set. With no bar the void calls do nothing, the bool ones answer false and
// the menu getters return null, so callers need no test of their own. Each setter asks the new bar
// for a free notification, and ForgetBars is the other half: it clears the pointer to a component
// that is going away.
void TspSkinnedForm::SetMainMenuBar(TspSkinMainMenuBar* value) {
  mainMenuBar_ = value;
  if (value) value->FreeNotification(this);
}

void TspSkinnedForm::SetMDITabsBar(TspSkinMDITabsBar* value) {
  mdiTabsBar_ = value;
  if (value) value->FreeNotification(this);
}

void TspSkinnedForm::SetStatusBar(TspSkinStatusBar* value) {
  statusBar_ = value;
  if (value) value->FreeNotification(this);
}

void TspSkinnedForm::StatusBarShowGrip(bool show) {
  // A bar whose own SizeGrip is off is left alone, so neither value of show reaches it.
  if (statusBar_ && statusBar_->SizeGrip()) statusBar_->SetShowGrip(show);
}

// Compared as components: by the time the notification comes the bar may be only a component.
void TspSkinnedForm::ForgetBars(TComponent* component) {
  // Once the pointer is null, the calls below take their path for a form without a bar.
  if (mainMenuBar_ && component == static_cast<TComponent*>(mainMenuBar_)) mainMenuBar_ = nullptr;
  if (mdiTabsBar_ && component == static_cast<TComponent*>(mdiTabsBar_)) mdiTabsBar_ = nullptr;
  if (statusBar_ && component == static_cast<TComponent*>(statusBar_)) statusBar_ = nullptr;
}

void TspSkinnedForm::MenuBarMenuEnter() {
  if (mainMenuBar_) mainMenuBar_->MenuEnter();
}
// False means either that there is no bar or that the bar itself said no; the caller cannot tell
// which.
bool TspSkinnedForm::MenuBarMenuByMouse() const { return mainMenuBar_ && mainMenuBar_->MenuByMouse(); }
void TspSkinnedForm::MenuBarMenuExit() {
  if (mainMenuBar_) mainMenuBar_->MenuExit();
}
void TspSkinnedForm::MenuBarMenuClose() {
  if (mainMenuBar_) mainMenuBar_->MenuClose();
}
bool TspSkinnedForm::MenuBarFindHotKeyItem(WORD key) { return mainMenuBar_ && mainMenuBar_->FindHotKeyItem(key); }
bool TspSkinnedForm::MenuBarCheckReturnKey() { return mainMenuBar_ && mainMenuBar_->CheckReturnKey(); }
void TspSkinnedForm::MenuBarNextMainMenuItem() {
  if (mainMenuBar_) mainMenuBar_->NextMainMenuItem();
}
void TspSkinnedForm::MenuBarPriorMainMenuItem() {
  if (mainMenuBar_) mainMenuBar_->PriorMainMenuItem();
}
// A null result has to be expected by the caller even on a form that normally has a menu bar.
TMainMenu* TspSkinnedForm::MenuBarMainMenu() const { return mainMenuBar_ ? mainMenuBar_->MainMenu() : nullptr; }
TMainMenu* TspSkinnedForm::MenuBarGetChildMainMenu() const {
  return mainMenuBar_ ? mainMenuBar_->GetChildMainMenu() : nullptr;
}
void TspSkinnedForm::MenuBarUpDateItems() {
  if (mainMenuBar_) mainMenuBar_->UpDateItems();
}
void TspSkinnedForm::MenuBarMDIChildMaximize() {
  if (mainMenuBar_) mainMenuBar_->MDIChildMaximize();
}
void TspSkinnedForm::MenuBarMDIChildRestore() {
  if (mainMenuBar_) mainMenuBar_->MDIChildRestore();
}

void TspSkinnedForm::TabsBarAddTab(TCustomForm* child) {
  if (mdiTabsBar_) mdiTabsBar_->AddTab(child);
}
void TspSkinnedForm::TabsBarDeleteTab(TCustomForm* child) {
  if (mdiTabsBar_) mdiTabsBar_->DeleteTab(child);
}
void TspSkinnedForm::TabsBarCheckActive() {
  if (mdiTabsBar_) mdiTabsBar_->CheckActive();
}
void TspSkinnedForm::TabsBarRedrawTabsOf(TCustomForm* child) {
  // Without a window there is nothing to draw on, and asking for the canvas could force one into
  // being.
  if (!mdiTabsBar_ || !mdiTabsBar_->HandleAllocated()) return;
  // The loop does not stop at a match; a child without a tab simply draws nothing.
  for (int i = 0; i < mdiTabsBar_->TabCount(); ++i)
    if (mdiTabsBar_->Tab(i)->Child == child) mdiTabsBar_->Tab(i)->Draw(mdiTabsBar_->Canvas());
}
