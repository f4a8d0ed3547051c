// What the host reports, turned into window messages. Input routing joins here later; until
// then pointer and key reports are dropped with one log line each kind.
#include <atomic>
#include <shared_mutex>

#include "Composition.h"
#include "WindowManager.h"

namespace platform::detail {
namespace {

// The top-level window behind a host window, or null.
HWND WindowOf(host::HostWindow id) {
  std::shared_lock lock(UserLock());
  for (HWND handle : TopLevelsLocked()) {
    const WindowRecord* record = FindWindowRecordLocked(handle);
    if (record && record->composition && record->composition->hostWindow == id) return handle;
  }
  return nullptr;
}

class WindowLayerEvents final : public host::HostEvents {
 public:
  void PointerMoved(host::HostWindow, POINT, DWORD) override { Unrouted("pointer"); }
  void PointerButton(host::HostWindow, Button, bool, POINT, DWORD) override { Unrouted("pointer"); }
  void PointerWheel(host::HostWindow, int, POINT, DWORD) override { Unrouted("pointer"); }
  void Key(host::HostWindow, UINT, UINT, bool, const std::string&, DWORD) override { Unrouted("key"); }
  void CloseRequested(host::HostWindow window) override {
    if (HWND target = WindowOf(window)) PostMessage(target, WM_CLOSE, 0, 0);
  }
  void FocusChanged(host::HostWindow, bool) override {}
  void Exposed(host::HostWindow window, const RECT& area) override {
    std::shared_lock lock(UserLock());
    for (HWND handle : TopLevelsLocked()) {
      const WindowRecord* record = FindWindowRecordLocked(handle);
      if (record && record->composition && record->composition->hostWindow == window) record->composition->Add(area);
    }
  }
  void FilesDropped(host::HostWindow, POINT, const std::vector<std::string>&) override { Unrouted("drop"); }
  void TrayEvent(std::uint32_t, UINT) override { Unrouted("tray"); }
  void ScreenChanged() override {}

 private:
  void Unrouted(const char* kind) {
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true)) kWindowLog.printf("host %s events are not routed to windows yet", kind);
  }
};

}  // namespace

host::HostEvents& WindowLayerHostEvents() {
  static WindowLayerEvents* events = new WindowLayerEvents;
  return *events;
}

}  // namespace platform::detail
