// The headless host's side of the host interface: top-level windows kept in memory.
#include "host/HeadlessHost.h"

#include <algorithm>
#include <cstring>

#include "win32/Clock.h"
#include "win32/Log.h"

namespace platform::host {
namespace {

// Keeps a virtual desktop as plain data: window records by id, a front-to-back list of ids, and
// single slots for the pointer, clipboard, overlay and tray. The window layer's calls mostly store
// what they are given, for composing and for tests to read back. CreateTopLevel makes a record,
// Show gives it a place in stacking_, Present fills its pixels and DestroyTopLevel removes it from
// both containers. Setters that write to a record look it up with Find and ignore an unknown id.
// Of the calls here, RestartTray and InjectTrayEvent report back through events_.
const Logger kHeadlessHostLog("headless");

}  // namespace

HeadlessHost::HeadlessHost(HeadlessConfig config) : config_(std::move(config)) {
  if (config_.monitors.empty()) {
    Monitor primary;
    primary.bounds = RECT{0, 0, config_.screen.cx, config_.screen.cy};
    // A 768-pixel screen leaves a work area 728 high; the max stops a screen lower than 40 pixels
    // from giving a negative height.
    primary.workArea = RECT{0, 0, config_.screen.cx, std::max<LONG>(config_.screen.cy - 40, 0)};
    primary.primary = true;
    primary.name = "headless-0";
    config_.monitors.push_back(primary);
  }
  // A default handler keeps failure_ callable before a test sets its own; calling an empty
  // std::function would throw.
  failure_ = [](const std::string& what) { kHeadlessHostLog(what); };
}

// The pointer leads into a std::map node, so it stays valid while other windows come and go, until
// this window is erased.
HostWindowState* HeadlessHost::Find(HostWindow window) {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

HostWindow HeadlessHost::CreateTopLevel(const TopLevelDescription& description) {
  if (failCreate) {
    kHeadlessHostLog.printf("refused to create the window \"%s\" (switched to fail)", description.title.c_str());
    // 0 means failure. It cannot clash with a real window because next_ starts at 1.
    return 0;
  }
  // Ids count up and are not handed out again after a destroy, so a stale id finds no record
  // instead of somebody else's window.
  const HostWindow id = next_++;
  HostWindowState& state = windows_[id];
  state.description = description;
  state.bounds = description.bounds;
  state.title = description.title;
  state.topmost = description.topmost;
  state.ownership = WindowOwnership{description.transientFor, description.type, Modality::Modeless};
  return id;
}

void HeadlessHost::DestroyTopLevel(HostWindow window) {
  windows_.erase(window);
  std::erase(stacking_, window);
  // Without this, grabbedBy would go on naming a window that no longer exists.
  if (grabbedBy == window) grabbedBy = 0;
}

void HeadlessHost::Show(HostWindow window, bool) {
  if (HostWindowState* state = Find(window)) {
    state->visible = true;
    // A first Show puts the window in front; showing it again keeps its place. The activate flag
    // has no effect here, and no focus event is sent.
    if (std::find(stacking_.begin(), stacking_.end(), window) == stacking_.end()) stacking_.insert(stacking_.begin(), window);
  }
}

void HeadlessHost::Hide(HostWindow window) {
  // The id stays in stacking_, so a later Show brings the window back at the same depth.
  if (HostWindowState* state = Find(window)) state->visible = false;
}

void HeadlessHost::Move(HostWindow window, POINT topLeft) {
  if (HostWindowState* state = Find(window)) {
    const LONG width = state->bounds.right - state->bounds.left, height = state->bounds.bottom - state->bounds.top;
    state->bounds = RECT{topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
  }
}

// The top-left corner stays put. The stored pixels keep their old size until the next Present,
// which sees the mismatch and replaces them.
void HeadlessHost::Resize(HostWindow window, SIZE size) {
  if (HostWindowState* state = Find(window)) {
    state->bounds.right = state->bounds.left + size.cx;
    state->bounds.bottom = state->bounds.top + size.cy;
  }
}

void HeadlessHost::Raise(HostWindow window) {
  std::erase(stacking_, window);
  stacking_.insert(stacking_.begin(), window);
}

// Listed windows go first, then the rest in their former order: with 3, 1, 2 stacked, a list of
// just 2 gives 2, 3, 1. Listed ids without a record are skipped, while a window not shown yet does
// get a place.
void HeadlessHost::Restack(const std::vector<HostWindow>& frontToBack) {
  std::vector<HostWindow> order;
  for (HostWindow window : frontToBack) {
    if (windows_.count(window)) order.push_back(window);
  }
  for (HostWindow window : stacking_) {
    if (std::find(order.begin(), order.end(), window) == order.end()) order.push_back(window);
  }
  stacking_ = std::move(order);
}

void HeadlessHost::SetTopmost(HostWindow window, bool topmost) {
  if (HostWindowState* state = Find(window)) state->topmost = topmost;
}

void HeadlessHost::SetTitle(HostWindow window, const std::string& title) {
  if (HostWindowState* state = Find(window)) state->title = title;
}

void HeadlessHost::SetIcon(HostWindow window, std::shared_ptr<const gdi::Surface> icon) {
  if (HostWindowState* state = Find(window)) {
    state->icon = std::move(icon);
    ++state->iconCount;
  }
}
// Only the stacking changes; keyboard focus moves when a test reports it through
// HeadlessInput::FocusHost.
void HeadlessHost::RequestActivation(HostWindow window) { Raise(window); }

void HeadlessHost::Iconify(HostWindow window) {
  if (HostWindowState* state = Find(window)) state->iconified = true;
}

void HeadlessHost::Restore(HostWindow window) {
  if (HostWindowState* state = Find(window)) state->iconified = false;
}

void HeadlessHost::SetOwnership(HostWindow window, const WindowOwnership& ownership) {
  if (HostWindowState* state = Find(window)) state->ownership = ownership;
}

void HeadlessHost::SetSizeLimits(HostWindow window, SIZE minimum, SIZE maximum) {
  if (HostWindowState* state = Find(window)) {
    state->minimumSize = minimum;
    state->maximumSize = maximum;
  }
}

void HeadlessHost::SetShape(HostWindow window, const gdi::Region* shape) {
  // The region is copied, so the caller's may go away afterwards; null removes the shape.
  if (HostWindowState* state = Find(window)) state->shape = shape ? std::optional<gdi::Region>(*shape) : std::nullopt;
}

void HeadlessHost::SetOpacity(HostWindow window, BYTE alpha) {
  if (HostWindowState* state = Find(window)) state->opacity = alpha;
}

void HeadlessHost::SetPerPixelAlpha(HostWindow window, bool perPixel) {
  if (HostWindowState* state = Find(window)) state->perPixelAlpha = perPixel;
}

void HeadlessHost::Present(HostWindow window, const gdi::Surface& surface, const gdi::Region& damage) {
  HostWindowState* state = Find(window);
  if (!state) return;
  // A first Present or a changed size needs a new buffer. It starts unfilled, so the whole surface
  // is copied even when the damage is small: going from 200 x 100 to 300 x 100 with 10 x 10
  // damaged still copies all 300 x 100. Otherwise pixels outside the damage remain from earlier
  // calls.
  const bool fresh = !state->pixels || state->pixels->width() != surface.width() || state->pixels->height() != surface.height();
  if (fresh) {
    // Copied whole below.
    state->pixels = gdi::Surface::CreateUnfilled(surface.width(), surface.height(), gdi::PixelFormat::Bgra32);
    if (!state->pixels) return;
  }
  const RECT whole{0, 0, surface.width(), surface.height()};
  // Copies 4 bytes per pixel, so the surface handed in has to be 32-bit like the stored one.
  auto copy = [&](const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y)
      std::memcpy(state->pixels->row(y) + std::size_t(r.left) * 4, surface.row(y) + std::size_t(r.left) * 4,
                  std::size_t(r.right - r.left) * 4);
  };
  if (fresh) {
    copy(whole);
  } else {
    damage.ForEachRectIn(whole, copy);
  }
  state->lastDamage = damage;
  ++state->presentCount;
}

bool HeadlessHost::GrabPointer(HostWindow window) {
  grabbedBy = window;
  return true;
}

void HeadlessHost::ReleasePointer() { grabbedBy = 0; }
POINT HeadlessHost::PointerPosition() { return pointer_; }
// Moves the stored position without sending PointerMoved; HeadlessInput sends that event itself.
void HeadlessHost::WarpPointer(POINT screen) { pointer_ = screen; }
void HeadlessHost::SetCursor(HostWindow, const CursorImage& cursor) { lastCursor = cursor; }
// The clipboard holds one kind of content at a time: setting text drops the image, and
// SetClipboardImage drops the text.
void HeadlessHost::SetClipboardText(const std::string& text) {
  clipboard_ = text;
  clipboardImage_.reset();
}
std::optional<std::string> HeadlessHost::ClipboardText() { return clipboard_; }
void HeadlessHost::SetClipboardImage(const std::string& bmp) {
  clipboardImage_ = bmp;
  clipboard_.reset();
}
std::optional<std::string> HeadlessHost::ClipboardImage() { return clipboardImage_; }
void HeadlessHost::AcceptDrops(HostWindow, bool) {}
std::vector<Monitor> HeadlessHost::Monitors() { return config_.monitors; }

std::shared_ptr<gdi::Surface> HeadlessHost::ReadScreen(const RECT& area) {
  auto screen = ComposeScreen(Overlay::Left);
  const int width = area.right - area.left, height = area.bottom - area.top;
  // An empty area still yields a surface of at least 1 x 1.
  auto out = gdi::Surface::Create(std::max(width, 1), std::max(height, 1), gdi::PixelFormat::Bgra32);
  if (!out || !screen) return out;
  // Off the screen stays black.
  const int left = std::max<int>(area.left, 0), right = std::min<int>(area.right, screen->width());
  const int top = std::max<int>(area.top, 0), bottom = std::min<int>(area.bottom, screen->height());
  // For an area starting at -10, left is 0 and the first screen pixel lands in column 10 of the
  // result. The left < right test matters when the area lies wholly beside the screen: the
  // negative width would turn into a huge std::size_t.
  for (int y = top; y < bottom && left < right; ++y)
    std::memcpy(out->row(y - area.top) + std::size_t(left - area.left) * 4, screen->row(y) + std::size_t(left) * 4,
                std::size_t(right - left) * 4);
  return out;
}

void HeadlessHost::DrawOverlay(std::shared_ptr<const gdi::Surface> overlay, POINT at) {
  overlay_ = std::move(overlay);
  overlayAt_ = at;
}

void HeadlessHost::Bell(UINT) { ++bellCount; }

bool HeadlessHost::AddTrayIcon(const TrayIcon& icon) {
  if (!trayPresent_) return false;
  // emplace does not overwrite, so adding an id that is already there returns false and keeps the
  // old icon; changes go through ModifyTrayIcon.
  return trayIcons.emplace(icon.id, icon).second;
}

bool HeadlessHost::ModifyTrayIcon(const TrayIcon& icon) {
  auto it = trayIcons.find(icon.id);
  if (it == trayIcons.end()) return false;
  it->second = icon;
  return true;
}

bool HeadlessHost::RemoveTrayIcon(std::uint32_t id) { return trayIcons.erase(id) > 0; }

bool HeadlessHost::ShowBalloon(std::uint32_t id, const std::string& title, const std::string& text) {
  if (!trayIcons.count(id)) return false;
  // Kept as a history: removing the icon later does not remove its balloons.
  balloons.push_back(Balloon{id, title, text});
  return true;
}

void HeadlessHost::SetTrayPresent(bool present) {
  trayPresent_ = present;
  if (!present) trayIcons.clear();
}

void HeadlessHost::RestartTray() {
  trayPresent_ = true;
  trayIcons.clear();
  // Comes last so that the receiver can add its icons again from inside this call: AddTrayIcon
  // refuses while trayPresent_ is false, and clearing afterwards would lose the new icons.
  if (events_) events_->TrayAppeared();
}

bool HeadlessHost::InjectTrayEvent(std::uint32_t id, UINT mouseMessage) {
  if (!trayIcons.count(id) || !events_) return false;
  events_->TrayEvent(id, mouseMessage, GetTickCount());
  return true;
}

}  // namespace platform::host
