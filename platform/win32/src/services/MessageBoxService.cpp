// The buttons of message boxes and their default-button rule.
#include "win32/MessageBoxService.h"

#include <iterator>

namespace platform {

std::vector<int> MessageBoxButtons(UINT flags) {
  static const std::vector<int> kButtons[] = {
      {IDOK},                      // MB_OK
      {IDOK, IDCANCEL},            // MB_OKCANCEL
      {IDABORT, IDRETRY, IDIGNORE},  // MB_ABORTRETRYIGNORE
      {IDYES, IDNO, IDCANCEL},     // MB_YESNOCANCEL
      {IDYES, IDNO},               // MB_YESNO
      {IDRETRY, IDCANCEL},         // MB_RETRYCANCEL
  };
  UINT type = flags & MB_TYPEMASK;
  if (type >= std::size(kButtons)) type = MB_OK;
  return kButtons[type];
}

int DefaultButtonFor(UINT flags) {
  const std::vector<int> buttons = MessageBoxButtons(flags);
  // A default button that the box does not have falls back to the first one.
  std::size_t button = (flags & MB_DEFMASK) >> 8;
  if (button >= buttons.size()) button = 0;
  return buttons[button];
}

}  // namespace platform
