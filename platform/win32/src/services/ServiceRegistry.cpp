// Every replaceable service with its built-in default: the one place that says what runs when
// nobody installed anything. Launcher and power-off refuse until start-up installs the real ones.
#include "win32/Log.h"
#include "win32/ServiceSlot.h"
#include "win32/Services.h"

namespace platform {
namespace {

// Maps each service interface to a slot with a default, so a lookup gives a working object even
// before start-up. Service reads the slot and InstallService replaces its content. The defaults
// for launcher and power-off log the request and refuse it, until InstallSystemServices puts the
// real ones in.
class UnavailableLauncher final : public LauncherService {
 public:
  using LauncherService::Open;
  // The directory is ignored, as nothing is opened.
  bool Open(const std::string& target, const std::string&) override {
    Logf("services", "not opening %s: no launcher installed", target.c_str());
    return false;
  }
  bool OpenWith(const std::string& pattern) override {
    Logf("services", "not choosing a program for %s: no launcher installed", pattern.c_str());
    return false;
  }
};

class UnavailablePowerOff final : public PowerOffService {
 public:
  PowerOffAnswer PowerOff() override {
    Log("services", "not powering off: no power-off service installed");
    // The reason goes back to the caller, whereas the launcher above reports only false and leaves
    // its reason in the log.
    return {false, "no power-off service is installed"};
  }
};

// Each pair of interface and default has its own static slot. Service and InstallService must
// therefore name the same default; with different ones, an installed service would land in a slot
// that lookups do not read.
template <class Interface, class Default>
detail::ServiceSlot<Interface>& SlotOf() {
  static detail::ServiceSlot<Interface> slot([] { return std::make_unique<Default>(); });
  return slot;
}

}  // namespace

template <>
MessageBoxService& Service<MessageBoxService>() {
  return SlotOf<MessageBoxService, ConsoleMessageBox>().Get();
}
template <>
std::unique_ptr<MessageBoxService> InstallService<MessageBoxService>(std::unique_ptr<MessageBoxService> next) {
  return SlotOf<MessageBoxService, ConsoleMessageBox>().Install(std::move(next));
}

template <>
CursorService& Service<CursorService>() {
  return SlotOf<CursorService, ScreenCursorState>().Get();
}
template <>
std::unique_ptr<CursorService> InstallService<CursorService>(std::unique_ptr<CursorService> next) {
  return SlotOf<CursorService, ScreenCursorState>().Install(std::move(next));
}

template <>
LauncherService& Service<LauncherService>() {
  return SlotOf<LauncherService, UnavailableLauncher>().Get();
}
template <>
std::unique_ptr<LauncherService> InstallService<LauncherService>(std::unique_ptr<LauncherService> next) {
  return SlotOf<LauncherService, UnavailableLauncher>().Install(std::move(next));
}

template <>
PowerOffService& Service<PowerOffService>() {
  return SlotOf<PowerOffService, UnavailablePowerOff>().Get();
}
template <>
std::unique_ptr<PowerOffService> InstallService<PowerOffService>(std::unique_ptr<PowerOffService> next) {
  return SlotOf<PowerOffService, UnavailablePowerOff>().Install(std::move(next));
}

template <>
TrayService& Service<TrayService>() {
  return SlotOf<TrayService, NoTray>().Get();
}
template <>
std::unique_ptr<TrayService> InstallService<TrayService>(std::unique_ptr<TrayService> next) {
  return SlotOf<TrayService, NoTray>().Install(std::move(next));
}

template <>
HelpService& Service<HelpService>() {
  return SlotOf<HelpService, NoHelp>().Get();
}
template <>
std::unique_ptr<HelpService> InstallService<HelpService>(std::unique_ptr<HelpService> next) {
  return SlotOf<HelpService, NoHelp>().Install(std::move(next));
}

// Call this at start-up, before the first launch or power-off request, since earlier ones meet the
// refusing defaults. The other services keep what they have. What InstallService returns is
// dropped here, so it is destroyed at once.
void InstallSystemServices() {
  InstallService<LauncherService>(std::make_unique<XdgLauncher>());
  InstallService<PowerOffService>(std::make_unique<SystemPowerOff>());
}

}  // namespace platform
