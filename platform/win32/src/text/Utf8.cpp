// UTF-8 decoding with strict validation: every byte belongs to exactly one decoded unit.
#include "win32/Utf8.h"

namespace platform::utf8 {

// Decodes, walks and encodes UTF-8. DecodeAt is the base: it gives a code point with its byte
// length, kReplacement with length 1 for a malformed byte, or an empty result at the end of the
// text. The walking functions and ToCodePoints rely on it, so they agree on where units start, and
// since a unit inside the text is at least one byte long, their loops end on any input. Append
// encodes in the other direction.
Decoded DecodeAt(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return {};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[offset + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length;
  char32_t value;
  char32_t minimum;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a sequence.
    return {kReplacement, 1};
  }
  if (offset + length > text.size()) return {kReplacement, 1};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {kReplacement, 1};
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    value = (value << 6) | (byte(i) & 0x3F);
  }
  // `minimum` refuses overlong forms: C0 80 decodes to 0, below 0x80, though its bits are well
  // formed.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {kReplacement, 1};
  return {value, length};
}

std::size_t Next(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  return offset + DecodeAt(text, offset).length;
}

std::size_t Floor(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  if ((static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80) return offset;
  // A valid sequence is at most 4 bytes long; look back that far for the lead byte whose decoded
  // unit covers `offset`.
  for (std::size_t back = 1; back <= 3 && back <= offset; ++back) {
    const std::size_t start = offset - back;
    const auto lead = static_cast<unsigned char>(text[start]);
    if ((lead & 0xC0) == 0x80) continue;
    // In E2 82 AC, offset 2 finds the lead two bytes back with length 3 > 2 and answers 0. If the
    // sequence is malformed its length is 1, and the byte at `offset` is a unit of its own.
    return DecodeAt(text, start).length > back ? start : offset;
  }
  return offset;
}

std::size_t Previous(std::string_view text, std::size_t offset) {
  if (offset == 0) return 0;
  if (offset > text.size()) offset = text.size();
  // Starting from the byte before `offset` makes the result smaller than `offset`, so stepping
  // back makes progress.
  const std::size_t candidate = Floor(text, offset - 1);
  return candidate;
}

std::size_t CodePointCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i = Next(text, i)) ++count;
  return count;
}

void Append(std::string& text, char32_t c) {
  // Surrogates and values past the Unicode range are replaced first, so what is appended decodes
  // again.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    text += char(c);
  } else if (c < 0x800) {
    text += char(0xC0 | (c >> 6));
    text += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += char(0xE0 | (c >> 12));
    text += char(0x80 | ((c >> 6) & 0x3F));
    text += char(0x80 | (c & 0x3F));
  } else {
    text += char(0xF0 | (c >> 18));
    text += char(0x80 | ((c >> 12) & 0x3F));
    text += char(0x80 | ((c >> 6) & 0x3F));
    text += char(0x80 | (c & 0x3F));
  }
}

std::u32string ToCodePoints(std::string_view text) {
  std::u32string out;
  // Each unit takes at least one byte, so the byte count is an upper bound.
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Decoded d = DecodeAt(text, at);
    out.push_back(d.codePoint);
    at += d.length;
  }
  return out;
}

std::string FromCodePoints(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) Append(out, c);
  return out;
}

}  // namespace platform::utf8
