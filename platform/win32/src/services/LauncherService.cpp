// The current launcher; refusing until start-up installs the real one.
#include "win32/LauncherService.h"

#include "ServiceSlot.h"
#include "win32/Log.h"

namespace platform {
namespace {

// Gives access to the current launcher through one slot shared by lookup and installation. The
// default logs the target and reports failure, so callers need no null check.
class UnavailableLauncher final : public LauncherService {
 public:
  bool Open(const std::string& target) override {
    Logf("services", "not opening %s: no launcher installed", target.c_str());
    return false;
  }
};

// Built on the first call, which makes it usable from other static initialisers.
detail::ServiceSlot<LauncherService>& Slot() {
  static detail::ServiceSlot<LauncherService> slot([] { return std::make_unique<UnavailableLauncher>(); });
  return slot;
}

}  // namespace

template <>
LauncherService& Service<LauncherService>() {
  return Slot().Get();
}

template <>
std::unique_ptr<LauncherService> InstallService<LauncherService>(std::unique_ptr<LauncherService> next) {
  return Slot().Install(std::move(next));
}

}  // namespace platform
