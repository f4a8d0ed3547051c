// The installed host and clock for the process, and the headless start that needs no display.
#pragma once

#include <memory>

#include "host/HeadlessHost.h"
#include "host/Host.h"
#include "win32/Clock.h"
#include "win32/TrayService.h"

namespace platform {

enum class ClockChoice { Real, Virtual };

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

// The headless host on the chosen clock; what tests and headless tools start without linking a
// display backend (platform::Start in host/Start.h also chooses one).
std::unique_ptr<PlatformSession> StartHeadless(const host::HeadlessConfig& config, ClockChoice clock);

}  // namespace platform
