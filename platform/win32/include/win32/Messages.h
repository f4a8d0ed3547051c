// Messages, message-only windows and timers, Win32-shaped. Every thread that uses them gets its
// own queue; windows live in one process-wide table, so a message posted by any library or
// thread reaches the window's owner thread. Message numbers are Windows' own.
#pragma once

#include <functional>

#include "win32/Types.h"

// A window procedure is any callable; subclassing with a method of an object needs no thunk.
using WNDPROC = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};
using LPMSG = MSG*;

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  const char* lpszMenuName = nullptr;
  const char* lpszClassName = nullptr;
};

// Handed with WM_NCCREATE and WM_CREATE in lParam.
struct CREATESTRUCT {
  LPVOID lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  HMENU hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  const char* lpszName = nullptr;
  const char* lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

// The parent of message-only windows: never shown, never enumerated, reached by handle only.
#define HWND_MESSAGE (reinterpret_cast<HWND>(static_cast<std::intptr_t>(-3)))

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

// Wake masks of MsgWaitForMultipleObjects.
inline constexpr UINT QS_POSTMESSAGE = 0x0008;
inline constexpr UINT QS_TIMER = 0x0010;
inline constexpr UINT QS_PAINT = 0x0020;
inline constexpr UINT QS_SENDMESSAGE = 0x0040;
inline constexpr UINT QS_ALLPOSTMESSAGE = 0x0100;
inline constexpr UINT QS_ALLEVENTS = 0x04BF;
inline constexpr UINT QS_ALLINPUT = 0x04FF;

inline constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
inline constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Window classes: names compare without regard to case; one registry for the process.
ATOM RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(const char* className, HINSTANCE instance);

// Creates a window owned by the calling thread, sending WM_NCCREATE (FALSE fails the creation)
// and WM_CREATE (-1 fails it). The parent is HWND_MESSAGE for a message-only window, null for a
// top-level one or an existing window for a child.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter);
// Owner thread only. Sends WM_DESTROY, destroys the children, sends WM_NCDESTROY; then drops the
// window's queued messages and timers, and sent messages still waiting for it answer 0.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);
// Answers what Windows' default procedure answers for the messages this layer knows.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Replaces the window's procedure and returns the previous one, for CallWindowProc.
WNDPROC SetWindowProc(HWND window, WNDPROC procedure);
LRESULT CallWindowProc(const WNDPROC& procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Any thread. A null window posts to the calling thread. FALSE when the window or thread is gone.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window's procedure on its owner thread and returns the answer; from another thread
// it waits, running messages sent to the caller meanwhile. 0 when the window is or becomes gone.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL InSendMessage();
// Answers a message sent from another thread before its procedure returns.
BOOL ReplyMessage(LRESULT result);

// Order of retrieval: sent messages run first; then posted messages in order; then WM_QUIT;
// then due timers, earliest first. A window filter of (HWND)-1 takes only thread messages.
// GetMessage returns 0 for WM_QUIT, -1 for a filter window that does not exist.
BOOL GetMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessage(const MSG* message);
void PostQuitMessage(int exitCode);
// Waits until the queue holds a message; runs sent messages meanwhile.
BOOL WaitMessage();
// Waits for one (or all) of the objects, for queue input matching the mask (posted messages,
// due timers, processed sent messages, a WakeThread), or the time-out. Input ends the wait
// with WAIT_OBJECT_0 + count; the wait also returns at once while such input is queued.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds,
                                UINT wakeMask);
DWORD GetMessageTime();

// Same name, same number (0xC000 to 0xFFFF), for the whole process.
UINT RegisterWindowMessage(const char* name);

// Window timers (a window of the calling thread; the same id replaces the timer) and thread
// timers (null window; a new id unless the id names a thread timer of the calling thread).
// Intervals below USER_TIMER_MINIMUM are raised to it. A due timer yields one WM_TIMER however
// many periods passed; the next is due a whole number of periods after the first.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc);
BOOL KillTimer(HWND window, UINT_PTR id);
