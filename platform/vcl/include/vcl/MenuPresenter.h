// How menus are shown, as replaceable services: TPopupMenu::Popup hands the menu to the current
// menu presenter (the application installs the classic one; a skin installs its own look; tests
// install RecordingMenuPresenter, which records what was shown and chooses items as the user
// would), and a form's main menu gets its bar from the menu-bar presenter (the classic bar unless
// a skinned form shows its own).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Menus.h"
#include "win32/Service.h"

class TForm;
struct TMessage;

namespace platform {

class MenuPresenter {
 public:
  using Interface = MenuPresenter;
  virtual ~MenuPresenter() = default;
  // Shows the menu's items at the screen point (x, y), aligned by menu.Alignment. Returns at
  // once; a chosen item reaches the menu later through PostMenuCommand.
  virtual void Popup(TPopupMenu& menu, int x, int y) = 0;
};

template <>
MenuPresenter& Service<MenuPresenter>();
template <>
std::unique_ptr<MenuPresenter> InstallService<MenuPresenter>(std::unique_ptr<MenuPresenter> next);

// One form's shown main menu. The form hands it every message first, with the form's own
// handling as `inherited`; it answers the ones that are its own (the room it takes from the
// window, its painting, its clicks and keys) and returns true for those it answered wholly.
class FormMenuBar {
 public:
  virtual ~FormMenuBar() = default;
  virtual bool Dispatch(TMessage& message, const std::function<void(TMessage&)>& inherited) = 0;
};

class MenuBarPresenter {
 public:
  using Interface = MenuBarPresenter;
  virtual ~MenuBarPresenter() = default;
  // The bar that shows `menu` on `form` from now on, or null when nothing of this presenter's
  // shows it (a skinned form draws its own). The bar lives no longer than the form and the menu.
  virtual std::unique_ptr<FormMenuBar> Attach(TForm& form, TMainMenu& menu) = 0;
};

template <>
MenuBarPresenter& Service<MenuBarPresenter>();
template <>
std::unique_ptr<MenuBarPresenter> InstallService<MenuBarPresenter>(std::unique_ptr<MenuBarPresenter> next);

// Forms keep their whole window: whoever installs it shows main menus some other way.
class NoMenuBarPresenter final : public MenuBarPresenter {
 public:
  std::unique_ptr<FormMenuBar> Attach(TForm&, TMainMenu&) override { return nullptr; }
};

// The default until menus can be drawn on screen: one log line, nothing chosen.
class UnavailableMenuPresenter final : public MenuPresenter {
 public:
  void Popup(TPopupMenu& menu, int x, int y) override;
};

class RecordingMenuPresenter final : public MenuPresenter {
 public:
  struct Shown {
    TPopupMenu* menu = nullptr;
    int x = 0;
    int y = 0;
    TPopupAlignment alignment = paLeft;
    // The visible top items as the menu showed them: the caption without access-key marks,
    // "-" for a line, a "(disabled)" suffix for a disabled item, "\t" and the short-cut text
    // for an item with a short cut.
    std::vector<std::string> items;
  };

  void Popup(TPopupMenu& menu, int x, int y) override;

  // Chooses the item on the path of captions (access keys and ASCII case ignored, "/" between
  // levels, e.g. "Decoding Mode.../Built-in") in the last menu shown, which must still exist,
  // as a click would: a
  // disabled or hidden item (or one on a hidden branch) is not chosen. False when no such item
  // can be chosen.
  bool Choose(const std::string& path);

  std::vector<Shown> shown;
  // Paths chosen in the menus shown next, one per menu; an empty path closes the menu unchosen.
  std::deque<std::string> choices;
};

// The item on a caption path below `root`, as Choose reads it, or null.
TMenuItem* FindMenuItemByPath(const TMenuItem* root, const std::string& path);

}  // namespace platform
