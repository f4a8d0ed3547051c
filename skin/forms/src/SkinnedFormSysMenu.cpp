// The skinned form's system menu: the items built for the current state and border icons, with
// captions from the skin's text table, merged into a user system menu, and shown as a skinned menu.
#include "SkinnedFormOf.h"
#include "skin/data/ResourceStrData.h"
#include "skin/forms/SkinSwitchObjects.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/ShortCut.h"
#include "win32/Input.h"
#include "win32/WindowFrame.h"
#include "win32/Windows.h"

using SkinForms::SkinnedFormOf;

namespace {

// Minimize is offered only where it can happen (a window manager gives the window back).
bool SysMenuMinimizeCanHappen(TCustomForm& form) { return !form.HandleAllocated() || CanMinimizeWindow(form.Handle()); }

}  // namespace

void TspSkinnedForm::SetSystemMenu(TPopupMenu* value) { systemMenu_.SetUser(value); }

TMenuItem* TspSkinnedForm::AddSysMenuItem(TMenuItem* parent, int index, const char* name, const char* key,
                                          void (TspSkinnedForm::*handler)(TObject*)) {
  auto* item = new TMenuItem(this);
  item->SetName(name);
  // An attached table without the key gives an empty caption; without a table the built-in text.
  item->SetCaption(SkinData::SkinText(skinData_ ? skinData_->ResourceStrData() : nullptr, key));
  item->OnClick = [this, handler](TObject* sender) { (this->*handler)(sender); };
  parent->Insert(index, item);
  return item;
}

void TspSkinnedForm::CreateSysMenu() {
  TMenuItem* items = systemMenu_.ClearBuilt();
  const bool maximizedChild = ownerForm_->FormStyle() == fsMDIChild && IsMaximized();
  auto add = [&](const char* name, const char* key, void (TspSkinnedForm::*handler)(TObject*)) {
    return AddSysMenuItem(items, items->Count(), name, key, handler);
  };
  if (!IsMinimized() && (borderIcons_ & kspBiMinimize) && SysMenuMinimizeCanHappen(*ownerForm_)) add("DSF_MINITEM", "MI_MINCAPTION", &TspSkinnedForm::SM_Min);
  if (!IsMaximized() && (borderIcons_ & kspBiMaximize)) add("DSF_MAXITEM", "MI_MAXCAPTION", &TspSkinnedForm::SM_Max);
  if (states_.State() != wsNormal || RolledUp()) add("DSF_RESTORE", "MI_RESTORECAPTION", &TspSkinnedForm::SM_Restore);
  if (!maximizedChild && !RolledUp() && !IsMinimized() && (borderIcons_ & kspBiRollUp))
    add("DSF_ROLLUP", "MI_ROLLUPCAPTION", &TspSkinnedForm::SM_RollUp);
  if (borderIcons_ & kspBiMinimizeToTray) add("DSF_MINTOTRAY", "MI_MINTOTRAYCAPTION", &TspSkinnedForm::SM_MinToTray);
  if (items->Count() > 0) {
    auto* line = new TMenuItem(this);
    line->SetCaption(cLineCaption);
    items->Add(line);
  }
  TMenuItem* close = add("DSF_CLOSE", "MI_CLOSECAPTION", &TspSkinnedForm::SM_Close);
  close->SetShortCut(ShortCut(VK_F4, ownerForm_->FormStyle() == fsMDIChild ? TShiftState{ssCtrl} : TShiftState{ssAlt}));
}

void TspSkinnedForm::CreateUserSysMenu() {
  TMenuItem* items = systemMenu_.ClearUserStandardItems();
  const bool maximizedChild = ownerForm_->FormStyle() == fsMDIChild && IsMaximized();
  auto top = [&](const char* name, const char* key, void (TspSkinnedForm::*handler)(TObject*)) {
    return AddSysMenuItem(items, 0, name, key, handler);
  };
  if (borderIcons_ & kspBiMinimizeToTray) top("DSF_MINTOTRAY", "MI_MINTOTRAYCAPTION", &TspSkinnedForm::SM_MinToTray);
  if (!maximizedChild && !RolledUp() && !IsMinimized() && (borderIcons_ & kspBiRollUp))
    top("DSF_ROLLUP", "MI_ROLLUPCAPTION", &TspSkinnedForm::SM_RollUp);
  if (!IsMaximized() && (borderIcons_ & kspBiMaximize)) top("DSF_MAXITEM", "MI_MAXCAPTION", &TspSkinnedForm::SM_Max);
  if (states_.State() != wsNormal || RolledUp()) top("DSF_RESTORE", "MI_RESTORECAPTION", &TspSkinnedForm::SM_Restore);
  if (!IsMinimized() && (borderIcons_ & kspBiMinimize) && SysMenuMinimizeCanHappen(*ownerForm_)) top("DSF_MINITEM", "MI_MINCAPTION", &TspSkinnedForm::SM_Min);
  TMenuItem* close = AddSysMenuItem(items, items->Count(), "DSF_CLOSE", "MI_CLOSECAPTION", &TspSkinnedForm::SM_Close);
  close->SetShortCut(ShortCut(VK_F4, ownerForm_->FormStyle() == fsMDIChild ? TShiftState{ssCtrl} : TShiftState{ssAlt}));
}

TMenuItem* TspSkinnedForm::GetSystemMenu() {
  if (TPopupMenu* user = systemMenu_.User()) {
    if (UseDefaultSysMenu) CreateUserSysMenu();
    return user->Items();
  }
  CreateSysMenu();
  return systemMenu_.Built()->Items();
}

void TspSkinnedForm::TrackSystemMenu(int x, int y) { TrackSystemMenu2(TRect{x, y, x, y}); }

void TspSkinnedForm::TrackSystemMenu2(const TRect& r) {
  // An MDI child's menu opens through the main form, whose menu engine shows its menus.
  TspSkinnedForm* shower = this;
  if (ownerForm_->FormStyle() == fsMDIChild) {
    shower = SkinnedFormOf(Application ? Application->MainForm() : nullptr);
    if (!shower) return;
  }
  // An open menu may show the items about to be built afresh: it closes first.
  TspSkinMenu* menu = shower->SkinMenu();
  if (menu->Visible()) menu->Hide();
  TMenuItem* items = GetSystemMenu();
  shower->SkinMenuOpen();
  menu->Popup(nullptr, shower->MenusSkinData(), 0, r, items, false);
  // Nothing opened: the form must not stay in its menu-open state.
  if (!menu->Visible()) shower->SkinMenuClose();
}

void TspSkinnedForm::PopupSystemMenu() {
  for (auto& object : host_.Objects()) {
    auto* button = dynamic_cast<TspSkinStdButtonObject*>(object.get());
    auto* animate = dynamic_cast<TspSkinAnimateObject*>(object.get());
    const bool sysMenu = (button && button->command == cmSysMenu) || (animate && animate->command == cmSysMenu);
    if (!sysMenu || !object->FIsEnabled) continue;
    TrackSystemMenu2(ObjectRectToScreen(object->ObjectRect));
    return;
  }
}

// ---- Menu handlers ----

void TspSkinnedForm::SM_Min(TObject*) {
  if (AlwaysMinimizeToTray)
    MinimizeToTray();
  else
    SetWindowState(wsMinimized);
}

void TspSkinnedForm::SM_Max(TObject*) { SetWindowState(wsMaximized); }

void TspSkinnedForm::SM_Restore(TObject*) {
  if (states_.RestoreRollsDown())
    SetRollUpState(false);
  else
    SetWindowState(wsNormal);
}

void TspSkinnedForm::SM_RollUp(TObject*) { SetRollUpState(true); }

void TspSkinnedForm::SM_Close(TObject*) { ownerForm_->Close(); }

void TspSkinnedForm::SM_MinToTray(TObject*) { MinimizeToTray(); }
