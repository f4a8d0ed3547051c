// Powering off through systemctl, started from an argument vector.
#include <string_view>

#include "Spawn.h"
#include "win32/Log.h"
#include "win32/PowerOffService.h"

namespace platform {

namespace {

// The last line of text that holds more than blanks, without its surrounding blanks.
std::string LastLine(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const size_t end = text.find_last_not_of(kBlanks);
  if (end == std::string_view::npos) return {};
  text = text.substr(0, end + 1);
  const size_t newline = text.find_last_of('\n');
  if (newline != std::string_view::npos) text.remove_prefix(newline + 1);
  text.remove_prefix(text.find_first_not_of(kBlanks));
  return std::string(text);
}

}  // namespace

SystemPowerOff::SystemPowerOff(std::vector<std::string> command) : command_(std::move(command)) {}

PowerOffAnswer SystemPowerOff::PowerOff() {
  const std::string program = command_.empty() ? std::string() : command_.front();
  const detail::FinishedProgram finished = detail::RunProgram(command_);
  if (!finished.started) return {false, program + " could not be started: " + finished.errorOutput};
  if (finished.exitCode == 0) return {true, {}};
  std::string reason = LastLine(finished.errorOutput);
  // A reason for the screen, not a dump: a runaway message is cut.
  constexpr size_t kLongest = 300;
  if (reason.size() > kLongest) reason = reason.substr(0, kLongest) + "...";
  if (reason.empty())
    reason = finished.exitCode < 0 ? program + " ended abnormally"
                                   : program + " ended with exit code " + std::to_string(finished.exitCode);
  Logf("services", "power-off refused: %s exited with %d: %s", program.c_str(), finished.exitCode, reason.c_str());
  return {false, reason};
}

}  // namespace platform
