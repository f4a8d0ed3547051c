// The pixels of one top-level window (its whole window rectangle, non-client area included) and
// what changed in them since the host last saw them.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

#include "host/Host.h"
#include "win32/DeviceContext.h"
#include "win32/WindowRole.h"

namespace platform::detail {

struct WindowRecord;

// The drop shadow that the window layer builds for a pop-up: a host window of its own just below
// the window, translucent and offset down and right where a compositing manager blends it, a plain
// dark frame around the window where none does. The thread that owns the window sets it; any
// thread may read the ids.
struct DropShadow {
  enum class Look { Frame, Translucent };
  std::atomic<host::HostWindow> window{0};
  std::atomic<bool> shown{false};
  RECT at{};  // where it shows, screen coordinates
  Look look = Look::Frame;
};

class Composition final : public gdi::DamageSink {
 public:
  // Any thread that draws through one of the window's DCs.
  void Add(const RECT& surfaceRect) override;
  // Takes the damage gathered so far (an empty region when nothing changed).
  gdi::Region TakeDamage();
  bool HasDamage();
  // A new size keeps the pixels that still fit; the rest starts black.
  void Resize(int width, int height);
  const std::shared_ptr<gdi::Surface>& surface() const { return surface_; }

  // Set and read from any thread that moves or shows the window.
  std::atomic<host::HostWindow> hostWindow{0};
  std::atomic<bool> shownOnHost{false};
  std::atomic<bool> hostRequested{false};  // asked once; a host that refused is not asked again
  DropShadow shadow;
  // The size and sizing for which the host last learnt the size limits: a move or a new size of a
  // sizeable window does not ask the window for its limits again. On the window's own thread.
  struct SizeLimitsTold {
    bool told = false;
    SIZE size{};
    WindowSizing sizing = WindowSizing::Default;
  } sizeLimitsTold;
  // The size the host reported, while the window takes it (the window manager's doing): a fixed
  // window's limits stay those the program gave, since telling the manager the size it chose as
  // the new limits would answer each of its steps, some of them stale, with another. On the
  // window's own thread.
  std::optional<SIZE> placedByHost;

 private:
  std::mutex mutex_;  // a leaf lock: damage only
  std::shared_ptr<gdi::Surface> surface_;
  std::vector<RECT> pending_;
  gdi::Region damage_;
};

// The top-level window shown in a host window: its record (the caller holds the window table's
// lock) or its handle (taking the lock); null when no window shows there.
WindowRecord* TopLevelRecordOfHostLocked(host::HostWindow hostWindow);
HWND TopLevelOfHostWindow(host::HostWindow hostWindow);

// How far the translucent shadow reaches beyond the window's right and bottom edges.
inline constexpr int kDropShadowDepth = 5;
// Shows the shadow of a window at `windowRect` (screen coordinates) when `wanted`, in the look
// that the host's compositing calls for, following the window as it moves or grows; hides it
// otherwise. On the window's own thread.
void SyncDropShadow(host::Host& host, Composition& composition, const RECT& windowRect, bool wanted);
void DestroyDropShadow(host::Host& host, Composition& composition);

}  // namespace platform::detail
