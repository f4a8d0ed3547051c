// The plain menu bar of a form's main menu: a band above the client area in the classic look,
// opened with the pointer, Alt, F10 or Alt and an access key, whose menus are classic popup
// menus with cascades; and the window list of an MDI frame shown below its WindowMenu item.
#pragma once

#include <string>
#include <vector>

#include "vcl/MenuPresenter.h"

class TForm;

namespace platform {

// The default menu-bar presenter: every form with a main menu gets the classic bar.
class ClassicMenuBarPresenter final : public MenuBarPresenter {
 public:
  std::unique_ptr<FormMenuBar> Attach(TForm& form, TMainMenu& menu) override;
};

// One MDI child as the window list shows it: "&1 caption", "&2 caption" ... in creation order
// of the visible children, the active one checked.
struct MdiWindowEntry {
  TForm* child = nullptr;
  std::string caption;
  bool active = false;
};
std::vector<MdiWindowEntry> MdiWindowList(TForm& frame);

// The screen rectangle of the bar's `index`-th shown item of the form's window; false when the
// form shows no classic bar or has no such item.
bool GetMenuBarItemRect(HWND form, int index, RECT* rect);

}  // namespace platform
