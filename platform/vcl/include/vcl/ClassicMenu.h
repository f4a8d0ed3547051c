// The plain on-screen popup menu: windows of the menu's visible items in the classic look, with
// cascading sub-menus, chosen with the mouse or the keys; the application installs it as the
// menu presenter.
#pragma once

#include "vcl/MenuPresenter.h"

namespace platform {

class ClassicMenuPresenter final : public MenuPresenter {
 public:
  // Shows the menu at (x, y) (against the point as menu.Alignment says; left of or above it
  // where the work area ends) with the capture held. An item with visible sub-items opens them
  // beside it when the pointer rests on it, at once on a click, Right or Enter; Left and Escape
  // close one level. A click on an enabled leaf (or Enter, or its access key) posts its command
  // and closes every level; a click outside all of them closes them unchosen.
  void Popup(TPopupMenu& menu, int x, int y) override;
};

// The window that takes the calling thread's keys while a classic menu is open (its deepest
// level) or a classic menu bar is in keyboard mode (its form), or null.
HWND ClassicMenuKeyTarget();

}  // namespace platform
