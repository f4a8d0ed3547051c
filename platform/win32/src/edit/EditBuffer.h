// The text of an edit window without any window: code points, the selection, single-level undo,
// word boundaries and the rules every insertion obeys (one line, case, limit, CR LF breaks).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::edit {

enum class CharCase { Normal, Upper, Lower };

// What an insertion must respect; the window fills it from its styles.
struct InsertRules {
  bool multiLine = false;
  CharCase charCase = CharCase::Normal;
  std::size_t limit = 0x7FFFFFFE;
};

class EditBuffer {
 public:
  const std::u32string& Text() const { return text_; }
  std::size_t Length() const { return text_.size(); }
  std::size_t Caret() const { return caret_; }
  std::size_t Anchor() const { return anchor_; }
  std::size_t SelStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  std::size_t SelEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  bool HasSelection() const { return caret_ != anchor_; }
  std::u32string SelectedText() const { return text_.substr(SelStart(), SelEnd() - SelStart()); }

  // Replaces the whole text (shaped by the rules, the limit aside): caret at the start, undo
  // emptied. True when the text changed.
  bool SetText(std::u32string text, const InsertRules& rules);
  // Selection from `anchor` to `caret`, clamped, never inside a CR LF pair.
  void Select(std::size_t anchor, std::size_t caret);
  void MoveCaret(std::size_t caret, bool extend);

  enum class Undoable { No, Yes };
  struct Inserted {
    bool changed = false;
    bool truncated = false;  // the limit cut the text
  };
  // Replaces the selection with `text` as the rules shape it; the caret ends after it. A typed
  // character continues the previous typing run, which undoes as one change.
  Inserted ReplaceSelection(std::u32string text, const InsertRules& rules, Undoable undoable, bool typed = false);
  // Deletes the selection, or else the code point (a CR LF pair as one) before or after the caret.
  bool DeleteBackward();
  bool DeleteForward();

  bool CanUndo() const { return undoValid_; }
  // Swaps the text with the one before the last change (so undo undoes itself).
  bool Undo();
  void EmptyUndo() {
    undoValid_ = false;
    typingRun_ = false;
  }
  void EndTypingRun() { typingRun_ = false; }

  // Word boundaries: the word (or run of other characters) around `at`.
  void WordAt(std::size_t at, std::size_t& start, std::size_t& end) const;
  std::size_t PreviousWordStart(std::size_t at) const;
  std::size_t NextWordStart(std::size_t at) const;
  // `at` moved off the middle of a CR LF pair, toward `forward`.
  std::size_t Snap(std::size_t at, bool forward) const;

 private:
  void Remember();
  void Erase(std::size_t start, std::size_t end);
  std::u32string Shape(std::u32string text, const InsertRules& rules) const;

  std::u32string text_;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
  std::u32string undoText_;
  std::size_t undoCaret_ = 0;
  std::size_t undoAnchor_ = 0;
  bool undoValid_ = false;
  bool typingRun_ = false;
};

// UTF-8 to code points and back (malformed bytes become U+FFFD).
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);
bool IsWordChar(char32_t c);
char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);

}  // namespace platform::edit
