// The clipboard's text or picture, through the window layer's clipboard functions (over the
// host's clipboard, or an in-process one when no host shows). Pictures travel as DIBs.
#pragma once

#include <optional>
#include <string>

#include "vcl/Object.h"
#include "win32/Clipboard.h"

// CF_TEXT, CF_UNICODETEXT and CF_BITMAP are the window layer's (win32/Clipboard.h): the text is
// UTF-8 and serves both text formats.

class TClipboard : public TPersistent {
 public:
  std::string AsText() const;
  void SetAsText(const std::string& text);
  bool HasFormat(unsigned format) const;
  void Clear();
  // A TBitmap, or a TPicture or any other picture (drawn into a bitmap), becomes the clipboard's
  // picture; null clears it. Others raise EConvertError.
  void Assign(const TPersistent* source) override;
  // Brackets several operations, holding the window layer's clipboard open; nesting counts.
  void Open();
  void Close();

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
