// The dialogs' push button: classic raised face, sunk while the pointer or Space holds it, a
// frame on the button Enter presses, and Enter, Escape or its access key from the form as a click.
#include "DialogControls.h"
#include "vcl/Forms.h"
#include "win32/Gdi.h"
#include "win32/Input.h"

namespace platform::dialogs {

// Draws a classic push button and turns Space, access keys and dialog keys into Click, which also
// passes a non-zero ModalResult on to the form. Enter and Escape arrive as CM_DIALOGKEY and count
// for the Default and Cancel buttons; access keys arrive as CM_DIALOGCHAR. The mouse and Space
// handlers share pressed_, changed through SetPressed, and Paint sinks the face by it.
// DrawPlainText, which the filter choice uses too, writes text without filling the background
// behind it.
void DrawPlainText(TCanvas* canvas, const std::string& text, TRect rect, UINT flags) {
  HDC dc = canvas->Handle();
  const int previous = SetBkMode(dc, TRANSPARENT);
  DrawText(dc, text.c_str(), int(text.size()), &rect, flags);
  SetBkMode(dc, previous);
}

PushButton::PushButton(TComponent* owner) : DialogControl(owner) {
  SetColor(clBtnFace);
  SetParentColor(false);
}

void PushButton::Click() {
  DialogControl::Click();
  // Read after the inherited Click, so a change made to ModalResult during the click counts. Zero
  // leaves the form's own result as it is.
  if (ModalResult != 0) {
    if (TCustomForm* form = GetParentForm(this)) form->ModalResult = ModalResult;
  }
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
    case CM_DIALOGCHAR:
      if (Enabled() && IsAccel(WORD(message.WParam), Caption())) {
        if (CanFocus()) SetFocus();
        Click();
        message.Result = 1;
        return;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      DialogControl::Dispatch(message);
      // The frame of the button Enter presses follows the focus across the form's buttons.
      if (Parent()) Parent()->Invalidate();
      return;
    default:
      break;
  }
  DialogControl::Dispatch(message);
}

bool PushButton::FramedNow() {
  if (Focused()) return true;
  // The default button gives up its frame while another push button has the focus, and keeps it
  // when the focus is in a different kind of control or nowhere.
  return Default && !dynamic_cast<PushButton*>(FindFocusedControl());
}

void PushButton::Paint() {
  TCanvas* canvas = Canvas();
  TRect rect = ClientRect();
  canvas->Brush()->SetColor(clBtnFace);
  canvas->FillRect(rect);
  if (FramedNow()) {
    canvas->Brush()->SetColor(clWindowFrame);
    canvas->FrameRect(rect);
    // The frame takes the outermost pixel, so the raised or sunken edge is drawn inside it and not
    // over it.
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

void PushButton::SetPressed(bool value) {
  // MouseMove calls this for each move while the button is held; without the early return each of
  // them would repaint.
  if (value == pressed_) return;
  pressed_ = value;
  Invalidate();
}

void PushButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    if (CanFocus()) SetFocus();
    SetPressed(true);
  }
  DialogControl::MouseDown(button, shift, x, y);
}

void PushButton::MouseMove(TShiftState shift, int x, int y) {
  // Held down, the face follows whether the release would click.
  if (ControlState().Contains(csLButtonDown)) {
    const TRect client = ClientRect();
    SetPressed(PtInRect(&client, POINT{x, y}));
  }
  DialogControl::MouseMove(shift, x, y);
}

void PushButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // This only raises the face; unlike KeyUp, it does not call Click itself.
  if (button == mbLeft) SetPressed(false);
  DialogControl::MouseUp(button, shift, x, y);
}

void PushButton::KeyDown(WORD& key, TShiftState shift) {
  if (key == VK_SPACE && Enabled()) {
    key = 0;
    SetPressed(true);
    return;
  }
  DialogControl::KeyDown(key, shift);
}

void PushButton::KeyUp(WORD& key, TShiftState shift) {
  // Space clicks on release, and only while the face is down: a release whose press went to
  // another control finds pressed_ false and is passed on.
  if (key == VK_SPACE && pressed_) {
    key = 0;
    // Raised before Click, so that the button is not left sunk while the click is being handled.
    SetPressed(false);
    Click();
    return;
  }
  DialogControl::KeyUp(key, shift);
}

}  // namespace platform::dialogs
