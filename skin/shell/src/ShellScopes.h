// What the shell views share: the hourglass while they ask the shell, owned item ID lists, the
// desktop folder, roots, the watch on a folder, the links between two views, and the context
// menu's messages.
#pragma once

#include <strings.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Scopes.h"
#include "shell/ShellApi.h"
#include "skin/shell/ShellChangeNotifier.h"
#include "skin/shell/ShellFolders.h"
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

// The component behind a link: the view itself, or the one a link interface names.
template <class Partner>
TComponent* LinkedComponent(Partner* partner) {
  if constexpr (requires { partner->LinkComponent(); })
    return partner->LinkComponent();
  else
    return partner;
}

// Moves a view's link from one partner view to another; the free notification goes with it. The
// slot is empty while `leave` tells the partner left, so that its call back finds no link; `join`
// tells the new partner.
template <class Partner, class Leave, class Join>
void MoveLink(TComponent* self, Partner*& slot, Partner* value, Leave leave, Join join) {
  if (value == slot) return;
  Partner* old = slot;
  slot = nullptr;
  if (old) {
    if (TComponent* component = LinkedComponent(old)) component->RemoveFreeNotification(self);
    leave(old);
  }
  slot = value;
  if (slot) {
    if (TComponent* component = LinkedComponent(slot)) component->FreeNotification(self);
    join(slot);
  }
}

// Only records a partner that links here by itself.
template <class Partner>
void StoreLink(TComponent* self, Partner*& slot, Partner* value) {
  MoveLink(self, slot, value, [](Partner*) {}, [](Partner*) {});
}

// Links a view with a partner view that links back. The old partner lets go only of a link that
// still points here, since another view may have taken it over since; the new one takes this
// view's root and links back.
template <class Self, class Partner, class Back>
void LinkViews(Self* self, Partner*& slot, Partner* value, const std::string& root,
               Back* (Partner::*backLink)() const, void (Partner::*setBackLink)(Back*)) {
  MoveLink(
      self, slot, value,
      [self, backLink, setBackLink](Partner* old) {
        if ((old->*backLink)() == self) (old->*setBackLink)(nullptr);
      },
      [self, &root, setBackLink](Partner* partner) {
        if constexpr (requires { partner->LinkSetRoot(root); })
          partner->LinkSetRoot(root);
        else
          partner->SetRoot(root);
        (partner->*setBackLink)(self);
      });
}

// Empties a link whose component is going.
template <class Partner>
void ForgetLink(Partner*& slot, TComponent* component) {
  if (slot && LinkedComponent(slot) == component) slot = nullptr;
}

// Takes a new root unless it names the same one in other letter case; the old one stays at hand so
// that a root the shell does not know can be given back. True when the root changed.
inline bool ChangeRoot(TRoot& root, TRoot& oldRoot, const TRoot& value) {
  if (strcasecmp(value.c_str(), root.c_str()) == 0) return false;
  oldRoot = root;
  root = value;
  return true;
}

// A notifier on `folder` alone, not its subfolders, that runs `changed` on each change.
inline std::unique_ptr<TspShellChangeNotifier> WatchFolder(const std::string& folder, std::function<void()> changed) {
  auto watcher = std::make_unique<TspShellChangeNotifier>(nullptr);
  watcher->SetWatchSubTree(false);
  watcher->SetRoot(folder);
  watcher->SetOnChange(std::move(changed));
  return watcher;
}

struct IdListFree {
  void operator()(ITEMIDLIST* list) const { FreeIdList(list); }
};
// An item ID list freed on every way out.
using OwnedIdList = std::unique_ptr<ITEMIDLIST, IdListFree>;

// A copy of a list that must outlive the folder object holding it, since a view that shows another
// folder frees the objects of the one it showed; none for none.
inline OwnedIdList CopyOf(LPCITEMIDLIST list) { return OwnedIdList(list ? CopyIdList(list) : nullptr); }

inline std::shared_ptr<IShellFolder> DesktopShellFolder() {
  std::shared_ptr<IShellFolder> desktop;
  SHGetDesktopFolder(desktop);
  return desktop;
}

// Hands a menu message to the shell's context menu while one is open (result 0); true when it took
// one. What the view's base then sees of it is the view's own choice.
inline bool PassToContextMenu(TMessage& message) {
  switch (message.Msg) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_INITMENUPOPUP:
    case WM_MENUCHAR:
      break;
    default:
      return false;
  }
  auto menu = ActiveContextMenu();
  if (!menu) return false;
  menu->HandleMenuMsg(message.Msg, message.WParam, message.LParam);
  message.Result = 0;
  return true;
}

// The absolute list of a path that the desktop knows; EInvalidPath for one it does not.
inline OwnedIdList ParsePath(const std::string& path) {
  LPITEMIDLIST list = nullptr;
  auto desktop = DesktopShellFolder();
  if (!desktop || FAILED(desktop->ParseDisplayName(nullptr, nullptr, path, nullptr, &list, nullptr)) || !list)
    throw EInvalidPath(Format(SErrorSettingPath, path.c_str()));
  return OwnedIdList(list);
}

}  // namespace SkinShell
