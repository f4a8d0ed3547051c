// Start-up selection of the host and the clock.
#include "host/Start.h"

#include <cstdlib>

#include "host/X11Host.h"
#include "win32/Log.h"

namespace platform {
namespace {

const Logger kStartLog("host");

}  // namespace

std::unique_ptr<PlatformSession> Start(const StartOptions& options) {
  HostChoice choice = options.host;
  if (choice == HostChoice::FromEnvironment) {
    const char* display = std::getenv("DISPLAY");
    // DISPLAY must be set and not empty to select X11.
    choice = display && *display ? HostChoice::X11 : HostChoice::Headless;
  }
  // FromEnvironment is resolved by now, so whatever is not X11 is headless, and StartHeadless
  // makes its own clock.
  if (choice != HostChoice::X11) return StartHeadless(options.headless, options.clock);
  std::string error;
  // The empty name lets Open use $DISPLAY.
  std::unique_ptr<host::X11Host> x11 = host::X11Host::Open(std::string(), &error);
  if (!x11) {
    kStartLog.printf("the program's windows cannot show: %s", error.c_str());
    return nullptr;
  }
  std::unique_ptr<VirtualClock> clock;
  if (options.clock == ClockChoice::Virtual) clock = std::make_unique<VirtualClock>();
  // The session takes ownership of both; a null clock means the real one stays in use.
  return std::make_unique<PlatformSession>(std::move(x11), std::move(clock));
}

}  // namespace platform
