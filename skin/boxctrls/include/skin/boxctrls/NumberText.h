// The number rules the spin edit and the numeric edit share: which texts are numbers, which typed
// characters may go in, the clamping into a range, the overshoot that rewrites a typed number, and
// the text of a value.
#pragma once

#include <optional>
#include <string>

enum TspValueType { vtInteger, vtFloat };

namespace SkinBoxCtrls {

// A whole number text: not empty and not "-" alone; digits, at most one "-" and only first, and
// in vtFloat at most one decimal separator of the locale, not first.
bool IsNumText(const std::string& text, TspValueType type);
// The value of a text IsNumText accepts, or nothing when it names no number ("-." in vtFloat) or
// one beyond the range of a double. Never raises.
std::optional<double> NumberOfText(const std::string& text, TspValueType type);
// Both limits 0: no limits; otherwise x held within them.
double CheckValue(double x, double minValue, double maxValue);
// A typed `parsed` clamped to `clamped` that more typing cannot mend: the text is rewritten.
bool Overshoots(double parsed, double clamped, double minValue, double maxValue);
// vtFloat: `decimal` fixed digits with the locale's separator; vtInteger: the nearest integer,
// halves to even, held within the 64-bit range.
std::string FormatValue(double value, TspValueType type, int decimal);
// The typed-character filter of a number field holding `text`: digits, a "-" and in vtFloat the
// separator while the text holds none of it yet, and control characters but Backspace; with the
// editor off only control characters other than Backspace.
bool IsValidNumChar(char32_t c, const std::string& text, TspValueType type, bool editorEnabled);

}  // namespace SkinBoxCtrls
