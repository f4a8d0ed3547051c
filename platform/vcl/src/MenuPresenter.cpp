// The menu presenter services: their slots, the popup default that shows nothing, and the
// recording fake.
#include "vcl/MenuPresenter.h"

#include "vcl/ClassicMenuBar.h"

#include "vcl/SysUtils.h"
#include "win32/Log.h"
#include "win32/ServiceSlot.h"

namespace platform {
namespace {

// The slot is a local static, so it is built on first use and does not depend on the order in
// which other files' globals are initialized. The lambda supplies the default presenter.
detail::ServiceSlot<MenuPresenter>& MenuPresenterSlot() {
  static detail::ServiceSlot<MenuPresenter> slot([] { return std::make_unique<UnavailableMenuPresenter>(); });
  return slot;
}

detail::ServiceSlot<MenuBarPresenter>& BarSlot() {
  static detail::ServiceSlot<MenuBarPresenter> slot([] { return std::make_unique<ClassicMenuBarPresenter>(); });
  return slot;
}

// A disabled item captioned "&Save" gives "Save (disabled)", followed by a tab and the shortcut's
// text if it has one.
std::string ShownText(const TMenuItem& item) {
  if (item.IsLine()) return cLineCaption;
  std::string text = CaptionWithoutHotkey(item.Caption());
  if (!item.Enabled()) text += " (disabled)";
  if (item.ShortCut() != scNone) text += "\t" + ShortCutToText(item.ShortCut());
  return text;
}

}  // namespace

template <>
MenuPresenter& Service<MenuPresenter>() {
  return MenuPresenterSlot().Get();
}
template <>
std::unique_ptr<MenuPresenter> InstallService<MenuPresenter>(std::unique_ptr<MenuPresenter> next) {
  return MenuPresenterSlot().Install(std::move(next));
}

template <>
MenuBarPresenter& Service<MenuBarPresenter>() {
  return BarSlot().Get();
}
template <>
std::unique_ptr<MenuBarPresenter> InstallService<MenuBarPresenter>(std::unique_ptr<MenuBarPresenter> next) {
  return BarSlot().Install(std::move(next));
}

void UnavailableMenuPresenter::Popup(TPopupMenu& menu, int x, int y) {
  Logf("menus", "popup menu %s not shown at (%d, %d): no menu presenter installed", menu.Name().c_str(), x, y);
}

// Walks one level for each part between slashes: "File/Open" finds File under the root, then Open
// under File. Matching is that of Find, so case and hotkey marks do not count. A caption that
// itself contains a slash cannot be reached.
TMenuItem* FindMenuItemByPath(const TMenuItem* root, const std::string& path) {
  if (!root) return nullptr;
  const TMenuItem* item = root;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string caption = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    item = item->Find(caption);
    if (!item) return nullptr;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return item == root ? nullptr : const_cast<TMenuItem*>(item);
}

void RecordingMenuPresenter::Popup(TPopupMenu& menu, int x, int y) {
  Shown record{&menu, x, y, menu.Alignment, {}};
  for (int i = 0; i < menu.Items()->Count(); ++i) {
    const TMenuItem* item = menu.Items()->Items(i);
    if (item->Visible()) record.items.push_back(ShownText(*item));
  }
  // Recorded before a choice is made, because Choose works on the last record.
  shown.push_back(std::move(record));
  if (choices.empty()) return;
  const std::string path = choices.front();
  choices.pop_front();
  // Each popup uses up one queued choice; an empty path stands for closing the menu without
  // choosing.
  if (!path.empty() && !Choose(path)) Logf("menus", "recorded menu: \"%s\" cannot be chosen", path.c_str());
}

// Uses the menu pointer kept in the last record, so that menu must still exist. True means the
// command was queued; the click follows when messages are handled.
bool RecordingMenuPresenter::Choose(const std::string& path) {
  if (shown.empty()) return false;
  TMenuItem* item = FindMenuItemByPath(shown.back().menu->Items(), path);
  if (!item) return false;
  // A user reaches only shown, enabled items, through shown, enabled submenus.
  for (const TMenuItem* it = item; it && it->Parent(); it = it->Parent()) {
    if (!it->Visible() || !it->Enabled() || it->IsLine()) return false;
  }
  return PostMenuCommand(item);
}

}  // namespace platform
