// Window classes, the window table, creation and destruction.
#include "WindowTable.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <vector>

#include <unistd.h>

#include "../threading/ThreadState.h"
#include "../windows/InputState.h"
#include "../windows/WindowManager.h"
#include "win32/AsciiCase.h"
#include "win32/LastError.h"
#include "win32/Log.h"
#include "win32/Threads.h"

namespace platform::detail {
namespace {

// Keeps the process-wide tables of windows, window classes and thread queues, and makes and
// destroys windows. One shared mutex guards the tables: the finders ending in Locked need it held
// and return pointers good only that long, while FindWindowRecord takes it itself and returns
// shared ownership. Procedures run without the lock and may destroy the very window they serve, so
// creation and destruction go in short locked steps and test the handle again in between.
// CreateWindowEx enters the record in the table before WM_NCCREATE, and DestroyWindow leads to
// RemoveWindow, which takes it out after WM_NCDESTROY.
const Logger kWindowTableLog("win32");

struct UserState {
  std::shared_mutex lock;
  std::unordered_map<std::uintptr_t, std::shared_ptr<WindowRecord>> windows;
  std::unordered_map<DWORD, std::shared_ptr<MessageQueue>> queues;
  std::unordered_map<std::string, std::shared_ptr<WindowClass>> classes;  // by lower-case name
  std::vector<HWND> topLevels;  // front to back
  // Handles only count up, by 4 per window, and are not reused, so an old handle does not come to
  // mean a newer window.
  std::uintptr_t nextWindow = 0x10000;
  ATOM nextAtom = 0xC000;
};

UserState& State() {
  static UserState* state = new UserState;  // threads may outlive static destruction
  return *state;
}

// Class names match without regard to ASCII case.
std::string ClassKey(const char* name) { return FoldCase(name ? name : ""); }

std::uintptr_t Key(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

void ForgetWindow(const WindowRecord& record) {
  // A sender blocked in SendMessage would otherwise go on waiting for a window that is gone.
  for (auto& waiting : record.queue->ForgetWindow(record.handle)) waiting->Complete(0);
}

}  // namespace

std::shared_mutex& UserLock() { return State().lock; }

std::vector<HWND>& TopLevelsLocked() { return State().topLevels; }

WindowRecord* FindWindowRecordLocked(HWND window) {
  auto it = State().windows.find(Key(window));
  return it == State().windows.end() ? nullptr : it->second.get();
}

// The lock is not recursive, so this must not be called with it held. The record stays alive for
// the caller even after the window has left the table.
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
    // Copying the pointer keeps this function object alive for the whole call, even if
    // SetWindowProc replaces the procedure while it runs.
    procedure = record.procedure;
  }
  TraceMessage(record.handle, message, wParam, lParam);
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
  // If this is the last reference, the queue's hooks and pending releases are destroyed on return,
  // when lock, declared later, has already been given up.
  queue = std::move(it->second);
  State().queues.erase(it);
}

// The windows a thread leaves behind get no WM_DESTROY or WM_NCDESTROY from here. They are
// unlinked under the lock, and the host side and the waiting senders are dealt with after it.
void DropThreadWindows(DWORD threadId) {
  std::vector<std::shared_ptr<WindowRecord>> dropped;
  {
    std::unique_lock lock(UserLock());
    for (auto it = State().windows.begin(); it != State().windows.end();) {
      if (it->second->threadId == threadId) {
        UnlinkLocked(*it->second);
        dropped.push_back(std::move(it->second));
        it = State().windows.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (const auto& record : dropped) {
    kWindowTableLog.printf("window %p (class \"%s\") was not destroyed before its thread %u ended", record->handle,
                record->windowClass->name.c_str(), unsigned(threadId));
    HostDestroy(*record);
    ForgetWindow(*record);
  }
}

}  // namespace platform::detail

using namespace platform::detail;

ATOM RegisterClass(const WNDCLASS* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !*windowClass->lpszClassName) {
    kWindowTableLog("RegisterClass: a window class needs a name");
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto entry = std::make_shared<WindowClass>();
  entry->name = windowClass->lpszClassName;
  entry->style = windowClass->style;
  // Windows of this class share this object until SetWindowProc gives one its own.
  entry->procedure = std::make_shared<const WNDPROC>(windowClass->lpfnWndProc);
  entry->classExtraBytes = windowClass->cbClsExtra;
  entry->windowExtraBytes = windowClass->cbWndExtra;
  entry->instance = windowClass->hInstance;
  entry->icon = windowClass->hIcon;
  entry->cursor = windowClass->hCursor;
  entry->background = windowClass->hbrBackground;
  entry->menuName = windowClass->lpszMenuName ? windowClass->lpszMenuName : "";
  entry->extraBytes.assign(std::size_t(std::max(windowClass->cbClsExtra, 0)), 0);
  std::unique_lock lock(UserLock());
  UserState& state = State();
  const std::string key = ClassKey(windowClass->lpszClassName);
  // The key ignores ASCII case, so two names that differ only in case collide here. This test and
  // the insertion share one exclusive lock, so two threads cannot both register a name.
  if (state.classes.count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  entry->atom = state.nextAtom++;
  const ATOM atom = entry->atom;
  state.classes.emplace(key, std::move(entry));
  return atom;
}

BOOL GetClassInfo(HINSTANCE, const char* className, WNDCLASS* windowClass) {
  std::shared_lock lock(UserLock());
  auto it = State().classes.find(ClassKey(className));
  if (it == State().classes.end() || !windowClass) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  const WindowClass& found = *it->second;
  windowClass->style = found.style;
  windowClass->lpfnWndProc = found.procedure ? *found.procedure : WNDPROC();
  windowClass->cbClsExtra = found.classExtraBytes;
  windowClass->cbWndExtra = found.windowExtraBytes;
  windowClass->hInstance = found.instance;
  windowClass->hIcon = found.icon;
  windowClass->hCursor = found.cursor;
  windowClass->hbrBackground = found.background;
  windowClass->lpszMenuName = nullptr;
  // The caller's own pointer is handed back, because the stored name can go away with the class.
  windowClass->lpszClassName = className;
  return TRUE;
}

BOOL UnregisterClass(const char* className, HINSTANCE) {
  std::unique_lock lock(UserLock());
  UserState& state = State();
  auto it = state.classes.find(ClassKey(className));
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

namespace {

// Default places and sizes of top-level windows made with CW_USEDEFAULT.
constexpr int kDefaultLeft = 26;
constexpr int kDefaultTop = 26;
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// Tells the window's ancestors that it was made or is going: each parent as long as the window
// on the way up is a child that does not refuse it.
void NotifyParents(HWND window, UINT event) {
  HWND current = window;
  WPARAM id = 0;
  for (;;) {
    HWND parent = nullptr;
    {
      // The lock covers only the look at one level, as SendMessage below takes it again and may
      // run a procedure. Each level is looked up anew, so a parent destroyed meanwhile ends the
      // walk.
      std::shared_lock lock(UserLock());
      const WindowRecord* record = FindWindowRecordLocked(current);
      if (!record || record->messageOnly || !(record->style & WS_CHILD) || (record->exStyle & WS_EX_NOPARENTNOTIFY))
        return;
      parent = record->parent;
      // For a child window menu holds its id, and the id of the window the walk started from is
      // reported at every level.
      if (current == window) id = reinterpret_cast<WPARAM>(record->menu);
    }
    if (!parent) return;
    // WM_CREATE is 1, so a child with id 5 reports 0x00050001: the event in the low word, the id
    // in the high word.
    SendMessage(parent, WM_PARENTNOTIFY, MAKELPARAM(WORD(event), WORD(id)), reinterpret_cast<LPARAM>(window));
    current = parent;
  }
}

// Takes the window out of the table and everything that still points at it.
void RemoveWindow(const std::shared_ptr<WindowRecord>& record) {
  {
    std::unique_lock lock(UserLock());
    UnlinkLocked(*record);
    if (record->queue) std::erase(record->queue->paintList, record->handle);
    record->inPaintList = false;
    ForgetWindowState(*record);
    State().windows.erase(Key(record->handle));
  }
  HostDestroy(*record);
  // A sender that looked the window up earlier can still queue a message after this;
  // RunSentMessages then finds no window and answers 0.
  ForgetWindow(*record);
  ForgetInputWindow(record->handle);
}

// Sends WM_DESTROY, destroys the children, sends WM_NCDESTROY and removes the window.
void DestroyTree(const std::shared_ptr<WindowRecord>& record) {
  // From here on DestroyWindow returns at once for this window, so a handler that calls it does
  // not start a second destruction.
  record->destroying = true;
  CallProcedure(*record, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  {
    std::shared_lock lock(UserLock());
    // A copy is needed because the list may change while handlers run without the lock; each
    // handle is looked up again before use.
    children = record->children;
  }
  for (HWND child : children) {
    if (auto childRecord = FindWindowRecord(child); childRecord && !childRecord->destroying) DestroyTree(childRecord);
  }
#ifndef NDEBUG
  if (record->queue && record->queue->HasTimersFor(record->handle))
    kWindowTableLog.printf("window %p is destroyed while it is still a timer target", record->handle);
#endif
  CallProcedure(*record, WM_NCDESTROY, 0, 0);
  RemoveWindow(record);
}

}  // namespace

// Makes the record, enters it in the table and then sends WM_NCCREATE, WM_NCCALCSIZE (not to
// message-only windows) and WM_CREATE. Null is returned when the class or parent is wrong, when
// the procedure refuses, or when the window turns out to have been destroyed on the way.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter) {
  EnsureQueue();
  auto record = std::make_shared<WindowRecord>();
  bool messageOnly = parent == HWND_MESSAGE;
  HWND owner = nullptr;
  {
    std::shared_lock lock(UserLock());
    auto found = State().classes.find(ClassKey(className));
    if (found == State().classes.end()) {
      kWindowTableLog.printf("CreateWindowEx: no window class \"%s\"", className ? className : "");
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    const WindowRecord* parentRecord = nullptr;
    if (parent != nullptr && parent != HWND_MESSAGE) {
      parentRecord = FindWindowRecordLocked(parent);
      if (!parentRecord) {
        kWindowTableLog.printf("CreateWindowEx: parent %p of a \"%s\" window does not exist", parent, className);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      messageOnly = parentRecord->messageOnly;
    }
    if (parentRecord && !messageOnly && !(style & WS_CHILD)) {
      // A parent given to a window that is not a child is its owner: the owner's top-level window.
      const WindowRecord* root = parentRecord;
      while (const WindowRecord* up = ParentLocked(*root)) root = up;
      // The owner is the top of the parent chain: for a parent C inside B inside A, A becomes the
      // owner and the new window itself has no parent.
      owner = root->handle;
      parent = nullptr;
    }
    if ((style & WS_CHILD) && parent == nullptr) {
      kWindowTableLog.printf("CreateWindowEx: a \"%s\" child window needs a parent", className);
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
    // This reference keeps the class object alive even if the class is unregistered before the
    // window is in the table.
    record->windowClass = found->second;
    record->procedure = found->second->procedure;
  }
  if (!messageOnly && !(style & WS_CHILD)) {
    // Only x and width are compared: CW_USEDEFAULT in x replaces y as well, and in width it
    // replaces height, whatever was passed for them.
    if (x == CW_USEDEFAULT) {
      x = kDefaultLeft;
      y = kDefaultTop;
    }
    if (width == CW_USEDEFAULT) {
      width = kDefaultWidth;
      height = kDefaultHeight;
    }
  }
  width = std::max(width, 0);
  height = std::max(height, 0);
  record->threadId = GetCurrentThreadId();
  record->queue = CurrentThread().queue;
  record->parent = parent;
  record->owner = owner;
  record->messageOnly = messageOnly;
  record->style = style & ~WS_VISIBLE;  // shown after WM_CREATE
  record->exStyle = exStyle;
  record->text = windowName ? windowName : "";
  record->rect = RECT{x, y, x + width, y + height};
  record->client = RECT{0, 0, width, height};
  record->menu = menu;
  record->instance = instance;
  record->extraBytes.assign(std::size_t(std::max(record->windowClass->windowExtraBytes, 0)), 0);
  if (style & WS_HSCROLL) record->scroll[0].max = 100;
  if (style & WS_VSCROLL) record->scroll[1].max = 100;
  {
    std::unique_lock lock(UserLock());
    // The handle is set under the same lock that enters the record, before any message, so the
    // procedure can use it from WM_NCCREATE on.
    record->handle = reinterpret_cast<HWND>(State().nextWindow);
    State().nextWindow += 4;
    State().windows.emplace(Key(record->handle), record);
    if (WindowRecord* parentRecord = parent && parent != HWND_MESSAGE ? FindWindowRecordLocked(parent) : nullptr) {
      parentRecord->children.push_back(record->handle);  // new children go to the bottom
    } else if (!messageOnly) {
      LinkLocked(*record, (exStyle & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP);
    }
  }

  CREATESTRUCT create;
  create.lpCreateParams = parameter;
  create.hInstance = instance;
  create.hMenu = menu;
  create.hwndParent = parent ? parent : owner;
  create.cy = height;
  create.cx = width;
  create.y = y;
  create.x = x;
  // This is the style as passed, still with WS_VISIBLE, which was left out of the record above.
  create.style = LONG(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;
  const HWND window = record->handle;
  // A window with a sizing frame or an overlapped one learns its tracking sizes first, and its
  // size keeps to them from the start.
  if (!messageOnly && ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD)))) {
    MINMAXINFO limits = TrackLimits(window);
    if (!IsWindow(window)) return nullptr;
    const SIZE size = ClampToTrackLimits(SIZE{width, height}, limits);
    width = size.cx;
    height = size.cy;
    create.cx = width;
    create.cy = height;
    std::unique_lock lock(UserLock());
    record->rect = RECT{x, y, x + width, y + height};
    record->client = RECT{0, 0, width, height};
  }
  if (!CallProcedure(*record, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    kWindowTableLog.printf("CreateWindowEx: the \"%s\" window refused WM_NCCREATE", className);
    // DestroyTree is not used here, so the flag is set by hand: a window that refuses gets
    // WM_NCDESTROY but no WM_DESTROY, and a DestroyWindow call from its handler returns at once.
    record->destroying = true;
    CallProcedure(*record, WM_NCDESTROY, 0, 0);
    RemoveWindow(record);
    return nullptr;
  }
  if (!messageOnly) {
    RECT proposed = record->rect;
    CallProcedure(*record, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&proposed));
    std::unique_lock lock(UserLock());
    // proposed uses the same coordinates as rect, while client is relative to the window's corner:
    // with x 26, width 640 and a proposed span of 30 to 662, client runs from 4 to 636. The clamp
    // keeps it inside the window.
    record->client = RECT{std::clamp<LONG>(proposed.left - x, 0, width), std::clamp<LONG>(proposed.top - y, 0, height),
                          std::clamp<LONG>(proposed.right - x, 0, width), std::clamp<LONG>(proposed.bottom - y, 0, height)};
    if (record->client.right < record->client.left) record->client.right = record->client.left;
    if (record->client.bottom < record->client.top) record->client.bottom = record->client.top;
  }
  if (CallProcedure(*record, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    kWindowTableLog.printf("CreateWindowEx: the \"%s\" window failed WM_CREATE", className);
    // After WM_CREATE the full destruction is due, so the procedure also gets WM_DESTROY here,
    // unlike after a refused WM_NCCREATE.
    DestroyWindow(window);
    return nullptr;
  }
  if (!messageOnly) {
    // A child hears its size and place now; a top-level window when it is first shown.
    if (style & WS_CHILD) {
      SendSizeAndMove(window);
    } else {
      std::unique_lock lock(UserLock());
      record->sizePending = true;
    }
    if (!IsWindow(window)) return nullptr;
    NotifyParents(window, WM_CREATE);
    if (style & WS_VISIBLE) ShowWindow(window, SW_SHOW);
  }
  return IsWindow(window) ? window : nullptr;
}

BOOL DestroyWindow(HWND window) {
  auto record = FindWindowRecord(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (record->threadId != GetCurrentThreadId()) {
    kWindowTableLog.printf("DestroyWindow: window %p belongs to thread %u, not to the calling thread %u", window,
                unsigned(record->threadId), unsigned(GetCurrentThreadId()));
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (record->destroying) return TRUE;  // from inside its own WM_DESTROY
  if (!record->messageOnly) {
    if (IsWindowVisible(window))
      SetWindowPos(window, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The steps before each of these tests may run handlers that destroy the window; the answer is
    // then TRUE, as the window is gone.
    if (!IsWindow(window)) return TRUE;
    NotifyParents(window, WM_DESTROY);
    if (!IsWindow(window)) return TRUE;
    BeforeDestroyInput(window);
    if (!IsWindow(window)) return TRUE;
    // Owned windows go before their owner.
    std::vector<HWND> owned;
    {
      std::shared_lock lock(UserLock());
      for (const auto& [key, other] : State().windows) {
        if (other->owner == window) owned.push_back(other->handle);
      }
    }
    // The handles were collected first because DestroyWindow takes the lock itself. One that a
    // handler has already destroyed only sets the last error.
    for (HWND item : owned) DestroyWindow(item);
    // A handler of an owned window may have destroyed this one, and going on would send it
    // WM_DESTROY a second time.
    if (!IsWindow(window) || record->destroying) return TRUE;
  }
  DestroyTree(record);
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
  // A new object replaces the old one, since the class and its other windows may share the old one
  // and a call in progress may still be using it.
  record->procedure = std::make_shared<const WNDPROC>(std::move(procedure));
  return previous;
}

LRESULT CallWindowProc(const WNDPROC& procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The procedure is called directly, without a lookup, so a replacement can pass messages on to
  // the one SetWindowProc returned.
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}
