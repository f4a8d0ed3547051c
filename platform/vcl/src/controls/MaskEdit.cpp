// The edit-mask language and TCustomMaskEdit, which edits through it: every change still goes
// through the edit window's messages (EM_REPLACESEL), so read-only, undo and EN_CHANGE hold.
#include <algorithm>

#include "vcl/Clipbrd.h"
#include "vcl/Mask.h"
#include "vcl/SysUtils.h"
#include "win32/Edit.h"
#include "win32/Input.h"
#include "win32/Utf8.h"

namespace vcl_mask {

namespace {

// ASCII digits only; digits of other scripts are refused by the digit slots.
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
// ASCII letters plus every code point from 0xC0 up, except the multiplication sign (0xD7) and the
// division sign (0xF7).
bool IsLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7); }

// Splits at ';' that no '\' escapes.
std::vector<std::string> Fields(const std::string& mask) {
  // Starts with one empty field, so fields[0] exists for the caller whatever the text holds.
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == '\\' && i + 1 < mask.size()) {
      // The pair keeps its backslash, because ParseEditMask resolves the escape later: "a\;b;0"
      // splits into "a\;b" and "0".
      fields.back() += mask.substr(i, 2);
      ++i;
    } else if (mask[i] == ';') {
      fields.emplace_back();
    } else {
      fields.back() += mask[i];
    }
  }
  return fields;
}

}  // namespace

// Reads up to three fields: the places, the save-literals flag and the blank. With '/' as date
// separator, "00/00;1;_" gives five positions (digit, digit, literal, digit, digit), literals
// saved and '_' as the blank. Missing or empty fields keep the defaults of EditMask.
EditMask ParseEditMask(const std::string& text) {
  EditMask mask;
  if (text.empty()) return mask;
  const std::vector<std::string> fields = Fields(text);
  if (fields.size() > 1 && !fields[1].empty()) mask.saveLiterals = fields[1][0] != '0';
  if (fields.size() > 2 && !fields[2].empty()) mask.blank = platform::utf8::DecodeAt(fields[2], 0).codePoint;
  const std::u32string chars = platform::utf8::ToCodePoints(fields[0]);
  const TFormatSettings& settings = FormatSettings();
  Case charCase = Case::Keep;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    Position p;
    // Copied before the switch, so a case marker affects just the positions after it.
    p.charCase = charCase;
    switch (c) {
      case '!':
        // continue goes on with the for loop and skips the push_back below, so this character and
        // the case markers take up no position.
        continue;
      case '>':
        charCase = Case::Upper;
        continue;
      case '<':
        // "<>" has to be recognised as a pair here; otherwise its '>' would be read next as the
        // upper-case marker.
        if (i + 1 < chars.size() && chars[i + 1] == '>') {
          ++i;
          charCase = Case::Keep;
        } else {
          charCase = Case::Lower;
        }
        continue;
      case '\\':
        if (i + 1 < chars.size()) p.literal = chars[++i];
        else continue;
        break;
      case '0':
        p.slot = Slot::Digit;
        p.required = true;
        break;
      case '9':
        p.slot = Slot::Digit;
        break;
      case '#':
        p.slot = Slot::DigitOrSign;
        break;
      case 'L':
        p.slot = Slot::Letter;
        p.required = true;
        break;
      case 'l':
        p.slot = Slot::Letter;
        break;
      case 'A':
        p.slot = Slot::AlphaNumeric;
        p.required = true;
        break;
      case 'a':
        p.slot = Slot::AlphaNumeric;
        break;
      case 'C':
        p.slot = Slot::AnyChar;
        p.required = true;
        break;
      case 'c':
        p.slot = Slot::AnyChar;
        break;
      case '/':
        // Goes through unsigned char, since a separator byte above 127 in a signed char would
        // widen to a huge code point.
        p.literal = char32_t(static_cast<unsigned char>(settings.DateSeparator));
        break;
      case ':':
        p.literal = char32_t(static_cast<unsigned char>(settings.TimeSeparator));
        break;
      case '_':
        // In the places field '_' means a fixed space; the blank shown in open slots comes from
        // the third field alone.
        p.literal = ' ';
        break;
      default:
        p.literal = c;
        break;
    }
    mask.positions.push_back(p);
  }
  return mask;
}

// Returns the character to store, or 0 for a refusal. The case change comes before the slot test
// and covers ASCII only: in an upper-case letter slot 'b' (0x62) is returned as 'B' (0x42). A
// literal position takes no character, so callers have to step over it themselves.
char32_t Accept(const Position& position, char32_t c) {
  if (position.charCase == Case::Upper && c >= 'a' && c <= 'z') c -= 0x20;
  if (position.charCase == Case::Lower && c >= 'A' && c <= 'Z') c += 0x20;
  switch (position.slot) {
    case Slot::Literal:
      return 0;
    case Slot::Digit:
      return IsDigit(c) ? c : 0;
    case Slot::DigitOrSign:
      return IsDigit(c) || c == '+' || c == '-' ? c : 0;
    case Slot::Letter:
      return IsLetter(c) ? c : 0;
    case Slot::AlphaNumeric:
      return IsLetter(c) || IsDigit(c) ? c : 0;
    case Slot::AnyChar:
      return c >= 32 ? c : 0;
  }
  return 0;
}

// Yields one code point per position, so an index into the edit text is also an index into
// mask.positions. The editing methods below depend on that.
std::u32string EmptyEditText(const EditMask& mask) {
  std::u32string text;
  for (const Position& p : mask.positions) text.push_back(p.slot == Slot::Literal ? p.literal : mask.blank);
  return text;
}

// Lays a saved text over the empty mask. For "00/00" with blank '_', "12/34" with saved literals
// and "1234" without them both give "12/34". Text that runs out leaves the remaining slots blank,
// and surplus text is dropped.
std::u32string FormatMaskText(const EditMask& mask, const std::u32string& text) {
  std::u32string edit = EmptyEditText(mask);
  std::size_t from = 0;
  for (std::size_t i = 0; i < mask.positions.size() && from < text.size(); ++i) {
    const Position& p = mask.positions[i];
    if (p.slot == Slot::Literal) {
      // A saved literal stands in the text at its own place.
      if (mask.saveLiterals) ++from;
      continue;
    }
    // The character is used up even when Accept refuses it, so later ones keep their places; the
    // spaces MaskedValue writes for open digit slots turn back into blanks this way.
    const char32_t c = text[from++];
    if (char32_t accepted = Accept(p, c)) edit[i] = accepted;
  }
  return edit;
}

// The way back from FormatMaskText. Open slots are saved as spaces to hold their places: "1_/3_"
// becomes "1 /3 " with saved literals and "1 3 " without.
std::u32string MaskedValue(const EditMask& mask, const std::u32string& editText) {
  std::u32string value;
  for (std::size_t i = 0; i < mask.positions.size(); ++i) {
    // An edit text shorter than the mask counts as blank in the places it lacks.
    const char32_t c = i < editText.size() ? editText[i] : mask.blank;
    if (mask.positions[i].slot == Slot::Literal) {
      if (mask.saveLiterals) value.push_back(mask.positions[i].literal);
      continue;
    }
    value.push_back(c == mask.blank ? U' ' : c);
  }
  return value;
}

// Looks at required slots alone; whatever stands in an optional slot does not make the text
// incomplete.
bool IsComplete(const EditMask& mask, const std::u32string& editText) {
  for (std::size_t i = 0; i < mask.positions.size(); ++i) {
    const Position& p = mask.positions[i];
    if (p.slot == Slot::Literal || !p.required) continue;
    if (i >= editText.size() || editText[i] == mask.blank || !Accept(p, editText[i])) return false;
  }
  return true;
}

}  // namespace vcl_mask

using namespace vcl_mask;

void TCustomMaskEdit::SetEditMask(const std::string& value) {
  if (value == editMask_) return;
  // Read before editMask_ changes, because SyncTextFromWindow interprets the window through the
  // current mask.
  const std::string text = Text();
  editMask_ = value;
  const vcl_mask::EditMask mask = Mask();
  SetMaxLength(IsMasked() ? int(mask.positions.size()) : 0);
  if (IsMasked()) {
    // SetEditText expects an edit text, so the saved value is first laid out in the new mask.
    SetEditText(platform::utf8::FromCodePoints(FormatMaskText(mask, platform::utf8::ToCodePoints(text))));
  }
}

std::u32string TCustomMaskEdit::CurrentEditText() {
  // Without a window, Text is the whole truth: its edit text is made from it.
  if (!HandleAllocated()) return FormatMaskText(Mask(), platform::utf8::ToCodePoints(Text()));
  return platform::utf8::ToCodePoints(WindowText());
}

std::string TCustomMaskEdit::EditText() {
  if (!IsMasked()) return HandleAllocated() ? WindowText() : Text();
  return platform::utf8::FromCodePoints(CurrentEditText());
}

void TCustomMaskEdit::SetEditText(const std::string& value) {
  if (!IsMasked()) {
    SetText(value);
    return;
  }
  // The round trip restores literals from the mask and blanks what a slot refuses: "1x-34" under
  // "00/00" with blank '_' ends as "1_/34".
  const std::u32string edit = FormatMaskText(Mask(), MaskedValue(Mask(), platform::utf8::ToCodePoints(value)));
  if (HandleAllocated()) {
    SetWindowText(Handle(), platform::utf8::FromCodePoints(edit).c_str());
  } else {
    // Without a window the saved form is stored, since CurrentEditText builds the edit text from
    // it.
    StoreText(platform::utf8::FromCodePoints(MaskedValue(Mask(), edit)));
  }
}

void TCustomMaskEdit::CreateWnd() {
  TCustomEdit::CreateWnd();
  if (!IsMasked()) return;
  const std::string edit = platform::utf8::FromCodePoints(FormatMaskText(Mask(), platform::utf8::ToCodePoints(Text())));
  if (edit != WindowText()) {
    SetWindowText(Handle(), edit.c_str());
    // Filling in the mask is not a user's edit, so the modified flag is cleared.
    SendMessage(Handle(), EM_SETMODIFY, 0, 0);
  }
}

void TCustomMaskEdit::SyncTextFromWindow() {
  if (!IsMasked()) {
    TCustomEdit::SyncTextFromWindow();
    return;
  }
  // Text is the edit text as the mask saves it.
  StoreText(platform::utf8::FromCodePoints(MaskedValue(Mask(), CurrentEditText())));
}

void TCustomMaskEdit::ValidateEdit() {
  if (!IsMasked()) return;
  if (!IsComplete(Mask(), CurrentEditText())) ValidateError();
}

// Leaves by exception; CM_EXIT in Dispatch relies on that to keep the focus here.
void TCustomMaskEdit::ValidateError() {
  MessageBeep(0);
  throw EDBEditError("Invalid input value.  Use escape key to abandon changes");
}

void TCustomMaskEdit::Selection(std::size_t& start, std::size_t& end) {
  DWORD s = 0, e = 0;
  SendMessage(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  start = s;
  end = e;
}

void TCustomMaskEdit::SelectRange(std::size_t from, std::size_t to) {
  SendMessage(Handle(), EM_SETSEL, WPARAM(from), LPARAM(to));
}

// Callers pass as many characters as they replace, which keeps the text aligned with the mask.
// TRUE makes the replacement undoable.
void TCustomMaskEdit::ReplaceRange(std::size_t from, std::size_t to, const std::u32string& with) {
  SelectRange(from, to);
  const std::string text = platform::utf8::FromCodePoints(with);
  SendMessage(Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

// Overwrites instead of deleting, so literals stay and nothing shifts left: blanking 1 to 4 in
// "12/34" gives "1_/_4". The caret is set even when the range is empty.
void TCustomMaskEdit::BlankRange(std::size_t from, std::size_t to, std::size_t caret) {
  const std::u32string empty = EmptyEditText(Mask());
  to = std::min(to, empty.size());
  if (from < to) ReplaceRange(from, to, empty.substr(from, to - from));
  SelectRange(caret, caret);
}

// Puts characters into slots from start on, passing over literals: "1234" at 0 under "00/00" fills
// places 0, 1, 3 and 4. Returns whether at least one was stored, which WM_CHAR uses to decide on
// the beep.
bool TCustomMaskEdit::TypeAt(std::size_t start, const std::u32string& typed) {
  const vcl_mask::EditMask mask = Mask();
  std::size_t at = start;
  bool any = false;
  for (char32_t c : typed) {
    while (at < mask.positions.size() && mask.positions[at].slot == Slot::Literal) ++at;
    if (at >= mask.positions.size()) break;
    const char32_t accepted = Accept(mask.positions[at], c);
    if (!accepted) {
      // A typed literal steps over its own place.
      if (any || typed.size() == 1) break;
      continue;
    }
    ReplaceRange(at, at + 1, std::u32string(1, accepted));
    any = true;
    ++at;
  }
  while (at < mask.positions.size() && mask.positions[at].slot == Slot::Literal) ++at;
  // The caret lands beyond following literals, so after a digit at place 1 of "00/00" it stands at
  // 3.
  if (any) SelectRange(at, at);
  return any;
}

void TCustomMaskEdit::Dispatch(TMessage& message) {
  if (message.Msg == CM_TEXTCHANGED && IsMasked() && !HandleAllocated() && !destroyingControl_) {
    // Passing Text through the mask and back normalises it: "1x/34" under "00/00" with saved
    // literals is stored as "1 /34".
    StoreText(platform::utf8::FromCodePoints(CurrentEditText() == U"" ? U"" : MaskedValue(Mask(), CurrentEditText())));
    Change();
    return;
  }
  if (!IsMasked() || !HandleAllocated() || destroyingControl_) {
    TCustomEdit::Dispatch(message);
    return;
  }
  // The window style is checked too, since EM_SETREADONLY can set it without going through the
  // property.
  const bool readOnly = ReadOnly() || (GetWindowLong(Handle(), GWL_STYLE) & ES_READONLY);
  switch (message.Msg) {
    case CM_TEXTCHANGED: {
      // Text set from outside goes into the mask's places.
      const std::string edit =
          platform::utf8::FromCodePoints(FormatMaskText(Mask(), platform::utf8::ToCodePoints(Text())));
      SetWindowText(Handle(), edit.c_str());
      Invalidate();
      return;
    }
    case WM_CHAR: {
      // The key events first, as for any key; then the mask instead of the plain insertion.
      if (DoKeyPress(message)) return;
      const char32_t c = char32_t(message.WParam);
      // Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z arrive as these codes. They go to the edit class ahead
      // of the read-only test, as copying changes nothing.
      if (c == 3 || c == 22 || c == 24 || c == 26) {
        DefaultHandler(message);
        return;
      }
      if (readOnly) return;
      std::size_t start = 0, end = 0;
      Selection(start, end);
      if (c == '\b') {
        if (start != end) {
          BlankRange(start, end, start);
        } else {
          const vcl_mask::EditMask mask = Mask();
          std::size_t at = start;
          while (at > 0 && mask.positions[at - 1].slot == Slot::Literal) --at;
          // Backspace has moved left past literals by now: with the caret at 3 in "12/34" it
          // blanks place 1 and leaves the caret there. At 0 there is no slot to blank.
          if (at > 0) BlankRange(at - 1, at, at - 1);
        }
        return;
      }
      if (c < 32) return;
      if (start != end) BlankRange(start, end, start);
      if (!TypeAt(start, std::u32string(1, c))) MessageBeep(0);
      return;
    }
    case WM_KEYDOWN:
      // Shift+Delete is the edit's shortcut for cut and goes on to the base class.
      if (message.WParam == VK_DELETE && !(GetKeyState(VK_SHIFT) & 0x8000)) {
        if (DoKeyDown(message)) return;
        if (readOnly) return;
        std::size_t start = 0, end = 0;
        Selection(start, end);
        // Without a selection this covers the one place at the caret; at the end of the mask
        // BlankRange trims it to nothing.
        BlankRange(start, std::max(end, start + 1), start);
        return;
      }
      break;
    case WM_PASTE: {
      if (readOnly) return;
      std::size_t start = 0, end = 0;
      Selection(start, end);
      if (start != end) BlankRange(start, end, start);
      TypeAt(start, platform::utf8::ToCodePoints(Clipboard()->AsText()));
      return;
    }
    case WM_CUT:
      if (readOnly) return;
      // Copies before the fall-through into WM_CLEAR blanks the selection.
      SendMessage(Handle(), WM_COPY, 0, 0);
      [[fallthrough]];
    case WM_CLEAR: {
      if (readOnly) return;
      std::size_t start = 0, end = 0;
      Selection(start, end);
      BlankRange(start, end, start);
      return;
    }
    case CM_EXIT:
      // The focus leaves only with a text the mask accepts (or a ValidateEdit that lets it).
      try {
        // An untouched text is not validated, so the user can leave a field that is still
        // incomplete.
        if (Modified()) ValidateEdit();
      } catch (...) {
        // Takes the focus back before rethrowing; the throw also skips the base class's handling
        // of the exit.
        SetFocus();
        throw;
      }
      break;
    default:
      break;
  }
  TCustomEdit::Dispatch(message);
}
