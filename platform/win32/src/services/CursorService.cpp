// The current cursor service.
#include "win32/CursorService.h"

#include "ServiceSlot.h"

namespace platform {
namespace {

// Keeps the current cursor service in a single slot that lookup and installation share. The slot
// is built on first use, with ScreenCursorState as its default.
detail::ServiceSlot<CursorService>& Slot() {
  static detail::ServiceSlot<CursorService> slot([] { return std::make_unique<ScreenCursorState>(); });
  return slot;
}

}  // namespace

template <>
CursorService& Service<CursorService>() {
  return Slot().Get();
}

template <>
std::unique_ptr<CursorService> InstallService<CursorService>(std::unique_ptr<CursorService> next) {
  return Slot().Install(std::move(next));
}

}  // namespace platform
