// Shutting the machine down, as a replaceable service. The real one runs "systemctl poweroff"
// through an argument vector. Until start-up installs it (InstallSystemServices), power-off is
// refused, so a test cannot reach it by accident.
#pragma once

#include <string>
#include <vector>

#include "win32/Service.h"

namespace platform {

// The system's answer to a power-off request: taken, or refused with why in words for the user.
struct PowerOffAnswer {
  bool accepted = false;
  std::string reason;  // empty when accepted
};

class PowerOffService {
 public:
  using Interface = PowerOffService;
  virtual ~PowerOffService() = default;
  // Asks the system to power off.
  virtual PowerOffAnswer PowerOff() = 0;
};

template <>
PowerOffService& Service<PowerOffService>();
template <>
std::unique_ptr<PowerOffService> InstallService<PowerOffService>(std::unique_ptr<PowerOffService> next);

// Runs the command (systemctl poweroff by default) and waits for its answer. A refusal's reason
// is the last line the command wrote to standard error (systemctl says there why, as "Access
// denied"), else its exit code.
class SystemPowerOff final : public PowerOffService {
 public:
  explicit SystemPowerOff(std::vector<std::string> command = {"systemctl", "poweroff"});
  PowerOffAnswer PowerOff() override;

 private:
  std::vector<std::string> command_;
};

// Counts the requests; `fail` makes PowerOff refuse them with `reason`.
class RecordingPowerOff final : public PowerOffService {
 public:
  PowerOffAnswer PowerOff() override;

  int requests = 0;
  bool fail = false;
  std::string reason = "Access denied";
};

}  // namespace platform
