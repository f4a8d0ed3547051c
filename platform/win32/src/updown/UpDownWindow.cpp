// The up/down window class: two arrow buttons stepping a position between a minimum and a
// maximum, repeating on a window timer while one is held, telling the parent each step.
#include <algorithm>

#include "../common/ClassWindows.h"
#include "win32/Gdi.h"
#include "win32/Icons.h"
#include "win32/Input.h"
#include "win32/SysColors.h"
#include "win32/TabControl.h"
#include "win32/WindowFrame.h"

namespace platform::updown {
namespace {

// Splits the client area into two buttons and turns presses on them into position changes, each
// sent to the parent as a scroll message. A press captures the mouse, steps once and arms a timer;
// each tick re-arms it and steps again while the pointer is over the pressed button. Release or
// loss of the capture goes through EndPress, which resets the press, timer and capture together.
// Messages from the program change the range and position without notifying the parent.
constexpr UINT_PTR kRepeatTimer = 1;
// The first repeat waits longer than the following ones, so a click steps once.
constexpr UINT kFirstDelay = 400;
constexpr UINT kRepeatDelay = 100;

class UpDownWindow {
 public:
  explicit UpDownWindow(HWND window) : window_(window) {}
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  bool Horizontal() const { return (GetWindowLong(window_, GWL_STYLE) & UDS_HORZ) != 0; }
  // Button 0 steps down (left or bottom), button 1 up (right or top).
  RECT ButtonRect(int button) const;
  // Gives -1 when the point is on neither button, which happens while a captured pointer is
  // outside the window.
  int ButtonAt(POINT p) const;
  void Step(int button);
  void Notify(WORD code) const;
  void Paint(HDC dc);
  void EndPress();

  HWND window_;
  int min_ = 0;
  int max_ = 100;
  int pos_ = 0;
  // The held button, or -1 when none is; the timer, mouse moves and EndPress all take it as the
  // sign that a press is active.
  int pressed_ = -1;
  bool pressedInside_ = false;
};

LRESULT UpDownProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return ClassWindows<UpDownWindow>::Dispatch(window, msg, wParam, lParam);
}

RECT UpDownWindow::ButtonRect(int button) const {
  RECT client{};
  GetClientRect(window_, &client);
  if (Horizontal()) {
    // For an odd width the right button gets the extra pixel: 17 splits into 0..8 and 8..17.
    // PtInRect excludes right and bottom edges, so x = 8 belongs to button 1 alone.
    const int half = client.right / 2;
    return button == 0 ? RECT{0, 0, half, client.bottom} : RECT{half, 0, client.right, client.bottom};
  }
  const int half = client.bottom / 2;
  return button == 1 ? RECT{0, 0, client.right, half} : RECT{0, half, client.right, client.bottom};
}

int UpDownWindow::ButtonAt(POINT p) const {
  for (int button = 0; button < 2; ++button) {
    RECT rect = ButtonRect(button);
    if (PtInRect(&rect, p)) return button;
  }
  return -1;
}

void UpDownWindow::Notify(WORD code) const {
  HWND parent = GetParent(window_);
  if (!parent) return;
  // The high word carries the low 16 bits of the position; UDM_GETPOS32 returns it whole. The
  // parent's handler runs inside this call and may end the press or destroy the window.
  SendMessage(parent, Horizontal() ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, WORD(pos_)),
              reinterpret_cast<LPARAM>(window_));
}

void UpDownWindow::Step(int button) {
  const int low = std::min(min_, max_), high = std::max(min_, max_);
  // The range may be reversed, and button 1 still moves towards max_: with min_ 100 and max_ 0 it
  // subtracts 1. Past an end, UDS_WRAP jumps to the other one, so 101 in 0..100 becomes 0; without
  // it the step is dropped and the parent hears nothing.
  int next = pos_ + (button == 1 ? 1 : -1) * (min_ <= max_ ? 1 : -1);
  if (next < low || next > high) {
    if (!(GetWindowLong(window_, GWL_STYLE) & UDS_WRAP)) return;
    next = next < low ? high : low;
  }
  pos_ = next;
  Notify(SB_THUMBPOSITION);
}

void UpDownWindow::EndPress() {
  if (pressed_ < 0) return;
  // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED comes back here and must find no press
  // left.
  pressed_ = -1;
  KillTimer(window_, kRepeatTimer);
  if (GetCapture() == window_) ReleaseCapture();
  InvalidateRect(window_, nullptr, FALSE);
}

void UpDownWindow::Paint(HDC dc) {
  const bool horizontal = Horizontal();
  for (int button = 0; button < 2; ++button) {
    RECT rect = ButtonRect(button);
    UINT state = horizontal ? (button == 0 ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT)
                            : (button == 0 ? DFCS_SCROLLDOWN : DFCS_SCROLLUP);
    if (button == pressed_ && pressedInside_) state |= DFCS_PUSHED;
    const bool atEnd = button == 0 ? pos_ == std::min(min_, max_) : pos_ == std::max(min_, max_);
    if (atEnd && !(GetWindowLong(window_, GWL_STYLE) & UDS_WRAP)) state |= DFCS_INACTIVE;
    if (!IsWindowEnabled(window_)) state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &rect, DFC_SCROLL, state);
  }
}

LRESULT UpDownWindow::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      return PaintMessage(window_, wParam, [this](HDC dc) { Paint(dc); });
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      // The two buttons cover the whole client area, so erasing first would only flicker.
      return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const int button = ButtonAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (button < 0) return 0;
      pressed_ = button;
      pressedInside_ = true;
      SetCapture(window_);
      InvalidateRect(window_, nullptr, FALSE);
      Step(button);
      // The parent may have ended the press or destroyed the window during Step, so the window is
      // checked first and the timer starts only for a press still active.
      if (IsWindow(window_) && pressed_ >= 0) SetTimer(window_, kRepeatTimer, kFirstDelay, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (pressed_ >= 0) {
        const bool inside = ButtonAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == pressed_;
        if (inside != pressedInside_) {
          pressedInside_ = inside;
          InvalidateRect(window_, nullptr, FALSE);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (pressed_ >= 0) {
        EndPress();
        // Sent after the press is reset, and only on a real button release; losing the capture
        // ends the press without it.
        Notify(SB_ENDSCROLL);
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != window_) EndPress();
      return 0;
    case WM_TIMER:
      if (wParam != kRepeatTimer) break;
      if (pressed_ < 0) {
        KillTimer(window_, kRepeatTimer);
        return 0;
      }
      // Setting the same timer id replaces the first delay with the shorter one. It comes before
      // Step so that a press ended by the parent also kills this timer.
      SetTimer(window_, kRepeatTimer, kRepeatDelay, nullptr);
      if (pressedInside_) Step(pressed_);
      return 0;
    case WM_DESTROY:
      KillTimer(window_, kRepeatTimer);
      break;
    case UDM_SETRANGE32:
      min_ = int(wParam);
      max_ = int(lParam);
      // std::clamp needs ordered bounds, hence the min and max: position 80 with a range of 50 to
      // 10 becomes 50.
      pos_ = std::clamp(pos_, std::min(min_, max_), std::max(min_, max_));
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = min_;
      if (lParam) *reinterpret_cast<int*>(lParam) = max_;
      return 0;
    case UDM_SETPOS32: {
      const int old = pos_;
      pos_ = std::clamp(int(lParam), std::min(min_, max_), std::max(min_, max_));
      InvalidateRect(window_, nullptr, FALSE);
      return old;
    }
    case UDM_GETPOS32:
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = FALSE;
      return pos_;
    default:
      break;
  }
  return DefWindowProc(window_, msg, wParam, lParam);
}

}  // namespace
}  // namespace platform::updown

namespace platform {

void RegisterUpDownClass() {
  RegisterControlClass(kUpDownClassName, updown::UpDownProc, LoadCursor(nullptr, IDC_ARROW));
}

namespace {
// Registers the class during static initialization; the comma expression only supplies a value for
// the constant.
const bool kUpDownClassRegistered = (RegisterUpDownClass(), true);
}  // namespace

}  // namespace platform
