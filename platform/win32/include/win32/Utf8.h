// Stepping through UTF-8 text by whole code points, so that no cut ever splits a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
  char32_t codePoint = 0;
  std::size_t length = 0;  // bytes taken; at least 1 inside the text
};

// The code point that starts at `offset`. A malformed or truncated sequence (overlong forms,
// surrogates, values above U+10FFFF, stray continuation bytes) decodes as U+FFFD of one byte.
// At or past the end: {0, 0}.
Decoded DecodeAt(std::string_view text, std::size_t offset);

// The offset of the code point after the one at `offset` (the text's size at the end).
std::size_t Next(std::string_view text, std::size_t offset);
// The offset of the code point that ends at `offset` (0 at the start).
std::size_t Previous(std::string_view text, std::size_t offset);
// `offset` moved back to the start of the code point it falls into.
std::size_t Floor(std::string_view text, std::size_t offset);

std::size_t CodePointCount(std::string_view text);
void Append(std::string& text, char32_t codePoint);

// The whole text as code points (malformed bytes as U+FFFD) and back.
std::u32string ToCodePoints(std::string_view text);
std::string FromCodePoints(std::u32string_view text);

}  // namespace platform::utf8
