// Window classes, the window table, creation and destruction.
#include "WindowTable.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <vector>

#include <unistd.h>

#include "../threading/ThreadState.h"
#include "win32/LastError.h"
#include "win32/Log.h"
#include "win32/Threads.h"

namespace platform::detail {
namespace {

const Logger kLog("win32");

struct UserState {
  std::shared_mutex lock;
  std::unordered_map<std::uintptr_t, std::shared_ptr<WindowRecord>> windows;
  std::unordered_map<DWORD, std::shared_ptr<MessageQueue>> queues;
  std::unordered_map<std::string, std::shared_ptr<const WindowClass>> classes;  // by lower-case name
  std::uintptr_t nextWindow = 0x10000;
  ATOM nextAtom = 0xC000;
};

UserState& State() {
  static UserState* state = new UserState;  // threads may outlive static destruction
  return *state;
}

std::string Lower(const char* text) {
  std::string lower(text ? text : "");
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return lower;
}

std::uintptr_t Key(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

void ForgetWindow(const WindowRecord& record) {
  for (auto& waiting : record.queue->ForgetWindow(record.handle)) waiting->Complete(0);
}

}  // namespace

std::shared_mutex& UserLock() { return State().lock; }

WindowRecord* FindWindowRecordLocked(HWND window) {
  auto it = State().windows.find(Key(window));
  return it == State().windows.end() ? nullptr : it->second.get();
}

std::shared_ptr<WindowRecord> FindWindowRecord(HWND window) {
  std::shared_lock lock(UserLock());
  auto it = State().windows.find(Key(window));
  return it == State().windows.end() ? nullptr : it->second;
}

MessageQueue* FindQueueLocked(DWORD threadId) {
  auto it = State().queues.find(threadId);
  return it == State().queues.end() ? nullptr : it->second.get();
}

std::shared_ptr<MessageQueue> FindQueue(DWORD threadId) {
  std::shared_lock lock(UserLock());
  auto it = State().queues.find(threadId);
  return it == State().queues.end() ? nullptr : it->second;
}

LRESULT CallProcedure(const WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<const WNDPROC> procedure;
  {
    std::shared_lock lock(UserLock());
    procedure = record.procedure;
  }
  return (procedure && *procedure) ? (*procedure)(record.handle, message, wParam, lParam) : 0;
}

void RegisterQueue(std::shared_ptr<MessageQueue> queue) {
  std::unique_lock lock(UserLock());
  const DWORD threadId = queue->threadId();
  State().queues[threadId] = std::move(queue);
}

void UnregisterQueue(DWORD threadId) {
  std::shared_ptr<MessageQueue> queue;  // released after the lock
  std::unique_lock lock(UserLock());
  auto it = State().queues.find(threadId);
  if (it == State().queues.end()) return;
  queue = std::move(it->second);
  State().queues.erase(it);
}

void DropThreadWindows(DWORD threadId) {
  std::vector<std::shared_ptr<WindowRecord>> dropped;
  {
    std::unique_lock lock(UserLock());
    for (auto it = State().windows.begin(); it != State().windows.end();) {
      if (it->second->threadId == threadId) {
        dropped.push_back(std::move(it->second));
        it = State().windows.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (const auto& record : dropped) {
    kLog.printf("window %p (class \"%s\") was not destroyed before its thread %u ended", record->handle,
                record->windowClass->name.c_str(), unsigned(threadId));
    ForgetWindow(*record);
  }
}

}  // namespace platform::detail

using namespace platform::detail;

ATOM RegisterClass(const WNDCLASS* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !*windowClass->lpszClassName) {
    kLog("RegisterClass: a window class needs a name");
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto entry = std::make_shared<WindowClass>();
  entry->name = windowClass->lpszClassName;
  entry->style = windowClass->style;
  entry->procedure = std::make_shared<const WNDPROC>(windowClass->lpfnWndProc);
  entry->classExtraBytes = windowClass->cbClsExtra;
  entry->windowExtraBytes = windowClass->cbWndExtra;
  entry->instance = windowClass->hInstance;
  entry->icon = windowClass->hIcon;
  entry->cursor = windowClass->hCursor;
  entry->background = windowClass->hbrBackground;
  entry->menuName = windowClass->lpszMenuName ? windowClass->lpszMenuName : "";
  std::unique_lock lock(UserLock());
  UserState& state = State();
  const std::string key = Lower(windowClass->lpszClassName);
  if (state.classes.count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  entry->atom = state.nextAtom++;
  const ATOM atom = entry->atom;
  state.classes.emplace(key, std::move(entry));
  return atom;
}

BOOL UnregisterClass(const char* className, HINSTANCE) {
  std::unique_lock lock(UserLock());
  UserState& state = State();
  auto it = state.classes.find(Lower(className));
  if (it == state.classes.end()) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  for (const auto& [key, record] : state.windows) {
    if (record->windowClass == it->second) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
  }
  state.classes.erase(it);
  return TRUE;
}

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter) {
  EnsureQueue();
  auto record = std::make_shared<WindowRecord>();
  {
    std::shared_lock lock(UserLock());
    auto found = State().classes.find(Lower(className));
    if (found == State().classes.end()) {
      kLog.printf("CreateWindowEx: no window class \"%s\"", className ? className : "");
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    if (parent != nullptr && parent != HWND_MESSAGE && !FindWindowRecordLocked(parent)) {
      kLog.printf("CreateWindowEx: parent %p of a \"%s\" window does not exist", parent, className);
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    record->windowClass = found->second;
    record->procedure = found->second->procedure;
  }
  record->threadId = GetCurrentThreadId();
  record->queue = CurrentThread().queue;
  record->parent = parent;
  record->style = style;
  record->exStyle = exStyle;
  record->text = windowName ? windowName : "";
  record->bounds = RECT{x, y, x + width, y + height};
  record->menu = menu;
  record->instance = instance;
  {
    std::unique_lock lock(UserLock());
    record->handle = reinterpret_cast<HWND>(State().nextWindow);
    State().nextWindow += 4;
    State().windows.emplace(Key(record->handle), record);
  }

  CREATESTRUCT create;
  create.lpCreateParams = parameter;
  create.hInstance = instance;
  create.hMenu = menu;
  create.hwndParent = parent;
  create.cy = height;
  create.cx = width;
  create.y = y;
  create.x = x;
  create.style = LONG(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;
  const HWND window = record->handle;
  if (!CallProcedure(*record, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    kLog.printf("CreateWindowEx: the \"%s\" window refused WM_NCCREATE", className);
    record->destroying = true;
    CallProcedure(*record, WM_NCDESTROY, 0, 0);
    {
      std::unique_lock lock(UserLock());
      State().windows.erase(Key(window));
    }
    ForgetWindow(*record);
    return nullptr;
  }
  if (CallProcedure(*record, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    kLog.printf("CreateWindowEx: the \"%s\" window failed WM_CREATE", className);
    DestroyWindow(window);
    return nullptr;
  }
  return window;
}

BOOL DestroyWindow(HWND window) {
  auto record = FindWindowRecord(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (record->threadId != GetCurrentThreadId()) {
    kLog.printf("DestroyWindow: window %p belongs to thread %u, not to the calling thread %u", window,
                unsigned(record->threadId), unsigned(GetCurrentThreadId()));
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (record->destroying) return TRUE;  // from inside its own WM_DESTROY
  record->destroying = true;
  CallProcedure(*record, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  {
    std::shared_lock lock(UserLock());
    for (const auto& [key, child] : State().windows) {
      if (child->parent == window) children.push_back(child->handle);
    }
  }
  for (HWND child : children) DestroyWindow(child);
  CallProcedure(*record, WM_NCDESTROY, 0, 0);
  {
    std::unique_lock lock(UserLock());
    State().windows.erase(Key(window));
  }
  ForgetWindow(*record);
  return TRUE;
}

BOOL IsWindow(HWND window) { return FindWindowRecord(window) ? TRUE : FALSE; }

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
  auto record = FindWindowRecord(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (processId) *processId = DWORD(getpid());
  return record->threadId;
}

WNDPROC SetWindowProc(HWND window, WNDPROC procedure) {
  std::unique_lock lock(UserLock());
  WindowRecord* record = FindWindowRecordLocked(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  WNDPROC previous = record->procedure ? *record->procedure : WNDPROC();
  record->procedure = std::make_shared<const WNDPROC>(std::move(procedure));
  return previous;
}

LRESULT CallWindowProc(const WNDPROC& procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    default:
      return 0;
  }
}
