// The painting protocol: update regions, WM_PAINT, BeginPaint/EndPaint, RedrawWindow and the
// device contexts of windows.
#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <utility>

#include "../gdi/GdiInternal.h"
#include "../threading/ThreadState.h"
#include "Composition.h"
#include "ScreenDc.h"
#include "WindowManager.h"
#include "win32/Gdi.h"
#include "win32/LastError.h"
#include "win32/Threads.h"

namespace platform::detail {
namespace {

// Moves the window's rectangle to the origin, which gives its extent in its own window
// coordinates: a rect of {100, 50, 400, 250} becomes {0, 0, 300, 200}.
RECT WholeWindow(const WindowRecord& record) {
  return RECT{0, 0, record.rect.right - record.rect.left, record.rect.bottom - record.rect.top};
}

// RDW_ALLCHILDREN wins if both child flags are given. With neither, the style decides: a
// WS_CLIPCHILDREN parent leaves its children out, because it does not draw over them.
bool ChildrenIncluded(const WindowRecord& record, UINT flags) {
  if (flags & RDW_ALLCHILDREN) return true;
  if (flags & RDW_NOCHILDREN) return false;
  return !(record.style & WS_CLIPCHILDREN);
}

// `region` in the window coordinates of `record`, moved into those of its child.
gdi::Region ToChild(const WindowRecord& record, const WindowRecord& child, const gdi::Region& region) {
  // A child's rect is relative to its parent's client area, so both offsets come off. With the
  // client area at (4, 24) and the child at (10, 10), the point (20, 40) becomes (6, 6).
  return region.Offsetted(-(record.client.left + child.rect.left), -(record.client.top + child.rect.top));
}

// Counts the steps up the parent chain, so a window without a parent has depth 0. The walk reads
// other records, so the user lock must be held.
int Depth(const WindowRecord& record) {
  int depth = 0;
  for (const WindowRecord* current = &record; (current = ParentLocked(*current));) ++depth;
  return depth;
}

// Top-level and message-only windows are left out, whatever their extended style says.
bool IsTransparentChild(const WindowRecord& record) {
  return (record.exStyle & WS_EX_TRANSPARENT) && !IsTopLevel(record) && !record.messageOnly;
}

// Whether a sibling beneath this transparent window still has to paint: the transparent one
// waits for it, so that what the sibling paints shows through.
bool WaitsForSiblingBeneath(const WindowRecord& record) {
  if (!IsTransparentChild(record)) return false;
  const std::vector<HWND>* siblings = SiblingsLocked(record);
  if (!siblings) return false;
  // Siblings are listed front to back, so the entries after this window lie beneath it.
  auto it = std::find(siblings->begin(), siblings->end(), record.handle);
  if (it == siblings->end()) return false;
  for (++it; it != siblings->end(); ++it) {
    const WindowRecord* beneath = FindWindowRecordLocked(*it);
    // A sibling of another thread is not waited for: it is painted from that thread's own queue,
    // which this thread cannot move forward.
    if (beneath && beneath->inPaintList && beneath->threadId == record.threadId) return true;
  }
  return false;
}

}  // namespace

// A sibling beneath paints through transparent windows in front of it, so those paint again
// over what it painted.
void InvalidateTransparentAboveLocked(WindowRecord& record, const gdi::Region& area) {
  const std::vector<HWND>* siblings = SiblingsLocked(record);
  if (!siblings || IsTopLevel(record)) return;
  // `area` is in window coordinates of `record`. Adding its position gives the parent's client
  // coordinates, which all siblings share and in which their rects are stored.
  const gdi::Region inParent = area.Offsetted(record.rect.left, record.rect.top);
  for (HWND handle : *siblings) {
    // The list runs front to back, so everything in front has been seen once the window itself
    // turns up.
    if (handle == record.handle) break;
    WindowRecord* above = FindWindowRecordLocked(handle);
    if (!above || !IsTransparentChild(*above) || !(above->style & WS_VISIBLE)) continue;
    if (!inParent.Overlaps(above->rect)) continue;
    // InvalidateLocked calls back into this function for the window above, but that call looks
    // only at siblings still further in front, so the recursion ends.
    InvalidateLocked(*above, inParent.Offsetted(-above->rect.left, -above->rect.top),
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
}

// Keeps inPaintList and the queue's paintList in step with what the window owes. It has to run
// after every change to the update region or internalPaint, or the window would miss its WM_PAINT
// or go on getting it.
void UpdatePaintListLocked(WindowRecord& record) {
  const bool needs = (!record.update.empty() || record.internalPaint) && IsVisibleLocked(record);
  // Acting only on a change keeps a handle from entering the list twice.
  if (needs == record.inPaintList || !record.queue) return;
  record.inPaintList = needs;
  auto& list = record.queue->paintList;
  if (needs) {
    list.push_back(record.handle);
    // The owning thread may be asleep waiting for messages and would not notice the new entry by
    // itself. The current thread is plainly awake.
    if (record.threadId != GetCurrentThreadId()) record.queue->Wake();
  } else {
    std::erase(list, record.handle);
  }
}

// Adds `region`, given in window coordinates, to the update region after clipping it to what the
// window can show, then carries the clipped area to the children. The caller holds the user lock
// exclusively.
void InvalidateLocked(WindowRecord& record, const gdi::Region& region, UINT flags) {
  // A hidden window collects no update region, and neither do its children through this call.
  if (record.messageOnly || !IsVisibleLocked(record)) return;
  gdi::Region area = gdi::Region::Combine(region, gdi::Region(WholeWindow(record)), gdi::RegionOp::And);
  if (record.windowRegion) area = gdi::Region::Combine(area, *record.windowRegion, gdi::RegionOp::And);
  // Without RDW_FRAME the border and caption stay out of the update region, even if `region`
  // covers them.
  if (!(flags & RDW_FRAME)) area = gdi::Region::Combine(area, gdi::Region(record.client), gdi::RegionOp::And);
  if (flags & RDW_INVALIDATE) {
    if (!area.empty()) {
      record.update = gdi::Region::Combine(record.update, area, gdi::RegionOp::Or);
      // The erase request is only ever added here. A later invalidation without RDW_ERASE leaves
      // an earlier request standing, and it then applies to the whole update region.
      if (flags & RDW_ERASE) record.eraseNeeded = true;
      // The frame is owed only if some of the area lies outside the client area. An invalid
      // rectangle wholly inside it causes no WM_NCPAINT, even with RDW_FRAME.
      if ((flags & RDW_FRAME) &&
          !gdi::Region::Combine(area, gdi::Region(record.client), gdi::RegionOp::Diff).empty())
        record.frameNeeded = true;
    }
  }
  // An internal paint needs no invalid area, so it is recorded even if clipping left nothing.
  if (flags & RDW_INTERNALPAINT) record.internalPaint = true;
  if ((flags & RDW_INVALIDATE) && !area.empty()) InvalidateTransparentAboveLocked(record, area);
  if (ChildrenIncluded(record, flags)) {
    // Children are visited even when `area` is empty, since RDW_INTERNALPAINT has to reach them
    // too.
    for (HWND handle : record.children) {
      WindowRecord* child = FindWindowRecordLocked(handle);
      if (child && (child->style & WS_VISIBLE)) InvalidateLocked(*child, ToChild(record, *child, area), flags);
    }
  }
  // The children have already been entered by now, so a child can precede its parent in the list.
  // NextPaintWindow makes up for that by comparing depths.
  UpdatePaintListLocked(record);
}

// Takes `region`, in window coordinates, out of the update region, and likewise for the children
// that `flags` include. The caller holds the user lock exclusively.
void ValidateLocked(WindowRecord& record, const gdi::Region& region, UINT flags) {
  record.update = gdi::Region::Combine(record.update, region, gdi::RegionOp::Diff);
  // With nothing left to paint, background and frame requests have no area to apply to.
  // internalPaint stays, because it does not depend on an area, and still keeps the window in the
  // paint list.
  if (record.update.empty()) {
    record.eraseNeeded = false;
    record.frameNeeded = false;
  }
  // These flags drop the whole request, even where part of the update region remains.
  if (flags & RDW_NOERASE) record.eraseNeeded = false;
  if (flags & RDW_NOFRAME) record.frameNeeded = false;
  if (flags & RDW_NOINTERNALPAINT) record.internalPaint = false;
  if (ChildrenIncluded(record, flags)) {
    for (HWND handle : record.children) {
      // Unlike invalidation, this reaches hidden children as well.
      if (WindowRecord* child = FindWindowRecordLocked(handle)) ValidateLocked(*child, ToChild(record, *child, region), flags);
    }
  }
  UpdatePaintListLocked(record);
}

// Picks the window of the current thread that should get the next WM_PAINT: the one nearest the
// root, and the earliest entry among equals. It does not take the window off the list; BeginPaint
// or a validation does that, so an unpainted window is found again.
bool NextPaintWindow(const RetrieveFilter& filter, HWND* out) {
  MessageQueue* queue = CurrentQueue();
  if (!queue) return false;
  std::shared_lock lock(UserLock());
  const WindowRecord* best = nullptr;
  const WindowRecord* waiting = nullptr;  // taken when the filter leaves only waiting windows
  int bestDepth = 0;
  for (HWND handle : queue->paintList) {
    if (!filter.TakesWindow(handle)) continue;
    const WindowRecord* record = FindWindowRecordLocked(handle);
    if (!record) continue;
    // Held back so that the sibling beneath paints first, but remembered in case nothing else
    // qualifies.
    if (WaitsForSiblingBeneath(*record)) {
      if (!waiting) waiting = record;
      continue;
    }
    const int depth = Depth(*record);
    // With a child of depth 2 listed before its parent of depth 1, the child is taken first and
    // then replaced by the parent.
    if (!best || depth < bestDepth) {
      best = record;
      bestDepth = depth;
    }
  }
  // The sibling being waited for may be shut out by the filter. Without this fallback, the caller
  // would be told that nothing needs painting.
  if (!best) best = waiting;
  if (!best) return false;
  // `out` may be null when the caller only wants to know whether a paint is due.
  if (out) *out = best->handle;
  return true;
}

}  // namespace platform::detail

using namespace platform::detail;
namespace gdi = platform::gdi;

namespace {

// Which window each window DC belongs to.
struct WindowDcs {
  std::mutex lock;  // a leaf
  // MakeWindowDc adds the entries and ReleaseDC removes them, so an entry also marks the DC as one
  // that is still to be released.
  std::unordered_map<HDC, HWND> owners;
};

WindowDcs& Dcs() {
  // Allocated once and not deleted, so the map stays usable while other static objects are being
  // destroyed at exit.
  static WindowDcs* dcs = new WindowDcs;
  return *dcs;
}


// A view of the root window's surface at the window's client (or window) origin, drawing only
// inside `visible` (root coordinates). The caller holds the user lock exclusively.
HDC MakeWindowDc(WindowRecord& record, bool client, const gdi::Region& visible) {
  // A child window draws on the surface of its root window, so the DC differs from the root's only
  // in origin and clipping.
  WindowRecord& root = RootLocked(record);
  std::shared_ptr<gdi::Surface> surface = EnsureSurfaceLocked(root);
  POINT origin = OffsetInRootLocked(record);
  if (client) {
    origin.x += record.client.left;
    origin.y += record.client.top;
  }
  // The clip region moves from root to DC coordinates. A window at (30, 40) in the root with its
  // client area at (4, 24) has the origin (34, 64), so that root point becomes (0, 0).
  HDC hdc = gdi::CreateViewDC(surface, origin, visible.Offsetted(-origin.x, -origin.y));
  // Drawing through this DC has to reach the root's composition as damage, or the changed pixels
  // would go unnoticed there.
  if (auto dc = gdi::DeviceContextFromHandle(hdc); dc && root.composition) dc->SetDamageSink(root.composition);
  std::lock_guard lock(Dcs().lock);
  Dcs().owners[hdc] = record.handle;
  return hdc;
}

// The region of `hrgn`, or null.
std::optional<gdi::Region> RegionOf(HRGN hrgn, const char* caller) {
  if (!hrgn) return std::nullopt;
  auto object = gdi::RegionFrom(hrgn, caller);
  if (!object) return std::nullopt;
  return object->region;
}

// Client coordinates (rect or region; both null: the whole client area, or the whole window
// with RDW_FRAME) to window coordinates.
gdi::Region AreaOf(const WindowRecord& record, const RECT* rect, const std::optional<gdi::Region>& region, UINT flags) {
  // A region takes precedence over a rectangle. With the client area at (4, 24), client point (0,
  // 0) becomes window point (4, 24).
  if (region) return region->Offsetted(record.client.left, record.client.top);
  if (rect)
    return gdi::Region(RECT{rect->left + record.client.left, rect->top + record.client.top,
                            rect->right + record.client.left, rect->bottom + record.client.top});
  // Only this case covers the frame by itself; a given rectangle or region does so only where it
  // extends past the client area.
  if (flags & RDW_FRAME) return gdi::Region(RECT{0, 0, record.rect.right - record.rect.left, record.rect.bottom - record.rect.top});
  return gdi::Region(record.client);
}

// What WM_NCPAINT is told to paint: the invalid part of the frame.
struct FramePaint {
  bool needed = false;
  // Selects the plain wParam of 1, in which case `screen` stays empty.
  bool whole = false;
  gdi::Region screen;  // the part, in screen coordinates, when not whole
};

// Takes the window's frame request; the caller holds the user lock exclusively.
FramePaint TakeFramePaintLocked(WindowRecord& record) {
  FramePaint paint;
  // Reading and clearing in one step means that one request leads to one WM_NCPAINT. The update
  // region must still be intact here, since the part to paint is worked out from it.
  paint.needed = std::exchange(record.frameNeeded, false);
  if (!paint.needed) return paint;
  gdi::Region ring = gdi::Region::Combine(gdi::Region(WholeWindow(record)), gdi::Region(record.client), gdi::RegionOp::Diff);
  if (record.windowRegion) ring = gdi::Region::Combine(ring, *record.windowRegion, gdi::RegionOp::And);
  const gdi::Region part = gdi::Region::Combine(record.update, ring, gdi::RegionOp::And);
  // An empty part means the frame was asked for but is no longer in the update region, so all of
  // it is painted. In a 300 by 200 window with client area {4, 24, 296, 196}, an update of {0, 0,
  // 300, 24} leaves the sides and bottom of the ring uncovered, so only that strip is reported.
  paint.whole = part.empty() || gdi::Region::Combine(ring, part, gdi::RegionOp::Diff).empty();
  if (!paint.whole) {
    const POINT origin = ScreenOriginLocked(record);
    paint.screen = part.Offsetted(origin.x, origin.y);
  }
  return paint;
}

// WM_NCPAINT's wParam is 1 for the whole frame, else a region (screen coordinates) that lives
// as long as the message.
void SendNcPaint(HWND window, const FramePaint& paint) {
  // Callers must have let go of the user lock, because the window procedure may call GetDC or
  // other functions here that take it.
  if (!paint.needed) return;
  if (paint.whole) {
    SendMessage(window, WM_NCPAINT, 1, 0);
    return;
  }
  // Created empty just to obtain a handle; the real shape is put in on the next line.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  if (auto object = gdi::RegionFrom(region, "WM_NCPAINT")) object->region = paint.screen;
  SendMessage(window, WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
  DeleteObject(region);
}

// Sends WM_NCPAINT and WM_ERASEBKGND that the window still owes, without painting.
void EraseNow(HWND window) {
  bool erase = false;
  FramePaint frame;
  {
    std::unique_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) return;
    frame = TakeFramePaintLocked(*record);
    erase = record->eraseNeeded && !record->update.empty();
    // Cleared before the message goes out, so that BeginPaint does not erase the same area again
    // and a new request made meanwhile is kept.
    record->eraseNeeded = false;
  }
  SendNcPaint(window, frame);
  if (erase) {
    HDC hdc = nullptr;
    {
      std::unique_lock lock(UserLock());
      // The window is looked up again because the WM_NCPAINT handler ran without the lock and may
      // have destroyed it.
      WindowRecord* record = FindWindowRecordLocked(window);
      if (!record) return;
      const POINT offset = OffsetInRootLocked(*record);
      gdi::Region visible = VisibleRegionLocked(*record, Area::Client, (record->style & WS_CLIPCHILDREN) != 0);
      // Erasing is confined to the invalid area. The update region itself is left alone, so
      // WM_PAINT still follows.
      visible = gdi::Region::Combine(visible, record->update.Offsetted(offset.x, offset.y), gdi::RegionOp::And);
      hdc = MakeWindowDc(*record, true, visible);
    }
    SendMessage(window, WM_ERASEBKGND, WPARAM(hdc), 0);
    ReleaseDC(window, hdc);
  }
}

// Paints the window now if it needs it, then (with children) its descendants, parents first;
// transparent children after every sibling beneath them, so that what those paint shows through.
void PaintNow(HWND window, bool children) {
  bool needs = false;
  // The handles are copied under the lock and used after it is released, as paint handlers may
  // create or destroy windows. A child that is gone by its turn is skipped by the lookup in its
  // own call.
  std::vector<HWND> kids, transparentKids;
  {
    std::shared_lock lock(UserLock());
    const WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) return;
    needs = record->inPaintList;
    if (children) {
      for (HWND handle : record->children) {
        const WindowRecord* kid = FindWindowRecordLocked(handle);
        if (kid && IsTransparentChild(*kid)) {
          transparentKids.push_back(handle);
        } else {
          kids.push_back(handle);
        }
      }
    }
  }
  if (needs) SendMessage(window, WM_PAINT, 0, 0);
  // Descendants are visited even if this window had nothing to paint, since they may have update
  // regions of their own.
  for (HWND kid : kids) PaintNow(kid, true);
  // Back to front: a transparent child paints after the transparent ones beneath it too.
  for (auto it = transparentKids.rbegin(); it != transparentKids.rend(); ++it) PaintNow(*it, true);
}

}  // namespace

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
  // Without a specific window, the call covers the current thread's top-level windows in full,
  // frames and children included; the rectangle and region are ignored.
  if (window == nullptr || window == GetDesktopWindow()) {
    std::vector<HWND> tops;
    {
      std::shared_lock lock(UserLock());
      for (HWND top : TopLevelsLocked()) {
        const WindowRecord* record = FindWindowRecordLocked(top);
        if (record && record->threadId == GetCurrentThreadId()) tops.push_back(top);
      }
    }
    // Runs after the lock is released, because the nested call takes it exclusively.
    for (HWND top : tops) RedrawWindow(top, nullptr, nullptr, flags | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
  }
  const std::optional<gdi::Region> given = RegionOf(region, "RedrawWindow");
  {
    std::unique_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    const gdi::Region area = AreaOf(*record, rect, given, flags);
    if (flags & (RDW_INVALIDATE | RDW_INTERNALPAINT)) InvalidateLocked(*record, area, flags);
    // If only the internal paint is being cancelled, an empty region is passed so that no invalid
    // area gets validated along the way.
    if (flags & (RDW_VALIDATE | RDW_NOINTERNALPAINT)) ValidateLocked(*record, (flags & RDW_VALIDATE) ? area : gdi::Region(), flags);
  }
  if (flags & RDW_UPDATENOW) {
    // RDW_UPDATENOW goes before RDW_ERASENOW, as BeginPaint sends the frame and background
    // messages itself. The record is looked up afresh because the lock was dropped in between.
    std::shared_lock lock(UserLock());
    const WindowRecord* record = FindWindowRecordLocked(window);
    const bool children = record && ChildrenIncluded(*record, flags);
    // PaintNow takes the lock itself and sends messages, so it must not be held here.
    lock.unlock();
    PaintNow(window, children);
    platform::PresentWindows();
  } else if (flags & RDW_ERASENOW) {
    EraseNow(window);
  }
  return TRUE;
}

// A null rectangle means the whole client area. Passing FALSE for `erase` does not withdraw an
// erase request that is already pending.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  return RedrawWindow(window, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase) {
  if (!region) return InvalidateRect(window, nullptr, erase);
  return RedrawWindow(window, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

// Children keep their update regions. Validating with a null rectangle also cancels a pending
// internal paint, which would otherwise still bring a WM_PAINT.
BOOL ValidateRect(HWND window, const RECT* rect) {
  return RedrawWindow(window, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN | (rect ? 0 : RDW_NOINTERNALPAINT));
}

// A given region leaves a pending internal paint in place; a null one cancels it by way of
// ValidateRect.
BOOL ValidateRgn(HWND window, HRGN region) {
  if (!region) return ValidateRect(window, nullptr);
  return RedrawWindow(window, nullptr, region, RDW_VALIDATE | RDW_NOCHILDREN);
}

// Reports the bounds of the invalid client area without validating it. With no such area the
// rectangle comes back as all zeros and the result is FALSE.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase) {
  RECT bounds{};
  {
    std::shared_lock lock(UserLock());
    const WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    const gdi::Region inClient = gdi::Region::Combine(record->update, gdi::Region(record->client), gdi::RegionOp::And);
    if (!inClient.empty()) {
      bounds = inClient.bounds();
      // From window to client coordinates: with the client area at (4, 24), bounds of {10, 30, 50,
      // 60} become {6, 6, 46, 36}.
      bounds.left -= record->client.left;
      bounds.right -= record->client.left;
      bounds.top -= record->client.top;
      bounds.bottom -= record->client.top;
    }
  }
  if (rect) *rect = bounds;
  const bool any = bounds.right > bounds.left && bounds.bottom > bounds.top;
  // EraseNow takes the user lock exclusively, so it has to wait until the shared lock above is
  // gone.
  if (any && erase) EraseNow(window);
  return any ? TRUE : FALSE;
}

// Overwrites the shape of the caller's existing region with the invalid client area in client
// coordinates. The update region stays as it is.
int GetUpdateRgn(HWND window, HRGN region, BOOL erase) {
  auto object = gdi::RegionFrom(region, "GetUpdateRgn");
  if (!object) return ERROR;
  {
    std::shared_lock lock(UserLock());
    const WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return ERROR;
    }
    object->region = gdi::Region::Combine(record->update, gdi::Region(record->client), gdi::RegionOp::And)
                         .Offsetted(-record->client.left, -record->client.top);
  }
  if (erase && !object->region.empty()) EraseNow(window);
  return object->region.Complexity();
}

// Sends WM_PAINT directly, without going through the message queue, and only if the window is in
// the paint list. Children are not painted.
BOOL UpdateWindow(HWND window) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  PaintNow(window, false);
  platform::PresentWindows();
  return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  if (!paint) return nullptr;
  *paint = PAINTSTRUCT{};
  FramePaint frame;
  {
    std::unique_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // Must come before the update region is emptied below, because the invalid part of the frame
    // is derived from it.
    frame = TakeFramePaintLocked(*record);
  }
  SendNcPaint(window, frame);
  HideCaretForPaint(window);
  HDC hdc = nullptr;
  bool erase = false;
  {
    std::unique_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(window);
    // The WM_NCPAINT handler may have destroyed the window. `paint->hdc` is still null then, so
    // EndPaint returns FALSE for this structure.
    if (!record) return nullptr;
    const gdi::Region painted = gdi::Region::Combine(record->update, gdi::Region(record->client), gdi::RegionOp::And);
    erase = record->eraseNeeded && !painted.empty();
    // Emptied before the background is erased and the caller draws, so whatever is invalidated
    // from here on counts towards the next WM_PAINT and is not lost.
    record->update = gdi::Region();
    record->eraseNeeded = false;
    record->internalPaint = false;
    UpdatePaintListLocked(*record);
    const POINT offset = OffsetInRootLocked(*record);
    gdi::Region visible = VisibleRegionLocked(*record, Area::Client, (record->style & WS_CLIPCHILDREN) != 0);
    // The visible region is in root coordinates and `painted` in window coordinates, so the latter
    // is shifted before the two are intersected.
    visible = gdi::Region::Combine(visible, painted.Offsetted(offset.x, offset.y), gdi::RegionOp::And);
    hdc = MakeWindowDc(*record, true, visible);
    // After a purely internal paint nothing is invalid: rcPaint stays all zeros and the DC's clip
    // region is empty.
    if (!painted.empty()) {
      paint->rcPaint = painted.bounds();
      paint->rcPaint.left -= record->client.left;
      paint->rcPaint.right -= record->client.left;
      paint->rcPaint.top -= record->client.top;
      paint->rcPaint.bottom -= record->client.top;
    }
  }
  paint->hdc = hdc;
  // fErase is TRUE only if an erase was due and the handler returned 0, which leaves the
  // background to the caller. A nonzero answer means it has been erased.
  paint->fErase = erase ? (SendMessage(window, WM_ERASEBKGND, WPARAM(hdc), 0) == 0 ? TRUE : FALSE) : FALSE;
  return hdc;
}

// Has no validating to do, since BeginPaint already emptied the update region. It gives back the
// DC and undoes the hiding of the caret.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!paint || !paint->hdc) return FALSE;
  ReleaseDC(window, paint->hdc);
  ShowCaretAfterPaint(window);
  return TRUE;
}

// Makes a DC for the visible part of the window. Unlike BeginPaint, it neither clips to the update
// region nor changes it.
HDC GetDCEx(HWND window, HRGN clip, DWORD flags) {
  if (window == nullptr || window == GetDesktopWindow()) return CreateScreenDc();
  const std::optional<gdi::Region> given = RegionOf(clip, "GetDCEx");
  std::unique_lock lock(UserLock());
  WindowRecord* record = FindWindowRecordLocked(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const bool client = !(flags & DCX_WINDOW);
  const bool clipChildren = (flags & DCX_CLIPCHILDREN) || (record->style & WS_CLIPCHILDREN);
  gdi::Region visible = VisibleRegionLocked(*record, client ? Area::Client : Area::Window, clipChildren);
  // A region passed without either flag has no effect. If both are set, intersecting wins.
  if (given && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
    // The region is in screen coordinates.
    const WindowRecord& root = RootLocked(*record);
    // With the root window at (100, 50), the screen point (120, 80) becomes (20, 30) in the root.
    const gdi::Region inRoot = given->Offsetted(-root.rect.left, -root.rect.top);
    visible = gdi::Region::Combine(visible, inRoot, (flags & DCX_INTERSECTRGN) ? gdi::RegionOp::And : gdi::RegionOp::Diff);
  }
  return MakeWindowDc(*record, client, visible);
}

// DCX_CACHE changes nothing in GetDCEx: a DC is set up on every call and needs its own ReleaseDC.
HDC GetDC(HWND window) { return GetDCEx(window, nullptr, DCX_CACHE); }
HDC GetWindowDC(HWND window) { return GetDCEx(window, nullptr, DCX_CACHE | DCX_WINDOW); }

// The window argument is ignored, as the DC alone identifies the entry. Releasing a window DC a
// second time finds no entry and returns 0.
int ReleaseDC(HWND, HDC hdc) {
  if (ReleaseScreenDc(hdc)) return 1;
  {
    std::lock_guard lock(Dcs().lock);
    // The entry goes before the DC is deleted. The other way round, a new DC that received the
    // same handle value could lose its entry.
    if (!Dcs().owners.erase(hdc)) return 0;
  }
  DeleteDC(hdc);
  return 1;
}

// Knows the DCs made by MakeWindowDc, including those from BeginPaint, until they are released.
// For others it returns null.
HWND WindowFromDC(HDC hdc) {
  std::lock_guard lock(Dcs().lock);
  auto it = Dcs().owners.find(hdc);
  return it == Dcs().owners.end() ? nullptr : it->second;
}
