// The caret: one per thread, drawn by inverting its rectangle in its window's client area. It
// blinks on a thread timer of the one clock while shown; every move shows it at once, so a
// capture right after typing or a click always has it drawn.
#include <algorithm>

#include "WindowManager.h"
#include "win32/Gdi.h"

namespace {

constexpr UINT kBlinkMs = 530;

struct Caret {
  HWND window = nullptr;
  SIZE size;
  POINT position;
  int hideCount = 1;  // a new caret starts hidden
  bool drawn = false;
  UINT_PTR blinkTimer = 0;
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

void Blink(HWND, UINT, UINT_PTR, DWORD) {
  if (!t_caret.window || t_caret.hideCount != 0 || !IsWindow(t_caret.window)) return;
  if (t_caret.drawn) Invert();
  else DrawIfShown();
}

void StopBlinking() {
  if (t_caret.blinkTimer) KillTimer(nullptr, t_caret.blinkTimer);
  t_caret.blinkTimer = 0;
}

// The phase starts anew with the caret drawn.
void RestartBlinking() {
  StopBlinking();
  if (t_caret.window && t_caret.hideCount == 0) t_caret.blinkTimer = SetTimer(nullptr, 0, kBlinkMs, Blink);
}

}  // namespace

BOOL CreateCaret(HWND window, HBITMAP, int width, int height) {
  if (!IsWindow(window)) return FALSE;
  DestroyCaret();
  t_caret = Caret{window, SIZE{std::max(width, 1), std::max(height, 1)}, POINT{0, 0}, 1, false, 0};
  return TRUE;
}

BOOL DestroyCaret() {
  if (!t_caret.window) return FALSE;
  StopBlinking();
  if (IsWindow(t_caret.window)) Erase();
  t_caret = Caret{};
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!t_caret.window) return FALSE;
  Erase();
  t_caret.position = POINT{x, y};
  DrawIfShown();
  RestartBlinking();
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
  RestartBlinking();
  return TRUE;
}

BOOL HideCaret(HWND window) {
  if (!t_caret.window || (window && window != t_caret.window)) return FALSE;
  Erase();
  ++t_caret.hideCount;
  StopBlinking();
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
  if (t_caret.window != window) return;
  StopBlinking();
  t_caret = Caret{};
}

}  // namespace platform::detail

UINT GetCaretBlinkTime() { return kBlinkMs; }
