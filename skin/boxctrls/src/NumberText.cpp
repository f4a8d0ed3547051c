// The number rules of the spin edit and the numeric edit.
#include "skin/boxctrls/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "vcl/SysUtils.h"

namespace SkinBoxCtrls {

namespace {

// Decides which texts count as numbers, converts them to values and back, and filters single
// keystrokes, for whole and floating value types. The separator is read from the format settings
// at each call, so the checks follow a change of setting at once. NumberOfText runs IsNumText
// before converting; the numeric edit then clamps the result and asks Overshoots whether the typed
// text must be rewritten.
char Separator() { return FormatSettings().DecimalSeparator; }

}  // namespace

bool IsNumText(const std::string& text, TspValueType type) {
  if (text.empty() || text == "-") return false;
  const char separator = Separator();
  int separators = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') continue;
    if (c == '-' && i == 0) continue;
    // The separator needs a character before it and may come once: with a point, "1.5" and "-.5"
    // pass, ".5" and "1.2.3" do not.
    if (type == vtFloat && c == separator && i > 0 && ++separators == 1) continue;
    return false;
  }
  return true;
}

std::optional<double> NumberOfText(const std::string& text, TspValueType type) {
  if (!IsNumText(text, type)) return std::nullopt;
  double value = 0;
  // Digits only: a string beyond the integer range still reads as a (clamped) number.
  if (!TryStrToFloat(text, value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

double CheckValue(double x, double minValue, double maxValue) {
  // Both limits at zero mean no range at all.
  if (minValue == 0 && maxValue == 0) return x;
  if (x < minValue) return minValue;
  if (x > maxValue) return maxValue;
  return x;
}

bool Overshoots(double parsed, double clamped, double minValue, double maxValue) {
  const bool bothNegative = clamped < 0 && parsed < 0;
  // Only a value too far from zero counts. With 10 to 100, 150 does, but 5 does not, since another
  // digit may make it 50.
  if (bothNegative ? clamped > parsed : clamped < parsed) return true;
  // More digits never mend a wrong sign.
  return (minValue > 0 && parsed < 0) || (maxValue < 0 && parsed > 0);
}

std::string FormatValue(double value, TspValueType type, int decimal) {
  if (std::isnan(value)) value = 0;
  if (type == vtFloat) return FloatToStrF(value, ffFixed, 15, decimal);
  // The largest doubles that still round into 64 bits.
  constexpr double kLimit = 9.2233720368547748e18;
  return IntToStr(Round(std::clamp(value, -kLimit, kLimit)));
}

bool IsValidNumChar(char32_t c, const std::string& text, TspValueType type, bool editorEnabled) {
  const bool separator = type == vtFloat && c == char32_t(static_cast<unsigned char>(Separator()));
  bool valid = c == U'-' || (c >= U'0' && c <= U'9') || separator || (c < 32 && c != 13);
  // Without editing, Backspace is refused too, while the other control characters still pass.
  if (valid && !editorEnabled && (c >= 32 || c == 8)) valid = false;
  if (valid && separator && text.find(Separator()) != std::string::npos) valid = false;
  if (valid && c == U'-' && text.find('-') != std::string::npos) valid = false;
  return valid;
}

}  // namespace SkinBoxCtrls
