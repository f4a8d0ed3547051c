// The message box on screen in the classic look: a modal form built in code with the icon, the
// wrapped text and the buttons that the flags ask for.
#pragma once

#include "win32/MessageBoxService.h"

namespace platform {

class ClassicMessageBox final : public MessageBoxService {
 public:
  // Shows the box modally, centred on the active form (else on the screen), and returns the
  // pressed button. Enter presses the focused button (first the default one), Escape and the
  // close box answer Cancel, or OK in a box with OK alone; Tab and the arrows move between the
  // buttons. Without a host to show it on, it answers as ConsoleMessageBox does.
  int Show(const std::string& text, const std::string& caption, UINT flags) override;
};

}  // namespace platform
