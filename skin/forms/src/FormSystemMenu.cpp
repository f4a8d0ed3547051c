// TspFormSystemMenu: the built system menu and the user one that replaces it.
#include "skin/forms/FormSystemMenu.h"

#include <algorithm>
#include <iterator>

#include "vcl/Menus.h"

namespace {

// Holds a system menu built here and a user menu that can take its place. Both are emptied through
// their root item, which the caller gets back to fill again. The built menu loses everything, the
// user menu just the items named in this list, so the user's own entries survive a rebuild.
constexpr const char* kStandardItems[] = {"DSF_MINITEM",   "DSF_MAXITEM", "DSF_CLOSE",
                                          "DSF_MINTOTRAY", "DSF_ROLLUP",  "DSF_RESTORE"};

bool IsStandardItem(const TMenuItem* item) {
  return std::find(std::begin(kStandardItems), std::end(kStandardItems), item->Name()) != std::end(kStandardItems);
}
}  // namespace

void TspFormSystemMenu::Create(TComponent* owner) {
  owner_ = owner;
  built_ = new TPopupMenu(owner);
}

void TspFormSystemMenu::SetUser(TPopupMenu* value) {
  user_ = value;
  if (value) value->FreeNotification(owner_);
}

void TspFormSystemMenu::Forget(TComponent* component) {
  if (component == user_) user_ = nullptr;
}

TMenuItem* TspFormSystemMenu::ClearBuilt() {
  TMenuItem* items = built_->Items();
  items->Clear();
  return items;
}

// Needs a user menu to be set. The built menu is emptied as well.
TMenuItem* TspFormSystemMenu::ClearUserStandardItems() {
  built_->Items()->Clear();
  TMenuItem* items = user_->Items();
  // A delete shifts the list under the index, so the scan restarts until a whole pass removes
  // nothing.
  for (bool removed = true; removed;) {
    removed = false;
    for (int i = 0; i < items->Count(); ++i)
      if (IsStandardItem(items->Items(i))) {
        delete items->Items(i);
        removed = true;
        break;
      }
  }
  return items;
}
