// TspFormTray: the notification-area icon a skinned form minimizes into, and the tray menu with
// its two commands, shown over the form in the form's skin.
#pragma once

#include <utility>

#include "skin/data/Forward.h"
#include "skin/forms/Forward.h"
#include "vcl/Component.h"

class TForm;

class TspFormTray {
 public:
  // What the tray asks of the component: the owner of its menu and of the menu's items, which also
  // hears when the icon goes; the form the menu shows over; the menu's two commands and the icon's
  // double click.
  struct Links {
    TComponent* owner;
    TForm* form;
    TNotifyEvent restore;
    TNotifyEvent close;
    TNotifyEvent dblClick;
  };
  explicit TspFormTray(Links links) : links_(std::move(links)) {}

  // Creates the menu, owned by the links' owner, and its items.
  void CreateMenu();

  TspTrayIcon* Icon() const { return icon_; }
  TspSkinPopupMenu* Menu() const { return menu_; }

  // The menu's captions from the text table, or the built-in texts without one.
  void CheckMenuCaptions(const TspResourceStrData* table);
  // Takes the icon (or none); a previous one forgets what it was given. The icon is hidden unless
  // `alwaysShow`; outside design time it gets the tray menu and the double click where it has none.
  void Attach(TspTrayIcon* icon, bool alwaysShow, bool designing);
  // The icon forgets what the tray gave it.
  void Detach();
  // The icon is going: nothing is given back.
  void Forget(TComponent* component);
  // Both do nothing without an icon; false then.
  bool Minimize();
  bool Restore(bool alwaysShow);

 private:
  Links links_;
  TspSkinPopupMenu* menu_ = nullptr;  // owned by links_.owner
  TspTrayIcon* icon_ = nullptr;
  bool dblClickBound_ = false;  // the icon's OnDblClick is the tray's
};
