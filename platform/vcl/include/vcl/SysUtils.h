// The class library's exception classes, text and number conversions, a type-safe Format,
// Round with halves to even, dates and the locale settings they use (injectable for tests).
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }

  std::string Message;
};

// The class library's exceptions that the system names or meets.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
  using Exception::Exception;
};
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};
class EListError : public Exception {
 public:
  using Exception::Exception;
};
class EInOutError : public Exception {
 public:
  EInOutError(std::string message, int errorCode) : Exception(std::move(message)), ErrorCode(errorCode) {}
  int ErrorCode;
};
class EOSError : public Exception {
 public:
  EOSError(std::string message, int errorCode) : Exception(std::move(message)), ErrorCode(errorCode) {}
  int ErrorCode;
};
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};
// A mask edit's text that its mask does not accept (the class library's data-aware edit error).
class EDBEditError : public Exception {
 public:
  using Exception::Exception;
};
class EInvalidCast : public Exception {
 public:
  using Exception::Exception;
};
class EAssertionFailed : public Exception {
 public:
  using Exception::Exception;
};
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};
class EComponentError : public Exception {
 public:
  using Exception::Exception;
};
class EClassNotFound : public Exception {
 public:
  using Exception::Exception;
};

// Raises EAbort, the silent exception: the message loop does not show it.
[[noreturn]] void Abort();

// ---- Locale settings ----

struct TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
  char DateSeparator = '/';
  char TimeSeparator = ':';
  std::string ShortDateFormat = "M/d/yyyy";
  std::string LongDateFormat = "dddd, MMMM d, yyyy";
  std::string ShortTimeFormat = "h:nn AMPM";
  std::string LongTimeFormat = "h:nn:ss AMPM";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames{"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
  // Sunday first, as DayOfWeek counts.
  std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  // A two-digit year is read within this many years before now (0: the current century).
  int TwoDigitYearCenturyWindow = 50;
};

// The process's settings, read on the GUI thread; the defaults above until replaced.
const TFormatSettings& FormatSettings();
// Replaces the process's settings; returns the previous ones.
TFormatSettings SetFormatSettings(const TFormatSettings& settings);

// Sets the process's settings for its lifetime (tests).
class TFormatSettingsScope {
 public:
  explicit TFormatSettingsScope(const TFormatSettings& settings) : previous_(SetFormatSettings(settings)) {}
  ~TFormatSettingsScope() { SetFormatSettings(previous_); }
  TFormatSettingsScope(const TFormatSettingsScope&) = delete;
  TFormatSettingsScope& operator=(const TFormatSettingsScope&) = delete;

 private:
  TFormatSettings previous_;
};

// ---- Format ----

// One argument of Format: an integer, an unsigned integer, a floating value or a text.
class TVarRec {
 public:
  enum class Kind { Integer, Unsigned, Float, Text, Pointer };
  template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
  TVarRec(T value) : kind_(Kind::Integer), integer_(value) {}
  template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>, int> = 0>
  TVarRec(T value) : kind_(Kind::Unsigned), unsigned_(value) {}
  TVarRec(bool value) : kind_(Kind::Integer), integer_(value ? 1 : 0) {}
  TVarRec(double value) : kind_(Kind::Float), float_(value) {}
  TVarRec(float value) : kind_(Kind::Float), float_(value) {}
  TVarRec(const char* value) : kind_(Kind::Text), text_(value ? value : "") {}
  TVarRec(std::string value) : kind_(Kind::Text), text_(std::move(value)) {}
  TVarRec(const void* value) : kind_(Kind::Pointer), unsigned_(reinterpret_cast<std::uintptr_t>(value)) {}

  Kind kind() const { return kind_; }
  std::int64_t integer() const { return integer_; }
  std::uint64_t unsignedValue() const { return unsigned_; }
  double floatValue() const { return float_; }
  const std::string& text() const { return text_; }

 private:
  Kind kind_;
  std::int64_t integer_ = 0;
  std::uint64_t unsigned_ = 0;
  double float_ = 0;
  std::string text_;
};

// The class library's directives: "%" [index ":"] ["-"] [width] ["." precision] type, with
// width and precision also as "*" (taken from the arguments), and the types d (signed decimal;
// the precision is the least number of digits), u (unsigned), x (hexadecimal, upper case),
// e, f, g, n (with thousand separators), m (money: as n), s (text, cut to the precision),
// p (pointer); "%%" is "%". A directive that does not fit its argument, or that lacks one,
// raises EConvertError "Format '<format>' invalid or incompatible with argument".
std::string FormatArgs(const std::string& format, const std::vector<TVarRec>& args,
                       const TFormatSettings& settings = FormatSettings());
template <class... Args>
std::string Format(const std::string& format, Args&&... args) {
  return FormatArgs(format, std::vector<TVarRec>{TVarRec(std::forward<Args>(args))...});
}

// ---- Integers ----

std::string IntToStr(std::int64_t value);
// Upper-case hexadecimal, at least `digits` digits.
std::string IntToHex(std::int64_t value, int digits);
// Decimal, or hexadecimal after "$", "0x" or "0X", with an optional sign; blanks are not allowed.
bool TryStrToInt(const std::string& text, int& value);
// The integer, or `defaultValue` for anything else.
int StrToIntDef(const std::string& text, int defaultValue);
// The integer; EConvertError "'<text>' is not a valid integer value" for anything else.
int StrToInt(const std::string& text);
bool TryStrToInt64(const std::string& text, std::int64_t& value);
std::int64_t StrToInt64(const std::string& text);
std::string BoolToStr(bool value, bool useBoolStrs = false);

// ---- Floating values ----

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Rounds to the nearest integer, halves to the even neighbour: Round(2.5) = 2, Round(3.5) = 4.
std::int64_t Round(double value);
// Towards zero.
std::int64_t Trunc(double value);

// The shortest text that reads back as the same value (at most 15 significant digits).
std::string FloatToStr(double value, const TFormatSettings& settings = FormatSettings());
// `precision` significant digits (1..18); `digits`: exponent digits for ffGeneral/ffExponent,
// decimals for ffFixed/ffNumber/ffCurrency.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings = FormatSettings());
// Leading and trailing blanks allowed; the decimal separator of the settings; an exponent.
bool TryStrToFloat(const std::string& text, double& value, const TFormatSettings& settings = FormatSettings());
// EConvertError "'<text>' is not a valid floating point value".
double StrToFloat(const std::string& text, const TFormatSettings& settings = FormatSettings());
double StrToFloatDef(const std::string& text, double defaultValue, const TFormatSettings& settings = FormatSettings());

// ---- Texts ----

// Without the characters up to the space (control characters included) at the ends.
std::string Trim(const std::string& text);
std::string TrimLeft(const std::string& text);
std::string TrimRight(const std::string& text);
// ASCII letters only.
std::string UpperCase(const std::string& text);
std::string LowerCase(const std::string& text);
// Every letter of the UTF-8 text that has a simple case mapping (Latin, Greek, Cyrillic).
std::string AnsiUpperCase(const std::string& text);
std::string AnsiLowerCase(const std::string& text);
// Negative, 0 or positive: by bytes without regard to ASCII case.
int CompareText(const std::string& a, const std::string& b);
bool SameText(const std::string& a, const std::string& b);
int CompareStr(const std::string& a, const std::string& b);
// By code points of the upper-cased texts.
int AnsiCompareText(const std::string& a, const std::string& b);
int AnsiCompareStr(const std::string& a, const std::string& b);
bool AnsiSameText(const std::string& a, const std::string& b);

enum TReplaceFlag { rfReplaceAll = 1, rfIgnoreCase = 2 };
std::string StringReplace(const std::string& text, const std::string& oldPattern, const std::string& newPattern,
                          int flags);
// 1-based position of `sub` in `text`, 0 when absent.
int Pos(const std::string& sub, const std::string& text);
// The text between two `quote` characters, each quote inside doubled.
std::string QuotedStr(const std::string& text, char quote = '\'');

// ---- File names ('/' separated) ----

std::string ExtractFilePath(const std::string& fileName);  // with the trailing "/"
std::string ExtractFileDir(const std::string& fileName);   // without it
std::string ExtractFileName(const std::string& fileName);
std::string ExtractFileExt(const std::string& fileName);   // with the "."
std::string ChangeFileExt(const std::string& fileName, const std::string& extension);
std::string IncludeTrailingPathDelimiter(const std::string& path);
std::string ExcludeTrailingPathDelimiter(const std::string& path);
bool FileExists(const std::string& fileName);
bool DirectoryExists(const std::string& path);
// Makes one folder (its parent must exist): true when it was made, false otherwise; raises nothing.
bool CreateDir(const std::string& dir);

// ---- Dates and times: days since 30 December 1899, the time as the fraction of a day ----

using TDateTime = double;

struct TSystemTime {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, Milliseconds = 0;
};

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
// EConvertError "Invalid argument to date encode" for a date that does not exist (years 1..9999).
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeTime(int hour, int minute, int second, int milliseconds, TDateTime& time);
// EConvertError "Invalid argument to time encode".
TDateTime EncodeTime(int hour, int minute, int second, int milliseconds);
void DecodeDate(TDateTime date, int& year, int& month, int& day);
void DecodeTime(TDateTime time, int& hour, int& minute, int& second, int& milliseconds);
TSystemTime DateTimeToSystemTime(TDateTime value);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime date);

// The wall clock's local date and time; tests may replace the source.
TDateTime Now();
TDateTime Date();
TDateTime Time();
using TNowSource = TDateTime (*)();
// Replaces the source of Now (null: the system's); returns the previous one.
TNowSource SetNowSource(TNowSource source);

// The specifiers: c, d, dd, ddd, dddd, ddddd (short date), dddddd (long date), m, mm, mmm, mmmm
// (minutes instead after h or hh), yy, yyyy, h, hh, n, nn, s, ss, z, zzz, t, tt, am/pm, a/p,
// ampm, "/" (date separator), ":" (time separator), quoted text; letters are case-insensitive.
std::string FormatDateTime(const std::string& format, TDateTime value,
                           const TFormatSettings& settings = FormatSettings());
std::string DateToStr(TDateTime date, const TFormatSettings& settings = FormatSettings());
std::string TimeToStr(TDateTime time, const TFormatSettings& settings = FormatSettings());
std::string DateTimeToStr(TDateTime value, const TFormatSettings& settings = FormatSettings());
// Numbers in the order of ShortDateFormat, separated by DateSeparator; a missing year is the
// current one; a two-digit year falls within TwoDigitYearCenturyWindow years before now.
bool TryStrToDate(const std::string& text, TDateTime& date, const TFormatSettings& settings = FormatSettings());
// EConvertError "'<text>' is not a valid date".
TDateTime StrToDate(const std::string& text, const TFormatSettings& settings = FormatSettings());
// "h[:m[:s]]" with an optional AM/PM; EConvertError "'<text>' is not a valid time".
bool TryStrToTime(const std::string& text, TDateTime& time, const TFormatSettings& settings = FormatSettings());
TDateTime StrToTime(const std::string& text, const TFormatSettings& settings = FormatSettings());

// The global pseudo-random generator (GUI thread): Random(n) is uniform on 0 .. n - 1, and 0 for
// n <= 0. Setting RandSeed starts a reproducible sequence.
extern std::uint32_t RandSeed;
int Random(int n);
