// The headless host's test API: the window registry, captures, traces, the clock and scripts.
#include <algorithm>

#include "host/HeadlessHost.h"
#include "win32/Clock.h"
#include "win32/Gdi.h"
#include "win32/MessageLoop.h"

namespace platform::host {
namespace {

// A loop that keeps finding work after this many rounds is repainting or reposting itself.
constexpr int kIdleRounds = 100000;

// Premultiplied pixels over what lies beneath, the whole scaled by the window's opacity.
std::uint32_t BlendPremultiplied(std::uint32_t under, std::uint32_t over, unsigned opacity) {
  // Over is already multiplied by its own alpha, so its channels are scaled by opacity alone and
  // never by alpha again. Adding 127 before dividing by 255 rounds to the nearest value: alpha 128
  // at opacity 128 gives 16511 / 255, a coverage of 64.
  const unsigned coverage = (((over >> 24) & 0xFF) * opacity + 127) / 255;
  std::uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const unsigned a = (((over >> shift) & 0xFF) * opacity + 127) / 255, b = (under >> shift) & 0xFF;
    // The cap matters when a channel exceeds its pixel's alpha: 255 over 255 at coverage 0 sums to
    // 510, which would spill into the neighbouring channel once shifted.
    out |= std::min(255u, a + (b * (255 - coverage) + 127) / 255) << shift;
  }
  return out;
}

// Mixes straight colour by the alpha passed in and ignores the alpha byte of over; the result is
// opaque. With alpha 64, 200 over 100 gives (12800 + 19100 + 127) / 255 = 125, while 0 and 255
// return under and over exactly.
std::uint32_t Blend(std::uint32_t under, std::uint32_t over, unsigned alpha) {
  std::uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const unsigned a = (over >> shift) & 0xFF, b = (under >> shift) & 0xFF;
    out |= ((a * alpha + b * (255 - alpha) + 127) / 255) << shift;
  }
  return out;
}

}  // namespace

// The trace hook and the script's clock handlers capture this, so both are taken out before the
// members they use go away.
HeadlessHost::~HeadlessHost() {
  SetMessageTraceHook(nullptr);
  ClearScript();
}

// Children have no host window of their own, so a child resolves to that of its root; 0 when there
// is no root.
HostWindow HeadlessHost::HostWindowOf(HWND window) const {
  HWND root = GetAncestor(window, GA_ROOT);
  return root ? platform::HostWindowOf(root) : 0;
}

// The result points into windows_, so it must not be kept past the removal of that entry. A child
// yields its root's state.
const HostWindowState* HeadlessHost::HostStateOf(HWND window) const {
  auto it = windows_.find(HostWindowOf(window));
  return it == windows_.end() ? nullptr : &it->second;
}

WindowInfo HeadlessHost::Describe(HWND window) const {
  WindowInfo info;
  if (!IsWindow(window)) return info;
  info.window = window;
  char name[256];
  if (GetClassName(window, name, sizeof name)) info.className = name;
  info.style = DWORD(GetWindowLong(window, GWL_STYLE));
  info.exStyle = DWORD(GetWindowLong(window, GWL_EXSTYLE));
  GetWindowRect(window, &info.bounds);
  info.visible = IsWindowVisible(window) != FALSE;
  int index = 0;
  // Counts front to back, 0 being the frontmost. A window that is not top-level matches nothing
  // here and keeps the default zOrder.
  for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT), ++index) {
    if (top == window) info.zOrder = index;
  }
  // GetWindowRgn copies into a region that must already exist, hence the empty one, which stays
  // ours to delete. ERROR means the window has no region, and info.region is then left unset.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  if (GetWindowRgn(window, region) != ERROR) {
    std::vector<RECT> rects;
    // The first call only asks for the size in bytes; the second fills a buffer of that size with
    // a header followed by the rectangles.
    const DWORD bytes = GetRegionData(region, 0, nullptr);
    std::vector<std::uint8_t> data(bytes);
    if (bytes && GetRegionData(region, bytes, reinterpret_cast<RGNDATA*>(data.data()))) {
      const auto* header = reinterpret_cast<const RGNDATA*>(data.data());
      const auto* first = reinterpret_cast<const RECT*>(header->Buffer);
      rects.assign(first, first + header->rdh.nCount);
    }
    info.region = gdi::Region::FromRects(rects);
  }
  DeleteObject(region);
  BYTE alpha = 255;
  DWORD flags = 0;
  // A layered window without LWA_ALPHA, such as one with only a colour key, keeps the default
  // opacity.
  if (GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) && (flags & LWA_ALPHA)) info.opacity = alpha;
  char text[512];
  GetWindowText(window, text, sizeof text);
  info.text = text;
  info.owner = GetWindow(window, GW_OWNER);
  const HWND parent = GetAncestor(window, GA_PARENT);
  // A top-level window's parent is the desktop, which is reported as null.
  info.parent = parent == GetDesktopWindow() ? nullptr : parent;
  return info;
}

std::vector<WindowInfo> HeadlessHost::TopLevelWindows() const {
  std::vector<WindowInfo> out;
  for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT)) out.push_back(Describe(top));
  return out;
}

// Cuts the window's rectangle out of its root's presented surface, presenting first so that
// pending drawing is included. Opacity is not applied here, unlike in ComposeScreen.
std::shared_ptr<gdi::Surface> HeadlessHost::CaptureWindow(HWND window) {
  PresentWindows();
  const HostWindowState* state = HostStateOf(window);
  if (!state || !state->pixels) return nullptr;
  RECT rect, rootRect;
  const HWND root = GetAncestor(window, GA_ROOT);
  if (!GetWindowRect(window, &rect) || !GetWindowRect(root, &rootRect)) return nullptr;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // A window of zero width or height still gets a surface of at least 1 by 1; the loops then copy
  // nothing into it.
  auto out = gdi::Surface::Create(std::max(width, 1), std::max(height, 1), gdi::PixelFormat::Bgra32);
  if (!out) return nullptr;
  // Offset of the window within its root: a child at (110, 80) in a root at (100, 50) gives (10,
  // 30), so its pixel (0, 0) is read from there.
  const int dx = rect.left - rootRect.left, dy = rect.top - rootRect.top;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int sx = x + dx, sy = y + dy;
      if (sx < 0 || sy < 0 || sx >= state->pixels->width() || sy >= state->pixels->height()) continue;
      if (state->shape && !state->shape->Contains(sx, sy)) continue;
      out->SetPixel(x, y, state->pixels->Pixel(sx, sy));
    }
  }
  return out;
}

std::shared_ptr<gdi::Surface> HeadlessHost::CaptureScreen() { return ComposeScreen(Overlay::Included); }

std::shared_ptr<gdi::Surface> HeadlessHost::ComposeScreen(Overlay overlay) {
  PresentWindows();
  auto screen = gdi::Surface::Create(config_.screen.cx, config_.screen.cy, gdi::PixelFormat::Bgra32);
  if (!screen) return nullptr;
  // stacking_ runs front first, so walking it backwards paints the rearmost window first and lets
  // nearer ones blend over it.
  for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
    const HostWindowState* state = Find(*it);
    if (!state || !state->visible || state->iconified || !state->pixels) continue;
    // Surface and bounds can differ in size; the smaller extent keeps reads inside the surface and
    // drawing inside the window.
    const int width = std::min<int>(state->pixels->width(), state->bounds.right - state->bounds.left);
    const int height = std::min<int>(state->pixels->height(), state->bounds.bottom - state->bounds.top);
    for (int y = 0; y < height; ++y) {
      const int sy = state->bounds.top + y;
      if (sy < 0 || sy >= screen->height()) continue;
      for (int x = 0; x < width; ++x) {
        const int sx = state->bounds.left + x;
        if (sx < 0 || sx >= screen->width()) continue;
        // The shape is in window coordinates, hence x and y rather than the screen position.
        if (state->shape && !state->shape->Contains(x, y)) continue;
        const std::uint32_t pixel = state->pixels->Pixel(x, y);
        screen->SetPixel(sx, sy, state->perPixelAlpha ? BlendPremultiplied(screen->Pixel(sx, sy), pixel, state->opacity)
                                                      : Blend(screen->Pixel(sx, sy), pixel, state->opacity));
      }
    }
  }
  // Painted last, above all windows, with each pixel's own alpha as its weight, so alpha 0 leaves
  // the screen as it was.
  if (overlay == Overlay::Included && overlay_) {
    for (int y = 0; y < overlay_->height(); ++y) {
      for (int x = 0; x < overlay_->width(); ++x) {
        const int sx = overlayAt_.x + x, sy = overlayAt_.y + y;
        if (sx >= 0 && sy >= 0 && sx < screen->width() && sy < screen->height()) {
          const std::uint32_t pixel = overlay_->Pixel(x, y);
          screen->SetPixel(sx, sy, Blend(screen->Pixel(sx, sy), pixel, pixel >> 24));
        }
      }
    }
  }
  return screen;
}

void HeadlessHost::StartTrace(HWND window) {
  {
    std::lock_guard lock(traceLock_);
    // Creates an empty trace; if the window is already traced, its recorded messages stay.
    traces_[window];
  }
  // One hook serves all traced windows and drops messages for windows without an entry. It takes
  // traceLock_ itself, and the lock above is released before it is installed.
  SetMessageTraceHook([this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard lock(traceLock_);
    auto it = traces_.find(hwnd);
    if (it != traces_.end()) it->second.push_back(TracedMessage{message, wParam, lParam});
  });
}

// Discards the recorded messages too, so read them with Trace first. The hook stays installed for
// the other windows.
void HeadlessHost::StopTrace(HWND window) {
  std::lock_guard lock(traceLock_);
  traces_.erase(window);
}

std::vector<TracedMessage> HeadlessHost::Trace(HWND window) const {
  std::lock_guard lock(traceLock_);
  auto it = traces_.find(window);
  return it == traces_.end() ? std::vector<TracedMessage>{} : it->second;
}

void HeadlessHost::ClearTrace(HWND window) {
  std::lock_guard lock(traceLock_);
  // Looks the entry up instead of indexing, which would start a trace for a window that has none.
  if (auto it = traces_.find(window); it != traces_.end()) it->second.clear();
}

void HeadlessHost::PumpUntilIdle() {
  for (int round = 0;; ++round) {
    if (round == kIdleRounds) {
      failure_("the message queue never went idle: a window keeps repainting or reposting");
      break;
    }
    MSG message;
    // PM_NOREMOVE only asks whether a message waits, without blocking; ProcessMessages does the
    // handling.
    if (!PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE)) break;
    if (!ProcessMessages()) break;  // WM_QUIT stays queued for the loops above
  }
  PresentWindows();
}

void HeadlessHost::AdvanceTime(DWORD ms) {
  Clock& clock = CurrentClock();
  if (!clock.IsVirtual()) {
    failure_("AdvanceTime needs the virtual clock");
    return;
  }
  auto& virtualClock = static_cast<VirtualClock&>(clock);
  // Fixed before any message runs, so the end time does not depend on what the handlers do.
  const std::uint64_t target = virtualClock.NowMs() + ms;
  // Messages already waiting run at the old time, and timers they set are seen by the loop below.
  PumpUntilIdle();
  for (;;) {
    const std::optional<std::uint64_t> due = NextTimerDue();
    if (!due || *due > target) break;
    // Stops at each due time so that handlers see the time their timer was due. From 1000 with ms
    // = 250, a 100 ms timer set at 1000 runs at 1100 and 1200, and the clock ends at 1250. A timer
    // due exactly at the target still runs.
    virtualClock.AdvanceTo(*due);
    PumpUntilIdle();
  }
  virtualClock.AdvanceTo(target);
  PumpUntilIdle();
}

void HeadlessHost::SetScript(std::vector<Step> steps) {
  script_.assign(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
  Clock& clock = CurrentClock();
  if (!clock.IsVirtual()) {
    failure_("a script needs the virtual clock");
    return;
  }
  auto& virtualClock = static_cast<VirtualClock&>(clock);
  scriptActive_ = true;
  virtualClock.SetWouldBlockHandler([this] {
    if (script_.empty()) return false;
    // The step leaves the queue before it runs, because it may enter a nested message loop that
    // calls this handler again and must get the next step.
    Step step = std::move(script_.front());
    script_.pop_front();
    step();
    return true;
  });
  virtualClock.SetStuckHandler([this] {
    if (!scriptActive_) return false;
    scriptActive_ = false;  // one report; WM_QUIT ends the loops
    failure_("a message loop would wait for good, and the script has no step left");
    PostQuitMessage(1);
    return true;
  });
}

// Drops the remaining steps and unhooks the handlers from whichever clock is current, so it has to
// run while the script's clock is still installed.
void HeadlessHost::ClearScript() {
  script_.clear();
  scriptActive_ = false;
  Clock& clock = CurrentClock();
  if (clock.IsVirtual()) {
    auto& virtualClock = static_cast<VirtualClock&>(clock);
    virtualClock.SetWouldBlockHandler(nullptr);
    virtualClock.SetStuckHandler(nullptr);
  }
}

}  // namespace platform::host
