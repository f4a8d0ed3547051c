// The dialogs' push button: classic raised face, pressed while the pointer holds it, a frame
// for the default button, and Enter or Escape from the form as a click.
#include "DialogControls.h"
#include "win32/Gdi.h"

namespace platform::dialogs {

void DrawPlainText(TCanvas* canvas, const std::string& text, TRect rect, UINT flags) {
  HDC dc = canvas->Handle();
  const int previous = SetBkMode(dc, TRANSPARENT);
  DrawText(dc, text.c_str(), int(text.size()), &rect, flags);
  SetBkMode(dc, previous);
}

PushButton::PushButton(TComponent* owner) : TCustomControl(owner) {
  SetTabStop(true);
  SetColor(clBtnFace);
  SetParentColor(false);
}

void PushButton::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_DIALOGKEY:
      if (Enabled() && ((message.WParam == VK_RETURN && Default) || (message.WParam == VK_ESCAPE && Cancel))) {
        Click();
        message.Result = 1;
        return;
      }
      break;
    case CM_ENTER:
    case CM_EXIT:
      TCustomControl::Dispatch(message);
      Invalidate();
      return;
    default:
      break;
  }
  TCustomControl::Dispatch(message);
}

void PushButton::Paint() {
  TCanvas* canvas = Canvas();
  TRect rect = ClientRect();
  canvas->Brush()->SetColor(clBtnFace);
  canvas->FillRect(rect);
  if (Default) {
    canvas->Brush()->SetColor(clWindowFrame);
    canvas->FrameRect(rect);
    InflateRect(&rect, -1, -1);
  }
  DrawEdge(canvas->Handle(), &rect, pressed_ ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  canvas->Font()->Assign(Font());
  canvas->Font()->SetColor(Enabled() ? clBtnText : clGrayText);
  TRect text = rect;
  if (pressed_) OffsetRect(&text, 1, 1);
  DrawPlainText(canvas, Caption(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (Focused()) {
    TRect focus = rect;
    InflateRect(&focus, -3, -3);
    canvas->DrawFocusRect(focus);
  }
}

void PushButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    if (CanFocus()) SetFocus();
    pressed_ = true;
    Invalidate();
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void PushButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && pressed_) {
    pressed_ = false;
    Invalidate();
  }
  TCustomControl::MouseUp(button, shift, x, y);
}

void PushButton::KeyDown(WORD& key, TShiftState shift) {
  if (key == VK_SPACE && Enabled()) {
    key = 0;
    Click();
    return;
  }
  TCustomControl::KeyDown(key, shift);
}

}  // namespace platform::dialogs
