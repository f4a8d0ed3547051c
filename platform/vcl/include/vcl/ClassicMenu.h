// The plain on-screen popup menu: a window of the menu's visible top items in the classic look,
// chosen with the mouse or the keys; the application installs it as the menu presenter.
#pragma once

#include "vcl/MenuPresenter.h"

namespace platform {

class ClassicMenuPresenter final : public MenuPresenter {
 public:
  // Shows the menu at (x, y) with the capture held: a click on an enabled item posts its
  // command and closes the menu; a click elsewhere or Escape closes it unchosen. Items with
  // sub-items show their caption only.
  void Popup(TPopupMenu& menu, int x, int y) override;
};

// The shown classic menu of the calling thread, which takes the keys while it is open, or null.
HWND ClassicMenuKeyTarget();

}  // namespace platform
