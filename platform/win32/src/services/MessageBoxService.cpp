// The current message-box service and the default-button rule.
#include "win32/MessageBoxService.h"

#include "ServiceSlot.h"

namespace platform {
namespace {

detail::ServiceSlot<MessageBoxService>& Slot() {
  static detail::ServiceSlot<MessageBoxService> slot([] { return std::make_unique<ConsoleMessageBox>(); });
  return slot;
}

}  // namespace

template <>
MessageBoxService& Service<MessageBoxService>() {
  return Slot().Get();
}

template <>
std::unique_ptr<MessageBoxService> InstallService<MessageBoxService>(std::unique_ptr<MessageBoxService> next) {
  return Slot().Install(std::move(next));
}

int DefaultButtonFor(UINT flags) {
  struct Buttons {
    int ids[3];
    UINT count;
  };
  static constexpr Buttons kButtons[] = {
      {{IDOK}, 1},                         // MB_OK
      {{IDOK, IDCANCEL}, 2},               // MB_OKCANCEL
      {{IDABORT, IDRETRY, IDIGNORE}, 3},   // MB_ABORTRETRYIGNORE
      {{IDYES, IDNO, IDCANCEL}, 3},        // MB_YESNOCANCEL
      {{IDYES, IDNO}, 2},                  // MB_YESNO
      {{IDRETRY, IDCANCEL}, 2},            // MB_RETRYCANCEL
  };
  UINT type = flags & MB_TYPEMASK;
  if (type >= std::size(kButtons)) type = MB_OK;
  // A default button that the box does not have falls back to the first one.
  UINT button = (flags & MB_DEFMASK) >> 8;
  if (button >= kButtons[type].count) button = 0;
  return kButtons[type].ids[button];
}

}  // namespace platform
