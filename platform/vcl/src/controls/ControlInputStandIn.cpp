// The stand-in for input routing while the window layer has none: focus and capture per thread,
// with the messages the window layer sends when they change.
#include "vcl/ControlInput.h"

#if TARNWICK_VCL_INPUT_STANDIN

namespace {

// Keeps a capture window, a focus window and a cursor position for each thread, which the usual
// input calls read and change. A change is stored before SendMessage tells the windows involved,
// so their handlers already see the new state.
struct InputState {
  HWND focus = nullptr;
  HWND capture = nullptr;
  POINT cursor{0, 0};
};

InputState& State() {
  thread_local InputState state;
  return state;
}

}  // namespace

HWND SetCapture(HWND window) {
  HWND old = State().capture;
  State().capture = window;
  if (old && old != window && IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return old;
}

BOOL ReleaseCapture() {
  HWND old = State().capture;
  State().capture = nullptr;
  if (old && IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  // A window destroyed while holding the capture is forgotten here, on the next query.
  if (State().capture && !IsWindow(State().capture)) State().capture = nullptr;
  return State().capture;
}

HWND SetFocus(HWND window) {
  InputState& state = State();
  if (state.focus && !IsWindow(state.focus)) state.focus = nullptr;
  HWND old = state.focus;
  // A refused window leaves the focus where it was.
  if (window && (!IsWindow(window) || !IsWindowEnabled(window))) return nullptr;
  if (window == old) return old;
  state.focus = window;
  if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  // The WM_KILLFOCUS handler runs synchronously and may move the focus itself; then this window is
  // not told it gained it.
  if (window && state.focus == window) SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() {
  if (State().focus && !IsWindow(State().focus)) State().focus = nullptr;
  return State().focus;
}

SHORT GetKeyState(int) { return 0; }

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = State().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  State().cursor = POINT{x, y};
  return TRUE;
}

#endif
