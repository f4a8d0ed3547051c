// The clipboard's text, over the host's clipboard (an in-process one when no host shows).
#pragma once

#include <string>

#include "vcl/Object.h"

inline constexpr unsigned CF_TEXT = 1;
// Answered like CF_TEXT: the clipboard's text is UTF-8 and serves both.
inline constexpr unsigned CF_UNICODETEXT = 13;

class TClipboard : public TPersistent {
 public:
  std::string AsText() const;
  void SetAsText(const std::string& text);
  bool HasFormat(unsigned format) const;
  void Clear();
  // Brackets several operations; nesting counts.
  void Open() { ++openCount_; }
  void Close() {
    if (openCount_ > 0) --openCount_;
  }

 private:
  int openCount_ = 0;
};

TClipboard* Clipboard();
