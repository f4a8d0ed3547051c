// EditBuffer: text, selection, undo and the insertion rules of the edit window.
#include "EditBuffer.h"

#include <algorithm>

#include "win32/Utf8.h"

namespace platform::edit {

std::u32string Decode(std::string_view text) { return utf8::ToCodePoints(text); }

std::string Encode(std::u32string_view text) { return utf8::FromCodePoints(text); }

// From 0xC0 up everything counts as a word character except the multiplication and division signs,
// 0xD7 and 0xF7.
bool IsWordChar(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// ASCII and Latin-1 letters: what case styles convert.
char32_t ToUpper(char32_t c) {
  // 0xFF stays as it is because its capital lies outside Latin-1, not 0x20 below.
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  return c;
}

char32_t ToLower(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  return c;
}

// Every break leaves here as "\r\n", whichever form it came in, and the caret, delete and
// truncation code relies on that pair. "a\nb" becomes four characters in a multi-line edit and
// just "a" in a single-line one. Null characters are dropped.
std::u32string EditBuffer::Shape(std::u32string text, const InsertRules& rules) const {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == '\r' || c == '\n') {
      // One line whatever it is asked: the text ends at its first break.
      if (!rules.multiLine) break;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += U"\r\n";
      continue;
    }
    if (c == 0) continue;
    if (rules.charCase == CharCase::Upper) c = ToUpper(c);
    if (rules.charCase == CharCase::Lower) c = ToLower(c);
    out.push_back(c);
  }
  return out;
}

// The comparison uses the shaped text, so input differing only in its break style reports no
// change. `rules.limit` plays no part here.
bool EditBuffer::SetText(std::u32string text, const InsertRules& rules) {
  text = Shape(std::move(text), rules);
  const bool changed = text != text_;
  text_ = std::move(text);
  caret_ = anchor_ = 0;
  EmptyUndo();
  return changed;
}

// Clamps to the text and moves a position between '\r' and '\n' to one side of the pair.
std::size_t EditBuffer::Snap(std::size_t at, bool forward) const {
  at = std::min(at, text_.size());
  if (at > 0 && at < text_.size() && text_[at - 1] == '\r' && text_[at] == '\n') return forward ? at + 1 : at - 1;
  return at;
}

// In "x\r\ny", Select(2, 2) puts the anchor at 1 and the caret at 3, taking in the whole break.
void EditBuffer::Select(std::size_t anchor, std::size_t caret) {
  anchor_ = Snap(anchor, false);
  caret_ = Snap(caret, caret >= anchor);
  typingRun_ = false;
}

// Snapping follows the direction of travel, so one step from 1 to 2 in "x\r\ny" lands on 3, and
// one from 3 to 2 lands on 1.
void EditBuffer::MoveCaret(std::size_t caret, bool extend) {
  const std::size_t old = caret_;
  caret_ = Snap(caret, caret > old);
  if (!extend) anchor_ = caret_;
  typingRun_ = false;
}

// There is a single undo level: each snapshot overwrites the last.
void EditBuffer::Remember() {
  undoText_ = text_;
  undoCaret_ = caret_;
  undoAnchor_ = anchor_;
  undoValid_ = true;
}

// With a limit of 10, 8 characters of text and 3 selected, 5 are kept and 5 may come in; a longer
// insertion is cut and reported as truncated.
EditBuffer::Inserted EditBuffer::ReplaceSelection(std::u32string text, const InsertRules& rules, Undoable undoable,
                                                  bool typed) {
  Inserted result;
  text = Shape(std::move(text), rules);
  const std::size_t start = SelStart(), end = SelEnd();
  const std::size_t kept = text_.size() - (end - start);
  // The test keeps the unsigned subtraction from wrapping when the kept text already exceeds the
  // limit.
  const std::size_t room = rules.limit > kept ? rules.limit - kept : 0;
  if (text.size() > room) {
    std::size_t cut = room;
    // A break is never split in half.
    if (cut > 0 && text[cut - 1] == '\r') --cut;
    text.resize(cut);
    result.truncated = true;
  }
  // With nothing to insert or remove, the undo state and the typing run stay as they were.
  if (text.empty() && start == end) return result;
  // Typing "abc" takes one snapshot, before the "a", so a single undo removes all three. Replacing
  // a selection starts a new run.
  const bool continueRun = typed && typingRun_ && start == end;
  if (undoable == Undoable::Yes && !continueRun) Remember();
  // An older snapshot would no longer match the text, and undoing to it would also throw away this
  // change.
  if (undoable == Undoable::No) EmptyUndo();
  text_.replace(start, end - start, text);
  caret_ = anchor_ = start + text.size();
  typingRun_ = typed && undoable == Undoable::Yes;
  result.changed = true;
  return result;
}

// Without a selection, one call removes a whole break: in "a\r\n" with the caret at 3, the range
// becomes 1 to 3. At the start it returns false and leaves undo alone.
bool EditBuffer::DeleteBackward() {
  std::size_t start = SelStart(), end = SelEnd();
  if (start == end) {
    if (caret_ == 0) return false;
    start = caret_ - 1;
    if (start > 0 && text_[start] == '\n' && text_[start - 1] == '\r') --start;
  }
  Erase(start, end);
  return true;
}

bool EditBuffer::DeleteForward() {
  std::size_t start = SelStart(), end = SelEnd();
  if (start == end) {
    if (caret_ >= text_.size()) return false;
    end = caret_ + 1;
    if (text_[caret_] == '\r' && end < text_.size() && text_[end] == '\n') ++end;
  }
  Erase(start, end);
  return true;
}

void EditBuffer::Erase(std::size_t start, std::size_t end) {
  // Undo gives back the text with the caret where it was.
  Remember();
  text_.erase(start, end - start);
  caret_ = anchor_ = start;
  typingRun_ = false;
}

// Text and selection are swapped with the snapshot, which stays valid, so a second call redoes
// what the first undid.
bool EditBuffer::Undo() {
  if (!undoValid_) return false;
  std::swap(text_, undoText_);
  const std::size_t caret = caret_, anchor = anchor_;
  // The restored text comes back selected where it was, as a native undo shows it.
  caret_ = std::min(undoCaret_, text_.size());
  anchor_ = std::min(undoAnchor_, text_.size());
  undoCaret_ = caret;
  undoAnchor_ = anchor;
  typingRun_ = false;
  return true;
}

// Finds the run of like characters around `at`, either word characters or separators, without
// crossing a break. In "ab  cd", position 3 gives 2 to 4. At the end of the text the last
// character decides.
void EditBuffer::WordAt(std::size_t at, std::size_t& start, std::size_t& end) const {
  at = std::min(at, text_.size());
  if (text_.empty()) {
    start = end = 0;
    return;
  }
  if (at == text_.size()) --at;
  const bool word = IsWordChar(text_[at]);
  auto same = [&](char32_t c) { return c != '\r' && c != '\n' && IsWordChar(c) == word; };
  start = at;
  while (start > 0 && same(text_[start - 1])) --start;
  end = at;
  while (end < text_.size() && same(text_[end])) ++end;
  // Only a break character leaves the range empty, as any other matches itself. At the '\r' of
  // "a\r\nb" the range becomes 1 to 3.
  if (start == end) end = Snap(start + 1, true);
}

// Skips separators, breaks included, then the word before them: in "one  two", 8 gives 5 and 5
// gives 0.
std::size_t EditBuffer::PreviousWordStart(std::size_t at) const {
  at = std::min(at, text_.size());
  while (at > 0 && !IsWordChar(text_[at - 1])) --at;
  while (at > 0 && IsWordChar(text_[at - 1])) --at;
  return at;
}

// Leaves the current word, then the separators after it: in "one  two", 1 gives 5. With no later
// word it returns the text's length.
std::size_t EditBuffer::NextWordStart(std::size_t at) const {
  at = std::min(at, text_.size());
  while (at < text_.size() && IsWordChar(text_[at])) ++at;
  while (at < text_.size() && !IsWordChar(text_[at])) ++at;
  return at;
}

}  // namespace platform::edit
