// Powering off through systemctl, started from an argument vector.
#include "Spawn.h"
#include "win32/Log.h"
#include "win32/PowerOffService.h"

namespace platform {

SystemPowerOff::SystemPowerOff(std::vector<std::string> command) : command_(std::move(command)) {}

bool SystemPowerOff::PowerOff() {
  pid_t pid = detail::SpawnProgram(command_);
  if (pid < 0) return false;
  int exitCode = detail::WaitForProgram(pid);
  if (exitCode != 0) {
    Logf("services", "power-off refused: %s exited with %d", command_.front().c_str(), exitCode);
    return false;
  }
  return true;
}

}  // namespace platform
