// The mask edit (TCustomMaskEdit, TMaskEdit) and its edit-mask language: "mask;save;blank",
// where the mask's characters are placeholders (0 digit, 9 optional digit, # digit or sign,
// L letter, l optional letter, A alphanumeric, a optional one, C any character, c optional any),
// case switches (> upper, < lower, <> neither), ! (kept for its meaning of trimmed blanks),
// \ (the next character literal), / and : (the locale's date and time separators), _ (a blank)
// and literals; save is 1 to keep the literals in Text, 0 to drop them; blank is the character
// shown in empty positions.
#pragma once

#include <string>
#include <vector>

#include "vcl/StdCtrls.h"

namespace vcl_mask {

enum class Slot { Literal, Digit, DigitOrSign, Letter, AlphaNumeric, AnyChar };
enum class Case { Keep, Upper, Lower };

struct Position {
  Slot slot = Slot::Literal;
  bool required = false;
  Case charCase = Case::Keep;
  char32_t literal = 0;
};

struct EditMask {
  std::vector<Position> positions;
  bool saveLiterals = true;
  char32_t blank = '_';
};

// The mask as the locale's separators make it now; an empty text is no mask.
EditMask ParseEditMask(const std::string& mask);
// The character as the position takes it (case applied), or 0 when it does not fit.
char32_t Accept(const Position& position, char32_t c);
// The edit text for `text` (with the literals when the mask saves them, else the characters in
// order), blanks where nothing fits.
std::u32string FormatMaskText(const EditMask& mask, const std::u32string& text);
// Text from the edit text: with the literals or without, empty positions as spaces.
std::u32string MaskedValue(const EditMask& mask, const std::u32string& editText);
// The edit text of an empty field: literals and blanks.
std::u32string EmptyEditText(const EditMask& mask);
// Every required position holds a character.
bool IsComplete(const EditMask& mask, const std::u32string& editText);

}  // namespace vcl_mask

// An edit whose text follows an edit mask: typing overwrites placeholder positions and skips
// literals, Backspace and Delete blank them, EditText holds the text with blanks and literals
// and Text the text as the mask's second field says. Without a mask it is the plain edit.
class TCustomMaskEdit : public TCustomEdit {
 public:
  explicit TCustomMaskEdit(TComponent* owner) : TCustomEdit(owner) {}

  const std::string& EditMask() const { return editMask_; }
  void SetEditMask(const std::string& value);
  bool IsMasked() const { return !editMask_.empty(); }
  std::string EditText();
  void SetEditText(const std::string& value);
  // On an incomplete text: ValidateError.
  virtual void ValidateEdit();

  void Dispatch(TMessage& message) override;
  void SyncTextFromWindow() override;

 protected:
  void CreateWnd() override;
  // A beep, then EDBEditError.
  virtual void ValidateError();

 private:
  vcl_mask::EditMask Mask() const { return vcl_mask::ParseEditMask(editMask_); }
  std::u32string CurrentEditText();
  // Puts characters into the positions from `start` on, as typing does; false when the first
  // does not fit anywhere.
  bool TypeAt(std::size_t start, const std::u32string& typed);
  // Blanks the positions [from, to) and leaves the caret at `caret`.
  void BlankRange(std::size_t from, std::size_t to, std::size_t caret);
  void ReplaceRange(std::size_t from, std::size_t to, const std::u32string& with);
  void SelectRange(std::size_t from, std::size_t to);
  void Selection(std::size_t& start, std::size_t& end);

  std::string editMask_;
};

class TMaskEdit : public TCustomMaskEdit {
 public:
  explicit TMaskEdit(TComponent* owner) : TCustomMaskEdit(owner) {}
};
