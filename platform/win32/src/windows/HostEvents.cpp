// What the host reports, turned into window messages: input goes to the routing of
// win32/RawInput.h, tray reports to the host tray service (when it is the one installed).
#include <shared_mutex>

#include "Composition.h"
#include "WindowManager.h"
#include "win32/HostTray.h"
#include "win32/Rects.h"
#include "win32/RawInput.h"
#include "win32/Services.h"
#include "win32/WindowFrame.h"

namespace platform::detail {
namespace {

class WindowLayerEvents final : public host::HostEvents {
 public:
  void PointerMoved(host::HostWindow window, POINT screen, DWORD time) override {
    input::PointerMoved(window, screen, time);
  }
  void PointerButton(host::HostWindow window, Button button, bool down, POINT screen, DWORD time) override {
    input::PointerButton(window, input::Button(int(button)), down, screen, time);
  }
  void PointerWheel(host::HostWindow window, WheelAxis axis, int steps, POINT screen, DWORD time) override {
    input::PointerWheel(window, axis == WheelAxis::Horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, steps, screen, time);
  }
  void Key(host::HostWindow window, UINT virtualKey, UINT scanCode, bool down, const std::string& text,
           DWORD time) override {
    input::Key(window, virtualKey, scanCode, down, text, time);
  }
  void CloseRequested(host::HostWindow window) override {
    if (HWND target = TopLevelOfHostWindow(window)) PostMessage(target, WM_CLOSE, 0, 0);
  }
  void FocusChanged(host::HostWindow window, bool focused) override { input::HostFocusChanged(window, focused); }
  void Exposed(host::HostWindow window, const RECT& area) override {
    std::shared_lock lock(UserLock());
    if (WindowRecord* record = TopLevelRecordOfHostLocked(window)) record->composition->Add(area);
  }
  void FilesDropped(host::HostWindow window, POINT screen, const std::vector<std::string>& paths) override {
    input::FilesDropped(window, screen, paths);
  }
  void TrayEvent(std::uint32_t iconId, UINT mouseMessage, DWORD time) override {
    if (HostTray* tray = Tray()) tray->HostEvent(iconId, mouseMessage, time);
  }
  void TrayAppeared() override {
    if (HostTray* tray = Tray()) tray->HostTrayAppeared();
  }
  void ScreenChanged() override {}
  void Configured(host::HostWindow window, const RECT& bounds) override {
    HWND target = TopLevelOfHostWindow(window);
    if (!target || IsIconic(target)) return;
    RECT now;
    GetWindowRect(target, &now);
    if (EqualRect(&now, &bounds)) return;
    std::shared_ptr<Composition> composition;
    {
      std::shared_lock lock(UserLock());
      if (WindowRecord* record = TopLevelRecordOfHostLocked(window)) composition = record->composition;
    }
    if (composition) composition->placedByHost = SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top};
    SetWindowPos(target, nullptr, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (composition) composition->placedByHost.reset();
  }
  // As the system command of a caption button would, so that a window's own handling of it runs;
  // at once, so that the focus the window manager gives next finds the window restored.
  void StateChanged(host::HostWindow window, host::ShownState state) override {
    HWND target = TopLevelOfHostWindow(window);
    if (!target) return;
    const bool iconic = state == host::ShownState::Iconic;
    if (iconic != (IsIconic(target) != FALSE)) SendMessage(target, WM_SYSCOMMAND, iconic ? SC_MINIMIZE : SC_RESTORE, 0);
  }

 private:
  // Another tray service (a test's recording one) keeps the host's tray out of the picture.
  static HostTray* Tray() { return dynamic_cast<HostTray*>(&Service<TrayService>()); }
};

}  // namespace

host::HostEvents& WindowLayerHostEvents() {
  static WindowLayerEvents* events = new WindowLayerEvents;
  return *events;
}

}  // namespace platform::detail
