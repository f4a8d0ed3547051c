// Shutting the machine down, as a replaceable service. The real one runs "systemctl poweroff"
// through an argument vector. Until start-up installs it (InstallSystemServices), power-off is
// refused, so a test cannot reach it by accident.
#pragma once

#include <string>
#include <vector>

#include "win32/Service.h"

namespace platform {

class PowerOffService {
 public:
  using Interface = PowerOffService;
  virtual ~PowerOffService() = default;
  // Asks the system to power off; true when the request was accepted.
  virtual bool PowerOff() = 0;
};

template <>
PowerOffService& Service<PowerOffService>();
template <>
std::unique_ptr<PowerOffService> InstallService<PowerOffService>(std::unique_ptr<PowerOffService> next);

// Runs the command (systemctl poweroff by default) and waits for its answer.
class SystemPowerOff final : public PowerOffService {
 public:
  explicit SystemPowerOff(std::vector<std::string> command = {"systemctl", "poweroff"});
  bool PowerOff() override;

 private:
  std::vector<std::string> command_;
};

// Counts the requests; `fail` makes PowerOff return false.
class RecordingPowerOff final : public PowerOffService {
 public:
  bool PowerOff() override;

  int requests = 0;
  bool fail = false;
};

}  // namespace platform
