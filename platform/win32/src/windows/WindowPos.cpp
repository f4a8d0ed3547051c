// Placing windows: SetWindowPos with its messages, ShowWindow, MoveWindow and deferred positioning.
#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <utility>

#include "InputState.h"
#include "WindowManager.h"
#include "win32/LastError.h"
#include "win32/Threads.h"

using namespace platform::detail;
namespace gdi = platform::gdi;

namespace {

// The siblings of the window, front first.
std::vector<HWND> SiblingOrder(const WindowRecord& record) {
  // Returns a copy, so the order taken before LinkLocked stays as it was when the list is
  // rearranged. A window without a sibling list gives an empty vector.
  const std::vector<HWND>* siblings = SiblingsLocked(record);
  return siblings ? *siblings : std::vector<HWND>{};
}

// What a child window left when it moved, sized, hid or went behind siblings is painted again
// by the parent and by every sibling standing there, frames included (a sibling's caption that
// the window covered). `uncovered` is in the parent's client coordinates.
void RepaintUncoveredLocked(WindowRecord& record, WindowRecord& parent, const gdi::Region& uncovered,
                            const std::vector<HWND>& frontBefore) {
  // InvalidateLocked takes window coordinates, so the region is shifted by the parent's client
  // corner and cut to its client area. With the client at (8, 30), a spot at (10, 10) becomes (18,
  // 40).
  const gdi::Region inParent = gdi::Region::Combine(uncovered.Offsetted(parent.client.left, parent.client.top),
                                                    gdi::Region(parent.client), gdi::RegionOp::And);
  if (!inParent.empty()) {
    // The window itself is not in the way: its own area is painted by its own rules.
    const bool wasVisible = (record.style & WS_VISIBLE) != 0;
    // The bit is off only for the length of this call. The caller holds the user lock exclusively,
    // so no other thread sees the window as hidden, and a window that really was hidden stays so.
    record.style &= ~WS_VISIBLE;
    InvalidateLocked(parent, inParent, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    if (wasVisible) record.style |= WS_VISIBLE;
  }
  if (!(record.style & WS_VISIBLE)) return;
  // Siblings that were behind the window and now stand in front of it.
  const std::vector<HWND> frontAfter = SiblingOrder(record);
  // The list runs front first, so stopping at the window itself visits just the siblings in front
  // of it. If A, W, B becomes A, B, W, then A is skipped as already in front and B is painted
  // where it overlaps W.
  for (HWND handle : frontAfter) {
    if (handle == record.handle) break;
    if (std::find(frontBefore.begin(), frontBefore.end(), handle) != frontBefore.end()) continue;
    WindowRecord* sibling = FindWindowRecordLocked(handle);
    if (!sibling || !(sibling->style & WS_VISIBLE)) continue;
    RECT overlap;
    if (!IntersectRect(&overlap, &sibling->rect, &record.rect)) continue;
    // The intersection is in the parent's coordinates and is moved to the sibling's own: a left
    // edge of 70 in a sibling placed at 50 becomes 20.
    OffsetRect(&overlap, -sibling->rect.left, -sibling->rect.top);
    InvalidateLocked(*sibling, gdi::Region(overlap), RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
}

}  // namespace

namespace platform::detail {

// Copies the geometry under the lock and sends after releasing it, because the handlers may call
// back into functions that take the same lock. WM_SIZE carries the client size and WM_MOVE the
// client corner, so a window at 100 with its client at 8 reports 108. The WM_SIZE handler may
// destroy the window, hence the check before WM_MOVE.
void SendSizeAndMove(HWND window) {
  RECT client, rect;
  DWORD style;
  {
    std::shared_lock lock(UserLock());
    const WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) return;
    client = record->client;
    rect = record->rect;
    style = record->style;
  }
  // The minimized bit is tested first, so a window carrying both state bits reports
  // SIZE_MINIMIZED.
  const WPARAM kind = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
  SendMessage(window, WM_SIZE, kind, MAKELPARAM(WORD(client.right - client.left), WORD(client.bottom - client.top)));
  if (IsWindow(window))
    SendMessage(window, WM_MOVE, 0, MAKELPARAM(WORD(rect.left + client.left), WORD(rect.top + client.top)));
}

}  // namespace platform::detail

namespace {

// The first show of a top-level window made hidden ends with its size and place.
void SendPendingSize(HWND window) {
  bool pending = false;
  {
    std::unique_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(window);
    if (!record || !(record->style & WS_VISIBLE)) return;
    // Reading and clearing in one step under the exclusive lock lets just one caller send the
    // messages. A window that is still hidden returned above and keeps its flag for a later show.
    pending = std::exchange(record->sizePending, false);
  }
  if (pending) SendSizeAndMove(window);
}

}  // namespace

// Works in phases: snapshot the old geometry under a shared lock, let the window adjust the
// request with no lock held, apply the result under the exclusive lock, then tell the host and the
// window. Handlers can destroy the window between phases, so the handle is checked again after the
// sends that more work depends on.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WINDOWPOS pos{window, insertAfter, x, y, width, height, flags};
  RECT oldRect, oldClient;
  bool wasVisible = false, messageOnly = false;
  {
    std::shared_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    oldRect = record->rect;
    oldClient = record->client;
    wasVisible = (record->style & WS_VISIBLE) != 0;
    messageOnly = record->messageOnly;
  }
  if (messageOnly) pos.flags |= SWP_NOZORDER | SWP_NOREDRAW;
  // Parts the caller asked to leave alone are filled with the current values, so the
  // WM_WINDOWPOSCHANGING handler and the arithmetic below see real numbers and not the ignored
  // arguments.
  if (pos.flags & SWP_NOMOVE) {
    pos.x = oldRect.left;
    pos.y = oldRect.top;
  }
  if (pos.flags & SWP_NOSIZE) {
    pos.cx = oldRect.right - oldRect.left;
    pos.cy = oldRect.bottom - oldRect.top;
  }
  pos.cx = std::max(pos.cx, 0);
  pos.cy = std::max(pos.cy, 0);
  // Showing a visible window or hiding a hidden one is dropped from the request, otherwise it
  // would bring a full repaint, an activation or a hide notice with no change behind it.
  if ((pos.flags & SWP_SHOWWINDOW) && wasVisible) pos.flags &= ~SWP_SHOWWINDOW;
  if ((pos.flags & SWP_HIDEWINDOW) && !wasVisible) pos.flags &= ~SWP_HIDEWINDOW;
  if (!(pos.flags & SWP_NOSENDCHANGING)) {
    // The handler gets a pointer to pos and may rewrite it. From here on pos is the request, not
    // the function's parameters.
    SendMessage(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!IsWindow(window)) return FALSE;
  }
  pos.hwnd = window;
  // Compared again after the handler has run: a move or size that ends at the old values is
  // flagged as none, which also spares the repaint below.
  if (pos.x == oldRect.left && pos.y == oldRect.top) pos.flags |= SWP_NOMOVE;
  if (pos.cx == oldRect.right - oldRect.left && pos.cy == oldRect.bottom - oldRect.top) pos.flags |= SWP_NOSIZE;
  const RECT newRect{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
  RECT newClient = oldClient;
  if (!(pos.flags & SWP_NOSIZE) || (pos.flags & SWP_FRAMECHANGED)) {
    // On entry the three rectangles are the new window, the old window and the old client, all in
    // the coordinates of the window's rect. The answer comes back in the first one as the new
    // client area. A message-only window is not asked, so its client area is the whole window.
    NCCALCSIZE_PARAMS params;
    params.rgrc[0] = newRect;
    params.rgrc[1] = oldRect;
    params.rgrc[2] = RECT{oldRect.left + oldClient.left, oldRect.top + oldClient.top, oldRect.left + oldClient.right,
                          oldRect.top + oldClient.bottom};
    params.lppos = &pos;
    if (!messageOnly) SendMessage(window, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    if (!IsWindow(window)) return FALSE;
    const RECT& answer = params.rgrc[0];
    // The stored client rectangle is relative to the window's corner: an answer starting at 108
    // for a window at 100 is kept as 8.
    newClient = RECT{answer.left - newRect.left, answer.top - newRect.top, answer.right - newRect.left,
                     answer.bottom - newRect.top};
    // Left and top are limited first because right and bottom are limited against them. In a
    // window 10 wide, an answer of left 8 and right 2 becomes 8 and 8, an empty client area rather
    // than an inverted one.
    newClient.left = std::clamp<LONG>(newClient.left, 0, pos.cx);
    newClient.top = std::clamp<LONG>(newClient.top, 0, pos.cy);
    newClient.right = std::clamp<LONG>(newClient.right, newClient.left, pos.cx);
    newClient.bottom = std::clamp<LONG>(newClient.bottom, newClient.top, pos.cy);
  }
  if (newClient.right - newClient.left == oldClient.right - oldClient.left &&
      newClient.bottom - newClient.top == oldClient.bottom - oldClient.top)
    pos.flags |= SWP_NOCLIENTSIZE;
  // Compares the client corner with the window's position added in. A window going from 100 to 104
  // while its client offset drops from 8 to 4 keeps its client corner at 108, so the client has
  // not moved.
  if (newRect.left + newClient.left == oldRect.left + oldClient.left &&
      newRect.top + newClient.top == oldRect.top + oldClient.top)
    pos.flags |= SWP_NOCLIENTMOVE;

  bool topLevel = false;
  {
    std::unique_lock lock(UserLock());
    // The record is looked up afresh, since the lock was released for the messages and an earlier
    // pointer may be stale.
    WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) return FALSE;
    topLevel = IsTopLevel(*record);
    WindowRecord* parent = ParentLocked(*record);
    const bool redraw = !(pos.flags & SWP_NOREDRAW) && !messageOnly;
    const bool geometry = !(pos.flags & SWP_NOMOVE) || !(pos.flags & SWP_NOSIZE);
    const bool zorder = !(pos.flags & SWP_NOZORDER);
    std::vector<HWND> frontBefore;
    if (zorder) {
      // Must be taken before LinkLocked changes the order. Erasing from the window's own entry to
      // the end leaves only the siblings in front of it.
      frontBefore = SiblingOrder(*record);
      frontBefore.erase(std::find(frontBefore.begin(), frontBefore.end(), record->handle), frontBefore.end());
    }
    // The new geometry, order and visibility are stored before any invalidation, so the regions
    // below are worked out against the final state.
    record->rect = newRect;
    record->client = newClient;
    if (zorder) LinkLocked(*record, pos.hwndInsertAfter);
    if (pos.flags & SWP_SHOWWINDOW) record->style |= WS_VISIBLE;
    if (pos.flags & SWP_HIDEWINDOW) {
      record->style &= ~WS_VISIBLE;
      // Clears what was waiting to be painted in the window and its children, now that it is
      // hidden.
      ValidateLocked(*record, gdi::Region(RECT{0, 0, pos.cx, pos.cy}), RDW_VALIDATE | RDW_ALLCHILDREN);
    }
    // What the window leaves behind is the parent's and the siblings' to paint again.
    if (redraw && parent && wasVisible && (geometry || zorder || (pos.flags & SWP_HIDEWINDOW))) {
      // A hidden window leaves its whole old rectangle, a visible one only the part its new
      // rectangle no longer covers: moving {0,0,100,50} right by 20 leaves {0,0,20,50}. A pure
      // change of order leaves nothing here, and only the sibling pass has work.
      gdi::Region uncovered(oldRect);
      if (record->style & WS_VISIBLE)
        uncovered = gdi::Region::Combine(uncovered, gdi::Region(newRect), gdi::RegionOp::Diff);
      RepaintUncoveredLocked(*record, *parent, uncovered, frontBefore);
    }
    if (topLevel && !(pos.flags & SWP_NOSIZE)) EnsureSurfaceLocked(*record);
    const bool shown = (pos.flags & SWP_SHOWWINDOW) != 0;
    const bool sized = !(pos.flags & SWP_NOSIZE);
    // A child's pixels stay where they were drawn, so a move or a size change repaints it; a
    // top-level window's size change keeps what still fits unless the class asks for a whole
    // redraw when that side changes.
    const UINT classStyle = record->windowClass->style;
    const bool widthChanged = pos.cx != oldRect.right - oldRect.left;
    const bool heightChanged = pos.cy != oldRect.bottom - oldRect.top;
    const bool clientShifted = newClient.left != oldClient.left || newClient.top != oldClient.top;
    // A top-level window that only moves meets neither this nor the sized case below, so it is not
    // repainted.
    const bool whole = shown || (pos.flags & SWP_FRAMECHANGED) || (!topLevel && (geometry || zorder)) ||
                       (sized && (clientShifted || ((classStyle & CS_HREDRAW) && widthChanged) ||
                                  ((classStyle & CS_VREDRAW) && heightChanged)));
    const gdi::Region all(RECT{0, 0, pos.cx, pos.cy});
    if (redraw && (record->style & WS_VISIBLE) && whole) {
      InvalidateLocked(*record, all, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    } else if (redraw && (record->style & WS_VISIBLE) && sized) {
      const gdi::Region kept(RECT{0, 0, oldRect.right - oldRect.left, oldRect.bottom - oldRect.top});
      // Growing from 100 to 120 wide exposes a strip 20 wide on the right. When shrinking, this
      // difference is empty and only the frame added below is painted.
      gdi::Region exposed = gdi::Region::Combine(all, kept, gdi::RegionOp::Diff);
      // The frame moved with the right and bottom edges: it is drawn again whole.
      exposed = gdi::Region::Combine(
          exposed, gdi::Region::Combine(all, gdi::Region(newClient), gdi::RegionOp::Diff), gdi::RegionOp::Or);
      InvalidateLocked(*record, exposed, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
  }
  // HostSync has to run after the block above has released the user lock.
  if (topLevel) HostSync(window);
  // Showing with activation activates before the change is announced.
  if ((pos.flags & SWP_SHOWWINDOW) && !(pos.flags & SWP_NOACTIVATE)) {
    WindowShown(window);
    if (!IsWindow(window)) return FALSE;
  }
  // The flags sent here are the settled ones, including the no-move, no-size and client flags
  // worked out above.
  SendMessage(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  if ((pos.flags & SWP_HIDEWINDOW) && IsWindow(window)) WindowHidden(window);
  return TRUE;
}

// The null insertAfter is never used for ordering, because SWP_NOZORDER goes with it.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND window) {
  return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// ShowWindowState gets the command first and, when it returns true, supplies the result. Otherwise
// this is a plain show or hide. The return value tells whether the window was visible before, not
// whether the call succeeded.
BOOL ShowWindow(HWND window, int command) {
  if (BOOL stateResult; ShowWindowState(window, command, stateResult)) {
    SendPendingSize(window);
    return stateResult;
  }
  bool wasVisible = false;
  {
    std::shared_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    wasVisible = (record->style & WS_VISIBLE) != 0;
  }
  const bool show = command != SW_HIDE;
  if (show == wasVisible) return wasVisible ? TRUE : FALSE;
  // Sent while the window still has its old visibility. The handler may destroy the window, so it
  // is checked before SetWindowPos.
  SendMessage(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  if (!IsWindow(window)) return wasVisible ? TRUE : FALSE;
  const bool activate = command != SW_SHOWNOACTIVATE && command != SW_SHOWNA && command != SW_SHOWMINNOACTIVE &&
                        command != SW_HIDE;
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) |
                   (activate ? 0 : SWP_NOACTIVATE));
  // Comes after SetWindowPos because the pending size is sent only once the window has WS_VISIBLE.
  SendPendingSize(window);
  return wasVisible ? TRUE : FALSE;
}

// A window with its own WS_VISIBLE set still gives FALSE when an ancestor is hidden, and so does
// an unknown handle.
BOOL IsWindowVisible(HWND window) {
  std::shared_lock lock(UserLock());
  const WindowRecord* record = FindWindowRecordLocked(window);
  return record && IsVisibleLocked(*record) ? TRUE : FALSE;
}

BOOL IsIconic(HWND window) { return (GetWindowLong(window, GWL_STYLE) & LONG(WS_MINIMIZE)) ? TRUE : FALSE; }
BOOL IsZoomed(HWND window) { return (GetWindowLong(window, GWL_STYLE) & LONG(WS_MAXIMIZE)) ? TRUE : FALSE; }

namespace {

// Maps each open handle to its collected positions. No other lock may be taken while this one is
// held, so window checks and SetWindowPos calls are made outside it.
struct Deferred {
  std::mutex lock;  // a leaf
  std::unordered_map<std::uintptr_t, std::vector<WINDOWPOS>> lists;
  std::uintptr_t next = 0x5000;
};

Deferred& DeferredLists() {
  // Never deleted, so the lists remain usable while other static objects are being destroyed at
  // exit.
  static Deferred* lists = new Deferred;
  return *lists;
}

}  // namespace

// The count only reserves room: zero is accepted, and the list can grow past it.
HDWP BeginDeferWindowPos(int count) {
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Deferred& deferred = DeferredLists();
  std::lock_guard lock(deferred.lock);
  // The counter is raised before use, so the first handle is 0x5004 and later ones follow in steps
  // of 4.
  const std::uintptr_t key = deferred.next += 4;
  deferred.lists[key].reserve(std::size_t(count));
  return reinterpret_cast<HDWP>(key);
}

HDWP DeferWindowPos(HDWP positions, HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  Deferred& deferred = DeferredLists();
  std::lock_guard lock(deferred.lock);
  auto it = deferred.lists.find(reinterpret_cast<std::uintptr_t>(positions));
  if (it == deferred.lists.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // A second request for the same window merges into the first.
  for (WINDOWPOS& pos : it->second) {
    if (pos.hwnd != window) continue;
    if (!(flags & SWP_NOMOVE)) {
      pos.x = x;
      pos.y = y;
      pos.flags &= ~SWP_NOMOVE;
    }
    if (!(flags & SWP_NOSIZE)) {
      pos.cx = width;
      pos.cy = height;
      pos.flags &= ~SWP_NOSIZE;
    }
    if (!(flags & SWP_NOZORDER)) {
      pos.hwndInsertAfter = insertAfter;
      pos.flags &= ~SWP_NOZORDER;
    }
    // These flags add up: once either request sets one, it stays set.
    pos.flags |= flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED | SWP_NOREDRAW | SWP_NOACTIVATE);
    return positions;
  }
  it->second.push_back(WINDOWPOS{window, insertAfter, x, y, width, height, flags});
  return positions;
}

BOOL EndDeferWindowPos(HDWP positions) {
  std::vector<WINDOWPOS> list;
  {
    Deferred& deferred = DeferredLists();
    std::lock_guard lock(deferred.lock);
    auto it = deferred.lists.find(reinterpret_cast<std::uintptr_t>(positions));
    if (it == deferred.lists.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    // The list is taken out and its handle retired before any window is placed. The messages of
    // SetWindowPos then run without the lock, so their handlers may use deferred positioning
    // themselves, and a second call with this handle fails.
    list = std::move(it->second);
    deferred.lists.erase(it);
  }
  BOOL all = TRUE;
  // Placed one after another in list order. A failure, such as a window destroyed in the meantime,
  // makes the result FALSE but does not stop the rest.
  for (const WINDOWPOS& pos : list) {
    if (!SetWindowPos(pos.hwnd, pos.hwndInsertAfter, pos.x, pos.y, pos.cx, pos.cy, pos.flags)) all = FALSE;
  }
  return all;
}

// Turns a wanted client rectangle into the window rectangle around it. The insets are thicknesses
// per side, not coordinates: with 8, 30, 8 and 8, {0,0,200,100} becomes {-8,-30,208,108}.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle) {
  if (!rect) return FALSE;
  const RECT insets = platform::FrameInsets(style, exStyle);
  rect->left -= insets.left;
  rect->top -= insets.top;
  rect->right += insets.right;
  rect->bottom += insets.bottom;
  return TRUE;
}
