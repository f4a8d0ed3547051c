// Measuring with a device context's font: metrics, face name, extents, character widths, and the
// character extra spacing.
#include <algorithm>
#include <cstring>

#include "FontObject.h"
#include "win32/Utf8.h"

namespace {

using namespace platform;

// Answers measuring queries with the font selected in a device context and draws nothing. The
// queries find that font through FontOf, which yields null when the handle gives no context, and
// they report this as FALSE or 0. Extents add the context's character extra after each character,
// while the character width queries leave it out.
std::shared_ptr<const text::Font> FontOf(HDC hdc, const char* caller, std::shared_ptr<gdi::DeviceContext>* dcOut = nullptr) {
  auto dc = gdi::DcFrom(hdc, caller);
  if (!dc) return nullptr;
  if (dcOut) *dcOut = dc;
  return text::SelectedFont(*dc);
}

// A negative length means the text runs to its null terminator. Null text or a zero length gives
// an empty view.
std::string_view TextOf(const char* text, int length) {
  if (!text || length == 0) return {};
  return length < 0 ? std::string_view(text) : std::string_view(text, std::size_t(length));
}

}  // namespace

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
  auto font = FontOf(hdc, "GetTextMetrics");
  if (!font || !metrics) return FALSE;
  *metrics = font->metrics();
  return TRUE;
}

// The two results count differently: with a null name the answer includes the terminator, after a
// copy it does not. For a face of 5 letters that is 6, then 5.
int GetTextFace(HDC hdc, int count, char* name) {
  auto font = FontOf(hdc, "GetTextFace");
  if (!font) return 0;
  const std::string& face = font->match().requestedFace;
  if (!name) return int(face.size()) + 1;
  if (count <= 0) return 0;
  // One byte is kept for the terminator, so a count of 4 copies at most 3 bytes.
  const std::size_t copied = std::min(face.size(), std::size_t(count - 1));
  std::memcpy(name, face.data(), copied);
  name[copied] = 0;
  return int(copied);
}

BOOL GetTextExtentPoint32(HDC hdc, const char* text, int length, SIZE* size) {
  std::shared_ptr<gdi::DeviceContext> dc;
  auto font = FontOf(hdc, "GetTextExtentPoint32", &dc);
  // Null text is accepted only with length 0; the extent then has the font's height and the width
  // of an empty text.
  if (!font || !size || (!text && length != 0)) return FALSE;
  size->cx = font->Width(TextOf(text, length), dc->state().textCharacterExtra);
  size->cy = font->metrics().tmHeight;
  return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, const char* text, int length, SIZE* size) {
  return GetTextExtentPoint32(hdc, text, length, size);
}

BOOL GetTextExtentExPoint(HDC hdc, const char* text, int length, int maxExtent, int* fit, int* extents, SIZE* size) {
  std::shared_ptr<gdi::DeviceContext> dc;
  auto font = FontOf(hdc, "GetTextExtentExPoint", &dc);
  if (!font || (!text && length != 0)) return FALSE;
  const std::string_view view = TextOf(text, length);
  const int extra = dc->state().textCharacterExtra;
  int width = 0, fitted = 0;
  // Once one character passes maxExtent this stays false, so a later negative step, possible with
  // a negative extra, cannot raise the count again.
  bool fits = true;
  for (std::size_t i = 0; i < view.size();) {
    const auto decoded = utf8::DecodeAt(view, i);
    width += font->Advance(decoded.codePoint) + extra;
    if (fits && width <= maxExtent)
      fitted = int(i + decoded.length);
    else
      fits = false;
    // Positions are bytes, so extents needs one entry per byte of the text. A one-byte character
    // of width 5 followed by a two-byte one of width 7 gives 5, 12, 12.
    for (std::size_t b = 0; b < decoded.length; ++b)
      if (extents) extents[i + b] = width;
    i += decoded.length;
  }
  if (fit) *fit = fitted;
  if (size) *size = SIZE{width, font->metrics().tmHeight};
  return TRUE;
}

BOOL GetCharWidth32(HDC hdc, UINT first, UINT last, int* widths) {
  auto font = FontOf(hdc, "GetCharWidth32");
  if (!font || !widths || last < first || last - first > 0x10FFFF) return FALSE;
  // The range includes last: 65 to 67 fills three entries.
  for (UINT c = first; c <= last; ++c) widths[c - first] = font->Advance(char32_t(c));
  return TRUE;
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths) { return GetCharWidth32(hdc, first, last, widths); }

int SetTextCharacterExtra(HDC hdc, int extra) {
  auto dc = gdi::DcFrom(hdc, "SetTextCharacterExtra");
  // Spacing may be zero or negative, so failure needs a value of its own.
  if (!dc) return int(0x80000000);
  const int previous = dc->state().textCharacterExtra;
  dc->state().textCharacterExtra = extra;
  return previous;
}

int GetTextCharacterExtra(HDC hdc) {
  auto dc = gdi::DcFrom(hdc, "GetTextCharacterExtra");
  return dc ? dc->state().textCharacterExtra : int(0x80000000);
}
