// Format, the floating-value conversions and Round. Decimal rounding works on the shortest
// digits that read back as the same double, halves away from zero, so 0.125 shows as "0.13"
// with two decimals, as a user reading the value expects.
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "vcl/SysUtils.h"

namespace {

// value = 0.digits x 10^exponent; digits has no leading or trailing zeros ("" for zero).
struct Decimal {
  // Stays false for zero, including the double's negative zero, so no "-0" is shown.
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// Takes the shortest scientific text that reads back as the same double and drops the point: 125
// prints as "1.25e+02" and becomes digits "125" with exponent 3, that is 0.125 x 10^3. The value
// must be finite, since the text of the others has no exponent to find.
Decimal ToDecimal(double value) {
  Decimal d;
  d.negative = std::signbit(value) && value != 0;
  if (value == 0) return d;
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  std::string text(buffer, result.ptr);
  size_t e = text.find('e');
  for (size_t i = 0; i < e; ++i) {
    if (text[i] != '.') d.digits += text[i];
  }
  // The scientific form has one digit before the point, this one has none, hence the 1 added.
  d.exponent = std::atoi(text.c_str() + e + 1) + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Keeps `count` digits (count may be 0 or negative: all go), rounding halves away from zero.
void RoundTo(Decimal& d, int count) {
  if (count >= int(d.digits.size())) return;
  // The first digit lies at least one place below the first one dropped, so the value is less than
  // a tenth of the last kept place and cannot round up.
  if (count < 0) {
    d.digits.clear();
    return;
  }
  bool up = d.digits[size_t(count)] >= '5';
  d.digits.resize(size_t(count));
  if (up) {
    int i = count - 1;
    // The carry runs left through the nines. When it leaves the front, the number gains a digit:
    // 9.99 to two digits turns "99" into "00", then "10" with the exponent raised from 1 to 2,
    // which is 10.
    while (i >= 0 && d.digits[size_t(i)] == '9') {
      d.digits[size_t(i)] = '0';
      --i;
    }
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      d.exponent += 1;
      d.digits.pop_back();
      // With no digits kept, the pop above has removed the carried 1 as well, so it is put back.
      // 0.006 to two decimals has exponent -2 and count 0, and becomes "1" with exponent -1, that
      // is 0.01.
      if (count == 0) d.digits = "1";
    } else {
      d.digits[size_t(i)] += 1;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// Places outside the stored digits read as zero. This supplies the zeros stripped from the end as
// well as those between the separator and the first digit.
char DigitAt(const Decimal& d, int index) {
  return index >= 0 && index < int(d.digits.size()) ? d.digits[size_t(index)] : '0';
}

// Counts from the right, so "1234567" becomes "1,234,567" with a comma. It expects digits alone: a
// sign would be counted as one, which is why FixedText adds it afterwards.
std::string GroupThousands(const std::string& integerPart, char separator) {
  std::string result;
  int count = 0;
  for (auto it = integerPart.rbegin(); it != integerPart.rend(); ++it) {
    if (count > 0 && count % 3 == 0) result.insert(result.begin(), separator);
    result.insert(result.begin(), *it);
    ++count;
  }
  return result;
}

// Fixed notation with `decimals` digits after the separator.
std::string FixedText(double value, int decimals, bool thousands, const TFormatSettings& settings) {
  Decimal d = ToDecimal(value);
  // The exponent is the number of digits before the point, so adding the decimals gives the digits
  // to keep. 0.125 with two decimals keeps two of "125", and the 5 that follows rounds them to
  // "13".
  RoundTo(d, d.exponent + decimals);
  // A negative value that rounds away entirely loses its sign: -0.001 with two decimals shows as
  // "0.00".
  if (d.digits.empty()) d.negative = false;
  std::string integerPart;
  for (int i = 0; i < d.exponent; ++i) integerPart += DigitAt(d, i);
  if (integerPart.empty()) integerPart = "0";
  if (thousands) integerPart = GroupThousands(integerPart, settings.ThousandSeparator);
  std::string text = d.negative ? "-" + integerPart : integerPart;
  if (decimals > 0) {
    text += settings.DecimalSeparator;
    // The index is negative for small values: 0.05 is "5" with exponent -1, so the places -1 and 0
    // give "05".
    for (int i = 0; i < decimals; ++i) text += DigitAt(d, d.exponent + i);
  }
  return text;
}

// Pads the exponent with zeros to minDigits and never shortens it: 5 with three digits and a
// forced sign gives "E+005".
std::string ExponentText(int exponent, int minDigits, bool alwaysSign) {
  std::string digits = std::to_string(std::abs(exponent));
  if (int(digits.size()) < minDigits) digits.insert(0, size_t(minDigits) - digits.size(), '0');
  return std::string("E") + (exponent < 0 ? "-" : alwaysSign ? "+" : "") + digits;
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

int ClampPrecision(int precision) { return precision < 1 ? 1 : precision > 18 ? 18 : precision; }

}  // namespace

std::int64_t Round(double value) {
  double floor = std::floor(value);
  double fraction = value - floor;
  double result = floor;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0)) result = floor + 1;
  // Written as a negated range test so that NaN, for which every comparison is false, also throws.
  // The upper bound is 2^63 itself, one more than the largest result, and so excluded.
  if (!(result >= -9.2233720368547758e18 && result < 9.2233720368547758e18)) {
    throw EConvertError("Invalid floating point operation");
  }
  return static_cast<std::int64_t>(result);
}

// Drops the fraction towards zero, so -2.7 gives -2. The range is tested before the cast because
// converting a double that does not fit is undefined behaviour.
std::int64_t Trunc(double value) {
  if (!(value > -9.2233720368547758e18 && value < 9.2233720368547758e18)) {
    throw EConvertError("Invalid floating point operation");
  }
  return static_cast<std::int64_t>(value);
}

// precision is the number of significant digits, held to 1 through 18. The meaning of digits
// depends on the format: the least number of exponent digits for the general and exponent forms,
// the number of decimals for the fixed ones.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings) {
  if (!std::isfinite(value)) return NonFinite(value);
  precision = ClampPrecision(precision);
  Decimal d = ToDecimal(value);
  RoundTo(d, precision);
  if (d.digits.empty()) d.negative = false;
  const std::string sign = d.negative ? "-" : "";
  switch (format) {
    case ffGeneral: {
      if (d.digits.empty()) return "0";
      // Plain notation is used as long as the integer part fits the precision and at most three
      // zeros follow the separator. 0.0001234 has exponent -3 and is written out; 0.00001234 has
      // -4 and becomes "1.234E-5".
      if (d.exponent <= precision && d.exponent >= -3) {
        std::string text = sign;
        if (d.exponent <= 0) {
          text += "0";
          text += settings.DecimalSeparator;
          text.append(size_t(-d.exponent), '0');
          text += d.digits;
        } else {
          for (int i = 0; i < d.exponent; ++i) text += DigitAt(d, i);
          if (int(d.digits.size()) > d.exponent) text += settings.DecimalSeparator + d.digits.substr(size_t(d.exponent));
        }
        return text;
      }
      std::string text = sign + d.digits.substr(0, 1);
      if (d.digits.size() > 1) text += settings.DecimalSeparator + d.digits.substr(1);
      return text + ExponentText(d.exponent - 1, std::min(digits, 4), false);
    }
    case ffExponent: {
      std::string text = sign + std::string(1, DigitAt(d, 0));
      if (precision > 1) {
        text += settings.DecimalSeparator;
        for (int i = 1; i < precision; ++i) text += DigitAt(d, i);
      }
      // Zero has no digits and its exponent field is 0, which less one would show as "E-001"; it
      // is given exponent 0 instead.
      return text + ExponentText(d.digits.empty() ? 0 : d.exponent - 1, std::min(std::max(digits, 0), 4), true);
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      // More integer digits than the precision holds: scientific, as the general form does.
      if (d.exponent > precision) return FloatToStrF(value, ffExponent, precision, 3, settings);
      const int decimals = std::min(std::max(digits, 0), 18);
      // Starts again from the value and not from the digits rounded above, so it is rounded only
      // once. Precision serves the fixed forms only in choosing between them and scientific
      // notation.
      std::string text = FixedText(value, decimals, format != ffFixed, settings);
      // The sign goes in front of the currency mark: "-$1,234.50".
      if (format == ffCurrency) text = text[0] == '-' ? "-$" + text.substr(1) : "$" + text;
      return text;
    }
  }
  return std::string();
}

// Fifteen digits hide the noise of binary fractions: the sum of 0.1 and 0.2 needs 17 digits to
// read back exactly but shows as "0.3".
std::string FloatToStr(double value, const TFormatSettings& settings) {
  return FloatToStrF(value, ffGeneral, 15, 0, settings);
}

// Leaves value untouched when it returns false. Only digits, signs, one separator and the exponent
// letter get through, so "INF", "NAN" and thousands separators are refused.
bool TryStrToFloat(const std::string& text, double& value, const TFormatSettings& settings) {
  std::string trimmed = Trim(text);
  if (trimmed.empty()) return false;
  // Build the C form: the settings' separator becomes '.', and no other separator is allowed.
  std::string c;
  bool seenSeparator = false, seenExponent = false;
  for (size_t i = 0; i < trimmed.size(); ++i) {
    char ch = trimmed[i];
    // With ',' as the separator "1,5" becomes "1.5", while "1.5" is refused. A second separator,
    // or one after the exponent letter, falls through to the refusal too.
    if (ch == settings.DecimalSeparator && !seenSeparator && !seenExponent) {
      c += '.';
      seenSeparator = true;
    } else if ((ch >= '0' && ch <= '9') || ch == 'e' || ch == 'E' ||
               ((ch == '+' || ch == '-') && (i == 0 || trimmed[i - 1] == 'e' || trimmed[i - 1] == 'E'))) {
      if (ch == 'e' || ch == 'E') seenExponent = true;
      c += ch;
    } else {
      return false;
    }
  }
  const char* begin = c.c_str();
  // from_chars takes a leading minus but not a leading plus.
  if (*begin == '+') ++begin;
  double parsed = 0;
  auto result = std::from_chars(begin, c.c_str() + c.size(), parsed);
  // The whole text must be used up, which catches forms the character test lets through, such as
  // "1e5e3". A number out of range fails by its error code.
  if (result.ec != std::errc() || result.ptr != c.c_str() + c.size()) return false;
  value = parsed;
  return true;
}

double StrToFloat(const std::string& text, const TFormatSettings& settings) {
  double value = 0;
  if (!TryStrToFloat(text, value, settings)) throw EConvertError("'" + text + "' is not a valid floating point value");
  return value;
}

double StrToFloatDef(const std::string& text, double defaultValue, const TFormatSettings& settings) {
  double value = 0;
  return TryStrToFloat(text, value, settings) ? value : defaultValue;
}

// ---- Format ----

namespace {

[[noreturn]] void FormatError(const std::string& format) {
  throw EConvertError("Format '" + format + "' invalid or incompatible with argument");
}

// Only widens: text longer than the width is returned whole.
std::string Pad(std::string text, int width, bool leftAlign) {
  if (int(text.size()) >= width) return text;
  if (leftAlign) return text + std::string(size_t(width) - text.size(), ' ');
  return std::string(size_t(width) - text.size(), ' ') + text;
}

// Expects digits without a sign. The caller adds the minus afterwards, so -5 with precision 3
// gives "-005".
std::string ZeroExtend(std::string digits, int precision) {
  if (int(digits.size()) < precision) digits.insert(0, size_t(precision) - digits.size(), '0');
  return digits;
}

}  // namespace

// Each specifier has the form %[index:][-][width][.precision]type. An index moves the running
// position and does not apply to its own specifier alone: after "%1:d" a plain "%d" takes argument
// 2.
std::string FormatArgs(const std::string& format, const std::vector<TVarRec>& args,
                       const TFormatSettings& settings) {
  std::string out;
  size_t next = 0;  // the next argument
  size_t i = 0;
  auto readNumber = [&](int& number) -> bool {
    // A star takes the number from the argument list and uses that argument up, so "%*.2f" with 8
    // and 3.14159 gives "3.14" in a field of eight.
    if (i < format.size() && format[i] == '*') {
      ++i;
      if (next >= args.size() || args[next].kind() != TVarRec::Kind::Integer) FormatError(format);
      number = int(args[next++].integer());
      return true;
    }
    if (i >= format.size() || format[i] < '0' || format[i] > '9') return false;
    number = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
      number = number * 10 + (format[i++] - '0');
      // Checked after each digit, so number cannot overflow however many digits follow.
      if (number > 100000) FormatError(format);
    }
    return true;
  };
  while (i < format.size()) {
    char c = format[i++];
    if (c != '%') {
      out += c;
      continue;
    }
    if (i >= format.size()) FormatError(format);
    if (format[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // [index ":"]
    size_t digitsEnd = i;
    while (digitsEnd < format.size() && format[digitsEnd] >= '0' && format[digitsEnd] <= '9') ++digitsEnd;
    // Digits may be an index or a width, and only the colon tells which. Without it i has not
    // moved, and "%5d" has its 5 read below as the width.
    if (digitsEnd > i && digitsEnd < format.size() && format[digitsEnd] == ':') {
      int index = 0;
      readNumber(index);
      next = size_t(index);
      ++i;
    }
    bool leftAlign = false;
    if (i < format.size() && format[i] == '-') {
      leftAlign = true;
      ++i;
    }
    int width = 0;
    readNumber(width);
    // -1 stands for "not given", which lets each type choose its own default. A point with no
    // number after it means 0.
    int precision = -1;
    if (i < format.size() && format[i] == '.') {
      ++i;
      if (!readNumber(precision)) precision = 0;
    }
    if (i >= format.size()) FormatError(format);
    char type = char(std::tolower(static_cast<unsigned char>(format[i++])));
    // Checked only now because stars in the width and the precision may have used up arguments.
    if (next >= args.size()) FormatError(format);
    const TVarRec& arg = args[next++];
    using Kind = TVarRec::Kind;
    std::string text;
    switch (type) {
      case 'd': {
        if (arg.kind() == Kind::Integer) {
          std::int64_t v = arg.integer();
          // The minus is applied in unsigned arithmetic, as the smallest 64-bit integer has no
          // positive counterpart to negate to.
          std::string digits = std::to_string(v < 0 ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v));
          text = (v < 0 ? "-" : "") + ZeroExtend(digits, precision);
        } else if (arg.kind() == Kind::Unsigned) {
          text = ZeroExtend(std::to_string(arg.unsignedValue()), precision);
        } else {
          FormatError(format);
        }
        break;
      }
      case 'u':
      case 'x': {
        // With %u, -1 shows as 4294967295. A negative number too large for 32 bits shows as its
        // 64-bit pattern.
        std::uint64_t v = 0;
        if (arg.kind() == Kind::Integer) {
          std::int64_t s = arg.integer();
          // A negative 32-bit value shows as its 32-bit pattern, as the class library's integers do.
          v = s < 0 && s >= std::numeric_limits<std::int32_t>::min() ? std::uint32_t(s) : std::uint64_t(s);
        } else if (arg.kind() == Kind::Unsigned || arg.kind() == Kind::Pointer) {
          v = arg.unsignedValue();
        } else {
          FormatError(format);
        }
        text = ZeroExtend(type == 'u' ? std::to_string(v) : IntToHex(std::int64_t(v), 1), precision);
        break;
      }
      case 'e':
      case 'f':
      case 'g':
      case 'n':
      case 'm': {
        double v = 0;
        if (arg.kind() == Kind::Float) {
          v = arg.floatValue();
        } else if (arg.kind() == Kind::Integer) {
          v = double(arg.integer());
        } else if (arg.kind() == Kind::Unsigned) {
          v = double(arg.unsignedValue());
        } else {
          FormatError(format);
        }
        // For 'e' and 'g' the precision means significant digits, 15 unless given. For 'f', 'n'
        // and 'm' it means decimals, 2 unless given, with the significant digits fixed at 18.
        if (type == 'e') text = FloatToStrF(v, ffExponent, precision < 0 ? 15 : precision, 3, settings);
        if (type == 'f') text = FloatToStrF(v, ffFixed, 18, precision < 0 ? 2 : precision, settings);
        if (type == 'g') text = FloatToStrF(v, ffGeneral, precision < 0 ? 15 : precision, 0, settings);
        if (type == 'n') text = FloatToStrF(v, ffNumber, 18, precision < 0 ? 2 : precision, settings);
        if (type == 'm') text = FloatToStrF(v, ffCurrency, 18, precision < 0 ? 2 : precision, settings);
        break;
      }
      case 's':
        if (arg.kind() != Kind::Text) FormatError(format);
        // For text the precision is an upper limit: "%.3s" with "abcdef" gives "abc".
        text = precision >= 0 && size_t(precision) < arg.text().size() ? arg.text().substr(0, size_t(precision))
                                                                      : arg.text();
        break;
      case 'p':
        if (arg.kind() != Kind::Pointer) FormatError(format);
        // Two hex digits per byte of a pointer, so the width follows the platform: 16 digits where
        // pointers have 64 bits.
        text = IntToHex(std::int64_t(arg.unsignedValue()), int(sizeof(void*) * 2));
        break;
      default:
        FormatError(format);
    }
    out += Pad(std::move(text), width, leftAlign);
  }
  return out;
}
