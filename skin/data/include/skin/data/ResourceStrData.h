// The skin library's text table: TspResourceStrData, a component of key=text lines that a program
// may translate as a whole, and the built-in SP_ texts used when a skin has no table attached.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "vcl/Component.h"
#include "vcl/Strings.h"

class TspResourceStrData : public TComponent {
 public:
  explicit TspResourceStrData(TComponent* owner);
  ~TspResourceStrData() override;

  // Owned; one "KEY=text" line per text (the text may itself hold "=").
  TStrings* ResStrings() const { return resStrings_.get(); }
  // Replaces all lines by a copy of `value`'s lines.
  void SetResStrs(const TStrings* value);
  // The text of the first line whose key equals `key` without regard to case; empty when none.
  std::string GetResStr(const std::string& key) const;
  // Appends the 120 default lines.
  void Init();

  // The character set the fonts of these texts take; 1 is the platform's default set.
  unsigned char CharSet = 1;

 private:
  std::unique_ptr<TStringList> resStrings_;
};

namespace SkinData {

struct BuiltInTextEntry {
  const char* name;  // "SP_" and the key, as the resources name it ("SP_Edit_Undo")
  const char* text;
};

// The 142 built-in texts in resource order.
std::span<const BuiltInTextEntry> BuiltInTexts();
// The built-in text named "SP_" + key (case ignored, so "EDIT_UNDO" finds SP_Edit_Undo); empty
// when there is none.
std::string BuiltInText(const std::string& key);

// The text a form or control shows for `key`: the attached table's line when `table` is given
// (empty when the table lacks the key), else the built-in text.
std::string SkinText(const TspResourceStrData* table, const std::string& key);

}  // namespace SkinData
