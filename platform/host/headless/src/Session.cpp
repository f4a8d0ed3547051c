// The installed host and clock, and the headless start.
#include "host/Session.h"

#include "win32/HostTray.h"
#include "win32/Windows.h"

namespace platform {

// Installs the clock, if one was given, and then the host, keeping what each replaced so the
// destructor can put it back.
PlatformSession::PlatformSession(std::unique_ptr<host::Host> host, std::unique_ptr<VirtualClock> clock)
    : host_(std::move(host)), clock_(std::move(clock)) {
  headless_ = dynamic_cast<host::HeadlessHost*>(host_.get());
  if (clock_) previousClock_ = SetClock(clock_.get());
  previousHost_ = SetHost(host_.get());
  if (dynamic_cast<NoTray*>(&Service<TrayService>())) {
    auto tray = std::make_unique<HostTray>();
    // The raw pointer outlives the move and lets the destructor recognise its own tray service.
    hostTray_ = tray.get();
    previousTray_ = InstallService<TrayService>(std::move(tray));
  }
}

PlatformSession::~PlatformSession() {
  // ClearScript acts on the current clock, so it must come before SetClock below restores the
  // previous one.
  if (headless_) headless_->ClearScript();
  // A tray service installed later by someone else is left in place.
  if (hostTray_ && &Service<TrayService>() == hostTray_) InstallService<TrayService>(std::move(previousTray_));
  SetHost(previousHost_);
  if (clock_) SetClock(previousClock_);
}

std::unique_ptr<PlatformSession> StartHeadless(const host::HeadlessConfig& config, ClockChoice clock) {
  std::unique_ptr<VirtualClock> virtualClock;
  if (clock == ClockChoice::Virtual) virtualClock = std::make_unique<VirtualClock>();
  return std::make_unique<PlatformSession>(std::make_unique<host::HeadlessHost>(config), std::move(virtualClock));
}

}  // namespace platform
