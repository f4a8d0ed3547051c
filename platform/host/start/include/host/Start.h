// Start-up: one call chooses the host and the clock for the process (libTarnwickStart.so, the one
// library that links both hosts).
#pragma once

#include <memory>

#include "host/Session.h"

namespace platform {

enum class HostChoice {
  Headless,
  X11,
  // X11 when DISPLAY is set, else headless: the program's own rule.
  FromEnvironment,
};

struct StartOptions {
  HostChoice host = HostChoice::Headless;
  ClockChoice clock = ClockChoice::Real;
  host::HeadlessConfig headless;
};

// Null (with a log line) when the chosen host cannot start.
std::unique_ptr<PlatformSession> Start(const StartOptions& options);

}  // namespace platform
