// The URL edit: the text's width, the underline and hand cursor over it and opening the link.
#include "skin/boxctrls/URLEdit.h"

#include <memory>

#include "vcl/Bitmap.h"
#include "vcl/ControlMessages.h"
#include "vcl/Forms.h"
#include "win32/Input.h"
#include "win32/Shell.h"
#include "win32/Windows.h"

TspSkinURLEdit::TspSkinURLEdit(TComponent* owner) : TspSkinEdit(owner) {}

bool TspSkinURLEdit::InText(int x, int y) {
  return x >= 0 && y >= 0 && x < ClientWidth() && y < ClientHeight() && x < textWidth_;
}

void TspSkinURLEdit::SetLinkLook(bool hot) {
  TFontStyles style = Font()->Style();
  if (hot) style.Include(fsUnderline);
  else style.Exclude(fsUnderline);
  Font()->SetStyle(style);
  SetCursor(hot ? crHandPoint : crDefault);
  // The pointer is over the edit now: it takes the new shape at once, not at its next move.
  if (HandleAllocated()) SendMessage(Handle(), WM_SETCURSOR, WPARAM(Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  linkHot_ = hot;
  linkIdle_ = !hot;
  Invalidate();
}

void TspSkinURLEdit::OpenLink() {
  const std::string text = Text();
  if (LinkType == spltMail && text.find('@') == std::string::npos) return;
  const std::string target = LinkType == spltMail ? "mailto:" + text : text;
  TCustomForm* form = GetParentForm(this);
  ShellExecuteA(form && form->HandleAllocated() ? form->Handle() : nullptr, "Open", target.c_str(), nullptr, nullptr,
                SW_SHOWNORMAL);
}

void TspSkinURLEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinEdit::MouseDown(button, shift, x, y);
  if (button == mbLeft) leftPressed_ = true;
  if (Execute && linkHot_) OpenLink();
}

void TspSkinURLEdit::MouseMove(TShiftState shift, int x, int y) {
  TspSkinEdit::MouseMove(shift, x, y);
  if (!Execute) return;
  if (InText(x, y)) {
    if (linkIdle_ && !leftPressed_) SetLinkLook(true);
  } else if (!linkIdle_) {
    SetLinkLook(false);
  }
}

void TspSkinURLEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinEdit::MouseUp(button, shift, x, y);
  leftPressed_ = false;
  // Under the capture no leave was reported: a release away from the text ends the link look.
  if (!linkIdle_ && !InText(x, y)) SetLinkLook(false);
}

void TspSkinURLEdit::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_MOUSEENTER:
      TspSkinEdit::Dispatch(message);
      if (Execute) {
        // The text's width in the edit's font, measured as a label sized to it would be.
        auto measure = std::make_unique<TBitmap>();
        measure->SetSize(1, 1);
        measure->Canvas()->Font()->Assign(Font());
        textWidth_ = measure->Canvas()->TextWidth(Text());
      }
      return;
    case CM_MOUSELEAVE:
      TspSkinEdit::Dispatch(message);
      if (!linkIdle_) SetLinkLook(false);
      return;
    default:
      break;
  }
  TspSkinEdit::Dispatch(message);
}
