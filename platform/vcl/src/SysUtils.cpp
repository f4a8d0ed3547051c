// Integer conversions (with the INI rules), texts, case mapping and file names.
#include "vcl/SysUtils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "win32/AsciiCase.h"
#include "win32/IniDocument.h"

// Converts integers to and from text, trims, compares, replaces and quotes strings, splits file
// names at '/', queries the file system and draws pseudo-random numbers. Parsing to int goes
// through platform::ParseIniInteger, while the 64-bit parser is written out here; in both, the Try
// form reports failure by its result and the plain form throws EConvertError. The Ansi functions
// decode UTF-8, map one code point at a time and encode it again; AnsiCompareText and
// StringReplace build on that upper-casing. Apart from RandSeed, which Random advances, the
// functions share no state.
void Abort() { throw EAbort(); }

// ---- Integers ----

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

std::string IntToHex(std::int64_t value, int digits) {
  static const char kHex[] = "0123456789ABCDEF";
  // Shifting an unsigned copy brings in zeros, so the loop ends for negative values too: -1 gives
  // sixteen F digits.
  std::uint64_t bits = static_cast<std::uint64_t>(value);
  std::string text;
  // The body runs once even for 0, which gives "0" rather than an empty text.
  do {
    text.insert(text.begin(), kHex[bits & 15]);
    bits >>= 4;
  } while (bits);
  // `digits` is a minimum: 255 with 4 gives "00FF", with 1 it stays "FF".
  if (int(text.size()) < digits) text.insert(0, size_t(digits) - text.size(), '0');
  return text;
}

bool TryStrToInt(const std::string& text, int& value) {
  auto parsed = platform::ParseIniInteger(text);
  if (!parsed) return false;
  value = *parsed;
  return true;
}

int StrToIntDef(const std::string& text, int defaultValue) {
  return platform::ParseIniInteger(text).value_or(defaultValue);
}

int StrToInt(const std::string& text) {
  auto parsed = platform::ParseIniInteger(text);
  if (!parsed) throw EConvertError("'" + text + "' is not a valid integer value");
  return *parsed;
}

// Accepts an optional sign, then decimal digits or a '$' or 0x prefix with hexadecimal ones.
// Blanks are refused, and `value` is written only on success.
bool TryStrToInt64(const std::string& text, std::int64_t& value) {
  size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  int base = 10;
  if (pos < text.size() && text[pos] == '$') {
    base = 16;
    ++pos;
  } else if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
    base = 16;
    pos += 2;
  }
  // Refuses an empty text, a lone sign and a prefix without digits, such as "$" or "0x".
  if (pos >= text.size()) return false;
  // Accumulate as unsigned: hexadecimal may fill all 64 bits; decimal must fit the sign.
  std::uint64_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    char c = text[pos];
    int digit = c >= '0' && c <= '9' ? c - '0'
                : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
    if (digit < 0) return false;
    // Tests magnitude * base + digit against the 64-bit maximum before computing it, since the
    // unsigned arithmetic would wrap silently.
    if (magnitude > (std::numeric_limits<std::uint64_t>::max() - std::uint64_t(digit)) / std::uint64_t(base)) return false;
    magnitude = magnitude * std::uint64_t(base) + std::uint64_t(digit);
  }
  if (base == 10) {
    // The negative range reaches one further: "-9223372036854775808" is accepted, the same digits
    // without the sign are not.
    const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
    if (magnitude > limit) return false;
  }
  // Negating as unsigned avoids signed overflow for the lowest value. Hexadecimal skips the limit
  // above, so "$FFFFFFFFFFFFFFFF" becomes -1.
  value = static_cast<std::int64_t>(negative ? std::uint64_t(0) - magnitude : magnitude);
  return true;
}

std::int64_t StrToInt64(const std::string& text) {
  std::int64_t value = 0;
  if (!TryStrToInt64(text, value)) throw EConvertError("'" + text + "' is not a valid integer value");
  return value;
}

std::string BoolToStr(bool value, bool useBoolStrs) {
  if (useBoolStrs) return value ? "True" : "False";
  return value ? "-1" : "0";
}

// ---- Texts ----

std::string Trim(const std::string& text) { return TrimLeft(TrimRight(text)); }

// Strips control characters as well as blanks. The unsigned cast matters: where char is signed,
// UTF-8 bytes from 0x80 up would be negative and be trimmed too.
std::string TrimLeft(const std::string& text) {
  size_t first = 0;
  while (first < text.size() && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  return text.substr(first);
}

std::string TrimRight(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(0, end);
}

std::string UpperCase(const std::string& text) { return platform::AsciiUpperCase(text); }

std::string LowerCase(const std::string& text) { return platform::FoldCase(text); }

namespace {

// Decodes one UTF-8 sequence at `pos`; an invalid byte is returned as itself (as Latin-1 would).
char32_t DecodeUtf8(const std::string& text, size_t& pos) {
  unsigned char lead = static_cast<unsigned char>(text[pos]);
  // The high bits of the lead byte give the sequence length; 0 marks a byte that cannot start one,
  // such as a stray continuation byte.
  int length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || pos + size_t(length) > text.size()) {
    ++pos;
    return lead | 0xDC00;  // a lone byte maps to itself when encoded back (below)
  }
  // The mask keeps the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four.
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    unsigned char next = static_cast<unsigned char>(text[pos + size_t(i)]);
    if ((next & 0xC0) != 0x80) {
      // Only the lead is consumed, so the byte that broke the sequence is decoded afresh: C3 41
      // gives 0xDCC3, then 'A'.
      ++pos;
      return lead | 0xDC00;
    }
    code = (code << 6) | (next & 0x3F);
  }
  pos += size_t(length);
  return code;
}

void EncodeUtf8(char32_t code, std::string& out) {
  if ((code & 0xFF00) == 0xDC00 && (code & 0xFF) >= 0x80) {
    out += char(code & 0xFF);
  } else if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | (code >> 18));
    out += char(0x80 | ((code >> 12) & 0x3F));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

char32_t ToUpper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;       // Latin-1
  if (c == 0xFF) return 0x178;
  // Capitals and small letters alternate here. Usually the capital is even (0x101 becomes 0x100),
  // but in the two oddPairs ranges it is odd (0x13A becomes 0x139). The four excluded codes have
  // no partner next to them.
  if (c >= 0x100 && c <= 0x17E && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149) {  // Latin Extended-A
    bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddPairs ? (c % 2 == 0) : (c % 2 == 1)) return c - 1;
    return c;
  }
  // 0x3C2, the final sigma, stays as it is, because 32 below it lies no letter.
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;         // Greek
  if (c >= 0x430 && c <= 0x44F) return c - 32;                       // Cyrillic
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

char32_t ToLower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  // Must precede the range below, where the even 0x178 would be taken for a capital paired with
  // 0x179.
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17E && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149) {
    bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddPairs ? (c % 2 == 1) : (c % 2 == 0)) return c + 1;
    return c;
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

template <class Map>
std::string MapCase(const std::string& text, Map map) {
  std::string result;
  result.reserve(text.size());
  // The loop has no step of its own: DecodeUtf8 moves `pos` on by at least one byte per call,
  // which also guarantees the end.
  for (size_t pos = 0; pos < text.size();) EncodeUtf8(map(DecodeUtf8(text, pos)), result);
  return result;
}

int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

}  // namespace

std::string AnsiUpperCase(const std::string& text) { return MapCase(text, ToUpper); }
std::string AnsiLowerCase(const std::string& text) { return MapCase(text, ToLower); }

int CompareText(const std::string& a, const std::string& b) { return Sign(UpperCase(a).compare(UpperCase(b))); }
bool SameText(const std::string& a, const std::string& b) { return CompareText(a, b) == 0; }
int CompareStr(const std::string& a, const std::string& b) { return Sign(a.compare(b)); }

int AnsiCompareStr(const std::string& a, const std::string& b) {
  // UTF-8 byte order is code point order.
  return Sign(a.compare(b));
}

// Comparing upper-cased texts affects order, not just equality: "_" (0x5F) sorts after "a"
// (compared as 0x41), while AnsiCompareStr puts it before (0x61).
int AnsiCompareText(const std::string& a, const std::string& b) {
  return Sign(AnsiUpperCase(a).compare(AnsiUpperCase(b)));
}

bool AnsiSameText(const std::string& a, const std::string& b) { return AnsiCompareText(a, b) == 0; }

std::string StringReplace(const std::string& text, const std::string& oldPattern, const std::string& newPattern,
                          int flags) {
  // An empty pattern would match at every position without advancing `pos`, so rfReplaceAll would
  // never finish.
  if (oldPattern.empty()) return text;
  const bool ignoreCase = flags & rfIgnoreCase;
  const std::string haystack = ignoreCase ? AnsiUpperCase(text) : text;
  const std::string needle = ignoreCase ? AnsiUpperCase(oldPattern) : oldPattern;
  // Upper-casing keeps byte positions for ASCII; for other letters fall back to exact search.
  const bool samePositions = haystack.size() == text.size() && needle.size() == oldPattern.size();
  const std::string& search = samePositions ? haystack : text;
  const std::string& pattern = samePositions ? needle : oldPattern;
  std::string result;
  size_t pos = 0;
  while (true) {
    size_t found = search.find(pattern, pos);
    if (found == std::string::npos) break;
    // Matches are found in `search` but copied from `text`, so the untouched parts keep their
    // case. Replacing "x" by "-" in "aXbx" with both flags gives "a-b-". Inserted text is not
    // searched again.
    result.append(text, pos, found - pos).append(newPattern);
    pos = found + pattern.size();
    if (!(flags & rfReplaceAll)) break;
  }
  result.append(text, pos, std::string::npos);
  return result;
}

// Positions count bytes from 1, leaving 0 for "not found": "b" in "abc" is at 2. An empty `sub`
// also gives 0.
int Pos(const std::string& sub, const std::string& text) {
  if (sub.empty()) return 0;
  size_t found = text.find(sub);
  return found == std::string::npos ? 0 : int(found) + 1;
}

std::string QuotedStr(const std::string& text, char quote) {
  std::string result(1, quote);
  for (char c : text) {
    result += c;
    // A quote inside the text is doubled, so it's becomes 'it''s' with the single quote.
    if (c == quote) result += c;
  }
  result += quote;
  return result;
}

// ---- File names ----

std::string ExtractFilePath(const std::string& fileName) {
  size_t slash = fileName.rfind('/');
  return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

std::string ExtractFileDir(const std::string& fileName) {
  size_t slash = fileName.rfind('/');
  if (slash == std::string::npos) return std::string();
  // The root keeps its slash: "/a" gives "/", while "/a/b" gives "/a".
  return slash == 0 ? std::string("/") : fileName.substr(0, slash);
}

std::string ExtractFileName(const std::string& fileName) {
  size_t slash = fileName.rfind('/');
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

std::string ExtractFileExt(const std::string& fileName) {
  // Looking for either character makes the last one decide: in "dir.d/name" that is the slash, so
  // there is no extension. ".profile" counts as all extension.
  size_t dot = fileName.find_last_of("./");
  return dot == std::string::npos || fileName[dot] != '.' ? std::string() : fileName.substr(dot);
}

// `extension` brings its own dot; "a.txt" with "ini" gives "aini". An empty one removes the
// extension.
std::string ChangeFileExt(const std::string& fileName, const std::string& extension) {
  size_t dot = fileName.find_last_of("./");
  if (dot == std::string::npos || fileName[dot] != '.') return fileName + extension;
  return fileName.substr(0, dot) + extension;
}

std::string IncludeTrailingPathDelimiter(const std::string& path) {
  return !path.empty() && path.back() == '/' ? path : path + "/";
}

std::string ExcludeTrailingPathDelimiter(const std::string& path) {
  // The length test keeps the root "/" intact. Just one slash is removed, so "a//" becomes "a/".
  return path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
}

bool FileExists(const std::string& fileName) {
  struct stat info {};
  // A failing stat for whatever reason, including denied access, reads as "does not exist". Links
  // are followed, so a link to a directory is not a file.
  return stat(fileName.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateDir(const std::string& dir) {
  // Creates just the last level, and gives false if the directory already exists. The process
  // umask narrows the 0777 mode.
  return !dir.empty() && mkdir(dir.c_str(), 0777) == 0;
}

// Random's whole state: setting the same value again repeats the same sequence.
std::uint32_t RandSeed = 0;

int Random(int n) {
  // A 32-bit linear congruential step; the high bits of the product scale it to 0 .. n - 1.
  RandSeed = RandSeed * 134775813u + 1u;
  // Tested after the step, so a call with n <= 0 still advances the sequence.
  if (n <= 0) return 0;
  // The product needs 64 bits; a state of 0x80000000 with n = 6 gives 3.
  return int((std::uint64_t(RandSeed) * std::uint64_t(n)) >> 32);
}
