// The skinned form and its notification-area icon: minimizing into the tray and back, binding
// the icon, and the tray menu with its two commands.
#include "skin/data/ResourceStrData.h"
#include "skin/forms/SkinTrayIcon.h"
#include "skin/forms/SkinnedForm.h"
#include "win32/Input.h"

namespace {

struct TrayItem {
  const char* name;  // none for the separator
  const char* key;   // text-table key of the caption
  void (TspSkinnedForm::*handler)(TObject* sender);
};
constexpr TrayItem kTrayItems[] = {
    {"TRAY_DSF_RESTORE", "MI_RESTORECAPTION", &TspSkinnedForm::TSM_Restore},
    {nullptr, nullptr, nullptr},
    {"TRAY_DSF_CLOSE", "MI_CLOSECAPTION", &TspSkinnedForm::TSM_Close},
};

}  // namespace

void TspSkinnedForm::CreateSysTrayMenu() {
  TMenuItem* items = trayPopupMenu_->Items();
  while (items->Count() > 0) delete items->Items(items->Count() - 1);
  for (const TrayItem& entry : kTrayItems) {
    auto* item = new TMenuItem(this);
    if (!entry.name) {
      item->SetCaption("-");
      items->Add(item);
      continue;
    }
    item->SetName(entry.name);
    item->OnClick = [this, handler = entry.handler](TObject* sender) { (this->*handler)(sender); };
    if (entry.handler == &TspSkinnedForm::TSM_Close)
      item->SetShortCut(ownerForm_->FormStyle() == fsMDIChild ? ShortCut(VK_F4, TShiftState{ssCtrl})
                                                              : ShortCut(VK_F4, TShiftState{ssAlt}));
    items->Add(item);
  }
  CheckTrayMenuCaptions();
}

void TspSkinnedForm::CheckTrayMenuCaptions() {
  // A table that lacks a key gives an empty caption; without a table the built-in texts show.
  const TspResourceStrData* table = skinData_ ? skinData_->ResourceStrData() : nullptr;
  TMenuItem* items = trayPopupMenu_->Items();
  for (int i = 0; i < items->Count(); ++i)
    for (const TrayItem& entry : kTrayItems)
      if (entry.name && items->Items(i)->Name() == entry.name)
        items->Items(i)->SetCaption(SkinData::SkinText(table, entry.key));
}

void TspSkinnedForm::SetTrayIcon(TspTrayIcon* value) {
  const bool designing = ComponentState().Contains(csDesigning);
  if (trayIcon_ && trayIcon_ != value) DetachTrayIcon();
  trayIcon_ = value;
  trayDblClickBound_ = false;
  if (!value) {
    if (designing) SetBorderIcons(borderIcons_ & ~kspBiMinimizeToTray);
    return;
  }
  value->FreeNotification(this);
  if (!AlwaysShowInTray) value->SetIconVisible(false);
  if (designing) {
    if (!value->ComponentState().Contains(csLoading)) SetBorderIcons(borderIcons_ | kspBiMinimizeToTray);
    return;
  }
  if (!value->PopupMenu()) value->SetPopupMenu(trayPopupMenu_);
  if (!value->OnDblClick) {
    value->OnDblClick = [this](TObject* sender) { TrayIconDBLCLK(sender); };
    trayDblClickBound_ = true;
  }
}

void TspSkinnedForm::DetachTrayIcon() {
  if (!trayIcon_) return;
  // The icon may outlive this component: nothing it keeps may lead back here.
  if (trayDblClickBound_) trayIcon_->OnDblClick = nullptr;
  if (trayIcon_->PopupMenu() == trayPopupMenu_) trayIcon_->SetPopupMenu(nullptr);
  trayDblClickBound_ = false;
  trayIcon_->RemoveFreeNotification(this);
  trayIcon_ = nullptr;
}

void TspSkinnedForm::MinimizeToTray() {
  if (!trayIcon_) return;
  trayIcon_->MinimizeToTray = true;
  // The icon's procedure in front of the application window hides the application in the tray.
  if (Application) Application->Minimize();
  if (OnMinimizeToTray) OnMinimizeToTray(this);
}

void TspSkinnedForm::RestoreFromTray() {
  if (!trayIcon_) return;
  trayIcon_->MinimizeToTray = false;
  trayIcon_->ShowMainForm();
  if (Application) Application->Restore();
  if (!AlwaysShowInTray) trayIcon_->SetIconVisible(false);
  if (OnRestoreFromTray) OnRestoreFromTray(this);
}

void TspSkinnedForm::TrayIconDBLCLK(TObject*) { RestoreFromTray(); }
void TspSkinnedForm::TSM_Restore(TObject*) { RestoreFromTray(); }
void TspSkinnedForm::TSM_Close(TObject*) { ownerForm_->Close(); }
