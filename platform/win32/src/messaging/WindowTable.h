// The process-wide table of windows, window classes and thread queues. A window record is what
// every layer above adds to: the windows layer extends it with geometry, z-order, visibility and
// painting state, and message-only windows stay records whose parent is HWND_MESSAGE.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "MessageQueue.h"
#include "win32/Messages.h"
#include "win32/Region.h"
#include "win32/Surface.h"

namespace platform::detail {

class Composition;

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  std::shared_ptr<const WNDPROC> procedure;
  int classExtraBytes = 0;
  int windowExtraBytes = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  std::vector<std::uint8_t> extraBytes;  // guarded by the user lock
};

// Range, page, position and track position of one scroll bar of a window.
struct ScrollState {
  int min = 0;
  int max = 0;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
};

// Fields below the procedure are guarded by the user lock unless marked otherwise.
struct WindowRecord {
  HWND handle = nullptr;
  DWORD threadId = 0;
  std::shared_ptr<MessageQueue> queue;  // the owner thread's
  std::shared_ptr<WindowClass> windowClass;
  // Guarded by the user lock; a caller copies the pointer, so a procedure may replace itself.
  std::shared_ptr<const WNDPROC> procedure;
  HWND parent = nullptr;  // HWND_MESSAGE for message-only windows, null for top-level ones
  HWND owner = nullptr;
  std::vector<HWND> children;  // front to back
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string text;
  RECT rect;    // the window rectangle in the parent's client coordinates (screen for top-level)
  RECT client;  // the client rectangle in window coordinates (relative to rect's top left)
  HMENU menu = nullptr;  // the control id of a child window
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;
  std::vector<std::uint8_t> extraBytes;
  std::map<std::string, HANDLE> properties;
  std::optional<gdi::Region> windowRegion;  // window coordinates
  HRGN windowRegionHandle = nullptr;        // owned: deleted with the window or on replacement
  BYTE alpha = 255;
  COLORREF colorKey = 0;
  DWORD layeredFlags = 0;
  bool perPixelAlpha = false;  // UpdateLayeredWindow with ULW_ALPHA: the surface's alpha is shown
  ScrollState scroll[2];
  // WM_SETICON's icons: borrowed, never destroyed with the window.
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
  bool messageOnly = false;  // under HWND_MESSAGE: never shown, never painted
  // Painting state: the update region in window coordinates and what it still asks for.
  gdi::Region update;
  bool eraseNeeded = false;
  bool frameNeeded = false;
  bool internalPaint = false;
  bool inPaintList = false;
  // Top-level windows only: the pixels of the window rectangle and the host's window.
  std::shared_ptr<Composition> composition;
  // A top-level window made hidden hears WM_SIZE and WM_MOVE with its first show.
  bool sizePending = false;
  bool destroying = false;  // owner thread only
};

// The first lock of the lock order (see MessageQueue.h).
std::shared_mutex& UserLock();

// Take the user lock themselves.
std::shared_ptr<WindowRecord> FindWindowRecord(HWND window);
std::shared_ptr<MessageQueue> FindQueue(DWORD threadId);
// The caller holds the user lock.
WindowRecord* FindWindowRecordLocked(HWND window);
MessageQueue* FindQueueLocked(DWORD threadId);

// The windows of the desktop, front to back (top-level windows; not message-only ones).
std::vector<HWND>& TopLevelsLocked();
// Every window record; the caller holds the user lock.

// Calls the window's current procedure on the calling thread, outside every lock.
LRESULT CallProcedure(const WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterQueue(std::shared_ptr<MessageQueue> queue);
void UnregisterQueue(DWORD threadId);
// The thread ends: its windows leave the table without messages, each with one log line.
void DropThreadWindows(DWORD threadId);

}  // namespace platform::detail
