// The skinned form and its notification-area icon: what the form adds to its tray (the border
// icon at design time, the events) around binding the icon and minimizing into the tray and back.
#include "skin/data/ResourceStrData.h"
#include "skin/forms/SkinTrayIcon.h"
#include "skin/forms/SkinnedForm.h"

void TspSkinnedForm::CreateSysTrayMenu() {
  tray_.CreateMenu();
  CheckTrayMenuCaptions();
}

void TspSkinnedForm::CheckTrayMenuCaptions() {
  tray_.CheckMenuCaptions(skinData_ ? skinData_->ResourceStrData() : nullptr);
}

void TspSkinnedForm::SetTrayIcon(TspTrayIcon* value) {
  const bool designing = ComponentState().Contains(csDesigning);
  tray_.Attach(value, AlwaysShowInTray, designing);
  if (!designing) return;
  if (!value)
    SetBorderIcons(borderIcons_ & ~kspBiMinimizeToTray);
  else if (!value->ComponentState().Contains(csLoading))
    SetBorderIcons(borderIcons_ | kspBiMinimizeToTray);
}

void TspSkinnedForm::MinimizeToTray() {
  if (tray_.Minimize() && OnMinimizeToTray) OnMinimizeToTray(this);
}

void TspSkinnedForm::RestoreFromTray() {
  if (tray_.Restore(AlwaysShowInTray) && OnRestoreFromTray) OnRestoreFromTray(this);
}

void TspSkinnedForm::TrayIconDBLCLK(TObject*) { RestoreFromTray(); }
void TspSkinnedForm::TSM_Restore(TObject*) { RestoreFromTray(); }
void TspSkinnedForm::TSM_Close(TObject*) { ownerForm_->Close(); }
