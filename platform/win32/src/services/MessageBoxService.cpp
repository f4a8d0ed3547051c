// The default-button rule of message boxes.
#include "win32/MessageBoxService.h"

#include <iterator>

namespace platform {

int DefaultButtonFor(UINT flags) {
  struct Buttons {
    int ids[3];
    UINT count;
  };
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
  // A default button that the box does not have falls back to the first one.
  UINT button = (flags & MB_DEFMASK) >> 8;
  if (button >= kButtons[type].count) button = 0;
  return kButtons[type].ids[button];
}

}  // namespace platform
