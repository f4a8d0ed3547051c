// The process-wide table of windows, window classes and thread queues. A window record is what
// every layer above adds to: the windows layer extends it with geometry, z-order, visibility and
// painting state, and message-only windows stay records whose parent is HWND_MESSAGE.
#pragma once

#include <memory>
#include <shared_mutex>
#include <string>

#include "MessageQueue.h"
#include "win32/Messages.h"

namespace platform::detail {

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
};

struct WindowRecord {
  HWND handle = nullptr;
  DWORD threadId = 0;
  std::shared_ptr<MessageQueue> queue;  // the owner thread's
  std::shared_ptr<const WindowClass> windowClass;
  // Guarded by the user lock; a caller copies the pointer, so a procedure may replace itself.
  std::shared_ptr<const WNDPROC> procedure;
  HWND parent = nullptr;  // HWND_MESSAGE for message-only windows
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string text;
  RECT bounds;  // as created; the windows layer owns geometry
  HMENU menu = nullptr;
  HINSTANCE instance = nullptr;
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

// Calls the window's current procedure on the calling thread, outside every lock.
LRESULT CallProcedure(const WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterQueue(std::shared_ptr<MessageQueue> queue);
void UnregisterQueue(DWORD threadId);
// The thread ends: its windows leave the table without messages, each with one log line.
void DropThreadWindows(DWORD threadId);

}  // namespace platform::detail
