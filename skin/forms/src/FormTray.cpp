// TspFormTray: binding the tray icon to a skinned form, minimizing into the tray and back, and the
// tray menu's items.
#include "skin/forms/FormTray.h"

#include "skin/data/ResourceStrData.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/SkinTrayIcon.h"
#include "vcl/Forms.h"
#include "win32/Input.h"

namespace {

enum class TrayCommand { kRestore, kClose };
struct TrayItem {
  const char* name;  // none for the separator
  const char* key;   // text-table key of the caption
  TrayCommand command;
};
constexpr TrayItem kTrayItems[] = {
    {"TRAY_DSF_RESTORE", "MI_RESTORECAPTION", TrayCommand::kRestore},
    {nullptr, nullptr, TrayCommand::kRestore},
    {"TRAY_DSF_CLOSE", "MI_CLOSECAPTION", TrayCommand::kClose},
};

}  // namespace

void TspFormTray::CreateMenu() {
  // The tray icon's menu shows over the form, in the form's skin.
  menu_ = new TspSkinPopupMenu(links_.owner);
  menu_->HostForm = links_.form;
  TMenuItem* items = menu_->Items();
  while (items->Count() > 0) delete items->Items(items->Count() - 1);
  for (const TrayItem& entry : kTrayItems) {
    auto* item = new TMenuItem(links_.owner);
    if (!entry.name) {
      item->SetCaption("-");
      items->Add(item);
      continue;
    }
    item->SetName(entry.name);
    if (entry.command == TrayCommand::kRestore) {
      item->OnClick = [this](TObject* sender) { links_.restore(sender); };
    } else {
      item->OnClick = [this](TObject* sender) { links_.close(sender); };
      item->SetShortCut(links_.form->FormStyle() == fsMDIChild ? ShortCut(VK_F4, TShiftState{ssCtrl})
                                                               : ShortCut(VK_F4, TShiftState{ssAlt}));
    }
    items->Add(item);
  }
  CheckMenuCaptions(nullptr);
}

void TspFormTray::CheckMenuCaptions(const TspResourceStrData* table) {
  // A table that lacks a key gives an empty caption; without a table the built-in texts show.
  TMenuItem* items = menu_->Items();
  for (int i = 0; i < items->Count(); ++i)
    for (const TrayItem& entry : kTrayItems)
      if (entry.name && items->Items(i)->Name() == entry.name)
        items->Items(i)->SetCaption(SkinData::SkinText(table, entry.key));
}

void TspFormTray::Attach(TspTrayIcon* icon, bool alwaysShow, bool designing) {
  if (icon_ && icon_ != icon) Detach();
  icon_ = icon;
  dblClickBound_ = false;
  if (!icon) return;
  icon->FreeNotification(links_.owner);
  if (!alwaysShow) icon->SetIconVisible(false);
  if (designing) return;
  if (!icon->PopupMenu()) icon->SetPopupMenu(menu_);
  if (!icon->OnDblClick) {
    icon->OnDblClick = [this](TObject* sender) { links_.dblClick(sender); };
    dblClickBound_ = true;
  }
}

void TspFormTray::Detach() {
  if (!icon_) return;
  // The icon may outlive the component: nothing it keeps may lead back here.
  if (dblClickBound_) icon_->OnDblClick = nullptr;
  if (icon_->PopupMenu() == menu_) icon_->SetPopupMenu(nullptr);
  dblClickBound_ = false;
  icon_->RemoveFreeNotification(links_.owner);
  icon_ = nullptr;
}

void TspFormTray::Forget(TComponent* component) {
  if (component == icon_) icon_ = nullptr;
}

bool TspFormTray::Minimize() {
  if (!icon_) return false;
  icon_->MinimizeToTray = true;
  // The icon's procedure in front of the application window hides the application in the tray.
  if (Application) Application->Minimize();
  return true;
}

bool TspFormTray::Restore(bool alwaysShow) {
  if (!icon_) return false;
  icon_->MinimizeToTray = false;
  icon_->ShowMainForm();
  if (Application) Application->Restore();
  if (!alwaysShow) icon_->SetIconVisible(false);
  return true;
}
