// The buttons of message boxes and their default-button rule.
#include "win32/MessageBoxService.h"

#include <iterator>

namespace platform {

std::vector<int> MessageBoxButtons(UINT flags) {
  struct Buttons {
    int ids[3];
    std::size_t count;
  };
  // Constant data: boxes shown while the process ends still find their buttons.
  static constexpr Buttons kButtons[] = {
      {{IDOK}, 1},                        // MB_OK
      {{IDOK, IDCANCEL}, 2},              // MB_OKCANCEL
      {{IDABORT, IDRETRY, IDIGNORE}, 3},  // MB_ABORTRETRYIGNORE
      {{IDYES, IDNO, IDCANCEL}, 3},       // MB_YESNOCANCEL
      {{IDYES, IDNO}, 2},                 // MB_YESNO
      {{IDRETRY, IDCANCEL}, 2},           // MB_RETRYCANCEL
  };
  UINT type = flags & MB_TYPEMASK;
  if (type >= std::size(kButtons)) type = MB_OK;
  return std::vector<int>(kButtons[type].ids, kButtons[type].ids + kButtons[type].count);
}

int DefaultButtonFor(UINT flags) {
  const std::vector<int> buttons = MessageBoxButtons(flags);
  // A default button that the box does not have falls back to the first one.
  std::size_t button = (flags & MB_DEFMASK) >> 8;
  if (button >= buttons.size()) button = 0;
  return buttons[button];
}

}  // namespace platform
