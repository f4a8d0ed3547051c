// The program's start-up choice of the real services.
#include "win32/Services.h"

namespace platform {

void InstallSystemServices() {
  InstallService<LauncherService>(std::make_unique<XdgLauncher>());
  InstallService<PowerOffService>(std::make_unique<SystemPowerOff>());
}

}  // namespace platform
