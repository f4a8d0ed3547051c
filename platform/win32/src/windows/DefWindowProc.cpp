// The default window procedure: one row per message it answers. Input, activation, the
// non-client frame and the move and size loops add their rows here.
#include <algorithm>
#include <cstring>
#include <shared_mutex>

#include "InputState.h"
#include "WindowManager.h"
#include "win32/Gdi.h"

using namespace platform::detail;

namespace {

using DefaultHandler = LRESULT (*)(HWND, WPARAM, LPARAM);

LRESULT OnNcCreate(HWND, WPARAM, LPARAM) { return TRUE; }

LRESULT OnClose(HWND window, WPARAM, LPARAM) {
  DestroyWindow(window);
  return 0;
}

LRESULT OnSetText(HWND window, WPARAM, LPARAM lParam) {
  bool topLevel = false;
  {
    std::unique_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) return FALSE;
    const char* text = reinterpret_cast<const char*>(lParam);
    record->text = text ? text : "";
    topLevel = IsTopLevel(*record);
  }
  if (topLevel) HostSync(window);
  return TRUE;
}

LRESULT OnGetText(HWND window, WPARAM wParam, LPARAM lParam) {
  char* buffer = reinterpret_cast<char*>(lParam);
  if (!buffer || wParam == 0) return 0;
  std::shared_lock lock(UserLock());
  const WindowRecord* record = FindWindowRecordLocked(window);
  if (!record) return 0;
  const std::size_t count = std::min(record->text.size(), std::size_t(wParam) - 1);
  std::memcpy(buffer, record->text.data(), count);
  buffer[count] = '\0';
  return LRESULT(count);
}

LRESULT OnGetTextLength(HWND window, WPARAM, LPARAM) {
  std::shared_lock lock(UserLock());
  const WindowRecord* record = FindWindowRecordLocked(window);
  return record ? LRESULT(record->text.size()) : 0;
}

// The window keeps its icons; a top-level window's host shows the big one (else the small one,
// else the class icon).
LRESULT OnSetIcon(HWND window, WPARAM wParam, LPARAM lParam) {
  HICON previous = nullptr;
  bool topLevel = false;
  {
    std::unique_lock lock(UserLock());
    WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) return 0;
    HICON& slot = wParam == ICON_BIG ? record->bigIcon : record->smallIcon;
    previous = slot;
    slot = reinterpret_cast<HICON>(lParam);
    topLevel = IsTopLevel(*record);
  }
  if (topLevel) HostSyncIcon(window);
  return reinterpret_cast<LRESULT>(previous);
}

// ICON_SMALL2 is the small icon, or the big one when the window has no small one.
LRESULT OnGetIcon(HWND window, WPARAM wParam, LPARAM) {
  std::shared_lock lock(UserLock());
  const WindowRecord* record = FindWindowRecordLocked(window);
  if (!record) return 0;
  HICON icon = wParam == ICON_BIG ? record->bigIcon : record->smallIcon;
  if (!icon && wParam == ICON_SMALL2) icon = record->bigIcon;
  return reinterpret_cast<LRESULT>(icon);
}

// The client area keeps the whole window until a frame takes part of it.
LRESULT OnNcCalcSize(HWND, WPARAM, LPARAM) { return 0; }

LRESULT OnWindowPosChanged(HWND window, WPARAM, LPARAM lParam) {
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
  if (!pos) return 0;
  RECT client{};
  POINT origin{};
  {
    std::shared_lock lock(UserLock());
    const WindowRecord* record = FindWindowRecordLocked(window);
    if (!record) return 0;
    client = record->client;
    origin = POINT{record->rect.left + client.left, record->rect.top + client.top};
  }
  if (!(pos->flags & SWP_NOCLIENTMOVE))
    SendMessage(window, WM_MOVE, 0, MAKELPARAM(WORD(origin.x), WORD(origin.y)));
  if (!(pos->flags & SWP_NOCLIENTSIZE))
    SendMessage(window, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(WORD(client.right - client.left), WORD(client.bottom - client.top)));
  return 0;
}

LRESULT OnPaint(HWND window, WPARAM wParam, LPARAM) {
  if (wParam) return 0;  // painting into a given DC: nothing to validate
  PAINTSTRUCT paint;
  BeginPaint(window, &paint);
  EndPaint(window, &paint);
  return 0;
}

LRESULT OnEraseBackground(HWND window, WPARAM wParam, LPARAM) {
  HBRUSH brush = reinterpret_cast<HBRUSH>(GetClassLongPtr(window, GCLP_HBRBACKGROUND));
  HDC hdc = reinterpret_cast<HDC>(wParam);
  if (!brush || !hdc) return 0;
  RECT client;
  GetClientRect(window, &client);
  FillRect(hdc, &client, brush);
  return 1;
}

LRESULT OnSyncPaint(HWND window, WPARAM, LPARAM) {
  RedrawWindow(window, nullptr, nullptr, RDW_ERASENOW | RDW_NOCHILDREN);
  return 0;
}

// Redrawing off hides the window from painting without hiding it on the screen; the caller
// invalidates when it turns redrawing on again.
LRESULT OnSetRedraw(HWND window, WPARAM wParam, LPARAM) {
  std::unique_lock lock(UserLock());
  WindowRecord* record = FindWindowRecordLocked(window);
  if (!record) return 0;
  if (wParam) {
    record->style |= WS_VISIBLE;
  } else {
    record->style &= ~WS_VISIBLE;
  }
  UpdatePaintListLocked(*record);
  return 0;
}

LRESULT AnswerTrue(HWND, WPARAM, LPARAM) { return TRUE; }
LRESULT AnswerActivate(HWND, WPARAM, LPARAM) { return 1; /* MA_ACTIVATE */ }
LRESULT AnswerClient(HWND, WPARAM, LPARAM) { return 1; /* HTCLIENT */ }

struct DefaultRow {
  UINT message;
  DefaultHandler handler;
};

constexpr DefaultRow kDefaultRows[] = {
    {WM_NCCREATE, OnNcCreate},
    {WM_CLOSE, OnClose},
    {WM_SETTEXT, OnSetText},
    {WM_GETTEXT, OnGetText},
    {WM_GETTEXTLENGTH, OnGetTextLength},
    {WM_NCCALCSIZE, OnNcCalcSize},
    {WM_WINDOWPOSCHANGED, OnWindowPosChanged},
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, OnEraseBackground},
    {WM_SYNCPAINT, OnSyncPaint},
    {WM_PRINT, DefaultPrint},
    {WM_SETREDRAW, OnSetRedraw},
    {WM_SETICON, OnSetIcon},
    {WM_GETICON, OnGetIcon},
    {WM_NCACTIVATE, AnswerTrue},
    {WM_QUERYENDSESSION, AnswerTrue},
    {WM_MOUSEACTIVATE, AnswerActivate},
    {WM_NCHITTEST, AnswerClient},
};

}  // namespace

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto answer = DefaultFrameProc(window, message, wParam, lParam)) return *answer;
  for (const DefaultRow& row : kDefaultRows) {
    if (row.message == message) return row.handler(window, wParam, lParam);
  }
  return 0;
}
