// TClipboard: text through the window layer's clipboard text.
#include "vcl/Clipbrd.h"

#include "win32/ClipboardText.h"

std::string TClipboard::AsText() const { return platform::ClipboardText().value_or(""); }

void TClipboard::SetAsText(const std::string& text) { platform::SetClipboardText(text); }

bool TClipboard::HasFormat(unsigned format) const {
  if (format != CF_TEXT && format != CF_UNICODETEXT) return false;
  return platform::ClipboardText().has_value();
}

void TClipboard::Clear() { platform::ClearClipboardText(); }

TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}
