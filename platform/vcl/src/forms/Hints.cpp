// Hints: THintWindow, the short and long parts of a hint, and the application's hint timing on
// the one clock (HintPause to show, HintShortPause between neighbours, HintHidePause to hide).
#include <algorithm>

#include "vcl/Forms.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Messages.h"
#include "win32/Screen.h"
#include "win32/Text.h"
#include "win32/Threads.h"
#include "win32/WindowRole.h"

namespace {

constexpr UINT_PTR kHintShowTimer = 1;
constexpr UINT_PTR kHintHideTimer = 2;
constexpr int kHintMaxWidth = 300;

}  // namespace

std::string GetShortHint(const std::string& hint) {
  const size_t bar = hint.find('|');
  return bar == std::string::npos ? hint : hint.substr(0, bar);
}

std::string GetLongHint(const std::string& hint) {
  const size_t bar = hint.find('|');
  return bar == std::string::npos ? hint : hint.substr(bar + 1);
}

// --- THintWindow --------------------------------------------------------------------------------

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
  SetColor(clInfoBk);
  if (Screen) SetFont(Screen->HintFont());
  SetVisible(false);
}

void THintWindow::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style = WS_POPUP | WS_BORDER;
  params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  params.WindowClass.style |= CS_SAVEBITS | kDropShadowClassStyle;
  params.Role = WindowRole::Tooltip;
  params.WndParent = nullptr;
}

void THintWindow::Dispatch(TMessage& message) {
  // The border is a plain line: the window paints no other frame.
  if (message.Msg == WM_NCHITTEST) {
    message.Result = HTTRANSPARENT;
    return;
  }
  TCustomControl::Dispatch(message);
}

TRect THintWindow::CalcHintRect(int maxWidth, const std::string& hint, void*) {
  TRect rect = Rect(0, 0, maxWidth, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  DrawText(dc, hint.c_str(), -1, &rect, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteDC(dc);
  rect.right += 6;
  rect.bottom += 2;
  return rect;
}

void THintWindow::ActivateHint(TRect rect, const std::string& hint) {
  SetCaption(hint);
  // Kept on the monitor the hint starts on.
  HMONITOR monitor = MonitorFromPoint(POINT{rect.left, rect.top}, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info;
  if (GetMonitorInfo(monitor, &info)) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    rect.left = std::max(info.rcMonitor.left, std::min(rect.left, info.rcMonitor.right - width));
    rect.top = std::max(info.rcMonitor.top, std::min(rect.top, info.rcMonitor.bottom - height));
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
  }
  SetBoundsRect(rect);
  HandleNeeded();
  SetWindowPos(Handle(), HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  Invalidate();
}

void THintWindow::ReleaseHandle() {
  if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
}

void THintWindow::Paint() {
  TRect rect = ClientRect();
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(rect);
  Canvas()->Font()->Assign(Font());
  rect.left += 2;
  rect.top += 1;
  SetBkMode(Canvas()->Handle(), TRANSPARENT);
  DrawText(Canvas()->Handle(), Caption().c_str(), -1, &rect, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

// --- the application's hints --------------------------------------------------------------------

void TApplication::SetShowHint(bool value) {
  if (value == showHint_) return;
  showHint_ = value;
  if (!value) {
    CancelHint();
    if (hintWindow_) {
      hintWindow_->Free();
      hintWindow_ = nullptr;
    }
  }
}

void TApplication::SetHint(const std::string& value) {
  if (value == hint_) return;
  hint_ = value;
  if (OnHint) OnHint(this);
}

void TApplication::StartHintTimer(UINT id, int delay) {
  StopHintTimer();
  if (SetTimer(Handle(), id, UINT(std::max(delay, 1)), nullptr)) hintTimer_ = id;
}

void TApplication::StopHintTimer() {
  if (hintTimer_ && handle_ && IsWindow(handle_)) KillTimer(handle_, hintTimer_);
  hintTimer_ = 0;
}

void TApplication::HintMouseMessage(TControl* control, const MSG& message) {
  if (control) {
    auto* windowed = dynamic_cast<TWinControl*>(control);
    POINT point{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
    if (windowed) {
      if (TControl* child = windowed->ControlAtPos(point, false, false)) control = child;
    }
  }
  if (message.message != WM_MOUSEMOVE) {
    // A press ends any hint.
    CancelHint();
    return;
  }
  // A control whose hint follows the pointer (a list's row under it) is a new rest once its hint
  // changed.
  if (control == mouseControl_ && (!control || control->Hint() == mouseHint_)) return;
  if (control != mouseControl_) {
    if (mouseControl_) mouseControl_->RemoveFreeNotification(this);
    mouseControl_ = control;
    if (mouseControl_) mouseControl_->FreeNotification(this);
  }
  mouseHint_ = control ? control->Hint() : std::string();
  SetHint(GetLongHint(mouseHint_));
  if (!showHint_ || !control || !control->ShowHint() || control->Hint().empty()) {
    if (hintActive_) HideHint();
    StopHintTimer();
    return;
  }
  GetCursorPos(reinterpret_cast<POINT*>(&hintCursor_));
  // Moving from one hint to the next shows the next one almost at once.
  StartHintTimer(kHintShowTimer, hintActive_ ? HintShortPause : HintPause);
}

// The pointer left the window that holds the control under it: the control is no longer under
// the pointer, so coming back onto it is a new rest that shows its hint again. Off the
// application's windows the hint goes too; onto another of them, the move there decides, and a
// hint still shown lets the next one come after the short pause.
void TApplication::HintMouseLeave(HWND window) {
  if (!mouseControl_ || !window) return;
  TControl* holder = mouseControl_;
  while (holder && !dynamic_cast<TWinControl*>(holder)) holder = holder->Parent();
  auto* windowed = static_cast<TWinControl*>(holder);
  if (!windowed || !windowed->HandleAllocated() || windowed->Handle() != window) return;
  mouseControl_->RemoveFreeNotification(this);
  mouseControl_ = nullptr;
  POINT cursor;
  GetCursorPos(&cursor);
  const HWND under = WindowFromPoint(cursor);
  if (under && GetWindowThreadProcessId(under, nullptr) == GetCurrentThreadId()) return;
  SetHint(std::string());
  CancelHint();
}

void TApplication::HintTimerExpired() {
  const UINT id = hintTimer_;
  StopHintTimer();
  if (id == kHintShowTimer) {
    POINT cursor;
    GetCursorPos(&cursor);
    ActivateHint(cursor);
  } else if (id == kHintHideTimer) {
    HideHint();
  }
}

void TApplication::ActivateHint(TPoint cursorPos) {
  TControl* control = mouseControl_;
  if (!showHint_ || !control) return;
  THintInfo info;
  info.HintControl = control;
  info.CursorPos = control->ScreenToClient(cursorPos);
  info.HintPos = TPoint{cursorPos.x, cursorPos.y + 20};
  info.HintMaxWidth = kHintMaxWidth;
  info.HintColor = HintColor;
  info.CursorRect = Rect(0, 0, control->Width(), control->Height());
  info.HideTimeout = HintHidePause;
  info.HintStr = GetShortHint(control->Hint());
  bool canShow = control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
  if (canShow && OnShowHint) OnShowHint(info.HintStr, canShow, info);
  if (!canShow || info.HintStr.empty()) {
    HideHint();
    return;
  }
  if (!hintWindow_) {
    hintWindow_ = HintWindowClass ? HintWindowClass(this) : new THintWindow(this);
    hintWindow_->FreeNotification(this);
  }
  hintWindow_->SetColor(info.HintColor);
  TRect rect = hintWindow_->CalcHintRect(info.HintMaxWidth, info.HintStr, nullptr);
  rect = Bounds(info.HintPos.x, info.HintPos.y, rect.right - rect.left, rect.bottom - rect.top);
  hintControl_ = control;
  hintActive_ = true;
  hintWindow_->ActivateHint(rect, info.HintStr);
  if (info.HideTimeout > 0) StartHintTimer(kHintHideTimer, info.HideTimeout);
}

void TApplication::HideHint() {
  if (hintWindow_) hintWindow_->ReleaseHandle();
  hintActive_ = false;
  hintControl_ = nullptr;
}

void TApplication::CancelHint() {
  StopHintTimer();
  if (hintActive_) HideHint();
}
