// The dialogs' one-line name field: editing at a caret by whole UTF-8 characters, the caret kept
// in view, painted sunken with the caret while it has the focus.
#include <algorithm>

#include "DialogControls.h"
#include "vcl/ControlInput.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Utf8.h"

namespace platform::dialogs {
namespace {

// Keeps one line of UTF-8 text with a caret held as a byte offset, and turns keys and clicks into
// edits or caret moves. Typing and deleting go through Edited, which raises OnChange; MoveCaret
// and SetEditText do not raise it. Each of these asks for a repaint, and Paint brings scroll_, the
// pixels of text hidden at the left, up to date. MouseDown relies on that same value to turn a
// click into an offset.
constexpr int kInset = 3;

int TextWidth(TCanvas* canvas, const std::string& text) { return text.empty() ? 0 : canvas->TextWidth(text); }

}  // namespace

NameEdit::NameEdit(TComponent* owner) : DialogControl(owner) {
  SetColor(clWindow);
  SetParentColor(false);
  SetCursor(crIBeam);
}

void NameEdit::SetEditText(const std::string& text) {
  SetText(text);
  caret_ = text.size();
  Invalidate();
}

void NameEdit::Edited(std::string text, size_t caret) {
  SetText(text);
  // Unlike MoveCaret, this does not clamp, so the caller passes an offset that fits the new text.
  // It is stored before OnChange, whose handler then finds text and caret in step.
  caret_ = caret;
  Invalidate();
  if (OnChange) OnChange(this);
}

void NameEdit::MoveCaret(size_t caret) {
  caret_ = std::min(caret, Text().size());
  Invalidate();
}

void NameEdit::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    default:
      break;
  }
  DialogControl::Dispatch(message);
}

void NameEdit::KeyDown(WORD& key, TShiftState shift) {
  const std::string& text = Text();
  switch (key) {
    case VK_LEFT:
      MoveCaret(utf8::Previous(text, caret_));
      break;
    case VK_RIGHT:
      MoveCaret(utf8::Next(text, caret_));
      break;
    case VK_HOME:
      MoveCaret(0);
      break;
    case VK_END:
      MoveCaret(text.size());
      break;
    case VK_BACK:
      if (caret_ > 0) {
        // Removes the whole character before the caret: in "né", 3 bytes long, a caret at 3 goes
        // back to 1 and both bytes of the "é" go.
        const size_t start = utf8::Previous(text, caret_);
        Edited(text.substr(0, start) + text.substr(caret_), start);
      }
      break;
    case VK_DELETE:
      if (caret_ < text.size()) Edited(text.substr(0, caret_) + text.substr(utf8::Next(text, caret_)), caret_);
      break;
    default:
      DialogControl::KeyDown(key, shift);
      return;
  }
  // Keys handled above are used up even when they changed nothing, such as Backspace at the start
  // of the text.
  key = 0;
}

void NameEdit::KeyPress(char32_t& key) {
  // The inherited handler comes first and gets the key by reference; if it sets the key to 0, the
  // test below drops it.
  DialogControl::KeyPress(key);
  // Control characters (Backspace, Enter, Escape, Tab) are keys, not text.
  if (key < 0x20 || key == 0x7F) return;
  std::string inserted;
  utf8::Append(inserted, key);
  const std::string& text = Text();
  Edited(text.substr(0, caret_) + inserted + text.substr(caret_), caret_ + inserted.size());
  key = 0;
}

void NameEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    if (CanFocus()) SetFocus();
    // The caret goes to the character boundary nearest the click.
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    const std::string& text = Text();
    // Undoes the offset Paint draws with: 2 for the sunken edge, then kInset and the scroll. With
    // scroll_ at 40, a click at x 25 aims 60 pixels into the text.
    const int target = x - kInset - 2 + scroll_;
    size_t best = 0;
    // Offset 0 is the first candidate. A later boundary has to be strictly nearer, so a click
    // halfway between two goes to the left one.
    int bestDistance = std::abs(target);
    for (size_t at = utf8::Next(text, 0); at <= text.size() && at > 0; at = utf8::Next(text, at)) {
      const int distance = std::abs(TextWidth(canvas, text.substr(0, at)) - target);
      if (distance < bestDistance) {
        best = at;
        bestDistance = distance;
      }
      if (at == text.size()) break;
    }
    MoveCaret(best);
  }
  DialogControl::MouseDown(button, shift, x, y);
}

void NameEdit::Paint() {
  TCanvas* canvas = Canvas();
  TRect rect = ClientRect();
  DrawEdge(canvas->Handle(), &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  canvas->Brush()->SetColor(Enabled() ? clWindow : clBtnFace);
  canvas->FillRect(rect);
  canvas->Font()->Assign(Font());
  canvas->Font()->SetColor(Enabled() ? clWindowText : clGrayText);
  const std::string& text = Text();
  const int room = rect.right - rect.left - 2 * kInset;
  const int caretX = TextWidth(canvas, text.substr(0, caret_));
  // Scroll only as far as keeps the caret in view.
  if (caretX - scroll_ > room) scroll_ = caretX - room;
  // With room for 100 pixels, a caret at 130 sets scroll_ to 30; moving it back to 20 then sets
  // scroll_ to 20, while positions in between leave it alone.
  if (caretX < scroll_) scroll_ = caretX;
  // Measured on a fixed sample, so the line and caret keep their height and place whatever the
  // text is, even when it is empty.
  const int height = canvas->TextHeight("Ag");
  const int top = rect.top + (rect.bottom - rect.top - height) / 2;
  const int left = rect.left + kInset - scroll_;
  TRect clip = Rect(rect.left + 1, rect.top, rect.right - 1, rect.bottom);
  canvas->TextRect(clip, left, top, text);
  if (Focused()) {
    canvas->Pen()->SetColor(clWindowText);
    canvas->MoveTo(left + caretX, top);
    canvas->LineTo(left + caretX, top + height);
  }
}

}  // namespace platform::dialogs
