// The screen's device context and the host overlay that shows what was drawn on it.
#include "ScreenDc.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "host/Host.h"
#include "win32/DeviceContext.h"
#include "win32/Gdi.h"
#include "win32/Threads.h"
#include "win32/Windows.h"

namespace platform::detail {
namespace {

namespace gdi = platform::gdi;

// Tells whether drawing touched the DC since its overlay was last shown.
class ScreenDamage final : public gdi::DamageSink {
 public:
  void Add(const RECT&) override { dirty_.store(true, std::memory_order_release); }
  bool Take() { return dirty_.exchange(false, std::memory_order_acq_rel); }

 private:
  std::atomic<bool> dirty_{false};
};

struct OpenScreenDc {
  DWORD thread = 0;
  std::weak_ptr<gdi::DeviceContext> dc;
  POINT screenOrigin{0, 0};                      // screen point of the surface's (0, 0)
  // Both null until something first draws on the DC or reads it.
  std::shared_ptr<gdi::Surface> surface;         // what the DC draws on
  std::shared_ptr<const gdi::Surface> windows;   // what the windows showed then
  std::shared_ptr<ScreenDamage> damage;
};

struct ScreenState {
  // Held across Host::DrawOverlay (which never calls back) so that the host sees overlays in the
  // order they were made; never across ReadScreen, which may present windows.
  std::mutex lock;
  std::unordered_map<HDC, OpenScreenDc> open;
  std::shared_ptr<const gdi::Surface> overlay;  // what the host shows now, screen coordinates
  POINT overlayAt{0, 0};
};

ScreenState& ScreenStore() {
  static ScreenState* state = new ScreenState;  // outlives every thread that may still release a DC
  return *state;
}

bool ColourDiffers(std::uint32_t a, std::uint32_t b) { return ((a ^ b) & 0x00FFFFFFu) != 0; }

std::shared_ptr<gdi::Surface> CopyOf(const gdi::Surface& source) {
  auto copy = gdi::Surface::Create(source.width(), source.height(), gdi::PixelFormat::Bgra32);
  if (!copy) return nullptr;
  std::vector<std::uint32_t> scratch(std::size_t(source.width()));
  for (int y = 0; y < source.height(); ++y)
    copy->StoreRow(y, 0, source.width(), source.LoadRow(y, 0, source.width(), scratch.data()));
  return copy;
}

// The pixels of `drawn` whose colour differs from `windows`, opaque, on a transparent surface
// cropped to them; `*at` is its corner in surface coordinates. Null when none differ.
std::shared_ptr<gdi::Surface> OverlayOf(const gdi::Surface& drawn, const gdi::Surface& windows, POINT* at) {
  const int width = std::min(drawn.width(), windows.width()), height = std::min(drawn.height(), windows.height());
  std::vector<std::uint32_t> drawnRow(std::size_t(std::max(width, 0))), windowsRow(drawnRow.size());
  RECT box{width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* d = drawn.LoadRow(y, 0, width, drawnRow.data());
    const std::uint32_t* w = windows.LoadRow(y, 0, width, windowsRow.data());
    for (int x = 0; x < width; ++x) {
      if (!ColourDiffers(d[x], w[x])) continue;
      box.left = std::min<LONG>(box.left, x);
      box.right = std::max<LONG>(box.right, x + 1);
      box.top = std::min<LONG>(box.top, y);
      box.bottom = y + 1;
    }
  }
  if (box.left >= box.right) return nullptr;
  const int boxWidth = box.right - box.left;
  auto overlay = gdi::Surface::Create(boxWidth, box.bottom - box.top, gdi::PixelFormat::Bgra32);
  if (!overlay) return nullptr;
  for (int y = box.top; y < box.bottom; ++y) {
    const std::uint32_t* d = drawn.LoadRow(y, box.left, boxWidth, drawnRow.data());
    const std::uint32_t* w = windows.LoadRow(y, box.left, boxWidth, windowsRow.data());
    std::uint32_t* out = overlay->Row32(y - box.top, 0);
    for (int x = 0; x < boxWidth; ++x) out[x] = ColourDiffers(d[x], w[x]) ? (d[x] | 0xFF000000u) : 0u;
  }
  *at = POINT{box.left, box.top};
  return overlay;
}

// Puts the overlay that the screen shows now over the windows' pixels (surface at `origin`).
void ComposeOverlayLocked(const ScreenState& state, gdi::Surface& surface, POINT origin) {
  if (!state.overlay) return;
  const gdi::Surface& overlay = *state.overlay;
  for (int y = 0; y < overlay.height(); ++y) {
    const int sy = state.overlayAt.y - origin.y + y;
    if (sy < 0 || sy >= surface.height()) continue;
    for (int x = 0; x < overlay.width(); ++x) {
      const int sx = state.overlayAt.x - origin.x + x;
      const std::uint32_t pixel = overlay.Pixel(x, y);
      if (sx >= 0 && sx < surface.width() && (pixel >> 24) != 0) surface.SetPixel(sx, sy, pixel);
    }
  }
}

// The DC is still the one that was opened (a handle deleted without ReleaseDC may be reused).
bool StillOpen(HDC hdc, const OpenScreenDc& open) {
  auto dc = gdi::DeviceContextFromHandle(hdc);
  return dc && dc == open.dc.lock();
}

// Hands the host what `open` shows apart from the windows; nothing when that did not change.
void ShowOverlay(const OpenScreenDc& open) {
  if (!open.surface || !open.windows) return;
  POINT at{0, 0};
  std::shared_ptr<const gdi::Surface> overlay = OverlayOf(*open.surface, *open.windows, &at);
  at.x += open.screenOrigin.x;
  at.y += open.screenOrigin.y;
  ScreenState& state = ScreenStore();
  std::lock_guard lock(state.lock);
  if (!overlay && !state.overlay) return;
  state.overlay = overlay;
  state.overlayAt = at;
  if (host::Host* host = CurrentHost()) host->DrawOverlay(overlay, at);
}

// The screen's pixels as the DC starts with them: the windows, with the overlay shown now above.
std::shared_ptr<gdi::Surface> ReadScreenFor(HDC hdc, RECT screen) {
  const int width = std::max<int>(screen.right - screen.left, 1), height = std::max<int>(screen.bottom - screen.top, 1);
  std::shared_ptr<gdi::Surface> windows;
  if (host::Host* host = CurrentHost()) windows = host->ReadScreen(screen);
  if (!windows) windows = gdi::Surface::Create(width, height, gdi::PixelFormat::Bgra32);
  std::shared_ptr<gdi::Surface> surface = windows ? CopyOf(*windows) : nullptr;
  if (!surface) return nullptr;  // Surface::Create logged why

  ScreenState& state = ScreenStore();
  std::lock_guard lock(state.lock);
  const POINT origin{screen.left, screen.top};
  ComposeOverlayLocked(state, *surface, origin);
  auto it = state.open.find(hdc);
  if (it != state.open.end()) {
    it->second.surface = surface;
    it->second.windows = windows;
  }
  return surface;
}

}  // namespace

HDC CreateScreenDc() {
  RECT screen;
  GetWindowRect(GetDesktopWindow(), &screen);
  // Device coordinates are screen coordinates, so a monitor left of the primary one is negative.
  HDC hdc = gdi::CreateViewDC(nullptr, POINT{-screen.left, -screen.top}, gdi::Region(screen));
  auto dc = gdi::DeviceContextFromHandle(hdc);
  if (!dc) return nullptr;

  OpenScreenDc open;
  open.thread = GetCurrentThreadId();
  open.dc = dc;
  open.screenOrigin = POINT{screen.left, screen.top};
  open.damage = std::make_shared<ScreenDamage>();
  dc->SetDamageSink(open.damage);
  // Most callers only measure text: the screen is read when the DC is first drawn on or read.
  dc->DeferSurface([hdc, screen] { return ReadScreenFor(hdc, screen); });

  ScreenState& state = ScreenStore();
  std::lock_guard lock(state.lock);
  state.open[hdc] = std::move(open);
  return hdc;
}

bool ReleaseScreenDc(HDC hdc) {
  OpenScreenDc open;
  {
    ScreenState& state = ScreenStore();
    std::lock_guard lock(state.lock);
    auto it = state.open.find(hdc);
    if (it == state.open.end()) return false;
    open = std::move(it->second);
    state.open.erase(it);
  }
  if (!StillOpen(hdc, open)) return false;
  if (open.damage->Take()) ShowOverlay(open);
  DeleteDC(hdc);
  return true;
}

void PresentScreenDcs() {
  const DWORD self = GetCurrentThreadId();
  std::vector<std::pair<HDC, OpenScreenDc>> mine;
  {
    ScreenState& state = ScreenStore();
    std::lock_guard lock(state.lock);
    for (const auto& [hdc, open] : state.open) {
      if (open.thread == self) mine.emplace_back(hdc, open);
    }
  }
  std::vector<HDC> gone;
  for (const auto& [hdc, open] : mine) {
    if (!StillOpen(hdc, open)) {
      gone.push_back(hdc);
    } else if (open.damage->Take()) {
      ShowOverlay(open);
    }
  }
  if (gone.empty()) return;
  ScreenState& state = ScreenStore();
  std::lock_guard lock(state.lock);
  for (HDC hdc : gone) {
    auto it = state.open.find(hdc);
    if (it != state.open.end() && !StillOpen(hdc, it->second)) state.open.erase(it);
  }
}

void ForgetScreenOverlay() {
  ScreenState& state = ScreenStore();
  std::lock_guard lock(state.lock);
  state.overlay.reset();
  state.overlayAt = POINT{0, 0};
}

}  // namespace platform::detail
