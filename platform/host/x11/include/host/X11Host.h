// The X11 host: the platform layer's top-level windows on a real X display (Xorg, XWayland, Xvfb).
// Its host windows are the X window ids, so other X clients (and tests) can address them.
// Every call comes on the GUI thread, the thread that opened the host.
#pragma once

#include <memory>
#include <string>

#include "host/Host.h"

namespace platform::host {

namespace x11 {
struct State;
}

class X11Host final : public Host {
 public:
  // Connects to `displayName` (empty: $DISPLAY). Null, with the reason in `error`, when the
  // display cannot be opened or offers no 24- or 32-bit TrueColor visual.
  static std::unique_ptr<X11Host> Open(const std::string& displayName, std::string* error);
  ~X11Host() override;
  X11Host(const X11Host&) = delete;
  X11Host& operator=(const X11Host&) = delete;

  // Host.
  const char* Name() const override { return "x11"; }
  bool Interactive() const override { return true; }
  void SetEvents(HostEvents* events) override;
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
  void Restore(HostWindow window) override;
  void SetOwnership(HostWindow window, const WindowOwnership& ownership) override;
  void SetSizeLimits(HostWindow window, SIZE minimum, SIZE maximum) override;
  bool BeginMoveResize(HostWindow window, MoveResize what, POINT screen) override;
  // Only under a window manager, for a managed window: without one an unmapped window is lost.
  bool CanIconify(HostWindow window) override;
  void SetShape(HostWindow window, const gdi::Region* shape) override;
  void SetOpacity(HostWindow window, BYTE alpha) override;
  bool Composited() override;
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
  bool TrayAvailable() override;
  bool AddTrayIcon(const TrayIcon& icon) override;
  bool ModifyTrayIcon(const TrayIcon& icon) override;
  bool RemoveTrayIcon(std::uint32_t id) override;
  bool ShowBalloon(std::uint32_t id, const std::string& title, const std::string& text) override;
  int WaitDescriptor() override;
  bool DispatchPendingEvents() override;
  bool EventsQueued() override;

  // The receiver installed by SetEvents (the window layer's, unless a test wraps it).
  HostEvents* events() const;
  // Whether presenting goes through shared memory (false: plain XPutImage).
  bool UsesSharedMemory() const;
  // Presents with plain XPutImage from now on, as for a display on another machine (the path
  // the host falls back on when the server refuses shared memory).
  void StopSharedMemory();
  // Returns once the server has handled every request so far; the events that came meanwhile
  // go to the receiver.
  void Sync();

 private:
  explicit X11Host(std::unique_ptr<x11::State> state);
  std::unique_ptr<x11::State> state_;
};

}  // namespace platform::host
