// Start-up: one call chooses the host and the clock for the process.
#pragma once

#include <memory>

#include "host/HeadlessHost.h"
#include "host/Host.h"
#include "win32/Clock.h"
#include "win32/TrayService.h"

namespace platform {

enum class HostChoice {
  Headless,
  X11,
  // X11 when DISPLAY is set, else headless: the program's own rule.
  FromEnvironment,
};
enum class ClockChoice { Real, Virtual };

struct StartOptions {
  HostChoice host = HostChoice::Headless;
  ClockChoice clock = ClockChoice::Real;
  host::HeadlessConfig headless;
};

// The chosen host and clock, installed while it lives; destroy it after the last window. The
// notification area goes through the host too, unless another tray service was installed.
class PlatformSession {
 public:
  PlatformSession(std::unique_ptr<host::Host> host, std::unique_ptr<VirtualClock> clock);
  ~PlatformSession();
  PlatformSession(const PlatformSession&) = delete;
  PlatformSession& operator=(const PlatformSession&) = delete;

  host::Host& host() { return *host_; }
  // Null unless the host is the headless one.
  host::HeadlessHost* headless() { return headless_; }
  // Null on the real clock.
  VirtualClock* virtualClock() { return clock_.get(); }

 private:
  std::unique_ptr<host::Host> host_;
  host::HeadlessHost* headless_ = nullptr;
  std::unique_ptr<VirtualClock> clock_;
  Clock* previousClock_ = nullptr;
  host::Host* previousHost_ = nullptr;
  TrayService* hostTray_ = nullptr;  // installed by this session; null when another was in place
  std::unique_ptr<TrayService> previousTray_;
};

// Null (with a log line) when the chosen host cannot start.
std::unique_ptr<PlatformSession> Start(const StartOptions& options);

}  // namespace platform
