// UTF-8 stepping: strict decoding, and forward and backward steps that meet at the same boundaries.
#include <gtest/gtest.h>

#include <algorithm>

#include "win32/Utf8.h"

namespace {

namespace utf8 = platform::utf8;

// Each rejected row gives the replacement with a length of 1, not the length its lead byte
// promises, so decoding resumes at the very next byte.
TEST(Utf8, DecodingIsStrict) {
  struct Row {
    std::string bytes;
    char32_t codePoint;
    std::size_t length;
  } rows[] = {
      {"A", U'A', 1},
      {"\xC3\xA4", U'\u00E4', 2},
      {"\xE2\x82\xAC", U'\u20AC', 3},
      {"\xF0\x9F\x8E\xAC", U'\U0001F3AC', 4},
      {"\xC0\x80", utf8::kReplacement, 1},          // overlong
      {"\xE0\x80\x80", utf8::kReplacement, 1},      // overlong
      {"\xED\xA0\x80", utf8::kReplacement, 1},      // surrogate
      {"\xF4\x90\x80\x80", utf8::kReplacement, 1},  // beyond U+10FFFF
      {"\xE2\x82", utf8::kReplacement, 1},          // cut short
      {"\x80", utf8::kReplacement, 1},              // stray continuation
      {"\xFF", utf8::kReplacement, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bytes);
    const auto decoded = utf8::DecodeAt(row.bytes, 0);
    EXPECT_EQ(decoded.codePoint, row.codePoint);
    EXPECT_EQ(decoded.length, row.length);
  }
  // At the end of the text the length is zero, so a loop that adds it must test the position
  // first.
  EXPECT_EQ(utf8::DecodeAt("", 0).length, 0u);
}

TEST(Utf8, StepsForwardAndBackwardMeet) {
  // One unit of each valid length, then a stray continuation byte and a sequence cut short. The
  // last three bad bytes count one each, which makes 8 units with "z".
  const std::string text = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x8E\xAC\x80\xE2\x82z";
  std::vector<std::size_t> forward{0};
  for (std::size_t i = 0; i < text.size();) forward.push_back(i = utf8::Next(text, i));
  std::vector<std::size_t> backward{text.size()};
  for (std::size_t i = text.size(); i > 0;) backward.insert(backward.begin(), i = utf8::Previous(text, i));
  EXPECT_EQ(forward, backward);
  EXPECT_EQ(forward, (std::vector<std::size_t>{0, 1, 3, 6, 10, 11, 12, 13, 14}));
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t floor = utf8::Floor(text, i);
    EXPECT_TRUE(std::find(forward.begin(), forward.end(), floor) != forward.end()) << i;
    EXPECT_LE(floor, i);
    // Together these say that Floor finds the unit covering byte i: for i = 8, inside the
    // four-byte unit, it gives 6, and the next boundary is 10.
    EXPECT_GT(utf8::Next(text, floor), i);
  }
  EXPECT_EQ(utf8::CodePointCount(text), 8u);
}

TEST(Utf8, AppendWritesWhatDecodeReads) {
  for (char32_t c : {U'A', U'\u00E4', U'\u20AC', U'\U0001F3AC', char32_t(0xD800), char32_t(0x110000)}) {
    std::string text;
    utf8::Append(text, c);
    // Surrogates and values past U+10FFFF have no valid encoding, so Append must write the
    // replacement instead.
    const char32_t expected = (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ? utf8::kReplacement : c;
    EXPECT_EQ(utf8::DecodeAt(text, 0).codePoint, expected);
    // One decoded unit spans everything that was appended.
    EXPECT_EQ(utf8::DecodeAt(text, 0).length, text.size());
  }
}

}  // namespace
