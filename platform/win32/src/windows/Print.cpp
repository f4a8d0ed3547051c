// WM_PRINT's default: the window draws itself, and by the flags its frame, background, children
// and owned windows, into a DC the caller gives (a skinned control's picture of its parent).
#include <vector>

#include "InputState.h"
#include "WindowManager.h"
#include "win32/Gdi.h"
#include "win32/ScopedSaveDC.h"

namespace platform::detail {
namespace {

struct PrintPlace {
  RECT window;  // the window's rectangle relative to its top-left corner
  RECT client;  // the client rectangle, window coordinates
  std::vector<HWND> children;  // front to back
};

bool PlaceOf(HWND window, PrintPlace& place) {
  std::shared_lock lock(UserLock());
  const WindowRecord* record = FindWindowRecordLocked(window);
  if (!record) return false;
  place.window = RECT{0, 0, record->rect.right - record->rect.left, record->rect.bottom - record->rect.top};
  place.client = record->client;
  place.children = record->children;
  return true;
}

// The window prints at `origin` (the DC's coordinates of its top-left corner), inside its own
// rectangle.
void PrintAt(HWND window, HDC hdc, POINT origin, const RECT& bounds, LPARAM flags) {
  ScopedSaveDC saved(hdc);
  OffsetViewportOrgEx(hdc, origin.x, origin.y, nullptr);
  IntersectClipRect(hdc, bounds.left, bounds.top, bounds.right, bounds.bottom);
  SendMessage(window, WM_PRINT, reinterpret_cast<WPARAM>(hdc), flags);
}

}  // namespace

LRESULT DefaultPrint(HWND window, WPARAM wParam, LPARAM flags) {
  HDC hdc = reinterpret_cast<HDC>(wParam);
  if (!hdc) return 0;
  if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(window)) return 0;
  PrintPlace place;
  if (!PlaceOf(window, place)) return 0;
  // With the frame, the DC's origin is the window's corner; without it, the client area's.
  const POINT client = (flags & PRF_NONCLIENT) ? POINT{place.client.left, place.client.top} : POINT{0, 0};
  const RECT clientArea{0, 0, place.client.right - place.client.left, place.client.bottom - place.client.top};
  if (flags & PRF_NONCLIENT) PaintFrameInto(window, hdc);
  if (flags & (PRF_ERASEBKGND | PRF_CLIENT)) {
    ScopedSaveDC saved(hdc);
    OffsetViewportOrgEx(hdc, client.x, client.y, nullptr);
    IntersectClipRect(hdc, clientArea.left, clientArea.top, clientArea.right, clientArea.bottom);
    if (flags & PRF_ERASEBKGND) SendMessage(window, WM_ERASEBKGND, wParam, 0);
    if ((flags & PRF_CLIENT) && IsWindow(window)) SendMessage(window, WM_PRINTCLIENT, wParam, flags);
  }
  if (flags & PRF_CHILDREN) {
    // Back to front, each at its place in the client area with its own frame; hidden ones not.
    for (auto it = place.children.rbegin(); it != place.children.rend(); ++it) {
      RECT rect;
      if (!IsWindowVisible(*it) || !GetWindowRect(*it, &rect)) continue;
      POINT at{rect.left, rect.top};
      ScreenToClient(window, &at);
      ScopedSaveDC saved(hdc);
      OffsetViewportOrgEx(hdc, client.x, client.y, nullptr);
      IntersectClipRect(hdc, clientArea.left, clientArea.top, clientArea.right, clientArea.bottom);
      PrintAt(*it, hdc, at, RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top},
              (flags & ~PRF_CHECKVISIBLE) | PRF_NONCLIENT);
    }
  }
  if (flags & PRF_OWNED) {
    // Owned top-level windows at their offsets from this window's corner, back to front.
    RECT own;
    GetWindowRect(window, &own);
    std::vector<HWND> owned;
    EnumWindows([&](HWND other) {
      if (GetWindow(other, GW_OWNER) == window && IsWindowVisible(other)) owned.push_back(other);
      return TRUE;
    });
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
      RECT rect;
      GetWindowRect(*it, &rect);
      PrintAt(*it, hdc, POINT{rect.left - own.left, rect.top - own.top},
              RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top}, (flags & ~PRF_CHECKVISIBLE) | PRF_NONCLIENT);
    }
  }
  return 0;
}

}  // namespace platform::detail
