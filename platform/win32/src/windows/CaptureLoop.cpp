// The tracking loop under the capture.
#include "win32/CaptureLoop.h"

#include "InputState.h"
#include "win32/Input.h"

namespace platform {
namespace {

// Pumps the thread's messages while one window holds the capture, offering them to a step callback
// that consumes them, ends the loop or passes them on. Whatever the outcome, the capture is
// released if still held.
bool Holds(HWND window) { return IsWindow(window) && GetCapture() == window; }

bool IsInput(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_KEYDOWN || message == WM_KEYUP ||
         message == WM_CHAR;
}

void Dispatch(const MSG& msg) {
  TranslateMessage(&msg);
  DispatchMessage(&msg);
}

CaptureEnd Loop(HWND window, const std::function<CaptureStep(MSG&)>& step) {
  while (Holds(window)) {
    MSG msg;
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // GetMessage has consumed the quit message, so it is posted again for the outer loop.
      PostQuitMessage(int(msg.wParam));
      return CaptureEnd::Quit;
    }
    // Sent messages handled inside GetMessage can take the capture or destroy the window; the
    // message already fetched is still delivered.
    if (!Holds(window)) {
      Dispatch(msg);
      return CaptureEnd::CaptureLost;
    }
    if (msg.message == WM_CANCELMODE && msg.hwnd == window) {
      Dispatch(msg);
      return CaptureEnd::CaptureLost;
    }
    if (msg.message == WM_NCLBUTTONUP) msg.message = WM_LBUTTONUP;  // queued before the capture
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) return CaptureEnd::Cancelled;
    switch (step(msg)) {
      case CaptureStep::Handled:
        continue;
      case CaptureStep::Done:
        return CaptureEnd::Done;
      case CaptureStep::Pass:
        break;
    }
    // Passed mouse and key input is dropped, so no window reacts to it during tracking; paints and
    // timers still run.
    if (!IsInput(msg.message)) Dispatch(msg);
  }
  return CaptureEnd::CaptureLost;
}

}  // namespace

CaptureEnd RunCaptureLoop(HWND window, const std::function<CaptureStep(MSG&)>& step) {
  const CaptureEnd end = Loop(window, step);
  if (GetCapture() == window) ReleaseCapture();
  // The loop showed its own shape (a resize arrow): the window now under the pointer chooses again.
  detail::AskPointerShape();
  return end;
}

}  // namespace platform
