// The current power-off service; refusing until start-up installs the real one.
#include "win32/PowerOffService.h"

#include "ServiceSlot.h"
#include "win32/Log.h"

namespace platform {
namespace {

// Gives access to the current power-off service through one slot shared by lookup and
// installation. The default only logs and answers false.
class UnavailablePowerOff final : public PowerOffService {
 public:
  bool PowerOff() override {
    Log("services", "not powering off: no power-off service installed");
    return false;
  }
};

// Built on the first call, so the order in which files are initialised does not matter.
detail::ServiceSlot<PowerOffService>& Slot() {
  static detail::ServiceSlot<PowerOffService> slot([] { return std::make_unique<UnavailablePowerOff>(); });
  return slot;
}

}  // namespace

template <>
PowerOffService& Service<PowerOffService>() {
  return Slot().Get();
}

template <>
std::unique_ptr<PowerOffService> InstallService<PowerOffService>(std::unique_ptr<PowerOffService> next) {
  return Slot().Install(std::move(next));
}

}  // namespace platform
