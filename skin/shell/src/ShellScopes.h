// What the shell views share: the hourglass while they ask the shell, a flag held for a scope, a
// list's update held for a scope, the desktop folder, and the moving of a link between two views.
#pragma once

#include <memory>

#include "shell/ShellApi.h"
#include "vcl/Forms.h"

namespace SkinShell {

// The hourglass while the shell is asked, restored on every way out.
class BusyCursor {
 public:
  BusyCursor() : saved_(Screen ? Screen->Cursor() : crDefault) {
    if (Screen) Screen->SetCursor(crHourGlass);
  }
  ~BusyCursor() {
    if (Screen) Screen->SetCursor(saved_);
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  TCursor saved_;
};

// Sets a flag for a scope and gives back what it was.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = saved_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

// A list's BeginUpdate for a scope, its EndUpdate on every way out.
template <class Items>
class UpdateScope {
 public:
  explicit UpdateScope(Items* items) : items_(items) { items_->BeginUpdate(); }
  ~UpdateScope() { items_->EndUpdate(); }
  UpdateScope(const UpdateScope&) = delete;
  UpdateScope& operator=(const UpdateScope&) = delete;

 private:
  Items* items_;
};

// Moves a view's link from one partner view to another; the free notification goes with it. The
// slot is empty while `leave` tells the partner left, so that its call back finds no link; `join`
// tells the new partner.
template <class Partner, class Leave, class Join>
void MoveLink(TComponent* self, Partner*& slot, Partner* value, Leave leave, Join join) {
  if (value == slot) return;
  Partner* old = slot;
  slot = nullptr;
  if (old) {
    old->RemoveFreeNotification(self);
    leave(old);
  }
  slot = value;
  if (slot) {
    slot->FreeNotification(self);
    join(slot);
  }
}

// The same through a link interface, whose component carries the free notification.
template <class Link, class Leave, class Join>
void MoveInterfaceLink(TComponent* self, Link*& slot, Link* value, Leave leave, Join join) {
  if (value == slot) return;
  if (slot) {
    leave(slot);
    if (TComponent* old = slot->LinkComponent()) old->RemoveFreeNotification(self);
  }
  slot = value;
  if (slot) {
    join(slot);
    if (TComponent* linked = slot->LinkComponent()) linked->FreeNotification(self);
  }
}

inline std::shared_ptr<IShellFolder> DesktopShellFolder() {
  std::shared_ptr<IShellFolder> desktop;
  SHGetDesktopFolder(desktop);
  return desktop;
}

}  // namespace SkinShell
