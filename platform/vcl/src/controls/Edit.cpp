// TCustomEdit: the class library's edit over the platform's "EDIT" window class.
#include <algorithm>

#include "ControlsInternal.h"
#include "vcl/Clipbrd.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "win32/Edit.h"
#include "win32/Fonts.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Utf8.h"

// Wraps a native edit window and keeps its own copy of the properties, so that they can be set
// before the window exists and outlive it. CreateParams turns the fields into window styles and
// CreateWnd sends the rest as messages. DestroyWnd reads the selection and the modified flag back,
// which lets RecreateWnd apply a style that is fixed at creation. Edits by the user return through
// Dispatch as EN_CHANGE, which refreshes Text before OnChange runs. Positions and lengths count
// code points, while Text is UTF-8 bytes.
TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  SetControlStyle({csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight});
  SetBounds(0, 0, 121, 25);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomEdit::~TCustomEdit() {
  Destroying();
  // From here on Dispatch drops the messages it gets, Change no longer calls OnChange and
  // DefaultHandler no longer opens the menu.
  destroyingControl_ = true;
}

// The base fills params first, since the styles here are added to what it set. A property that is
// read only here needs RecreateWnd to take effect on a living window.
void TCustomEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, kEditClassName);
  params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
  if (borderStyle_ == bsSingle) {
    if (Ctl3D()) params.ExStyle |= WS_EX_CLIENTEDGE;
    else params.Style |= WS_BORDER;
  }
  if (passwordChar_) params.Style |= ES_PASSWORD;
  if (readOnly_) params.Style |= ES_READONLY;
  if (charCase_ == ecUpperCase) params.Style |= ES_UPPERCASE;
  if (charCase_ == ecLowerCase) params.Style |= ES_LOWERCASE;
  if (!hideSelection_) params.Style |= ES_NOHIDESEL;
  if (oemConvert_) params.Style |= ES_OEMCONVERT;
}

void TCustomEdit::CreateWnd() {
  // While this flag is set, Dispatch ignores EN_CHANGE, so filling the new window with its text
  // does not raise OnChange. It has to be cleared on the exception path too, or later edits would
  // go unnoticed.
  creating_ = true;
  try {
    TWinControl::CreateWnd();
  } catch (...) {
    creating_ = false;
    throw;
  }
  creating_ = false;
  HWND window = Handle();
  SendMessage(window, EM_LIMITTEXT, WPARAM(maxLength_), 0);
  if (passwordChar_) SendMessage(window, EM_SETPASSWORDCHAR, WPARAM(passwordChar_), 0);
  // Puts back what DestroyWnd saved: start 3 and length 4 select from 3 to 7.
  SendMessage(window, EM_SETSEL, WPARAM(savedSelStart_), LPARAM(savedSelStart_ + savedSelLength_));
  SendMessage(window, EM_SETMODIFY, modified_ ? 1 : 0, 0);
  UpdateHeight();
}

void TCustomEdit::DestroyWnd() {
  // The state can be read only while the window lives, so this comes before the inherited call.
  // The refocusing_ flag tells the next CM_ENTER not to replace the restored selection by
  // selecting everything.
  if (HandleAllocated()) {
    refocusing_ = Focused();
    savedSelStart_ = SelStart();
    savedSelLength_ = SelLength();
    modified_ = Modified();
  }
  TWinControl::DestroyWnd();
}

// --- selection and text ------------------------------------------------------------------------

int TCustomEdit::SelStart() {
  DWORD start = 0, end = 0;
  SendMessage(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return int(start);
}

// Start and end are the same, so this places the caret and drops any selection. Set the start
// first and the length after it.
void TCustomEdit::SetSelStart(int value) { SendMessage(Handle(), EM_SETSEL, WPARAM(value), LPARAM(value)); }

int TCustomEdit::SelLength() {
  DWORD start = 0, end = 0;
  SendMessage(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return int(end - start);
}

void TCustomEdit::SetSelLength(int value) {
  const int start = SelStart();
  SendMessage(Handle(), EM_SETSEL, WPARAM(start), LPARAM(start + value));
}

// The window counts code points but the string holds bytes, so both ends are found by stepping
// through the text. With "aéb", start 1 and length 1, from stops at byte 1 and to at byte 3, which
// yields the two bytes of "é". Both loops stop at the end of the text, so a range beyond it is cut
// short.
std::string TCustomEdit::SelText() {
  const int start = SelStart(), length = SelLength();
  const std::string& text = Text();
  // Code points to bytes.
  std::size_t from = 0, point = 0;
  while (from < text.size() && int(point) < start) {
    from = platform::utf8::Next(text, from);
    ++point;
  }
  std::size_t to = from;
  for (int i = 0; i < length && to < text.size(); ++i) to = platform::utf8::Next(text, to);
  return text.substr(from, to - from);
}

void TCustomEdit::SetSelText(const std::string& value) {
  // The zero WPARAM asks for a replacement that the user cannot undo.
  SendMessage(Handle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(value.c_str()));
}

// Answers whether the edit wants a key for itself before shortcuts are tried. Combinations with
// Alt are refused. Shift is not looked at for the letters, so Ctrl+Shift+Z counts like Ctrl+Z.
bool TCustomEdit::TakesKeyBeforeShortCuts(WORD key, TShiftState shift) {
  if (shift.Contains(ssAlt)) return false;
  const bool control = shift.Contains(ssCtrl);
  switch (key) {
    case VK_DELETE:
    case VK_BACK:
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT:
      return true;
    case VK_INSERT:
      return control || shift.Contains(ssShift);
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
      // Vertical movement means something only with several lines, so a single-line edit leaves
      // these keys to others. The style is read from the window, hence the test for a handle
      // first.
      return !control && HandleAllocated() && (GetWindowLong(Handle(), GWL_STYLE) & ES_MULTILINE);
    case 'A':
    case 'C':
    case 'V':
    case 'X':
    case 'Z':
      return control;
    default:
      return false;
  }
}

void TCustomEdit::SelectAll() {
  if (HandleAllocated()) SendMessage(Handle(), EM_SETSEL, 0, LPARAM(-1));
}

void TCustomEdit::ClearSelection() { SendMessage(Handle(), WM_CLEAR, 0, 0); }
void TCustomEdit::CopyToClipboard() { SendMessage(Handle(), WM_COPY, 0, 0); }
void TCustomEdit::CutToClipboard() { SendMessage(Handle(), WM_CUT, 0, 0); }
void TCustomEdit::PasteFromClipboard() { SendMessage(Handle(), WM_PASTE, 0, 0); }
bool TCustomEdit::CanUndo() { return HandleAllocated() && SendMessage(Handle(), EM_CANUNDO, 0, 0) != 0; }
void TCustomEdit::Undo() { SendMessage(Handle(), WM_UNDO, 0, 0); }
void TCustomEdit::ClearUndo() { SendMessage(Handle(), EM_EMPTYUNDOBUFFER, 0, 0); }

// --- properties ----------------------------------------------------------------------------------

void TCustomEdit::SetMaxLength(int value) {
  // A negative value becomes 0, which EM_LIMITTEXT takes as no limit of the caller's own.
  maxLength_ = std::max(0, value);
  if (HandleAllocated()) SendMessage(Handle(), EM_LIMITTEXT, WPARAM(maxLength_), 0);
}

void TCustomEdit::SetPasswordChar(char32_t value) {
  // The early return matters here, because the change costs a whole new window: ES_PASSWORD is
  // chosen in CreateParams.
  if (value == passwordChar_) return;
  passwordChar_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomEdit::SetCharCase(TEditCharCase value) {
  if (value == charCase_) return;
  charCase_ = value;
  if (HandleAllocated()) {
    RecreateWnd();
    // The window shaped the text into the case: Text follows.
    SyncTextFromWindow();
  }
}

void TCustomEdit::SetAutoSize(bool value) {
  autoSize_ = value;
  UpdateHeight();
}

void TCustomEdit::SetHideSelection(bool value) {
  if (value == hideSelection_) return;
  hideSelection_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomEdit::SetBorderStyle(TBorderStyle value) {
  if (value == borderStyle_) return;
  borderStyle_ = value;
  // The frame is part of the height, so the new border changes it even when there is no window
  // yet.
  UpdateHeight();
  if (HandleAllocated()) RecreateWnd();
}

bool TCustomEdit::Modified() {
  // While a window exists its flag is the true one, and the field is refreshed from it. Without a
  // window the last known value is returned.
  if (HandleAllocated()) modified_ = SendMessage(Handle(), EM_GETMODIFY, 0, 0) != 0;
  return modified_;
}

void TCustomEdit::SetModified(bool value) {
  modified_ = value;
  if (HandleAllocated()) SendMessage(Handle(), EM_SETMODIFY, value ? 1 : 0, 0);
}

void TCustomEdit::SetReadOnly(bool value) {
  if (value == readOnly_) return;
  readOnly_ = value;
  // Unlike the case or the password style, read-only can be switched on a living window, so
  // nothing is recreated.
  if (HandleAllocated()) SendMessage(Handle(), EM_SETREADONLY, value ? 1 : 0, 0);
}

void TCustomEdit::SetOEMConvert(bool value) {
  if (value == oemConvert_) return;
  oemConvert_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomEdit::UpdateHeight() {
  if (autoSize_ && !ComponentState().Contains(csLoading)) AdjustHeight();
}

// Measures the font on a screen DC, so it works without a window. The old font is selected back
// before the DC is released. A text height of 16 gives 24 with a 3D border, 22 with a flat one and
// 18 with none.
void TCustomEdit::AdjustHeight() {
  HDC dc = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, Font()->Handle());
  TEXTMETRIC metrics;
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  // The border and a pixel of room above and below the text.
  const int frame = borderStyle_ == bsSingle ? (Ctl3D() ? 8 : 6) : 2;
  SetHeight(int(metrics.tmHeight) + frame);
}

void TCustomEdit::Change() {
  if (OnChange && !destroyingControl_) OnChange(this);
}

// --- messages ------------------------------------------------------------------------------------

void TCustomEdit::Dispatch(TMessage& message) {
  if (destroyingControl_) return;
  switch (message.Msg) {
    case CN_COMMAND:
      if (HIWORD(message.WParam) == EN_CHANGE && !creating_) {
        // Text is brought up to date first, so an OnChange handler reads the new value.
        SyncTextFromWindow();
        Change();
      }
      return;
    case CM_TEXTCHANGED:
      // A single-line window tells the change by EN_CHANGE; a multi-line one tells nothing of
      // WM_SETTEXT, so the control does.
      TWinControl::Dispatch(message);
      if (!HandleAllocated() || (GetWindowLong(Handle(), GWL_STYLE) & ES_MULTILINE)) Change();
      return;
    case CM_ENTER:
      // Tabbing into a single-line edit selects everything; a click places the caret instead,
      // and a window made again keeps the selection it had.
      if (AutoSelect && !ControlState().Contains(csLButtonDown) && !refocusing_ && HandleAllocated() &&
          !(GetWindowLong(Handle(), GWL_STYLE) & ES_MULTILINE)) {
        SelectAll();
      }
      // Cleared on every entry, even when nothing was to be selected, so the flag holds back one
      // CM_ENTER at most.
      refocusing_ = false;
      TWinControl::Dispatch(message);
      return;
    case CM_FONTCHANGED:
      TWinControl::Dispatch(message);
      UpdateHeight();
      return;
    case CM_CTL3DCHANGED:
      TWinControl::Dispatch(message);
      // Ctl3D decides both the frame in AdjustHeight and the edge style in CreateParams, so the
      // height is redone and a bordered window is made again.
      UpdateHeight();
      if (HandleAllocated() && borderStyle_ == bsSingle) RecreateWnd();
      return;
    default:
      break;
  }
  TWinControl::Dispatch(message);
}

void TCustomEdit::DefaultHandler(TMessage& message) {
  if (message.Msg == WM_CONTEXTMENU && HandleAllocated() && !destroyingControl_) {
    ShowStandardMenu(Point(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)));
    message.Result = 1;
    return;
  }
  TWinControl::DefaultHandler(message);
}

void TCustomEdit::ShowStandardMenu(TPoint screen) {
  // The last menu is freed only when the next one opens, so its items and their actions remain
  // usable after Popup returns.
  if (standardMenu_) standardMenu_->Free();
  standardMenu_ = new TPopupMenu(this);
  const bool selection = SelLength() > 0;
  const bool password = passwordChar_ != 0;
  // The window's own style is asked as well as the field, since a read-only state may have been
  // set by message.
  const bool writable = !readOnly_ && !(GetWindowLong(Handle(), GWL_STYLE) & ES_READONLY);
  const bool clipboardText = Clipboard()->HasFormat(CF_TEXT) && !Clipboard()->AsText().empty();
  // Counted in code points to be comparable with SelLength. Select All is disabled when the whole
  // text is selected, which includes an empty text, where start, length and count are all 0.
  const int length = int(platform::utf8::CodePointCount(Text()));
  struct Row {
    const char* caption;
    bool enabled;
    std::function<void()> action;
  };
  const Row rows[] = {
      {"&Undo", writable && CanUndo(), [this] { Undo(); }},
      {"-", true, nullptr},
      {"Cu&t", selection && writable && !password, [this] { CutToClipboard(); }},
      {"&Copy", selection && !password, [this] { CopyToClipboard(); }},
      {"&Paste", writable && clipboardText, [this] { PasteFromClipboard(); }},
      {"&Delete", selection && writable, [this] { ClearSelection(); }},
      {"-", true, nullptr},
      {"Select &All", !(SelStart() == 0 && SelLength() == length), [this] { SelectAll(); }},
  };
  for (const Row& row : rows) {
    auto* item = new TMenuItem(standardMenu_);
    item->SetCaption(row.caption);
    item->SetEnabled(row.enabled);
    if (row.action) {
      // The rows are local to this call, so the click handler takes its own copy of the action
      // instead of a reference to the row.
      auto action = row.action;
      item->OnClick = [action](TObject*) { action(); };
    }
    standardMenu_->Items()->Add(item);
  }
  // Coordinates of -1, -1 mean the menu was asked for by keyboard. It then opens at the middle of
  // the edit, at 60, 12 for a size of 121 by 25.
  if (screen.x == -1 && screen.y == -1) screen = ClientToScreen(Point(Width() / 2, Height() / 2));
  standardMenu_->SetPopupComponent(this);
  standardMenu_->Popup(screen.x, screen.y);
}
