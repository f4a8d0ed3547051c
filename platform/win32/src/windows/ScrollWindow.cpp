// Scrolling pixels on the retained surface: ScrollDC, ScrollWindowEx and ScrollWindow. What the
// scroll uncovers, and what came from hidden or invalid pixels, is handed back as the update.
#include <shared_mutex>
#include <vector>

#include "../gdi/GdiInternal.h"
#include "InputState.h"
#include "WindowManager.h"
#include "win32/Gdi.h"
#include "win32/LastError.h"
#include "win32/ScopedSaveDC.h"

using namespace platform::detail;
namespace gdi = platform::gdi;

namespace {

gdi::Region RectRegion(const RECT* rect, const RECT& fallback) { return gdi::Region(rect ? *rect : fallback); }

// Hands the update to the caller's region and rectangle; answers its kind.
int AnswerUpdate(const gdi::Region& update, HRGN region, RECT* rect) {
  if (region) {
    if (auto object = gdi::RegionFrom(region, "scroll update")) object->region = update;
  }
  if (rect) *rect = update.empty() ? RECT{} : update.bounds();
  return update.Complexity();
}

// Moves the pixels that land in `moved` (the DC's coordinates) by dx, dy: one copy limited to
// that region, read from a snapshot, so overlapping parts read the old pixels.
void MovePixels(HDC hdc, const gdi::Region& moved, int dx, int dy) {
  if (moved.empty()) return;
  platform::ScopedSaveDC saved(hdc);
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  if (auto object = gdi::RegionFrom(shape, "scrolling")) object->region = moved;
  ExtSelectClipRgn(hdc, shape, RGN_AND);
  DeleteObject(shape);
  const RECT b = moved.bounds();
  BitBlt(hdc, b.left, b.top, b.right - b.left, b.bottom - b.top, hdc, b.left - dx, b.top - dy, SRCCOPY);
}

}  // namespace

BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect) {
  RECT box{};
  if (GetClipBox(hdc, &box) == ERROR) return FALSE;
  const gdi::Region source = gdi::Region::Combine(RectRegion(scroll, box), gdi::Region(box), gdi::RegionOp::And);
  const gdi::Region area = gdi::Region::Combine(RectRegion(clip, box), gdi::Region(box), gdi::RegionOp::And);
  const gdi::Region moved = gdi::Region::Combine(source.Offsetted(dx, dy), area, gdi::RegionOp::And);
  MovePixels(hdc, moved, dx, dy);
  const gdi::Region uncovered = gdi::Region::Combine(
      gdi::Region::Combine(source, area, gdi::RegionOp::And), moved, gdi::RegionOp::Diff);
  AnswerUpdate(uncovered, update, updateRect);
  return TRUE;
}

int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect,
                   UINT flags) {
  gdi::Region visible, source, area, moved, invalid;
  std::vector<HWND> children;
  {
    std::unique_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return ERROR;
    }
    const RECT client{0, 0, record->client.right - record->client.left, record->client.bottom - record->client.top};
    const POINT offset = OffsetInRootLocked(*record);
    // What of the client area shows (children apart), in client coordinates.
    visible = VisibleRegionLocked(*record, Area::Client, true)
                  .Offsetted(-(offset.x + record->client.left), -(offset.y + record->client.top));
    source = gdi::Region::Combine(RectRegion(scroll, client), gdi::Region(client), gdi::RegionOp::And);
    area = gdi::Region::Combine(source, RectRegion(clip, client), gdi::RegionOp::And);
    // Pixels move only from where they were valid and shown to where they show.
    const gdi::Region inWindow = record->update.Offsetted(-record->client.left, -record->client.top);
    const gdi::Region valid = gdi::Region::Combine(gdi::Region::Combine(source, visible, gdi::RegionOp::And), inWindow,
                                                   gdi::RegionOp::Diff);
    moved = gdi::Region::Combine(gdi::Region::Combine(valid.Offsetted(dx, dy), area, gdi::RegionOp::And), visible,
                                 gdi::RegionOp::And);
    invalid = gdi::Region::Combine(area, moved, gdi::RegionOp::Diff);
    // The window's own update region inside the scrolled part moves with the pixels.
    const gdi::Region pending = gdi::Region::Combine(inWindow, source, gdi::RegionOp::And);
    if (!pending.empty()) {
      const gdi::Region kept = gdi::Region::Combine(inWindow, pending, gdi::RegionOp::Diff);
      const gdi::Region shifted = gdi::Region::Combine(pending.Offsetted(dx, dy), area, gdi::RegionOp::And);
      record->update = gdi::Region::Combine(kept, shifted, gdi::RegionOp::Or).Offsetted(record->client.left, record->client.top);
      UpdatePaintListLocked(*record);
    }
    if (flags & SW_SCROLLCHILDREN) {
      for (HWND handle : record->children) {
        const WindowRecord* child = FindWindowRecordLocked(handle);
        if (child && (!scroll || source.Overlaps(child->rect))) children.push_back(handle);
      }
    }
  }
  if (!moved.empty()) {
    HDC hdc = GetDCEx(window, nullptr, DCX_CACHE | DCX_CLIPCHILDREN);
    MovePixels(hdc, moved, dx, dy);
    ReleaseDC(window, hdc);
  }
  for (HWND child : children) {
    RECT rect;
    GetWindowRect(child, &rect);
    POINT at{rect.left, rect.top};
    ScreenToClient(window, &at);
    SetWindowPos(child, nullptr, at.x + dx, at.y + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if ((flags & SW_INVALIDATE) && !invalid.empty()) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (auto object = gdi::RegionFrom(region, "ScrollWindowEx")) object->region = invalid;
    RedrawWindow(window, nullptr, region, RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0) | RDW_ALLCHILDREN);
    DeleteObject(region);
  }
  return AnswerUpdate(invalid, update, updateRect);
}

BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip) {
  return ScrollWindowEx(window, dx, dy, scroll, clip, nullptr, nullptr,
                        SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN)) != ERROR;
}
