// The headless host: windows shown in memory on a virtual screen, deterministic, with the test
// API that GUI tests use (the window registry, captures, message traces, the clock and scripts).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/Host.h"
#include "win32/Windows.h"

namespace platform::host {

struct HeadlessConfig {
  SIZE screen{1024, 768};
  // Empty: one primary monitor covering the screen, its work area less a 40-pixel bar below.
  std::vector<Monitor> monitors;
  // Answer as a host that someone watches, so that tests reach what only shows to a person.
  bool interactive = false;
};

// What a test can read of a window.
struct WindowInfo {
  HWND window = nullptr;
  std::string className;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT bounds;  // screen coordinates
  bool visible = false;
  int zOrder = -1;  // 0 is the front-most top-level window; -1 for children
  std::optional<gdi::Region> region;
  std::optional<BYTE> opacity;  // set for layered windows with an alpha
  std::string text;
  HWND owner = nullptr;
  HWND parent = nullptr;
};

struct TracedMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// One top-level window as the host holds it.
struct HostWindowState {
  TopLevelDescription description;
  WindowOwnership ownership;  // as last set
  RECT bounds;
  SIZE minimumSize{};  // the size limits as last set; both zero until set
  SIZE maximumSize{};
  bool visible = false;
  bool iconified = false;
  bool topmost = false;
  std::optional<gdi::Region> shape;
  BYTE opacity = 255;
  bool perPixelAlpha = false;  // the pixels' own (premultiplied) alpha blends them
  std::string title;
  std::shared_ptr<const gdi::Surface> icon;  // what SetIcon gave last (null: none)
  int iconCount = 0;                         // SetIcon calls
  std::shared_ptr<gdi::Surface> pixels;  // what was presented, window coordinates
  gdi::Region lastDamage;
  int presentCount = 0;
};

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(HeadlessConfig config = {});
  ~HeadlessHost() override;

  // Host.
  const char* Name() const override { return "headless"; }
  bool Interactive() const override { return config_.interactive; }
  void SetEvents(HostEvents* events) override { events_ = events; }
  HostWindow CreateTopLevel(const TopLevelDescription& description) override;
  void DestroyTopLevel(HostWindow window) override;
  void Show(HostWindow window, bool activate) override;
  void Hide(HostWindow window) override;
  void Move(HostWindow window, POINT topLeft) override;
  void Resize(HostWindow window, SIZE size) override;
  void Raise(HostWindow window) override;
  void Restack(const std::vector<HostWindow>& frontToBack) override;
  void SetTopmost(HostWindow window, bool topmost) override;
  void SetTitle(HostWindow window, const std::string& title) override;
  void SetIcon(HostWindow window, std::shared_ptr<const gdi::Surface> icon) override;
  void RequestActivation(HostWindow window) override;
  void Iconify(HostWindow window) override;
  bool CanIconify(HostWindow) override { return iconifiable_; }
  // Off: the host has nothing to bring an iconified window back with, as an X server without a
  // window manager.
  void SetIconifiable(bool value) { iconifiable_ = value; }
  void Restore(HostWindow window) override;
  void SetOwnership(HostWindow window, const WindowOwnership& ownership) override;
  void SetSizeLimits(HostWindow window, SIZE minimum, SIZE maximum) override;
  void SetShape(HostWindow window, const gdi::Region* shape) override;
  void SetOpacity(HostWindow window, BYTE alpha) override;
  bool Composited() override { return composited_; }
  // On: answer as a display where a compositing manager runs.
  void SetComposited(bool value) { composited_ = value; }
  void SetPerPixelAlpha(HostWindow window, bool perPixel) override;
  void Present(HostWindow window, const gdi::Surface& surface, const gdi::Region& damage) override;
  bool GrabPointer(HostWindow window) override;
  void ReleasePointer() override;
  POINT PointerPosition() override;
  void WarpPointer(POINT screen) override;
  void SetCursor(HostWindow window, const CursorImage& cursor) override;
  void SetClipboardText(const std::string& text) override;
  std::optional<std::string> ClipboardText() override;
  void SetClipboardImage(const std::string& bmp) override;
  std::optional<std::string> ClipboardImage() override;
  void AcceptDrops(HostWindow window, bool accept) override;
  std::vector<Monitor> Monitors() override;
  std::shared_ptr<gdi::Surface> ReadScreen(const RECT& area) override;
  void DrawOverlay(std::shared_ptr<const gdi::Surface> overlay, POINT at) override;
  void Bell(UINT type) override;
  bool TrayAvailable() override { return trayPresent_; }
  bool AddTrayIcon(const TrayIcon& icon) override;
  bool ModifyTrayIcon(const TrayIcon& icon) override;
  bool RemoveTrayIcon(std::uint32_t id) override;
  bool ShowBalloon(std::uint32_t id, const std::string& title, const std::string& text) override;
  int WaitDescriptor() override { return -1; }
  bool DispatchPendingEvents() override { return false; }

  // The window registry: any window of the process, and the top-level ones front to back.
  WindowInfo Describe(HWND window) const;
  std::vector<WindowInfo> TopLevelWindows() const;

  // Presents what is pending, then returns the window's composed pixels (client and non-client
  // area, children included) as the host holds them: pixels outside the window region are
  // zero. Null for a window that was never shown.
  std::shared_ptr<gdi::Surface> CaptureWindow(HWND window);
  // Every shown window composed bottom to top with its shape, opacity and per-pixel alpha, on a
  // black screen,
  // with the screen DC's overlay above them (ReadScreen leaves the overlay out).
  std::shared_ptr<gdi::Surface> CaptureScreen();
  // What DrawOverlay last showed above the windows (null: nothing) and where.
  std::shared_ptr<const gdi::Surface> overlay() const { return overlay_; }
  POINT overlayAt() const { return overlayAt_; }
  // The host's record of the window's top-level window (null when it has none).
  const HostWindowState* HostStateOf(HWND window) const;

  // Message traces: every message the window's procedure receives from now on.
  void StartTrace(HWND window);
  void StopTrace(HWND window);
  std::vector<TracedMessage> Trace(HWND window) const;
  void ClearTrace(HWND window);

  // Runs the calling thread's queue until nothing is left, then presents.
  void PumpUntilIdle();
  // Moves the virtual clock forward by ms, firing due timers in time order and pumping until
  // idle at each step. The installed clock must be a VirtualClock.
  void AdvanceTime(DWORD ms);

  // Steps run one at a time whenever a message loop on the clock's driver thread would block
  // (a modal form, a move loop, a wait). A loop that would block for good with no step left
  // reports a failure and queues WM_QUIT, so that the test ends instead of hanging.
  using Step = std::function<void()>;
  void SetScript(std::vector<Step> steps);
  bool ScriptDone() const { return script_.empty(); }
  void ClearScript();
  void SetFailureHandler(std::function<void(const std::string&)> handler) { failure_ = std::move(handler); }

  // Switches that make the host misbehave, for failure paths.
  bool failCreate = false;

  // Recorded environment effects.
  int bellCount = 0;
  std::map<std::uint32_t, TrayIcon> trayIcons;
  // Every ShowBalloon the host took, hides (empty title and text) included.
  struct Balloon {
    std::uint32_t id = 0;
    std::string title;
    std::string text;
  };
  std::vector<Balloon> balloons;

  // The notification area: present by default. Taking it away loses its icons, as does a tray
  // that starts again, which the window layer hears of (TrayAppeared).
  void SetTrayPresent(bool present);
  void RestartTray();
  // The user acts on a shown icon (a mouse message, or 1029 for its balloon); false when the
  // icon is not shown. Stamped with the clock's time.
  bool InjectTrayEvent(std::uint32_t id, UINT mouseMessage);
  HostWindow grabbedBy = 0;
  CursorImage lastCursor;

  HostEvents* events() const { return events_; }
  const std::map<HostWindow, HostWindowState>& hostWindows() const { return windows_; }

 private:
  HostWindowState* Find(HostWindow window);
  // Presents what is pending, then composes the shown windows; the overlay goes above them all.
  enum class Overlay { Included, Left };
  std::shared_ptr<gdi::Surface> ComposeScreen(Overlay overlay);
  HostWindow HostWindowOf(HWND window) const;

  HeadlessConfig config_;
  HostEvents* events_ = nullptr;
  std::map<HostWindow, HostWindowState> windows_;
  std::vector<HostWindow> stacking_;  // front to back
  HostWindow next_ = 1;
  POINT pointer_{0, 0};
  std::optional<std::string> clipboard_;
  std::optional<std::string> clipboardImage_;
  std::shared_ptr<const gdi::Surface> overlay_;
  POINT overlayAt_{0, 0};
  bool trayPresent_ = true;
  bool iconifiable_ = true;
  bool composited_ = false;

  mutable std::mutex traceLock_;
  std::map<HWND, std::vector<TracedMessage>> traces_;

  std::deque<Step> script_;
  bool scriptActive_ = false;
  std::function<void(const std::string&)> failure_;
};

}  // namespace platform::host
