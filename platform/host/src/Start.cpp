// Start-up selection of the host and the clock.
#include "host/Start.h"

#include <cstdlib>

#include "win32/Log.h"
#include "win32/Windows.h"

namespace platform {
namespace {

const Logger kLog("host");

}  // namespace

PlatformSession::PlatformSession(std::unique_ptr<host::Host> host, std::unique_ptr<VirtualClock> clock)
    : host_(std::move(host)), clock_(std::move(clock)) {
  headless_ = dynamic_cast<host::HeadlessHost*>(host_.get());
  if (clock_) previousClock_ = SetClock(clock_.get());
  previousHost_ = SetHost(host_.get());
}

PlatformSession::~PlatformSession() {
  if (headless_) headless_->ClearScript();
  SetHost(previousHost_);
  if (clock_) SetClock(previousClock_);
}

std::unique_ptr<PlatformSession> Start(const StartOptions& options) {
  HostChoice choice = options.host;
  if (choice == HostChoice::FromEnvironment) {
    const char* display = std::getenv("DISPLAY");
    choice = display && *display ? HostChoice::X11 : HostChoice::Headless;
    if (choice == HostChoice::X11) {
      kLog("DISPLAY is set, but this build has no X11 host yet: windows stay headless");
      choice = HostChoice::Headless;
    }
  }
  if (choice == HostChoice::X11) {
    kLog("the X11 host is not part of this build");
    return nullptr;
  }
  std::unique_ptr<VirtualClock> clock;
  if (options.clock == ClockChoice::Virtual) clock = std::make_unique<VirtualClock>();
  return std::make_unique<PlatformSession>(std::make_unique<host::HeadlessHost>(options.headless), std::move(clock));
}

}  // namespace platform
