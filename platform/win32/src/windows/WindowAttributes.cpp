// What a window carries besides its place: window and class longs, parent changes, text,
// properties, enabled state, region, layering, scroll information, the caret and tracing.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <shared_mutex>

#include "../gdi/GdiInternal.h"
#include "Composition.h"
#include "InputState.h"
#include "WindowManager.h"
#include "win32/Gdi.h"
#include "win32/LastError.h"
#include "win32/Threads.h"
#include "win32/WindowRole.h"

using namespace platform::detail;
namespace gdi = platform::gdi;

namespace {

// Reads and changes the state held in window records, which the user lock guards. Functions take
// or change what they need under that lock and release it before they send messages or call the
// host or SetWindowPos, because handlers may call back into these functions or destroy the window.
// Scroll values live in the record too: SetScrollInfo stores them, then ScrollInfoChanged brings
// the bar in line. Message tracing stands apart, with its own state and lock.
bool ReadExtra(const std::vector<std::uint8_t>& bytes, int index, std::size_t size, LONG_PTR& value) {
  // The sign is tested first because a negative index would turn into a huge size_t. With 8 extra
  // bytes, a 4-byte read fits at index 4, an 8-byte read only at 0.
  if (index < 0 || std::size_t(index) + size > bytes.size()) return false;
  value = 0;
  if (size == sizeof(LONG)) {
    // Goes through a LONG so that the sign carries over: four bytes of FF read as -1, not as
    // 4294967295. memcpy is used because the index need not be aligned.
    LONG v;
    std::memcpy(&v, bytes.data() + index, size);
    value = v;
  } else {
    std::memcpy(&value, bytes.data() + index, size);
  }
  return true;
}

// Checks the same bounds as ReadExtra, so a write can't fail after a successful read at the same
// index and size. A 4-byte write keeps the low 32 bits of the value.
bool WriteExtra(std::vector<std::uint8_t>& bytes, int index, std::size_t size, LONG_PTR value) {
  if (index < 0 || std::size_t(index) + size > bytes.size()) return false;
  if (size == sizeof(LONG)) {
    const LONG v = LONG(value);
    std::memcpy(bytes.data() + index, &v, size);
  } else {
    std::memcpy(bytes.data() + index, &value, size);
  }
  return true;
}

// `size` matters only for the extra bytes; the named indexes ignore it, and GetWindowLong cuts
// their result to a LONG. A 0 may be a stored value as well as a failure, and success leaves the
// last error alone, so a caller who must tell them apart clears it first.
LONG_PTR GetLong(HWND window, int index, std::size_t size) {
  std::shared_lock lock(UserLock());
  const WindowRecord* record = FindWindowRecordLocked(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWL_STYLE:
      return LONG(record->style);
    case GWL_EXSTYLE:
      return LONG(record->exStyle);
    case GWLP_ID:
      return reinterpret_cast<LONG_PTR>(record->menu);
    case GWLP_USERDATA:
      return record->userData;
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(record->instance);
    case GWLP_HWNDPARENT:
      // A message-only window answers null, a child its parent, and a window without a parent its
      // owner.
      return reinterpret_cast<LONG_PTR>(record->parent == HWND_MESSAGE ? nullptr
                                        : record->parent                ? record->parent
                                                                        : record->owner);
    case GWLP_WNDPROC:
      kWindowLog("GetWindowLong: a window procedure is a callable here; use SetWindowProc to replace it");
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    default: {
      LONG_PTR value = 0;
      if (ReadExtra(record->extraBytes, index, size, value)) return value;
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
  }
}

LONG_PTR SetLong(HWND window, int index, LONG_PTR value, std::size_t size) {
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    STYLESTRUCT change;
    {
      std::shared_lock lock(UserLock());
      const WindowRecord* record = FindWindowRecordLocked(window);
      if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
      }
      change.styleOld = index == GWL_STYLE ? record->style : record->exStyle;
    }
    change.styleNew = DWORD(value);
    // The handler gets the structure itself and may alter styleNew, so what is stored below is
    // what it left there. The lock isn't held meanwhile, since the handler may call functions that
    // take it.
    SendMessage(window, WM_STYLECHANGING, WPARAM(index), reinterpret_cast<LPARAM>(&change));
    bool topLevel = false;
    {
      std::unique_lock lock(UserLock());
      WindowRecord* record = FindWindowRecordLocked(window);
      // The record is looked up again because the handler may have destroyed the window.
      if (!record) return 0;
      (index == GWL_STYLE ? record->style : record->exStyle) = change.styleNew;
      topLevel = IsTopLevel(*record);
    }
    SendMessage(window, WM_STYLECHANGED, WPARAM(index), reinterpret_cast<LPARAM>(&change));
    if (topLevel) HostSync(window);
    return LONG(change.styleOld);
  }
  if (index == GWLP_HWNDPARENT) {
    // Sets the owner of a top-level window, as on Windows.
    std::unique_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    const HWND previous = record->owner;
    record->owner = reinterpret_cast<HWND>(value);
    return reinterpret_cast<LONG_PTR>(previous);
  }
  std::unique_lock lock(UserLock());
  WindowRecord* record = FindWindowRecordLocked(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR previous = 0;
  switch (index) {
    case GWLP_ID:
      previous = reinterpret_cast<LONG_PTR>(record->menu);
      record->menu = reinterpret_cast<HMENU>(value);
      return previous;
    case GWLP_USERDATA:
      previous = record->userData;
      record->userData = value;
      return previous;
    case GWLP_HINSTANCE:
      previous = reinterpret_cast<LONG_PTR>(record->instance);
      record->instance = reinterpret_cast<HINSTANCE>(value);
      return previous;
    case GWLP_WNDPROC:
      kWindowLog("SetWindowLong: a window procedure is a callable here; use SetWindowProc to replace it");
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    default:
      if (ReadExtra(record->extraBytes, index, size, previous) && WriteExtra(record->extraBytes, index, size, value))
        return previous;
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

// An empty `value` only reads. Writes go to the class the record points to, so other windows
// sharing that class see them. One path serves both uses, which is why reading takes the exclusive
// lock too.
LONG_PTR ClassLong(HWND window, int index, std::optional<LONG_PTR> value, std::size_t size) {
  std::unique_lock lock(UserLock());
  WindowRecord* record = FindWindowRecordLocked(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  WindowClass& cls = *record->windowClass;
  auto swap = [&](auto& field) -> LONG_PTR {
    using Field = std::remove_reference_t<decltype(field)>;
    LONG_PTR previous;
    if constexpr (std::is_pointer_v<Field>) {
      previous = reinterpret_cast<LONG_PTR>(field);
      if (value) field = reinterpret_cast<Field>(*value);
    } else {
      previous = LONG_PTR(field);
      if (value) field = Field(*value);
    }
    return previous;
  };
  switch (index) {
    case GCL_STYLE:
      return swap(cls.style);
    case GCLP_HBRBACKGROUND:
      return swap(cls.background);
    case GCLP_HCURSOR:
      return swap(cls.cursor);
    case GCLP_HICON:
      return swap(cls.icon);
    case GCL_CBWNDEXTRA:
      return cls.windowExtraBytes;
    case GCL_CBCLSEXTRA:
      return cls.classExtraBytes;
    default: {
      LONG_PTR previous = 0;
      if (ReadExtra(cls.extraBytes, index, size, previous) && (!value || WriteExtra(cls.extraBytes, index, size, *value)))
        return previous;
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
  }
}

}  // namespace

LONG GetWindowLong(HWND window, int index) { return LONG(GetLong(window, index, sizeof(LONG))); }
LONG SetWindowLong(HWND window, int index, LONG value) { return LONG(SetLong(window, index, value, sizeof(LONG))); }
LONG_PTR GetWindowLongPtr(HWND window, int index) { return GetLong(window, index, sizeof(LONG_PTR)); }
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) { return SetLong(window, index, value, sizeof(LONG_PTR)); }
DWORD GetClassLong(HWND window, int index) { return DWORD(ClassLong(window, index, std::nullopt, sizeof(LONG))); }
DWORD SetClassLong(HWND window, int index, LONG value) { return DWORD(ClassLong(window, index, value, sizeof(LONG))); }
LONG_PTR GetClassLongPtr(HWND window, int index) { return ClassLong(window, index, std::nullopt, sizeof(LONG_PTR)); }
LONG_PTR SetClassLongPtr(HWND window, int index, LONG_PTR value) { return ClassLong(window, index, value, sizeof(LONG_PTR)); }

int GetClassName(HWND window, char* name, int size) {
  std::shared_lock lock(UserLock());
  const WindowRecord* record = FindWindowRecordLocked(window);
  if (!record || !name || size <= 0) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const std::string& text = record->windowClass->name;
  // Leaves room for the terminator: "BUTTON" with size 4 copies "BUT" and returns 3; with size 1
  // just the terminator is written.
  const int count = std::min(int(text.size()), size - 1);
  std::memcpy(name, text.data(), std::size_t(count));
  name[count] = '\0';
  return count;
}

HWND SetParent(HWND window, HWND newParent) {
  if (newParent == GetDesktopWindow()) newParent = nullptr;
  HWND previous = nullptr;
  bool wasTopLevel = false, isTopLevel = false;
  // Keeps the record alive for the host calls made after the lock is released.
  std::shared_ptr<WindowRecord> keep = FindWindowRecord(window);
  if (!keep || (newParent && !IsWindow(newParent))) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  {
    std::unique_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) return nullptr;
    // Walks up from the new parent. If A holds B, SetParent(A, B) starts at B, steps to its parent
    // A and fails there; a window given as its own parent fails at the first step. Without this
    // the parent links could form a ring, and walks like this one would not end.
    for (HWND ancestor = newParent; ancestor;) {
      if (ancestor == window) {
        kWindowLog("SetParent: a window cannot become a child of its own descendant");
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      const WindowRecord* up = FindWindowRecordLocked(ancestor);
      ancestor = up && up->parent != HWND_MESSAGE ? up->parent : nullptr;
    }
    wasTopLevel = IsTopLevel(*record);
    previous = record->parent == HWND_MESSAGE ? nullptr : record->parent;
    // Done while the record still names the old parent, whose client area its rectangle is
    // measured in. The shift makes that window coordinates: a left edge of 10 with the parent's
    // client area starting at 4 becomes 14.
    if (WindowRecord* parent = ParentLocked(*record); parent && (record->style & WS_VISIBLE)) {
      InvalidateLocked(*parent,
                       gdi::Region(record->rect).Offsetted(parent->client.left, parent->client.top),
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    // Unlinked before `parent` changes and linked after it, so that each step works with the
    // parent it belongs to.
    UnlinkLocked(*record);
    record->parent = newParent;
    record->messageOnly = newParent == HWND_MESSAGE;
    // Under a real window the message-only state is taken from that parent, replacing the value
    // just set.
    if (const WindowRecord* parent = newParent ? FindWindowRecordLocked(newParent) : nullptr)
      record->messageOnly = parent->messageOnly;
    LinkLocked(*record, HWND_TOP);
    isTopLevel = IsTopLevel(*record);
    InvalidateLocked(*record, gdi::Region(RECT{0, 0, record->rect.right - record->rect.left, record->rect.bottom - record->rect.top}),
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  // A window that has become a child gives up its own host window and composition. The host is
  // called without the lock, which is then taken again just to change the record.
  if (wasTopLevel && !isTopLevel) {
    HostDestroy(*keep);
    std::unique_lock lock(UserLock());
    keep->composition.reset();
  }
  if (isTopLevel) {
    HostCreate(window);
    HostSync(window);
  }
  // A former top-level window answers the desktop as its previous parent, which tells success
  // apart from the null of a failure.
  return previous ? previous : (wasTopLevel ? GetDesktopWindow() : nullptr);
}

BOOL SetWindowText(HWND window, const char* text) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The text is set by the window's own WM_SETTEXT handling, so a window procedure can refuse it
  // or keep it elsewhere; null counts as an empty string.
  return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND window, char* text, int size) {
  if (!text || size <= 0) return 0;
  // Terminated beforehand, so the caller has a valid string even if the WM_GETTEXT handler writes
  // nothing.
  text[0] = '\0';
  return int(SendMessage(window, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLength(HWND window) { return int(SendMessage(window, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetProp(HWND window, const char* name, HANDLE data) {
  if (!name) return FALSE;
  std::unique_lock lock(UserLock());
  WindowRecord* record = FindWindowRecordLocked(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Replaces an entry of the same name; the handle it held is dropped, not freed.
  record->properties[name] = data;
  return TRUE;
}

HANDLE GetProp(HWND window, const char* name) {
  if (!name) return nullptr;
  std::shared_lock lock(UserLock());
  const WindowRecord* record = FindWindowRecordLocked(window);
  if (!record) return nullptr;
  auto it = record->properties.find(name);
  return it == record->properties.end() ? nullptr : it->second;
}

BOOL SetWindowRole(HWND window, WindowRole role) {
  return SetProp(window, kWindowRoleProperty, reinterpret_cast<HANDLE>(std::uintptr_t(role)));
}

WindowRole GetWindowRole(HWND window) {
  // The property holds a number in place of a handle. A window without it reads as null, and so as
  // the role whose value is 0.
  return WindowRole(reinterpret_cast<std::uintptr_t>(GetProp(window, kWindowRoleProperty)));
}

BOOL SetWindowSizing(HWND window, WindowSizing sizing) {
  // An unchanged value needs no host sync. IsWindow decides the answer because a dead handle also
  // reads as sizing 0 and would otherwise pass for a window that already has it.
  if (GetWindowSizing(window) == sizing) return IsWindow(window);
  if (!SetProp(window, kWindowSizingProperty, reinterpret_cast<HANDLE>(std::uintptr_t(sizing)))) return FALSE;
  bool topLevel = false;
  {
    std::shared_lock lock(UserLock());
    const WindowRecord* record = FindWindowRecordLocked(window);
    topLevel = record && IsTopLevel(*record);
  }
  if (topLevel) HostSync(window);
  return TRUE;
}

WindowSizing GetWindowSizing(HWND window) {
  return WindowSizing(reinterpret_cast<std::uintptr_t>(GetProp(window, kWindowSizingProperty)));
}

// Only the entry goes; whatever the handle refers to is left to the caller.
HANDLE RemoveProp(HWND window, const char* name) {
  if (!name) return nullptr;
  std::unique_lock lock(UserLock());
  WindowRecord* record = FindWindowRecordLocked(window);
  if (!record) return nullptr;
  auto it = record->properties.find(name);
  if (it == record->properties.end()) return nullptr;
  HANDLE data = it->second;
  record->properties.erase(it);
  return data;
}

// Answers whether the window was disabled before, not whether the call worked.
BOOL EnableWindow(HWND window, BOOL enable) {
  bool wasDisabled = false;
  {
    std::unique_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    wasDisabled = (record->style & WS_DISABLED) != 0;
    // True when the window is already in the wanted state: disabling a disabled window returns
    // TRUE, and no WM_ENABLE is sent.
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    if (enable) {
      record->style &= ~WS_DISABLED;
    } else {
      record->style |= WS_DISABLED;
    }
  }
  // Runs once the style bit is set and before WM_ENABLE, so the handler of that message comes
  // after the input side has dealt with the change.
  if (!enable) WindowDisabled(window);
  SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
  std::shared_lock lock(UserLock());
  const WindowRecord* record = FindWindowRecordLocked(window);
  return record && !(record->style & WS_DISABLED) ? TRUE : FALSE;
}

// On success the window takes over the region handle: it stays in the record until it is replaced
// or ForgetWindowState deletes it, so the caller must not delete it. When 0 is returned the handle
// still belongs to the caller. A null region removes the shape.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw) {
  std::optional<gdi::Region> shape;
  if (region) {
    auto object = gdi::RegionFrom(region, "SetWindowRgn");
    if (!object) return 0;
    shape = object->region;
  }
  HRGN replaced = nullptr;
  {
    std::unique_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    // The parent repaints the window's whole rectangle, because what the new shape leaves out now
    // shows the parent.
    if (WindowRecord* parent = ParentLocked(*record); parent && redraw && (record->style & WS_VISIBLE))
      InvalidateLocked(*parent, gdi::Region(record->rect).Offsetted(parent->client.left, parent->client.top),
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    replaced = record->windowRegionHandle;
    record->windowRegionHandle = region;
    record->windowRegion = shape;
  }
  // The comparison spares a handle that was set a second time, which the record still uses.
  if (replaced && replaced != region) DeleteObject(replaced);
  // The frame is recomputed and (when asked) redrawn whole, the window told through the
  // position messages; the host learns the new shape there.
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | (redraw ? 0 : SWP_NOREDRAW));
  return 1;
}

int GetWindowRgn(HWND window, HRGN region) {
  auto object = gdi::RegionFrom(region, "GetWindowRgn");
  if (!object) return ERROR;
  std::shared_lock lock(UserLock());
  const WindowRecord* record = FindWindowRecordLocked(window);
  if (!record || !record->windowRegion) return ERROR;
  object->region = *record->windowRegion;
  return object->region.Complexity();
}

BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags) {
  bool topLevel = false;
  {
    std::unique_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (!(record->exStyle & WS_EX_LAYERED)) {
      kWindowLog.printf("SetLayeredWindowAttributes: window %p is not layered", window);
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    record->colorKey = key;
    record->alpha = alpha;
    record->layeredFlags = flags;
    // Ends the per-pixel alpha that an earlier UpdateLayeredWindow may have turned on.
    record->perPixelAlpha = false;
    topLevel = IsTopLevel(*record);
  }
  // A child's values are stored as well, but the host is told about top-level windows only.
  if (topLevel) HostSync(window);
  return TRUE;
}

BOOL UpdateLayeredWindow(HWND window, HDC, const POINT* position, const SIZE* size, HDC source,
                         const POINT* sourceAt, COLORREF key, const BLENDFUNCTION* blend, DWORD flags) {
  {
    std::unique_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (!(record->exStyle & WS_EX_LAYERED) || !IsTopLevel(*record) ||
        (flags & ~(ULW_COLORKEY | ULW_ALPHA | ULW_OPAQUE))) {
      kWindowLog.printf("UpdateLayeredWindow: window %p is not a layered top-level window or the flags %#x are unknown",
                        window, unsigned(flags));
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    record->perPixelAlpha = (flags & ULW_ALPHA) && blend && (blend->AlphaFormat & AC_SRC_ALPHA);
    record->colorKey = key;
    // With ULW_ALPHA and a SourceConstantAlpha of 128, alpha is 128 and LWA_ALPHA is set below; at
    // 255, or without ULW_ALPHA or a blend function, alpha is 255 and that flag stays off.
    record->alpha = (flags & ULW_ALPHA) && blend ? blend->SourceConstantAlpha : 255;
    record->layeredFlags = ((flags & ULW_COLORKEY) ? LWA_COLORKEY : 0) | (record->alpha != 255 ? LWA_ALPHA : 0);
  }
  // Moved and sized first, because the copy below measures the window's rectangle to know how much
  // to take from the source.
  if (position || size) {
    SetWindowPos(window, nullptr, position ? position->x : 0, position ? position->y : 0, size ? size->cx : 0,
                 size ? size->cy : 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | (position ? 0 : SWP_NOMOVE) | (size ? 0 : SWP_NOSIZE));
  }
  if (source) {
    RECT rect;
    GetWindowRect(window, &rect);
    HDC target = GetDCEx(window, nullptr, DCX_WINDOW | DCX_CACHE);
    const POINT from = sourceAt ? *sourceAt : POINT{0, 0};
    BitBlt(target, 0, 0, rect.right - rect.left, rect.bottom - rect.top, source, from.x, from.y, SRCCOPY);
    ReleaseDC(window, target);
  }
  HostSync(window);
  platform::PresentWindows();
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags) {
  std::shared_lock lock(UserLock());
  const WindowRecord* record = FindWindowRecordLocked(window);
  if (!record || !(record->exStyle & WS_EX_LAYERED)) return FALSE;
  if (key) *key = record->colorKey;
  if (alpha) *alpha = record->alpha;
  if (flags) *flags = record->layeredFlags;
  return TRUE;
}

namespace {

// SB_CTL shares slot 0 with SB_HORZ, so one window can't hold separate values for the two. Other
// values, SB_BOTH among them, give null, which the callers treat as failure.
ScrollState* ScrollOf(WindowRecord& record, int bar) {
  if (bar == SB_HORZ || bar == SB_CTL) return &record.scroll[0];
  if (bar == SB_VERT) return &record.scroll[1];
  return nullptr;
}

// The range is settled first, then the page, then the position, each relying on the one before.
// For 0..100 with a page of 10, top is 91 and a position of 95 becomes 91; a page of 200 is cut to
// 101, which leaves 0 as the one position. The sums are in 64 bits because max - min + 1 can
// exceed an int.
void Clamp(ScrollState& state) {
  if (state.max < state.min) state.max = state.min;
  const long long span = (long long)state.max - state.min + 1;
  if ((long long)state.page > span) state.page = UINT(span);
  const long long top = (long long)state.max - std::max<long long>((long long)state.page - 1, 0);
  state.pos = int(std::clamp<long long>(state.pos, state.min, std::max<long long>(top, state.min)));
}

}  // namespace

// Returns the position after clamping, which may differ from the one passed in; 0 also stands for
// failure.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw) {
  if (!info) return 0;
  int position;
  {
  std::unique_lock lock(UserLock());
  WindowRecord* record = FindWindowRecordLocked(window);
  ScrollState* state = record ? ScrollOf(*record, bar) : nullptr;
  if (!state) {
    SetLastError(record ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (info->fMask & SIF_RANGE) {
    state->min = info->nMin;
    state->max = info->nMax;
  }
  if (info->fMask & SIF_PAGE) state->page = info->nPage;
  if (info->fMask & SIF_POS) state->pos = info->nPos;
  // Runs once, after the masked fields are in, so a range and a position given together are judged
  // against each other and not against the old range.
  Clamp(*state);
  position = state->pos;
  }
  // Called without the lock, since it reads the values back through GetScrollInfo, which takes it.
  ScrollInfoChanged(window, bar, info->fMask, redraw);
  return position;
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
  if (!info) return FALSE;
  std::shared_lock lock(UserLock());
  WindowRecord* record = FindWindowRecordLocked(window);
  ScrollState* state = record ? ScrollOf(*record, bar) : nullptr;
  if (!state) return FALSE;
  // Only the fields named in fMask are written; the others keep what the caller had in them.
  if (info->fMask & SIF_RANGE) {
    info->nMin = state->min;
    info->nMax = state->max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = state->page;
  if (info->fMask & SIF_POS) info->nPos = state->pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = state->trackPos;
  return TRUE;
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
  SCROLLINFO info;
  info.fMask = SIF_POS;
  if (!GetScrollInfo(window, bar, &info)) return 0;
  const int previous = info.nPos;
  info.nPos = position;
  // The mask is still SIF_POS alone, so range and page stay as they are, and a position outside
  // them is clamped.
  SetScrollInfo(window, bar, &info, redraw);
  return previous;
}

int GetScrollPos(HWND window, int bar) {
  SCROLLINFO info;
  info.fMask = SIF_POS;
  return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
  SCROLLINFO info;
  info.fMask = SIF_RANGE;
  info.nMin = minimum;
  info.nMax = maximum;
  return IsWindow(window) && SetScrollInfo(window, bar, &info, redraw) >= minimum ? TRUE : FALSE;
}

BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
  SCROLLINFO info;
  info.fMask = SIF_RANGE;
  if (!GetScrollInfo(window, bar, &info)) return FALSE;
  if (minimum) *minimum = info.nMin;
  if (maximum) *maximum = info.nMax;
  return TRUE;
}

namespace {

struct TraceState {
  std::atomic<bool> installed{false};
  std::mutex lock;  // a leaf
  std::shared_ptr<const platform::MessageTraceHook> hook;
};

TraceState& Trace() {
  // Not freed, so messages traced during static destruction still find it.
  static TraceState* state = new TraceState;
  return *state;
}

}  // namespace

namespace platform {

void SetMessageTraceHook(MessageTraceHook hook) {
  TraceState& trace = Trace();
  std::lock_guard lock(trace.lock);
  trace.hook = hook ? std::make_shared<const MessageTraceHook>(std::move(hook)) : nullptr;
  trace.installed.store(trace.hook != nullptr, std::memory_order_release);
}

namespace detail {

void TraceMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TraceState& trace = Trace();
  // Without a hook, a message costs one atomic read and no lock.
  if (!trace.installed.load(std::memory_order_acquire)) return;
  std::shared_ptr<const MessageTraceHook> hook;
  {
    std::lock_guard lock(trace.lock);
    // The shared copy keeps the hook alive while it runs, even if another thread replaces it.
    // Running it outside the lock lets the hook call SetMessageTraceHook itself or cause further
    // traced messages.
    hook = trace.hook;
  }
  // Tested again because the hook may have been removed since `installed` was read.
  if (hook) (*hook)(window, message, wParam, lParam);
}

void ForgetWindowState(WindowRecord& record) {
  ForgetCaret(record.handle);
  if (record.windowRegionHandle) {
    DeleteObject(record.windowRegionHandle);
    // Cleared so that a second call doesn't delete the region twice.
    record.windowRegionHandle = nullptr;
  }
}

}  // namespace detail
}  // namespace platform
