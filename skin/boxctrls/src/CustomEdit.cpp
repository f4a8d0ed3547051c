// The inner edit: its context menu, read-only filter, transparent mode and dialog keys.
#include "skin/boxctrls/CustomEdit.h"

#include <memory>

#include "skin/boxctrls/EditMenu.h"
#include "skin/data/SkinMessages.h"
#include "skin/draw/ParentImage.h"
#include "skin/forms/SkinMenus.h"
#include "vcl/Bitmap.h"
#include "vcl/Clipbrd.h"
#include "vcl/ControlMessages.h"
#include "vcl/Forms.h"
#include "win32/Edit.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Windows.h"

namespace {

// The value is one line: what follows the first line break goes.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

}  // namespace

TspCustomEdit::TspCustomEdit(TComponent* owner) : TCustomMaskEdit(owner) {
  auto style = ControlStyle();
  style.Include(csOpaque);
  SetControlStyle(style);
}

TspCustomEdit::~TspCustomEdit() {
  // The menu is a component of the edit and goes with it.
  sysPopupMenu_ = nullptr;
}

void TspCustomEdit::SetEditTransparent(bool value) {
  editTransparent_ = value;
  RecreateWnd();
}

void TspCustomEdit::CreateParams(TCreateParams& params) {
  TCustomMaskEdit::CreateParams(params);
  params.Style &= ~DWORD(WS_BORDER);
  params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
  if (editTransparent_) params.ExStyle |= WS_EX_TRANSPARENT;
  // A password window is single-line; any other is a multi-line window kept to one line.
  if (PasswordChar() != 0) params.Style |= ES_PASSWORD;
  else params.Style |= ES_MULTILINE;
}

void TspCustomEdit::Change() {
  TCustomMaskEdit::Change();
  InvalidateIfTransparent();
}

void TspCustomEdit::Invalidate() {
  if (!editTransparent_) {
    TCustomMaskEdit::Invalidate();
    return;
  }
  // The edit erases itself with its parent's image, then draws its text over it.
  if (HandleAllocated()) RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
}

void TspCustomEdit::PaintParentImage(HDC dc) {
  // A parent that clips its children never paints beneath the edit: its image is drawn here.
  auto image = std::make_unique<TBitmap>();
  image->SetSize(Width(), Height());
  SPUtils::GetParentImage(this, image->Canvas());
  BitBlt(dc, 0, 0, Width(), Height(), image->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TspCustomEdit::CreateSysPopupMenu() {
  if (sysPopupMenu_) sysPopupMenu_->Free();
  sysPopupMenu_ = SkinBoxCtrls::CreateEditPopupMenu(*this, readOnly_);
}

void TspCustomEdit::ShowContextMenu(TMessage& message) {
  CreateSysPopupMenu();
  SkinBoxCtrls::PopupEditMenu(*sysPopupMenu_, *this, message.LParam);
  message.Result = 1;
}

void TspCustomEdit::CharMessage(TMessage& message) {
  const char32_t c = char32_t(message.WParam);
  if (c == 13 || c == 27) {
    // The form's default or cancel button acts; the edit window never sees the key.
    if (OnKeyPress) {
      char32_t copy = c;
      OnKeyPress(this, copy);
    }
    if (TCustomForm* form = GetParentForm(this)) form->Perform(CM_DIALOGKEY, WPARAM(c), message.LParam);
    return;
  }
  // A typed line feed (Ctrl+Enter) would break the one line.
  if (c == 10) return;
  if (readOnly_) {
    // Copying (Ctrl+C) and selecting keep working; every character that edits goes.
    if (c == 3 && !DoKeyPress(message)) DefaultHandler(message);
    return;
  }
  TCustomMaskEdit::Dispatch(message);
}

void TspCustomEdit::PasteOneLine() {
  const std::string text = FirstLine(Clipboard()->AsText());
  SendMessage(Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void TspCustomEdit::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_CONTEXTMENU:
      if (PopupMenu()) break;
      if (HandleAllocated()) ShowContextMenu(message);
      return;
    case WM_AFTERDISPATCH:
      if (sysPopupMenu_) {
        TspSkinPopupMenu* menu = sysPopupMenu_;
        sysPopupMenu_ = nullptr;
        menu->Free();
      }
      return;
    case CM_CANCELMODE:
      TCustomMaskEdit::Dispatch(message);
      if (OnCancelMode) OnCancelMode(reinterpret_cast<TControl*>(message.LParam));
      return;
    case WM_SETFONT:
      TCustomMaskEdit::Dispatch(message);
      if (HandleAllocated()) SendMessage(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(2, 0));
      return;
    case WM_CHAR:
      CharMessage(message);
      return;
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC:
      if (!editTransparent_) break;
      {
        HDC dc = reinterpret_cast<HDC>(message.WParam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ColorToRGB(Font()->Color()));
        message.Result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
      }
      return;
    case WM_ERASEBKGND:
      if (!editTransparent_) break;
      if (message.WParam) PaintParentImage(reinterpret_cast<HDC>(message.WParam));
      message.Result = 1;
      return;
    case WM_CHECKPARENTBG:
      InvalidateIfTransparent();
      return;
    case WM_KEYDOWN:
      if (readOnly_ && message.WParam == VK_DELETE) return;
      TCustomMaskEdit::Dispatch(message);
      InvalidateIfTransparent();
      return;
    case WM_SETTEXT: {
      // Text set from code keeps to one line too.
      const char* given = message.LParam ? reinterpret_cast<const char*>(message.LParam) : "";
      const std::string line = FirstLine(given);
      message.LParam = reinterpret_cast<LPARAM>(line.c_str());
      TCustomMaskEdit::Dispatch(message);
      message.LParam = reinterpret_cast<LPARAM>(given);
      InvalidateIfTransparent();
      return;
    }
    case WM_PASTE:
      if (readOnly_) return;
      if (IsMasked() || !HandleAllocated()) TCustomMaskEdit::Dispatch(message);
      else PasteOneLine();
      InvalidateIfTransparent();
      return;
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
      if (readOnly_) return;
      TCustomMaskEdit::Dispatch(message);
      InvalidateIfTransparent();
      return;
    case WM_MOVE:
      TCustomMaskEdit::Dispatch(message);
      InvalidateIfTransparent();
      return;
    case WM_LBUTTONDOWN:
      TCustomMaskEdit::Dispatch(message);
      down_ = true;
      InvalidateIfTransparent();
      return;
    case WM_LBUTTONUP:
      TCustomMaskEdit::Dispatch(message);
      down_ = false;
      return;
    case WM_MOUSEMOVE:
      TCustomMaskEdit::Dispatch(message);
      if (down_) InvalidateIfTransparent();
      return;
    case WM_SETFOCUS:
      TCustomMaskEdit::Dispatch(message);
      InvalidateIfTransparent();
      return;
    case CM_ENTER:
      // Entering the control (Tab, a focus moved within the window) selects the text, the window
      // being multi-line kept to one line; focus given back to the window as a dialog closes is
      // no entering, or the next key typed would replace the text. A click places the caret.
      TCustomMaskEdit::Dispatch(message);
      if (AutoSelect && HandleAllocated() && !ControlState().Contains(csLButtonDown)) SelectAll();
      return;
    case WM_KILLFOCUS:
      TCustomMaskEdit::Dispatch(message);
      InvalidateIfTransparent();
      return;
    default:
      break;
  }
  TCustomMaskEdit::Dispatch(message);
}
