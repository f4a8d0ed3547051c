// Top-level window surfaces, their damage, and handing them to the host.
#include "Composition.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "../threading/ThreadState.h"
#include "InputState.h"
#include "ScreenDc.h"
#include "WindowManager.h"
#include "win32/Icons.h"
#include "win32/TextTrace.h"
#include "win32/Threads.h"
#include "win32/WindowRole.h"

namespace platform::detail {
namespace {

// Null while no host is attached. Functions here load it once and work on that copy, so a SetHost
// on another thread cannot change the pointer between their null check and their calls.
std::atomic<host::Host*> g_host{nullptr};

// Rectangles are gathered and turned into a region in batches, so that a run of small drawing
// calls (glyph rows) costs one union.
constexpr std::size_t kPendingBatch = 256;

// Shared edges count as inside, so a rectangle contains itself and a repeated draw of the same
// area is dropped by Add.
bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

// Only the newest pending rectangle is compared, which keeps the check cheap for runs of drawing
// in one place. An older one that covers the new rectangle is missed, which costs an entry but no
// correctness, since the union absorbs it.
void Composition::Add(const RECT& surfaceRect) {
  std::lock_guard lock(mutex_);
  if (!pending_.empty() && Contains(pending_.back(), surfaceRect)) return;
  pending_.push_back(surfaceRect);
  if (pending_.size() >= kPendingBatch) {
    damage_ = gdi::Region::Combine(damage_, gdi::Region::FromRects(pending_), gdi::RegionOp::Or);
    pending_.clear();
  }
}

// Joins the batched region with the rectangles still pending, then empties both under the same
// lock, so a rectangle added by another thread lands either in this result or in the next one.
gdi::Region Composition::TakeDamage() {
  std::lock_guard lock(mutex_);
  gdi::Region damage = gdi::Region::Combine(damage_, gdi::Region::FromRects(pending_), gdi::RegionOp::Or);
  damage_ = gdi::Region();
  pending_.clear();
  // Damage may have been recorded before the window shrank: a rectangle reaching x = 200 on a
  // surface now 150 wide is cut to 150, so the host is never pointed at pixels that don't exist.
  if (surface_) damage = gdi::Region::Combine(damage, gdi::Region(RECT{0, 0, surface_->width(), surface_->height()}),
                                              gdi::RegionOp::And);
  return damage;
}

// Nothing is clipped here, so this can say true where TakeDamage then returns an empty region.
// PresentThreadWindows tests the taken region again for that reason.
bool Composition::HasDamage() {
  std::lock_guard lock(mutex_);
  return !pending_.empty() || !damage_.empty();
}

// Sizes below 1 become 1, so an empty window rectangle still gets a surface. An unchanged size
// returns early and keeps the same surface object. No damage is recorded here; callers that need a
// repaint must add it.
void Composition::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (surface_ && surface_->width() == width && surface_->height() == height) return;
  auto next = gdi::Surface::Create(width, height, gdi::PixelFormat::Bgra32);
  if (!next) return;  // too large: the old pixels stay, Surface::Create logged it
  if (surface_) {
    const int rows = std::min(height, surface_->height());
    // Four bytes per Bgra32 pixel, over the narrower of the two widths: going from 300 to 200
    // pixels wide copies 800 bytes of each row. Rows are copied one by one because the two
    // surfaces can differ in width.
    const std::size_t bytes = std::size_t(std::min(width, surface_->width())) * 4;
    for (int y = 0; y < rows; ++y) std::memcpy(next->row(y), surface_->row(y), bytes);
    // Must come before the move below: afterwards `next` is empty and the old surface may already
    // be gone.
    gdi::trace::Moved(surface_.get(), next.get());
  }
  surface_ = std::move(next);
}

// The caller holds the window table's lock exclusively, since this may create the record's
// composition. Child and message-only windows get null. Each call also brings the surface to the
// size of the window's rectangle, though after a failed allocation the returned surface still has
// the old size.
std::shared_ptr<gdi::Surface> EnsureSurfaceLocked(WindowRecord& root) {
  if (root.messageOnly || !IsTopLevel(root)) return nullptr;
  if (!root.composition) root.composition = std::make_shared<Composition>();
  root.composition->Resize(root.rect.right - root.rect.left, root.rect.bottom - root.rect.top);
  return root.composition->surface();
}

}  // namespace platform::detail

std::vector<platform::gdi::TracedGlyph> platform::gdi::TextTrace::OnWindow(HWND topLevel) {
  using namespace platform::detail;
  std::shared_ptr<gdi::Surface> surface;
  {
    // The lock covers only the lookup. The copied shared pointer keeps the surface alive for the
    // query below even if the window is resized or destroyed meanwhile.
    std::shared_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(topLevel);
    if (record && record->composition) surface = record->composition->surface();
  }
  return surface ? On(surface.get()) : std::vector<TracedGlyph>{};
}

namespace platform::detail {

// A layered window with nothing but a constant opacity is not shaped by its pixels: it needs
// per-pixel alpha or a colour key.
bool ShapedByPixels(const WindowRecord& record) {
  return (record.exStyle & WS_EX_LAYERED) && (record.perPixelAlpha || (record.layeredFlags & LWA_COLORKEY));
}

// Only an alpha of exactly 0 hides a pixel; an alpha of 1 still counts as shown. With a colour key
// set as well, a pixel has to pass both tests.
bool PixelShown(const WindowRecord& record, std::uint32_t pixel) {
  if (record.perPixelAlpha && (pixel >> 24) == 0) return false;
  // The key is a COLORREF, with red in the low byte, so it is converted to the surface's order
  // first: pure red 0x0000FF is compared as 0xFF0000. The top byte is masked off on both sides, so
  // alpha plays no part in the match.
  if ((record.layeredFlags & LWA_COLORKEY) &&
      (pixel & 0x00FFFFFF) == (gdi::PixelFromColorref(record.colorKey & 0xFFFFFF) & 0x00FFFFFF))
    return false;
  return true;
}

// No value means the window is unrestricted, whereas an empty region means that nothing of it
// shows; callers must keep the two apart. Without pixel shaping, or before there is a surface, the
// window's own region is the answer.
std::optional<gdi::Region> ShownShapeLocked(const WindowRecord& record) {
  const std::shared_ptr<gdi::Surface> surface = record.composition ? record.composition->surface() : nullptr;
  if (!ShapedByPixels(record) || !surface) return record.windowRegion;
  std::vector<RECT> runs;
  for (int y = 0; y < surface->height(); ++y) {
    const std::uint32_t* row = surface->Row32(y, 0);
    if (!row) break;
    // Each row is cut into runs of shown pixels, one rectangle per run: alphas 0, 0, 255, 255, 0
    // in row y give {2, y, 4, y + 1}. A fully hidden row adds nothing.
    for (int x = 0; x < surface->width();) {
      while (x < surface->width() && !PixelShown(record, row[x])) ++x;
      const int start = x;
      while (x < surface->width() && PixelShown(record, row[x])) ++x;
      if (x > start) runs.push_back(RECT{start, y, x, y + 1});
    }
  }
  gdi::Region shown = gdi::Region::FromRects(runs);
  if (record.windowRegion) shown = gdi::Region::Combine(shown, *record.windowRegion, gdi::RegionOp::And);
  return shown;
}

// `at` is in surface coordinates, counted from the window's top left corner. A point outside the
// surface, or a window without one, counts as shown. Only the pixels are tested; the window region
// is not consulted here.
bool ShownAtLocked(const WindowRecord& record, POINT at) {
  if (!ShapedByPixels(record)) return true;
  const std::shared_ptr<gdi::Surface> surface = record.composition ? record.composition->surface() : nullptr;
  if (!surface || at.x < 0 || at.y < 0 || at.x >= surface->width() || at.y >= surface->height()) return true;
  return PixelShown(record, surface->Row32(at.y, at.x)[0]);
}

// Works in two passes: the windows to present are collected under the table's lock, then the host
// is called without it. With no host the function returns before taking any damage, so the damage
// stays gathered.
void PresentThreadWindows() {
  host::Host* host = g_host.load(std::memory_order_acquire);
  if (!host) return;
  struct Item {
    host::HostWindow window;
    // Shared ownership keeps the composition valid in the second pass, where the lock is no longer
    // held and the window's record may be gone.
    std::shared_ptr<Composition> composition;
    bool shaped = false;
  };
  std::vector<Item> items;
  {
    std::shared_lock lock(UserLock());
    const DWORD self = GetCurrentThreadId();
    for (HWND handle : TopLevelsLocked()) {
      WindowRecord* record = FindWindowRecordLocked(handle);
      if (!record || record->threadId != self || !record->composition) continue;
      // A window not yet shown on the host keeps its damage; taking it here would lose it before
      // there is anywhere to present it.
      if (!record->composition->shownOnHost || !record->composition->HasDamage()) continue;
      items.push_back({record->composition->hostWindow, record->composition, ShapedByPixels(*record)});
    }
  }
  for (const Item& item : items) {
    const gdi::Region damage = item.composition->TakeDamage();
    if (damage.empty() || !item.composition->surface()) continue;
    if (item.shaped) {
      // What shows follows the pixels: the shape goes with them.
      std::optional<gdi::Region> shape;
      {
        // The lock is taken again because the shape has to be computed from the pixels as they are
        // now. The record is looked up by its composition, and if the window has gone meanwhile
        // the host is given no shape.
        std::shared_lock lock(UserLock());
        for (HWND handle : TopLevelsLocked()) {
          const WindowRecord* record = FindWindowRecordLocked(handle);
          if (record && record->composition == item.composition) shape = ShownShapeLocked(*record);
        }
      }
      host->SetShape(item.window, shape ? &*shape : nullptr);
    }
    host->Present(item.window, *item.composition->surface(), damage);
  }
  PresentScreenDcs();
}

namespace {

// WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so it is compared whole: a popup with
// only WS_BORDER has no caption and can still qualify.
bool OverrideRedirect(const WindowRecord& record) {
  // Menus, drop-downs and hints: tool popups without a caption or sizing frame. A tool window
  // with a frame is a palette the window manager places and focuses like any other.
  const bool framed = (record.style & WS_CAPTION) == WS_CAPTION || (record.style & WS_THICKFRAME);
  const bool popup = (record.style & WS_POPUP) != 0;
  return popup && (record.exStyle & WS_EX_TOOLWINDOW) && !framed;
}

// The property stores the enum value itself in the handle-sized slot, not a pointer to it. A
// stored Default acts like a missing property and leaves the choice to the window's style.
WindowSizing SizingLocked(const WindowRecord& record) {
  auto it = record.properties.find(kWindowSizingProperty);
  const WindowSizing sizing = it == record.properties.end() ? WindowSizing::Default
                                                            : WindowSizing(reinterpret_cast<std::uintptr_t>(it->second));
  if (sizing != WindowSizing::Default) return sizing;
  // A classic caption without a sizing frame is a fixed frame; a window without a caption may
  // size itself by its own hit test.
  const bool fixedFrame = (record.style & WS_CAPTION) == WS_CAPTION && !(record.style & WS_THICKFRAME);
  return fixedFrame ? WindowSizing::Fixed : WindowSizing::Sizeable;
}

WindowRole RoleLocked(const WindowRecord& record) {
  auto it = record.properties.find(kWindowRoleProperty);
  return it == record.properties.end() ? WindowRole::Default
                                       : WindowRole(reinterpret_cast<std::uintptr_t>(it->second));
}

// The owner as the host sees it is one that shows there: the application's hidden window owns
// every form yet never shows, so a form it owns (the main window) belongs to nobody on the host.
// A window is modal while its owner is disabled, as a modal dialog leaves it.
host::WindowOwnership OwnershipLocked(const WindowRecord& record) {
  host::WindowOwnership ownership;
  const WindowRecord* owner = record.owner ? FindWindowRecordLocked(record.owner) : nullptr;
  // Visibility alone is not enough: an owner the host has made no window for has no id to refer
  // to.
  const bool ownerShown = owner && owner->composition && owner->composition->hostWindow && (owner->style & WS_VISIBLE);
  if (ownerShown) ownership.owner = owner->composition->hostWindow;
  switch (RoleLocked(record)) {
    case WindowRole::PopupMenu: ownership.type = host::WindowType::PopupMenu; break;
    case WindowRole::DropDownList: ownership.type = host::WindowType::DropDown; break;
    case WindowRole::Tooltip: ownership.type = host::WindowType::Tooltip; break;
    case WindowRole::Splash: ownership.type = host::WindowType::Splash; break;
    case WindowRole::Default:
      // The order decides: an owned tool window with a frame becomes Utility, not Dialog, because
      // the tool style is tested before the owner. An explicit role above overrides all of these
      // styles.
      ownership.type = OverrideRedirect(record)              ? host::WindowType::PopupMenu
                       : (record.exStyle & WS_EX_TOOLWINDOW) ? host::WindowType::Utility
                       : ownerShown                          ? host::WindowType::Dialog
                                                             : host::WindowType::Normal;
      break;
  }
  if (ownerShown && (owner->style & WS_DISABLED)) ownership.modality = host::Modality::Modal;
  return ownership;
}

// Carries the owner and type for creation. Modality is not passed on here; HostSync sends it
// through SetOwnership.
host::TopLevelDescription DescribeLocked(const WindowRecord& record) {
  host::TopLevelDescription description;
  description.kind = OverrideRedirect(record) ? host::WindowKind::OverrideRedirect : host::WindowKind::Managed;
  const host::WindowOwnership ownership = OwnershipLocked(record);
  description.type = ownership.type;
  description.transientFor = ownership.owner;
  description.bounds = record.rect;
  description.title = record.text;
  description.toolWindow = (record.exStyle & WS_EX_TOOLWINDOW) != 0;
  description.topmost = (record.exStyle & WS_EX_TOPMOST) != 0;
  return description;
}

}  // namespace

void HostCreate(HWND window) {
  host::Host* host = g_host.load(std::memory_order_acquire);
  host::TopLevelDescription description;
  std::shared_ptr<Composition> composition;
  {
    // Exclusive, because EnsureSurfaceLocked may write to the record. The host is called only
    // after this block, with everything it needs copied out.
    std::unique_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(window);
    if (!record || !IsTopLevel(*record)) return;
    if (record->composition && record->composition->hostRequested) return;
    EnsureSurfaceLocked(*record);
    composition = record->composition;
    description = DescribeLocked(*record);
  }
  // The exchange settles a race between threads that both got past the check above: only the first
  // one asks the host. Without a host the flag stays false, so a host attached later can still be
  // asked.
  if (host && composition && !composition->hostRequested.exchange(true)) {
    composition->hostWindow = host->CreateTopLevel(description);
    if (composition->hostWindow == 0) kWindowLog.printf("the host made no window for %p; it stays unseen", window);
    else {
      // Icon changes made before this point returned early for lack of a host window id, so the
      // current icon is sent now.
      HostSyncIcon(window);
      HostSyncDrops(window);
    }
  }
}

void HostSyncIcon(HWND window) {
  host::Host* host = g_host.load(std::memory_order_acquire);
  if (!host) return;
  HICON icon = nullptr;
  host::HostWindow id = 0;
  {
    std::shared_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(window);
    if (!record || !IsTopLevel(*record) || !record->composition) return;
    id = record->composition->hostWindow;
    icon = record->bigIcon ? record->bigIcon : record->smallIcon;
    if (!icon && record->windowClass) icon = record->windowClass->icon;
  }
  if (!id) return;  // the host learns the icon when the window first shows
  // The pixels are copied now: the window only borrows the handle.
  host->SetIcon(id, icon ? SurfaceFromIcon(icon) : nullptr);
}

// Works from the record itself, so it needs no lookup in the window table. The shadow is a
// separate host window and is removed even if the window itself never got one.
void HostDestroy(const WindowRecord& record) {
  host::Host* host = g_host.load(std::memory_order_acquire);
  if (!host || !record.composition) return;
  DestroyDropShadow(*host, *record.composition);
  if (record.composition->hostWindow) host->DestroyTopLevel(record.composition->hostWindow);
}

// Brings the host's idea of a top-level window (place, size, visibility, stacking, shape,
// opacity, title) in line with the window's.
void HostSync(HWND window) {
  host::Host* host = g_host.load(std::memory_order_acquire);
  if (!host) return;
  // A top-level window reaches the host when it is first shown: hidden helpers never do.
  if (IsWindowVisible(window)) HostCreate(window);
  RECT rect;
  bool visible = false;
  std::optional<gdi::Region> shape;
  BYTE alpha = 255;
  bool perPixel = false;
  std::string title;
  host::WindowOwnership ownership;
  bool shadowed = false;
  std::shared_ptr<Composition> composition;
  // Visible windows with a host window, in the table's order and each followed by its shown
  // shadow. The list runs from the top down, so following means lying just below.
  std::vector<host::HostWindow> stacking;
  bool popup = false;
  bool managed = false;
  WindowSizing sizing = WindowSizing::Fixed;
  {
    std::shared_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(window);
    if (!record || !IsTopLevel(*record) || !record->composition) return;
    composition = record->composition;
    rect = record->rect;
    visible = (record->style & WS_VISIBLE) != 0;
    shape = ShownShapeLocked(*record);
    alpha = (record->exStyle & WS_EX_LAYERED) && (record->layeredFlags & LWA_ALPHA) ? record->alpha : 255;
    perPixel = (record->exStyle & WS_EX_LAYERED) && record->perPixelAlpha;
    title = record->text;
    ownership = OwnershipLocked(*record);
    // A window the window manager places gets its shadow from the manager, if any.
    shadowed = visible && OverrideRedirect(*record) && record->windowClass &&
               (record->windowClass->style & CS_DROPSHADOW);
    managed = !OverrideRedirect(*record);
    sizing = SizingLocked(*record);
    const WindowRole role = RoleLocked(*record);
    popup = role == WindowRole::PopupMenu || role == WindowRole::DropDownList;
    for (HWND handle : TopLevelsLocked()) {
      const WindowRecord* other = FindWindowRecordLocked(handle);
      if (!other || !other->composition || !other->composition->hostWindow || !(other->style & WS_VISIBLE)) continue;
      stacking.push_back(other->composition->hostWindow);
      if (other->composition->shadow.shown) stacking.push_back(other->composition->shadow.window);
    }
  }
  // Still 0 if the window has not been shown yet or the host refused to make one; there is nothing
  // to bring in line then.
  const host::HostWindow id = composition->hostWindow;
  if (!id) return;
  const SIZE size{rect.right - rect.left, rect.bottom - rect.top};
  Composition::SizeLimitsTold& told = composition->sizeLimitsTold;
  // A sizeable window's limits are its own, asked once; a fixed one's are its size.
  const bool sizeMatters = sizing != WindowSizing::Sizeable;
  const bool hostsSize = composition->placedByHost && composition->placedByHost->cx == size.cx &&
                         composition->placedByHost->cy == size.cy;
  // The host chose this size, so it is recorded without sending limits. If a fixed 400x300 window
  // is placed at 500x350, the host keeps the 400x300 limits, and a later sync at 500x350 finds no
  // change to report.
  if (managed && told.told && told.sizing == sizing && hostsSize) {
    told.size = size;
  } else if (managed && (!told.told || told.sizing != sizing ||
                         (sizeMatters && (told.size.cx != size.cx || told.size.cy != size.cy)))) {
    told = {true, size, sizing};
    // A window that cannot grow would show the window manager's larger size as an unpainted
    // margin: it keeps the size it has. Told before the size, which the limits would refuse.
    if (sizing == WindowSizing::Sizeable) {
      const MINMAXINFO limits = TrackLimits(window);
      // The minimum is raised to at least 1 and the maximum to at least the minimum, so a window
      // answering minimum 300 and maximum 200 yields 300 for both.
      const SIZE minimum{std::max<LONG>(limits.ptMinTrackSize.x, 1), std::max<LONG>(limits.ptMinTrackSize.y, 1)};
      host->SetSizeLimits(id, minimum,
                          SIZE{std::max(limits.ptMaxTrackSize.x, minimum.cx), std::max(limits.ptMaxTrackSize.y, minimum.cy)});
    } else {
      host->SetSizeLimits(id, size, size);
    }
  }
  host->Move(id, POINT{rect.left, rect.top});
  host->Resize(id, SIZE{rect.right - rect.left, rect.bottom - rect.top});
  host->SetTitle(id, title);
  host->SetShape(id, shape ? &*shape : nullptr);
  host->SetOpacity(id, alpha);
  host->SetPerPixelAlpha(id, perPixel);
  host->SetOwnership(id, ownership);
  bool shownOrHidden = false;
  // The exchange makes showing and hiding happen once per change, however often the window is
  // synced. Adding the whole surface also covers a window shown again after being hidden, and the
  // pixels go out at the next PresentThreadWindows.
  if (visible && !composition->shownOnHost.exchange(true)) {
    host->Show(id, false);
    shownOrHidden = true;
    // The first presentation carries the whole surface.
    if (composition->surface())
      composition->Add(RECT{0, 0, composition->surface()->width(), composition->surface()->height()});
  } else if (!visible && composition->shownOnHost.exchange(false)) {
    host->Hide(id);
    shownOrHidden = true;
  }
  // Noted before SyncDropShadow changes it. A shadow that was already showing is in the stacking
  // list from the loop above, and inserting it again would list it twice.
  const bool shadowWasShown = composition->shadow.shown;
  SyncDropShadow(*host, *composition, rect, shadowed);
  if (composition->shadow.shown && !shadowWasShown) {
    // Newly shown, it goes just below its window.
    const auto window = std::find(stacking.begin(), stacking.end(), id);
    if (window != stacking.end()) stacking.insert(window + 1, composition->shadow.window);
  }
  host->Restack(stacking);
  // Moves, title changes and other syncs of an open menu or drop-down leave the grab alone; only
  // its appearing or disappearing matters.
  if (popup && shownOrHidden) SyncPopupGrab();
}

WindowRecord* TopLevelRecordOfHostLocked(host::HostWindow hostWindow) {
  // Windows the host hasn't made yet carry id 0 too, so without this check a search for 0 would
  // return one of them.
  if (!hostWindow) return nullptr;
  for (HWND handle : TopLevelsLocked()) {
    WindowRecord* record = FindWindowRecordLocked(handle);
    if (record && record->composition && record->composition->hostWindow == hostWindow) return record;
  }
  return nullptr;
}

// Returns the handle, not the record, because the record may be used only while the lock is held
// and that ends here.
HWND TopLevelOfHostWindow(host::HostWindow hostWindow) {
  std::shared_lock lock(UserLock());
  const WindowRecord* record = TopLevelRecordOfHostLocked(hostWindow);
  return record ? record->handle : nullptr;
}

}  // namespace platform::detail

namespace platform {

host::Host* SetHost(host::Host* host) {
  // The event receiver is set before the pointer is published, so no other thread can reach the
  // new host through CurrentHost while it still lacks one.
  if (host) host->SetEvents(&detail::WindowLayerHostEvents());
  // The previous host is neither destroyed nor told anything here; it goes back to the caller.
  // Passing null detaches the current host, after which presenting and syncing do nothing.
  host::Host* previous = detail::g_host.exchange(host, std::memory_order_acq_rel);
  if (host != previous) detail::ForgetScreenOverlay();
  detail::StartHostWait(host);
  return previous;
}
host::Host* CurrentHost() { return detail::g_host.load(std::memory_order_acquire); }
void PresentWindows() { detail::PresentThreadWindows(); }

// 0 stands for an unknown handle, a window without a composition and one the host has made no
// window for; callers can't tell these apart.
std::uint64_t HostWindowOf(HWND window) {
  std::shared_lock lock(detail::UserLock());
  const detail::WindowRecord* record = detail::FindWindowRecordLocked(window);
  return record && record->composition ? record->composition->hostWindow.load() : 0;
}

}  // namespace platform
