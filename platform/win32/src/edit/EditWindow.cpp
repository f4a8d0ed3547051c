// The edit window classes' procedure: every editing path arrives as a message (typed characters
// as WM_CHAR, the clipboard keys turned into WM_CUT / WM_COPY / WM_PASTE / WM_UNDO sent to the
// window itself), read-only is checked again inside for every change, and the parent hears
// EN_CHANGE once per real change.
#include "EditWindow.h"

#include "../common/ClassWindows.h"

#include <algorithm>

#include "win32/ClipboardText.h"
#include "win32/Icons.h"
#include "win32/Screen.h"
#include "win32/Utf8.h"
#include "win32/Input.h"
#include "win32/WindowFrame.h"

namespace platform::edit {
namespace {

// WM_GETDLGCODE answers (the class library names them; the window layer does not).
constexpr LRESULT kWantArrows = 0x0001;
constexpr LRESULT kWantAllKeys = 0x0004;
constexpr LRESULT kHasSetSel = 0x0008;
constexpr LRESULT kWantChars = 0x0080;

// Both classes share one implementation; `rich` travels on to the EditWindow, where it decides
// whether a scroll bar with nothing to scroll is hidden or disabled.
LRESULT Procedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, bool rich) {
  return ClassWindows<EditWindow>::Dispatch(window, msg, wParam, lParam, rich);
}

LRESULT EditProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Procedure(window, msg, wParam, lParam, false);
}

LRESULT RichEditProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Procedure(window, msg, wParam, lParam, true);
}

// The high bit says the key is down; the low one is the toggle state and must not count.
bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

EditWindow::EditWindow(HWND window, bool rich) : window_(window), rich_(rich) {
  measure_ = CreateCompatibleDC(nullptr);
  style_ = DWORD(GetWindowLong(window, GWL_STYLE));
  // The cursor table may not exist yet when the classes are registered: the first window sets it.
  if (!GetClassLongPtr(window, GCLP_HCURSOR)) {
    SetClassLongPtr(window, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursor(nullptr, IDC_IBEAM)));
  }
  // Comes after measure_ exists, because the metrics are taken in it. With created_ still false
  // this sets the line height and character width and touches nothing of the window.
  SetFont(nullptr);
}

// font_ is left alone: it belongs to whoever sent it, and Measuring has already taken it out of
// the DC.
EditWindow::~EditWindow() {
  if (measure_) DeleteDC(measure_);
}

// Built anew for each insertion, so a changed style or limit counts from the next one. With both
// case styles set, upper case wins.
InsertRules EditWindow::Rules() const {
  InsertRules rules;
  rules.multiLine = MultiLine();
  rules.charCase = (style_ & ES_UPPERCASE) ? CharCase::Upper : (style_ & ES_LOWERCASE) ? CharCase::Lower : CharCase::Normal;
  rules.limit = limit_;
  return rules;
}

void EditWindow::Notify(WORD code) {
  HWND parent = GetParent(window_);
  if (!parent) return;
  const WORD id = WORD(GetWindowLong(window_, GWL_ID));
  // The parent's handler runs before this returns and may send messages back to the edit, so
  // callers bring the buffer, modified_ and the layout up to date before they notify.
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(window_));
}

// The layout comes first because scrolling and the caret position are worked out from lines_.
// `notify` silences both notifications, `change` just EN_CHANGE.
void EditWindow::TextChanged(bool notify, bool change) {
  Layout();
  ScrollToCaret();
  UpdateCaret();
  // EN_UPDATE once the text is laid out, before it shows; EN_CHANGE after.
  if (notify) Notify(EN_UPDATE);
  Redraw();
  if (notify && change) Notify(EN_CHANGE);
}

void EditWindow::OnCreate(const CREATESTRUCT* create) {
  // Set before the layout, as UpdateScrollInfo does nothing until then. The styles are likewise
  // read before the text goes in, since Rules takes the line and case rules from them. The initial
  // text is stored without a notification.
  created_ = true;
  style_ = DWORD(GetWindowLong(window_, GWL_STYLE));
  wantsHBar_ = (style_ & WS_HSCROLL) != 0;
  if (style_ & ES_PASSWORD) passwordChar_ = '*';
  if (create && create->lpszName) buffer_.SetText(Decode(create->lpszName), Rules());
  ResetFormatRect();
  Layout();
}

void EditWindow::OnSetText(const char* text) {
  // Setting the text it already has reports no change, so the parent hears nothing, yet the
  // modified flag and the scroll position are still reset.
  const bool changed = buffer_.SetText(Decode(text ? text : ""), Rules());
  modified_ = false;
  xOffset_ = 0;
  firstLine_ = 0;
  // A multi-line edit says nothing of a change that WM_SETTEXT made but that it updates.
  TextChanged(changed, !MultiLine());
}

// Typed characters, pasted text and EM_REPLACESEL all come through here, so the read-only check
// and the notifications are the same for them.
void EditWindow::Insert(const std::u32string& text, EditBuffer::Undoable undoable, bool typed) {
  if (ReadOnly()) {
    MessageBeep(0);
    return;
  }
  const EditBuffer::Inserted inserted = buffer_.ReplaceSelection(text, Rules(), undoable, typed);
  if (inserted.changed) {
    modified_ = true;
    TextChanged(true);
  }
  // Tested apart from `changed`: text that was cut to the limit can still have changed the buffer,
  // and then EN_MAXTEXT follows EN_CHANGE.
  if (inserted.truncated) Notify(EN_MAXTEXT);
}

void EditWindow::Cut() {
  // The password test is needed here too: Copy would refuse quietly, and Clear would then delete
  // text that never reached the clipboard.
  if (passwordChar_ || !buffer_.HasSelection() || ReadOnly()) return;
  Copy();
  Clear();
}

void EditWindow::Copy() {
  // A password never leaves the edit.
  if (passwordChar_ || !buffer_.HasSelection()) return;
  SetClipboardText(Encode(buffer_.SelectedText()));
}

void EditWindow::Paste() {
  if (ReadOnly()) return;
  std::optional<std::string> text = ClipboardText();
  // An empty clipboard must stop here, since inserting an empty string would delete the selection.
  if (!text || text->empty()) return;
  Insert(Decode(*text), EditBuffer::Undoable::Yes, false);
}

void EditWindow::Clear() {
  // Without a selection DeleteBackward would take the code point before the caret, so an empty
  // selection has to return first.
  if (ReadOnly() || !buffer_.HasSelection()) return;
  buffer_.DeleteBackward();
  modified_ = true;
  TextChanged(true);
}

void EditWindow::DoUndo() {
  // The buffer swaps its two texts, so a second undo brings the change back. Either way the text
  // counts as modified.
  if (ReadOnly() || !buffer_.Undo()) return;
  modified_ = true;
  TextChanged(true);
}

void EditWindow::OnChar(char32_t c) {
  switch (c) {
    case 1:  // Ctrl+A
      // The anchor goes to the start and the caret to the end. The view is not scrolled, so the
      // reader stays where they were.
      buffer_.Select(0, buffer_.Length());
      UpdateCaret();
      Redraw();
      return;
    case 3:  // Ctrl+C
      // Sent as a message instead of calling Copy directly, so a procedure that subclasses the
      // window sees the keyboard command as it would a menu's. Paste, cut and undo go the same
      // way.
      SendMessage(window_, WM_COPY, 0, 0);
      return;
    case 22:  // Ctrl+V
      SendMessage(window_, WM_PASTE, 0, 0);
      return;
    case 24:  // Ctrl+X
      SendMessage(window_, WM_CUT, 0, 0);
      return;
    case 26:  // Ctrl+Z
      SendMessage(window_, WM_UNDO, 0, 0);
      return;
    case '\b':
      // Backspace does not pass through Insert, so it checks read-only itself. At the start of the
      // text with no selection nothing is deleted and the parent is not told.
      if (ReadOnly()) {
        MessageBeep(0);
        return;
      }
      if (buffer_.DeleteBackward()) {
        modified_ = true;
        TextChanged(true);
      }
      return;
    case '\r':
      // Enter is stored as the pair CR LF, which Layout searches for when it breaks lines. A
      // single-line edit ignores the key.
      if (MultiLine()) Insert(U"\r\n", EditBuffer::Undoable::Yes, true);
      return;
    case '\t':
      if (MultiLine()) Insert(U"\t", EditBuffer::Undoable::Yes, true);
      return;
    default:
      break;
  }
  // Control characters without a case above are dropped, and so is 127, which Ctrl+Backspace
  // produces.
  if (c < 32 || c == 127) return;
  Insert(std::u32string(1, c), EditBuffer::Undoable::Yes, true);
}

LRESULT EditWindow::OnKeyDown(WPARAM key, LPARAM keyData, bool sys) {
  const bool shift = Held(VK_SHIFT), control = Held(VK_CONTROL);
  // Shift+F10 and the menu key reach the default procedure, which asks for the keyboard's context
  // menu; Alt+F4 closes the window, as the key data it is given says Alt is held.
  if (sys) return DefWindowProc(window_, WM_SYSKEYDOWN, key, keyData);
  if (key == VK_APPS) return 0;
  const std::size_t caret = buffer_.Caret();
  // Without Shift, Left and Right first collapse a selection to its edge instead of stepping: with
  // 3 to 7 selected, Left goes to 3 and Right to 7. With Shift held the anchor stays and the
  // selection grows or shrinks.
  auto move = [&](std::size_t to) {
    if (!shift && buffer_.HasSelection() && (key == VK_LEFT || key == VK_RIGHT)) {
      to = key == VK_LEFT ? buffer_.SelStart() : buffer_.SelEnd();
    }
    buffer_.MoveCaret(to, shift);
    ScrollToCaret();
    UpdateCaret();
    Redraw();
  };
  const std::size_t line = LineOf(caret);
  switch (key) {
    case VK_LEFT:
      if (control) return move(buffer_.PreviousWordStart(caret)), 0;
      // Stepping back from 4 in "ab\r\ncd" lands on 3, between CR and LF, and Snap moves it on to
      // 2, so a break is crossed in one step. The comma makes the move and then answers 0.
      return move(caret > 0 ? buffer_.Snap(caret - 1, false) : 0), 0;
    case VK_RIGHT:
      if (control) return move(buffer_.NextWordStart(caret)), 0;
      return move(buffer_.Snap(caret + 1, true)), 0;
    case VK_HOME:
      return move(control ? 0 : lines_[line].start), 0;
    case VK_END:
      return move(control ? buffer_.Length() : lines_[line].start + lines_[line].length), 0;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      if (!MultiLine()) return 0;
      const long long step = (key == VK_UP || key == VK_DOWN) ? 1 : std::max(1, VisibleLines());
      const long long target = std::clamp<long long>(
          (long long)line + ((key == VK_UP || key == VK_PRIOR) ? -step : step), 0, (long long)lines_.size() - 1);
      POINT p = PointOf(caret);
      p.y += int((target - (long long)line) * lineHeight_);
      if (key == VK_PRIOR || key == VK_NEXT) SetFirstLine(firstLine_ + (target - (long long)line));
      // Taken after the scroll, because PointOf counts from the first visible line. CharAt then
      // finds the character on the target line nearest to the caret's old x.
      const POINT at = PointOf(lines_[std::size_t(target)].start);
      return move(CharAt(POINT{p.x, at.y})), 0;
    }
    case VK_DELETE:
      // Checked before read-only, since Cut makes that check itself.
      if (shift) {
        SendMessage(window_, WM_CUT, 0, 0);
        return 0;
      }
      if (ReadOnly()) {
        MessageBeep(0);
        return 0;
      }
      if (buffer_.DeleteForward()) {
        modified_ = true;
        TextChanged(true);
      }
      return 0;
    // Insert alone does nothing, as there is no overtype mode.
    case VK_INSERT:
      if (control) SendMessage(window_, WM_COPY, 0, 0);
      else if (shift) SendMessage(window_, WM_PASTE, 0, 0);
      return 0;
    default:
      return 0;
  }
}

void EditWindow::OnMouseDown(POINT p, bool extend, bool doubleClick) {
  if (GetFocus() != window_) SetFocus(window_);
  // The focus handler may have gone (a form that refused the focus, a window destroyed).
  if (!IsWindow(window_)) return;
  // Looked up after the focus change, whose handlers may have altered the text or scrolled it.
  const std::size_t at = CharAt(p);
  if (doubleClick) {
    std::size_t start = 0, end = 0;
    buffer_.WordAt(at, start, end);
    buffer_.Select(start, end);
  } else {
    // Without `extend` the anchor moves here too and becomes the fixed end of the drag. Capture
    // keeps the moves coming when the pointer leaves the window, which lets a drag scroll. A
    // double click starts no drag.
    buffer_.MoveCaret(at, extend);
    selecting_ = true;
    SetCapture(window_);
  }
  ScrollToCaret();
  UpdateCaret();
  Redraw();
}

void EditWindow::OnMouseMove(POINT p) {
  // Both are tested because another window may have taken the capture during the drag.
  if (!selecting_ || GetCapture() != window_) return;
  buffer_.MoveCaret(CharAt(p), true);
  ScrollToCaret();
  UpdateCaret();
  Redraw();
}

LRESULT EditWindow::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      OnCreate(reinterpret_cast<const CREATESTRUCT*>(lParam));
      return 0;
    case WM_STYLECHANGED:
      style_ = DWORD(GetWindowLong(window_, GWL_STYLE));
      Layout();
      Redraw();
      return 0;
    case WM_GETTEXT: {
      if (!lParam || wParam == 0) return 0;
      const std::string text = Encode(buffer_.Text());
      // wParam counts the terminating zero, so one byte is set aside for it. For "aé", three
      // bytes, a buffer of 3 leaves room for 2, which would split the é; Floor steps back to 1 and
      // the answer is "a" with length 1.
      std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
      n = utf8::Floor(text, n);
      std::copy_n(text.data(), n, reinterpret_cast<char*>(lParam));
      reinterpret_cast<char*>(lParam)[n] = '\0';
      return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
      // Counted in UTF-8 bytes, to match WM_GETTEXT, whereas the EM_ messages count code points:
      // "é" is 2 here and one position there.
      return LRESULT(Encode(buffer_.Text()).size());
    case WM_SETTEXT:
      OnSetText(reinterpret_cast<const char*>(lParam));
      return TRUE;
    case WM_SETFONT:
    case WM_GETFONT:
      return *AnswerFontAndRedraw(
          msg, wParam, lParam, font_, nullptr, [this](ViewChange) { SetFont(font_); }, [this] { Redraw(); });
    case WM_SIZE:
      ResetFormatRect();
      Layout();
      ScrollToCaret();
      Redraw();
      return 0;
    case WM_PAINT:
      return PaintMessage(window_, wParam, [this](HDC dc) { Paint(dc); });
    case WM_SETFOCUS:
      // Set first, as UpdateCaret does nothing without it. The caret is made on gaining the focus
      // and destroyed on losing it, and it is placed before it is shown so that it does not flash
      // at an old position.
      focused_ = true;
      CreateCaret(window_, nullptr, 1, lineHeight_);
      UpdateCaret();
      ShowCaret(window_);
      Redraw();
      Notify(EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      selecting_ = false;
      DestroyCaret();
      Redraw();
      Notify(EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      Redraw();
      return 0;
    case WM_GETDLGCODE:
      // Asking for all keys lets Enter and Tab reach a multi-line edit in a dialog; a single line
      // leaves them to the dialog.
      return kWantChars | kHasSetSel | kWantArrows | (MultiLine() ? kWantAllKeys : 0);
    case WM_KEYDOWN:
      return OnKeyDown(wParam, lParam, false);
    case WM_SYSKEYDOWN:
      return OnKeyDown(wParam, lParam, true);
    case WM_CHAR:
      OnChar(char32_t(wParam));
      return 0;
    case WM_CUT:
      Cut();
      return 0;
    case WM_COPY:
      Copy();
      return 0;
    case WM_PASTE:
      Paste();
      return 0;
    case WM_CLEAR:
      Clear();
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      // Tested before DoUndo, which returns nothing, so that the answer can tell the sender
      // whether there was something to undo.
      if (!buffer_.CanUndo() || ReadOnly()) return FALSE;
      DoUndo();
      return TRUE;
    case WM_LBUTTONDOWN:
      OnMouseDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, (wParam & MK_SHIFT) != 0, false);
      return 0;
    case WM_LBUTTONDBLCLK:
      OnMouseDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, false, true);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONUP:
      if (selecting_) {
        // Cleared before the release, which sends WM_CAPTURECHANGED back to this window at once.
        selecting_ = false;
        if (GetCapture() == window_) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      selecting_ = false;
      return 0;
    case WM_MOUSEWHEEL:
      // When all lines fit, the wheel goes to the default procedure, which passes it to the
      // parent, so a scrolling form moves instead.
      if (!MultiLine() || lines_.size() <= std::size_t(VisibleLines())) break;
      {
        // Stays 3 if the system setting cannot be read. A wheel delta of -240 is two steps towards
        // the user and moves 6 lines down.
        UINT perStep = 3;
        SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &perStep, 0);
        const int steps = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        SetFirstLine(firstLine_ - (long long)steps * perStep);
      }
      return 1;
    case WM_VSCROLL:
    case WM_HSCROLL:
      if (!MultiLine()) return 0;
      OnScroll(msg == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam), HIWORD(wParam), lParam);
      return 0;
    case WM_CONTEXTMENU:
      return DefWindowProc(window_, msg, wParam, lParam);

    // --- EM_* ---
    case EM_GETSEL: {
      const DWORD start = DWORD(buffer_.SelStart()), end = DWORD(buffer_.SelEnd());
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
      // The pointers receive the full positions. The packed answer has 16 bits for each and stops
      // at 65535.
      return (MAKELPARAM(WORD(std::min<DWORD>(start, 0xFFFF)), WORD(std::min<DWORD>(end, 0xFFFF))));
    }
    case EM_SETSEL: {
      // Narrowed to 32 bits with a sign, so that -1 is recognised however the sender widened it. A
      // negative start drops the selection at the caret; a negative end means the end of the text,
      // so 0 and -1 select everything.
      const long long start = (long long)(std::int32_t)wParam, end = (long long)(std::int32_t)lParam;
      if (start < 0) {
        buffer_.MoveCaret(buffer_.Caret(), false);
      } else {
        const std::size_t to = end < 0 ? buffer_.Length() : std::size_t(end);
        buffer_.Select(std::size_t(start), to);
      }
      ScrollToCaret();
      UpdateCaret();
      Redraw();
      return 0;
    }
    case EM_GETRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = format_;
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
      if (lParam) {
        format_ = *reinterpret_cast<const RECT*>(lParam);
        // From now on ResetFormatRect leaves the rectangle alone, resizes included, until a null
        // rectangle or new margins clear the flag.
        formatSet_ = true;
      } else {
        formatSet_ = false;
        ResetFormatRect();
      }
      Layout();
      // The caret moves with the text.
      UpdateCaret();
      if (msg == EM_SETRECT) Redraw();
      return 0;
    case EM_LINESCROLL:
      if (!MultiLine()) return FALSE;
      // wParam counts characters, turned into pixels by the average width, and lParam counts
      // lines. Both are relative and may be negative.
      SetXOffset(xOffset_ + (long long)(std::int32_t)wParam * charWidth_);
      SetFirstLine(firstLine_ + (long long)(std::int32_t)lParam);
      return TRUE;
    case EM_SCROLLCARET:
      ScrollToCaret();
      UpdateCaret();
      Redraw();
      return TRUE;
    case EM_GETMODIFY:
      return modified_ ? TRUE : FALSE;
    case EM_SETMODIFY:
      modified_ = wParam != 0;
      return 0;
    case EM_GETLINECOUNT:
      return LRESULT(lines_.size());
    case EM_LINEINDEX: {
      // Lines are those laid out, so a wrapped paragraph counts as several. A negative number asks
      // for the caret's line, and one past the last answers -1.
      const long long line = (std::int32_t)wParam < 0 ? (long long)LineOf(buffer_.Caret()) : (long long)wParam;
      return line < (long long)lines_.size() ? LRESULT(lines_[std::size_t(line)].start) : -1;
    }
    case EM_LINELENGTH: {
      // wParam is a position in the text, not a line number; the answer is the length of the line
      // that holds it, without its break.
      const std::size_t at = (std::int32_t)wParam < 0 ? buffer_.Caret() : std::size_t(wParam);
      // An index past the end of the text names no line.
      if (at > buffer_.Length()) return 0;
      return LRESULT(lines_[LineOf(at)].length);
    }
    case EM_LINEFROMCHAR: {
      const std::size_t at = (std::int32_t)wParam < 0 ? buffer_.SelStart() : std::size_t(wParam);
      return LRESULT(LineOf(std::min(at, buffer_.Length())));
    }
    case EM_REPLACESEL:
      Insert(Decode(lParam ? reinterpret_cast<const char*>(lParam) : ""),
             wParam ? EditBuffer::Undoable::Yes : EditBuffer::Undoable::No, false);
      return 0;
    case EM_LIMITTEXT:
      // Zero restores the default limit. The limit is applied at insertion, so longer text already
      // in the edit is not cut.
      limit_ = wParam ? std::size_t(wParam) : 0x7FFFFFFE;
      return 0;
    case EM_GETLIMITTEXT:
      return LRESULT(limit_);
    case EM_CANUNDO:
      return buffer_.CanUndo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
      buffer_.EmptyUndo();
      return 0;
    case EM_SETPASSWORDCHAR:
      // Zero turns the mask off. The mask changes the widths, hence the new layout, and while it
      // is set Copy and Cut refuse.
      passwordChar_ = char32_t(wParam);
      Layout();
      Redraw();
      return 0;
    case EM_GETFIRSTVISIBLELINE:
      if (MultiLine()) return LRESULT(firstLine_);
      // A single line has no first line to report, so it answers the first character visible at
      // the left edge.
      return LRESULT(CharAt(POINT{format_.left, format_.top}));
    case EM_SETREADONLY: {
      // From the window's style as it is now: showing or disabling the window changes it without
      // telling the edit, and an older copy would hide or enable the window again.
      const DWORD current = DWORD(GetWindowLong(window_, GWL_STYLE));
      const DWORD style = wParam ? (current | ES_READONLY) : (current & ~ES_READONLY);
      SetWindowLong(window_, GWL_STYLE, LONG(style));
      style_ = style;
      Redraw();
      return TRUE;
    }
    case EM_SETMARGINS:
      if (wParam & EC_LEFTMARGIN) leftMargin_ = LOWORD(lParam);
      if (wParam & EC_RIGHTMARGIN) rightMargin_ = HIWORD(lParam);
      // Margins take effect through ResetFormatRect, so a rectangle set by EM_SETRECT is given up.
      formatSet_ = false;
      ResetFormatRect();
      Layout();
      ScrollToCaret();
      Redraw();
      return 0;
    case EM_GETMARGINS:
      return (MAKELPARAM(WORD(leftMargin_), WORD(rightMargin_)));
    case EM_POSFROMCHAR: {
      // The position just after the last character is still valid and gives the place where the
      // caret would stand.
      if (wParam > buffer_.Length()) return -1;
      const POINT p = PointOf(std::size_t(wParam));
      // A point scrolled out of view can be negative: -5 is packed as 65531, and the sender must
      // read each half as a signed 16-bit number.
      return (MAKELPARAM(WORD(p.x), WORD(p.y)));
    }
    case EM_CHARFROMPOS: {
      const std::size_t at = CharAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      // The position is in the low half and its line in the high one, each stopping at 65535.
      return (MAKELPARAM(WORD(std::min<std::size_t>(at, 0xFFFF)), WORD(std::min<std::size_t>(LineOf(at), 0xFFFF))));
    }
    default:
      break;
  }
  return DefWindowProc(window_, msg, wParam, lParam);
}

}  // namespace platform::edit

namespace platform {

void RegisterEditClasses() {
  WNDCLASS edit;
  edit.lpszClassName = kEditClassName;
  edit.lpfnWndProc = edit::EditProc;
  // Without CS_DBLCLKS the second click would arrive as another WM_LBUTTONDOWN and no word would
  // be selected. CS_GLOBALCLASS lets other modules of the process create these windows.
  edit.style = CS_DBLCLKS | CS_GLOBALCLASS;
  RegisterClass(&edit);
  // Copied after `edit` is filled, so the two classes differ in name and procedure alone.
  WNDCLASS rich = edit;
  rich.lpszClassName = kRichEditClassName;
  rich.lpfnWndProc = edit::RichEditProc;
  RegisterClass(&rich);
}

namespace {
// The classes are there before any program code runs.
const bool kEditClassesRegistered = (RegisterEditClasses(), true);
}  // namespace

}  // namespace platform
