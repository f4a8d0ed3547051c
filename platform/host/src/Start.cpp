// Start-up selection of the host and the clock.
#include "host/Start.h"

#include <cstdlib>

#include "host/X11Host.h"
#include "win32/HostTray.h"
#include "win32/Log.h"
#include "win32/Windows.h"

namespace platform {
namespace {

const Logger kLog("host");

}  // namespace

PlatformSession::PlatformSession(std::unique_ptr<host::Host> host, std::unique_ptr<VirtualClock> clock)
    : host_(std::move(host)), clock_(std::move(clock)) {
  // Stays null for another kind of host, which also makes the destructor skip ClearScript.
  headless_ = dynamic_cast<host::HeadlessHost*>(host_.get());
  // Without a virtual clock the current one stays installed, and the destructor leaves it alone as
  // well.
  if (clock_) previousClock_ = SetClock(clock_.get());
  previousHost_ = SetHost(host_.get());
  // Only the NoTray placeholder is replaced; a tray service already chosen is kept, and hostTray_
  // then stays null.
  if (dynamic_cast<NoTray*>(&Service<TrayService>())) {
    auto tray = std::make_unique<HostTray>();
    hostTray_ = tray.get();
    previousTray_ = InstallService<TrayService>(std::move(tray));
  }
}

PlatformSession::~PlatformSession() {
  // Needs this session's clock to be current still, since the script's handlers are removed from
  // CurrentClock().
  if (headless_) headless_->ClearScript();
  // Puts the old service back only if ours is still the installed one.
  if (hostTray_ && &Service<TrayService>() == hostTray_) InstallService<TrayService>(std::move(previousTray_));
  SetHost(previousHost_);
  if (clock_) SetClock(previousClock_);
}

std::unique_ptr<PlatformSession> Start(const StartOptions& options) {
  HostChoice choice = options.host;
  if (choice == HostChoice::FromEnvironment) {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset and selects the headless host.
    choice = display && *display ? HostChoice::X11 : HostChoice::Headless;
  }
  std::unique_ptr<VirtualClock> clock;
  if (options.clock == ClockChoice::Virtual) clock = std::make_unique<VirtualClock>();
  if (choice == HostChoice::X11) {
    std::string error;
    std::unique_ptr<host::X11Host> x11 = host::X11Host::Open(std::string(), &error);
    if (!x11) {
      kLog.printf("the program's windows cannot show: %s", error.c_str());
      // No session exists yet, so a failed start leaves the installed host, clock and tray
      // untouched.
      return nullptr;
    }
    return std::make_unique<PlatformSession>(std::move(x11), std::move(clock));
  }
  return std::make_unique<PlatformSession>(std::make_unique<host::HeadlessHost>(options.headless), std::move(clock));
}

}  // namespace platform
