// The window tree: parents, owners, z-order, geometry and what of a window can be seen.
#include <algorithm>
#include <shared_mutex>

#include <strings.h>

#include "WindowManager.h"
#include "host/Host.h"
#include "win32/LastError.h"
#include "win32/Threads.h"

namespace platform::detail {

bool IsTopLevel(const WindowRecord& record) { return !record.messageOnly && record.parent == nullptr; }

WindowRecord* ParentLocked(const WindowRecord& record) {
  if (record.parent == nullptr || record.parent == HWND_MESSAGE) return nullptr;
  return FindWindowRecordLocked(record.parent);
}

WindowRecord& RootLocked(WindowRecord& record) {
  WindowRecord* current = &record;
  while (WindowRecord* parent = ParentLocked(*current)) current = parent;
  return *current;
}

POINT OffsetInRootLocked(const WindowRecord& record) {
  POINT offset{0, 0};
  const WindowRecord* current = &record;
  while (const WindowRecord* parent = ParentLocked(*current)) {
    offset.x += current->rect.left + parent->client.left;
    offset.y += current->rect.top + parent->client.top;
    current = parent;
  }
  return offset;
}

POINT ScreenOriginLocked(const WindowRecord& record) {
  POINT offset = OffsetInRootLocked(record);
  const WindowRecord& root = RootLocked(const_cast<WindowRecord&>(record));
  return POINT{offset.x + root.rect.left, offset.y + root.rect.top};
}

bool IsVisibleLocked(const WindowRecord& record) {
  if (record.messageOnly) return false;
  const WindowRecord* current = &record;
  for (;;) {
    if (!(current->style & WS_VISIBLE)) return false;
    const WindowRecord* parent = ParentLocked(*current);
    if (!parent) return true;
    current = parent;
  }
}

std::vector<HWND>* SiblingsLocked(const WindowRecord& record) {
  if (WindowRecord* parent = ParentLocked(record)) return &parent->children;
  if (record.parent == HWND_MESSAGE || record.messageOnly) return nullptr;
  return &TopLevelsLocked();
}

namespace {

bool IsTopmost(HWND window) {
  const WindowRecord* record = FindWindowRecordLocked(window);
  return record && (record->exStyle & WS_EX_TOPMOST);
}

}  // namespace

void UnlinkLocked(WindowRecord& record) {
  if (std::vector<HWND>* siblings = SiblingsLocked(record)) std::erase(*siblings, record.handle);
}

namespace {

// Owned windows stay in front of their owners, as dialogs and popups in front of their forms.
void KeepOwnedInFrontLocked(std::vector<HWND>& order) {
  for (std::size_t pass = 0; pass < order.size(); ++pass) {
    bool moved = false;
    for (std::size_t i = 0; i < order.size(); ++i) {
      const WindowRecord* record = FindWindowRecordLocked(order[i]);
      if (!record || !record->owner) continue;
      auto owner = std::find(order.begin(), order.end(), record->owner);
      if (owner == order.end() || std::size_t(owner - order.begin()) > i) continue;
      const HWND handle = order[i];
      order.erase(order.begin() + std::ptrdiff_t(i));
      order.insert(std::find(order.begin(), order.end(), record->owner), handle);
      moved = true;
    }
    if (!moved) return;
  }
}

}  // namespace

void LinkLocked(WindowRecord& record, HWND insertAfter) {
  std::vector<HWND>* siblings = SiblingsLocked(record);
  if (!siblings) return;
  std::erase(*siblings, record.handle);
  const bool topLevel = IsTopLevel(record);
  if (topLevel && insertAfter == HWND_TOPMOST) record.exStyle |= WS_EX_TOPMOST;
  if (topLevel && (insertAfter == HWND_NOTOPMOST || insertAfter == HWND_BOTTOM)) record.exStyle &= ~WS_EX_TOPMOST;
  // Where the window's band starts: topmost windows stay in front of the others.
  auto firstNonTopmost = std::find_if(siblings->begin(), siblings->end(), [](HWND h) { return !IsTopmost(h); });
  const bool topmost = topLevel && (record.exStyle & WS_EX_TOPMOST);
  if (insertAfter == HWND_BOTTOM) {
    siblings->push_back(record.handle);
  } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    siblings->insert(topmost || !topLevel ? siblings->begin() : firstNonTopmost, record.handle);
  } else {
    auto after = std::find(siblings->begin(), siblings->end(), insertAfter);
    if (after == siblings->end()) {
      siblings->insert(topmost || !topLevel ? siblings->begin() : firstNonTopmost, record.handle);
    } else {
      auto at = after + 1;
      if (topLevel && !topmost && at < firstNonTopmost) at = firstNonTopmost;
      siblings->insert(at, record.handle);
    }
  }
  if (topLevel) KeepOwnedInFrontLocked(*siblings);
}

namespace {

gdi::Region RectAndRegion(const WindowRecord& record, POINT at) {
  gdi::Region shape(RECT{at.x, at.y, at.x + (record.rect.right - record.rect.left),
                         at.y + (record.rect.bottom - record.rect.top)});
  if (record.windowRegion)
    shape = gdi::Region::Combine(shape, record.windowRegion->Offsetted(at.x, at.y), gdi::RegionOp::And);
  return shape;
}

// Whether the window placed at `at` can take anything from `visible`: most siblings of a
// form do not even touch each other, and their rectangles say so without a region operation.
bool Meets(const gdi::Region& visible, const WindowRecord& record, POINT at) {
  if (visible.empty()) return false;
  return visible.Overlaps(RECT{at.x, at.y, at.x + (record.rect.right - record.rect.left),
                               at.y + (record.rect.bottom - record.rect.top)});
}

}  // namespace

gdi::Region VisibleRegionLocked(const WindowRecord& record, Area area, bool clipChildren) {
  if (!IsVisibleLocked(record)) return gdi::Region();
  const POINT offset = OffsetInRootLocked(record);
  gdi::Region visible = RectAndRegion(record, offset);
  if (area == Area::Client) {
    const RECT client{offset.x + record.client.left, offset.y + record.client.top, offset.x + record.client.right,
                      offset.y + record.client.bottom};
    visible = gdi::Region::Combine(visible, gdi::Region(client), gdi::RegionOp::And);
  }
  if (clipChildren) {
    // A child shows only inside the client area: where it reaches over the frame, the frame stays.
    const gdi::Region clientArea(RECT{offset.x + record.client.left, offset.y + record.client.top,
                                      offset.x + record.client.right, offset.y + record.client.bottom});
    for (HWND handle : record.children) {
      const WindowRecord* child = FindWindowRecordLocked(handle);
      if (!child || !(child->style & WS_VISIBLE)) continue;
      const POINT at{offset.x + record.client.left + child->rect.left, offset.y + record.client.top + child->rect.top};
      if (!Meets(visible, *child, at)) continue;
      visible = gdi::Region::Combine(
          visible, gdi::Region::Combine(RectAndRegion(*child, at), clientArea, gdi::RegionOp::And), gdi::RegionOp::Diff);
    }
  }
  const WindowRecord* current = &record;
  POINT currentOffset = offset;
  while (const WindowRecord* parent = ParentLocked(*current)) {
    const POINT parentOffset{currentOffset.x - current->rect.left - parent->client.left,
                             currentOffset.y - current->rect.top - parent->client.top};
    const RECT parentClient{parentOffset.x + parent->client.left, parentOffset.y + parent->client.top,
                            parentOffset.x + parent->client.right, parentOffset.y + parent->client.bottom};
    visible = gdi::Region::Combine(visible, gdi::Region(parentClient), gdi::RegionOp::And);
    if (parent->windowRegion)
      visible = gdi::Region::Combine(visible, parent->windowRegion->Offsetted(parentOffset.x, parentOffset.y),
                                     gdi::RegionOp::And);
    if (current->style & WS_CLIPSIBLINGS) {
      for (HWND handle : parent->children) {
        if (handle == current->handle) break;
        const WindowRecord* sibling = FindWindowRecordLocked(handle);
        // A transparent sibling in front lets the window beneath paint through it.
        if (!sibling || !(sibling->style & WS_VISIBLE) || (sibling->exStyle & WS_EX_TRANSPARENT)) continue;
        const POINT at{parentClient.left + sibling->rect.left, parentClient.top + sibling->rect.top};
        if (!Meets(visible, *sibling, at)) continue;
        visible = gdi::Region::Combine(visible, RectAndRegion(*sibling, at), gdi::RegionOp::Diff);
      }
    }
    current = parent;
    currentOffset = parentOffset;
  }
  return visible;
}

}  // namespace platform::detail

using namespace platform::detail;

namespace {

// The desktop: a window of no class that stands for the screen.
const HWND kDesktop = reinterpret_cast<HWND>(std::uintptr_t(0xFFF0));  // below every window handle

RECT ScreenBounds() {
  if (platform::host::Host* host = platform::CurrentHost()) {
    RECT all{};
    bool first = true;
    for (const auto& monitor : host->Monitors()) {
      if (first) {
        all = monitor.bounds;
        first = false;
      } else {
        all.left = std::min(all.left, monitor.bounds.left);
        all.top = std::min(all.top, monitor.bounds.top);
        all.right = std::max(all.right, monitor.bounds.right);
        all.bottom = std::max(all.bottom, monitor.bounds.bottom);
      }
    }
    if (!first) return all;
  }
  return RECT{0, 0, 1024, 768};
}

// Runs `body` on the window's record under the shared user lock; FALSE for an unknown window.
template <class Body>
auto WithWindow(HWND window, Body&& body, decltype(body(std::declval<WindowRecord&>())) failed) {
  std::shared_lock lock(UserLock());
  WindowRecord* record = FindWindowRecordLocked(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return failed;
  }
  return body(*record);
}

// The client origin on the screen; the desktop's is (0, 0).
bool ClientOrigin(HWND window, POINT& origin) {
  if (window == nullptr || window == kDesktop) {
    origin = POINT{0, 0};
    return true;
  }
  return WithWindow(
      window,
      [&](WindowRecord& record) {
        const POINT screen = ScreenOriginLocked(record);
        origin = POINT{screen.x + record.client.left, screen.y + record.client.top};
        return true;
      },
      false);
}

}  // namespace

HWND GetDesktopWindow() { return kDesktop; }

HWND GetParent(HWND window) {
  return WithWindow(
      window,
      [](WindowRecord& record) -> HWND {
        if (record.parent == HWND_MESSAGE) return nullptr;
        if (record.parent) return record.parent;
        return (record.style & WS_POPUP) ? record.owner : nullptr;
      },
      HWND(nullptr));
}

HWND GetAncestor(HWND window, UINT flags) {
  return WithWindow(
      window,
      [flags](WindowRecord& record) -> HWND {
        switch (flags) {
          case GA_PARENT:
            if (record.parent == HWND_MESSAGE) return nullptr;
            return record.parent ? record.parent : kDesktop;
          case GA_ROOT:
            return RootLocked(record).handle;
          case GA_ROOTOWNER: {
            WindowRecord* current = &RootLocked(record);
            while (current->owner) {
              WindowRecord* owner = FindWindowRecordLocked(current->owner);
              if (!owner) break;
              current = &RootLocked(*owner);
            }
            return current->handle;
          }
          default:
            return nullptr;
        }
      },
      HWND(nullptr));
}

HWND GetWindow(HWND window, UINT command) {
  if (window == kDesktop && command == GW_CHILD) {
    std::shared_lock lock(UserLock());
    return TopLevelsLocked().empty() ? nullptr : TopLevelsLocked().front();
  }
  return WithWindow(
      window,
      [command](WindowRecord& record) -> HWND {
        if (command == GW_OWNER) return record.owner;
        if (command == GW_CHILD) return record.children.empty() ? nullptr : record.children.front();
        const std::vector<HWND>* siblings = SiblingsLocked(record);
        if (!siblings || siblings->empty()) return nullptr;
        auto it = std::find(siblings->begin(), siblings->end(), record.handle);
        switch (command) {
          case GW_HWNDFIRST:
            return siblings->front();
          case GW_HWNDLAST:
            return siblings->back();
          case GW_HWNDNEXT:
            return it == siblings->end() || it + 1 == siblings->end() ? nullptr : *(it + 1);
          case GW_HWNDPREV:
            return it == siblings->begin() || it == siblings->end() ? nullptr : *(it - 1);
          default:
            return nullptr;
        }
      },
      HWND(nullptr));
}

HWND GetTopWindow(HWND window) { return GetWindow(window ? window : kDesktop, GW_CHILD); }

BOOL IsChild(HWND parent, HWND window) {
  std::shared_lock lock(UserLock());
  const WindowRecord* record = FindWindowRecordLocked(window);
  while (record && (record->style & WS_CHILD)) {
    if (record->parent == parent) return TRUE;
    record = ParentLocked(*record);
  }
  return FALSE;
}

namespace {

void CollectDescendants(const WindowRecord& record, std::vector<HWND>& out) {
  for (HWND handle : record.children) {
    out.push_back(handle);
    if (const WindowRecord* child = FindWindowRecordLocked(handle)) CollectDescendants(*child, out);
  }
}

BOOL Visit(const std::vector<HWND>& windows, const WNDENUMPROC& callback) {
  for (HWND handle : windows) {
    if (IsWindow(handle) && !callback(handle)) return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL EnumWindows(const WNDENUMPROC& callback) {
  std::vector<HWND> windows;
  {
    std::shared_lock lock(UserLock());
    windows = TopLevelsLocked();
  }
  Visit(windows, callback);
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, const WNDENUMPROC& callback) {
  std::vector<HWND> windows;
  {
    std::shared_lock lock(UserLock());
    if (parent == nullptr || parent == kDesktop) {
      for (HWND top : TopLevelsLocked()) {
        windows.push_back(top);
        if (const WindowRecord* record = FindWindowRecordLocked(top)) CollectDescendants(*record, windows);
      }
    } else if (const WindowRecord* record = FindWindowRecordLocked(parent)) {
      CollectDescendants(*record, windows);
    }
  }
  Visit(windows, callback);
  return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, const WNDENUMPROC& callback) {
  std::vector<HWND> windows;
  {
    std::shared_lock lock(UserLock());
    for (HWND top : TopLevelsLocked()) {
      const WindowRecord* record = FindWindowRecordLocked(top);
      if (record && record->threadId == threadId) windows.push_back(top);
    }
  }
  return Visit(windows, callback);
}

HWND FindWindow(const char* className, const char* windowName) {
  std::shared_lock lock(UserLock());
  for (HWND top : TopLevelsLocked()) {
    const WindowRecord* record = FindWindowRecordLocked(top);
    if (!record) continue;
    if (className && strcasecmp(record->windowClass->name.c_str(), className) != 0) continue;
    if (windowName && record->text != windowName) continue;
    return top;
  }
  return nullptr;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  if (!rect) return FALSE;
  if (window == kDesktop) {
    *rect = ScreenBounds();
    return TRUE;
  }
  return WithWindow(
      window,
      [rect](WindowRecord& record) {
        const POINT origin = ScreenOriginLocked(record);
        *rect = RECT{origin.x, origin.y, origin.x + (record.rect.right - record.rect.left),
                     origin.y + (record.rect.bottom - record.rect.top)};
        return TRUE;
      },
      FALSE);
}

BOOL GetClientRect(HWND window, RECT* rect) {
  if (!rect) return FALSE;
  if (window == kDesktop) {
    const RECT screen = ScreenBounds();
    *rect = RECT{0, 0, screen.right - screen.left, screen.bottom - screen.top};
    return TRUE;
  }
  return WithWindow(
      window,
      [rect](WindowRecord& record) {
        *rect = RECT{0, 0, record.client.right - record.client.left, record.client.bottom - record.client.top};
        return TRUE;
      },
      FALSE);
}

BOOL ClientToScreen(HWND window, POINT* point) {
  POINT origin;
  if (!point || !ClientOrigin(window, origin)) return FALSE;
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  POINT origin;
  if (!point || !ClientOrigin(window, origin)) return FALSE;
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT a, b;
  if (!ClientOrigin(from, a) || !ClientOrigin(to, b)) return 0;
  const LONG dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  SetLastError(0);
  return int(LOWORD(DWORD(dx)) | (DWORD(LOWORD(DWORD(dy))) << 16));
}
