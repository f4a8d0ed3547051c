// The caret: one per thread, drawn by inverting its rectangle in its window's client area. It
// does not blink: a steady caret needs no timer and keeps captures deterministic.
#include <algorithm>

#include "WindowManager.h"
#include "win32/Gdi.h"

namespace {

struct Caret {
  HWND window = nullptr;
  SIZE size;
  POINT position;
  int hideCount = 1;  // a new caret starts hidden
  bool drawn = false;
};
thread_local Caret t_caret;

void Invert() {
  HDC hdc = GetDC(t_caret.window);
  PatBlt(hdc, t_caret.position.x, t_caret.position.y, t_caret.size.cx, t_caret.size.cy, DSTINVERT);
  ReleaseDC(t_caret.window, hdc);
  t_caret.drawn = !t_caret.drawn;
}

void Erase() {
  if (t_caret.drawn) Invert();
}

void DrawIfShown() {
  if (t_caret.window && t_caret.hideCount == 0 && !t_caret.drawn && IsWindowVisible(t_caret.window)) Invert();
}

}  // namespace

BOOL CreateCaret(HWND window, HBITMAP, int width, int height) {
  if (!IsWindow(window)) return FALSE;
  DestroyCaret();
  t_caret = Caret{window, SIZE{std::max(width, 1), std::max(height, 1)}, POINT{0, 0}, 1, false};
  return TRUE;
}

BOOL DestroyCaret() {
  if (!t_caret.window) return FALSE;
  if (IsWindow(t_caret.window)) Erase();
  t_caret = Caret{};
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!t_caret.window) return FALSE;
  const bool wasDrawn = t_caret.drawn;
  Erase();
  t_caret.position = POINT{x, y};
  if (wasDrawn) DrawIfShown();
  return TRUE;
}

BOOL GetCaretPos(POINT* point) {
  if (!point) return FALSE;
  *point = t_caret.position;
  return TRUE;
}

BOOL ShowCaret(HWND window) {
  if (!t_caret.window || (window && window != t_caret.window) || t_caret.hideCount == 0) return FALSE;
  --t_caret.hideCount;
  DrawIfShown();
  return TRUE;
}

BOOL HideCaret(HWND window) {
  if (!t_caret.window || (window && window != t_caret.window)) return FALSE;
  Erase();
  ++t_caret.hideCount;
  return TRUE;
}

namespace platform::detail {

void HideCaretForPaint(HWND window) {
  if (t_caret.window == window) HideCaret(window);
}

void ShowCaretAfterPaint(HWND window) {
  if (t_caret.window == window) ShowCaret(window);
}

void ForgetCaret(HWND window) {
  if (t_caret.window == window) t_caret = Caret{};
}

}  // namespace platform::detail
