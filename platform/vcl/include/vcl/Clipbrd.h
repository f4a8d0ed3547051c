// The clipboard's text or picture, over the host's clipboard (an in-process one when no host
// shows). Pictures travel as BMP files.
#pragma once

#include <optional>
#include <string>

#include "vcl/Object.h"
#include "win32/Windows.h"

inline constexpr unsigned CF_TEXT = 1;
inline constexpr unsigned CF_BITMAP = 2;
// CF_UNICODETEXT (the window layer's) is answered like CF_TEXT: the clipboard's text is UTF-8 and
// serves both.

class TClipboard : public TPersistent {
 public:
  std::string AsText() const;
  void SetAsText(const std::string& text);
  bool HasFormat(unsigned format) const;
  void Clear();
  // A TBitmap, or a TPicture or any other picture (drawn into a bitmap), becomes the clipboard's
  // picture; null clears it. Others raise EConvertError.
  void Assign(const TPersistent* source) override;
  // Brackets several operations; nesting counts.
  void Open() { ++openCount_; }
  void Close() {
    if (openCount_ > 0) --openCount_;
  }

 protected:
  // Into a TBitmap or a TPicture: the clipboard's picture, or nothing (EInvalidGraphic) when it
  // holds none or one that does not read.
  void AssignTo(TPersistent* dest) const override;

 private:
  std::optional<std::string> Image() const;
  void SetImage(const std::string& bmp);
  int openCount_ = 0;
};

TClipboard* Clipboard();
