// Dates and times as days since 30 December 1899, their texts, and the process's locale settings.
#include <sys/time.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <ctime>
#include <mutex>

#include "vcl/SysUtils.h"

namespace {

// Converts between calendar fields, TDateTime values and text. A TDateTime is a double: whole days
// plus the time as a fraction of a day. Encoding goes through DaysFromCivil shifted by kUnixEpoch;
// decoding goes through DateTimeToSystemTime, which uses Split and CivilFromDays. Formatting walks
// a pattern in AppendFormatted, while parsing cuts text into numbers and ends in the same
// TryEncode checks. The Try functions report bad input by returning false, and their counterparts
// throw EConvertError. The locale settings and the source of the current time are shared by the
// whole process.
std::mutex gSettingsMutex;
TFormatSettings& Settings() {
  static TFormatSettings settings;
  return settings;
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // The year is counted from March, so that a leap day falls at its end; January and February
  // belong to the year before.
  y -= m <= 2;
  // Rounds down for negative years too: -1 gives era -1 and year 399 within it, where plain
  // division would give era 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // Days since 1 March. For 1 May the month term is 2, and (153 * 2 + 2) / 5 gives 61, the days of
  // March and April.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The last constant moves day 0 to 1 January 1970: that date gives era 4 and day 135080 within
  // it, and 584388 + 135080 - 719468 is 0.
  return era * 146097 + (long long)doe - 719468;
}

// The inverse of DaysFromCivil, with the same 400-year eras and the same March-based year.
void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  // Takes the leap days out before dividing, so the last day of an era, 146096, gives (146096 -
  // 100 + 4 - 1) / 365 = 399 and not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = (long long)yoe + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  // January and February go back to the calendar year that follows their March-based one.
  year = int(y + (month <= 2));
}

constexpr long long kUnixEpoch = 25569;  // 1970-01-01 as a TDateTime
constexpr double kMillisecondsPerDay = 86400000.0;

// The whole days and the milliseconds of the day; a negative date keeps its time as a positive
// fraction (-1.25 is 29 December 1899, 06:00).
void Split(TDateTime value, long long& days, long long& milliseconds) {
  days = static_cast<long long>(std::trunc(value));
  milliseconds = std::llround(std::fabs(value - double(days)) * kMillisecondsPerDay);
  // Rounding can reach a full day: 1.9999999999 gives day 1 and 86400000 ms, which becomes day 2
  // at midnight. A negative value carries the other way, to -2.
  if (milliseconds >= 86400000) {
    milliseconds -= 86400000;
    days += value < 0 ? -1 : 1;
  }
}

TDateTime SystemNow() {
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  TDateTime date = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  // The system may report second 60 for a leap second, which EncodeTime would refuse with an
  // exception.
  TDateTime time = EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), int(now.tv_usec / 1000));
  return date + time;
}

// Atomic, so the source can be swapped while other threads call Now.
std::atomic<TNowSource> gNowSource{nullptr};

}  // namespace

const TFormatSettings& FormatSettings() { return Settings(); }

TFormatSettings SetFormatSettings(const TFormatSettings& settings) {
  std::lock_guard lock(gSettingsMutex);
  TFormatSettings previous = Settings();
  Settings() = settings;
  // The caller gets the old settings back and can restore them later.
  return previous;
}

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Zero days makes every day of a bad month invalid and keeps the index within kDays.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  // On failure, date is left as it was. The month is tested before DaysInAMonth is called.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month)) return false;
  date = double(DaysFromCivil(year, unsigned(month), unsigned(day)) + kUnixEpoch);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime date = 0;
  if (!TryEncodeDate(year, month, day, date)) throw EConvertError("Invalid argument to date encode");
  return date;
}

bool TryEncodeTime(int hour, int minute, int second, int milliseconds, TDateTime& time) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || milliseconds < 0 ||
      milliseconds > 999) {
    return false;
  }
  // A fraction of a day: 18:00 is 64800000 ms of 86400000, or 0.75.
  time = ((hour * 3600.0 + minute * 60.0 + second) * 1000.0 + milliseconds) / kMillisecondsPerDay;
  return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int milliseconds) {
  TDateTime time = 0;
  if (!TryEncodeTime(hour, minute, second, milliseconds, time)) throw EConvertError("Invalid argument to time encode");
  return time;
}

TSystemTime DateTimeToSystemTime(TDateTime value) {
  long long days = 0, ms = 0;
  Split(value, days, ms);
  TSystemTime t;
  // CivilFromDays counts from 1970, so day 25569 goes in as 0 and comes out as 1 January 1970.
  CivilFromDays(days - kUnixEpoch, t.Year, t.Month, t.Day);
  t.Hour = int(ms / 3600000);
  t.Minute = int(ms / 60000 % 60);
  t.Second = int(ms / 1000 % 60);
  t.Milliseconds = int(ms % 1000);
  return t;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
  TSystemTime t = DateTimeToSystemTime(date);
  year = t.Year;
  month = t.Month;
  day = t.Day;
}

void DecodeTime(TDateTime time, int& hour, int& minute, int& second, int& milliseconds) {
  TSystemTime t = DateTimeToSystemTime(time);
  hour = t.Hour;
  minute = t.Minute;
  second = t.Second;
  milliseconds = t.Milliseconds;
}

int DayOfWeek(TDateTime date) {
  long long days = 0, ms = 0;
  Split(date, days, ms);
  // Sunday is 1 and Saturday 7: day 0 gives 6 + 1 = 7. The second remainder handles days before
  // the epoch, where the first can be negative: day -7 gives -1, then 6, and again 7.
  return int(((days + 6) % 7 + 7) % 7) + 1;  // 30 December 1899 was a Saturday
}

TDateTime Now() {
  // Loaded once, so the test and the call see the same pointer even if SetNowSource runs in
  // between.
  TNowSource source = gNowSource.load();
  return source ? source() : SystemNow();
}

TDateTime Date() { return std::trunc(Now()); }
TDateTime Time() { return Now() - std::trunc(Now()); }

// Returns the former source so that the caller can put it back; null selects the system clock.
TNowSource SetNowSource(TNowSource source) { return gNowSource.exchange(source); }

// ---- FormatDateTime ----

namespace {

std::string Two(int value) { return value < 10 ? "0" + std::to_string(value) : std::to_string(value); }

bool StartsWithNoCase(const std::string& text, size_t pos, const char* word) {
  for (size_t i = 0; word[i]; ++i) {
    // Only the text is lowered, so word must be given in lower case.
    if (pos + i >= text.size() || std::tolower(static_cast<unsigned char>(text[pos + i])) != word[i]) return false;
  }
  return true;
}

// Goes through the format by runs of one letter, ignoring case. Each case of the switch appends
// its text and cuts run to the number of characters it used up, by which i then advances; a longer
// run is therefore continued as a new one. The letters c, t and five or more d expand to a format
// from the settings through a nested call.
void AppendFormatted(std::string& out, const std::string& format, TDateTime value, const TFormatSettings& s,
                     int depth) {
  if (depth > 2) return;  // "c" inside a short date format cannot recurse for ever
  const TSystemTime t = DateTimeToSystemTime(value);
  // A 12-hour clock when the format holds an am/pm marker outside quotes.
  bool twelveHour = false;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '"' || format[i] == '\'') {
      size_t close = format.find(format[i], i + 1);
      // i lands on the closing quote and the loop steps past it; an unclosed quote ends the scan.
      i = close == std::string::npos ? format.size() : close;
    } else if (StartsWithNoCase(format, i, "am/pm") || StartsWithNoCase(format, i, "a/p") ||
               StartsWithNoCase(format, i, "ampm")) {
      twelveHour = true;
    }
  }
  // Tells minutes from months for the letter m. Separators and literal text leave it set, so
  // "hh:mm" writes minutes; other fields clear it.
  bool afterHour = false;
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    const char lower = char(std::tolower(static_cast<unsigned char>(c)));
    size_t run = 1;
    while (i + run < format.size() && std::tolower(static_cast<unsigned char>(format[i + run])) == lower) ++run;
    if (c == '"' || c == '\'') {
      size_t close = format.find(c, i + 1);
      if (close == std::string::npos) close = format.size();
      out.append(format, i + 1, close - i - 1);
      i = close + 1;
      continue;
    }
    if (lower == 'a') {
      const bool pm = t.Hour >= 12;
      if (StartsWithNoCase(format, i, "am/pm")) {
        // The marker is copied from the format itself and keeps its case: at 15:00 "AM/PM" gives
        // "PM" and "am/pm" gives "pm".
        std::string word = format.substr(i + (pm ? 3 : 0), 2);
        out += word;
        i += 5;
      } else if (StartsWithNoCase(format, i, "a/p")) {
        out += format[i + (pm ? 2 : 0)];
        i += 3;
      } else if (StartsWithNoCase(format, i, "ampm")) {
        out += pm ? s.TimePMString : s.TimeAMString;
        i += 4;
      } else {
        out += c;
        ++i;
      }
      continue;
    }
    switch (lower) {
      case 'c':
        AppendFormatted(out, s.ShortDateFormat, value, s, depth + 1);
        // A value at exactly midnight is written as a date alone.
        if (t.Hour || t.Minute || t.Second || t.Milliseconds) {
          out += ' ';
          AppendFormatted(out, s.LongTimeFormat, value, s, depth + 1);
        }
        afterHour = false;
        i += 1;
        continue;
      case 'd':
        if (run == 1) out += std::to_string(t.Day);
        if (run == 2) out += Two(t.Day);
        if (run == 3) out += s.ShortDayNames[size_t(DayOfWeek(value) - 1)];
        if (run == 4) out += s.LongDayNames[size_t(DayOfWeek(value) - 1)];
        if (run == 5) AppendFormatted(out, s.ShortDateFormat, value, s, depth + 1);
        if (run >= 6) AppendFormatted(out, s.LongDateFormat, value, s, depth + 1);
        run = std::min<size_t>(run, 6);
        afterHour = false;
        break;
      case 'm':
        // Three or more letters mean a month name even after an hour.
        if (afterHour && run <= 2) {
          out += run == 1 ? std::to_string(t.Minute) : Two(t.Minute);
        } else {
          if (run == 1) out += std::to_string(t.Month);
          if (run == 2) out += Two(t.Month);
          if (run == 3) out += s.ShortMonthNames[size_t(t.Month - 1)];
          if (run >= 4) out += s.LongMonthNames[size_t(t.Month - 1)];
          run = std::min<size_t>(run, 4);
        }
        afterHour = false;
        break;
      case 'y':
        // Up to two letters give the year within its century, so 2007 is written "07".
        out += run <= 2 ? Two(t.Year % 100) : std::to_string(t.Year);
        run = run <= 2 ? run : 4 <= run ? 4 : run;
        afterHour = false;
        break;
      case 'h': {
        int hour = t.Hour;
        // On the 12-hour clock 0 and 12 both show as 12, and 13 shows as 1.
        if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
        run = std::min<size_t>(run, 2);
        out += run == 1 ? std::to_string(hour) : Two(hour);
        afterHour = true;
        break;
      }
      case 'n':
        run = std::min<size_t>(run, 2);
        out += run == 1 ? std::to_string(t.Minute) : Two(t.Minute);
        afterHour = false;
        break;
      case 's':
        run = std::min<size_t>(run, 2);
        out += run == 1 ? std::to_string(t.Second) : Two(t.Second);
        afterHour = false;
        break;
      case 'z': {
        run = run >= 3 ? 3 : 1;
        std::string ms = std::to_string(t.Milliseconds);
        // Pads on the left, so 7 ms is written "007".
        if (run == 3) ms.insert(0, 3 - ms.size(), '0');
        out += ms;
        afterHour = false;
        break;
      }
      case 't':
        run = std::min<size_t>(run, 2);
        AppendFormatted(out, run == 1 ? s.ShortTimeFormat : s.LongTimeFormat, value, s, depth + 1);
        afterHour = false;
        break;
      case '/':
        // The slash and colon stand for the locale's separators; quote them in the format to get
        // the characters themselves.
        out += s.DateSeparator;
        run = 1;
        break;
      case ':':
        out += s.TimeSeparator;
        run = 1;
        break;
      default:
        out += c;
        run = 1;
        break;
    }
    i += run;
  }
}

int CurrentYear() {
  int year = 0, month = 0, day = 0;
  DecodeDate(Now(), year, month, day);
  return year;
}

// Splits at `separator` into numbers; false when a part is not a number.
bool SplitNumbers(const std::string& text, char separator, std::vector<int>& numbers, std::vector<size_t>& lengths) {
  size_t pos = 0;
  while (true) {
    size_t end = text.find(separator, pos);
    std::string part = Trim(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
    // At most four characters keeps std::stoi in range. An empty part fails too, so "12/" and
    // "1//2" are refused.
    if (part.empty() || part.size() > 4) return false;
    for (char c : part) {
      if (c < '0' || c > '9') return false;
    }
    numbers.push_back(std::stoi(part));
    // The length lets TryStrToDate tell "24", which needs a century, from "0024", which does not.
    lengths.push_back(part.size());
    if (end == std::string::npos) return true;
    pos = end + 1;
  }
}

}  // namespace

std::string FormatDateTime(const std::string& format, TDateTime value, const TFormatSettings& settings) {
  std::string out;
  AppendFormatted(out, format.empty() ? "c" : format, value, settings, 0);
  return out;
}

// Five d select ShortDateFormat and two t select LongTimeFormat in AppendFormatted.
std::string DateToStr(TDateTime date, const TFormatSettings& settings) { return FormatDateTime("ddddd", date, settings); }
std::string TimeToStr(TDateTime time, const TFormatSettings& settings) { return FormatDateTime("tt", time, settings); }
std::string DateTimeToStr(TDateTime value, const TFormatSettings& settings) {
  return FormatDateTime("c", value, settings);
}

bool TryStrToDate(const std::string& text, TDateTime& date, const TFormatSettings& settings) {
  std::vector<int> numbers;
  std::vector<size_t> lengths;
  if (!SplitNumbers(Trim(text), settings.DateSeparator, numbers, lengths) || numbers.size() < 2 || numbers.size() > 3) {
    return false;
  }
  // The order of day, month and year as the short date format writes them.
  std::string order;
  for (char c : settings.ShortDateFormat) {
    char lower = char(std::tolower(static_cast<unsigned char>(c)));
    // Each letter counts once, where it first appears, so "dd/mm/yyyy" gives "dmy".
    if ((lower == 'd' || lower == 'm' || lower == 'y') && order.find(lower) == std::string::npos) order += lower;
  }
  if (order.size() != 3) order = "mdy";
  // With two numbers the year is left out of the order and stays the current one: "dmy" becomes
  // "dm".
  if (numbers.size() == 2) order.erase(order.find('y'), 1);
  int year = CurrentYear(), month = 0, day = 0;
  bool twoDigitYear = false;
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i] == 'd') day = numbers[i];
    if (order[i] == 'm') month = numbers[i];
    if (order[i] == 'y') {
      year = numbers[i];
      twoDigitYear = lengths[i] <= 2;
    }
  }
  if (twoDigitYear) {
    const int window = settings.TwoDigitYearCenturyWindow;
    const int now = CurrentYear();
    if (window > 0) {
      // The window fixes the first year of the hundred that two digits can mean. With a window of
      // 50 in 2024 the base is 1974: "80" becomes 1980, while "30" becomes 1930, lies below the
      // base and moves to 2030.
      const int base = now - window;
      year += base / 100 * 100;
      if (year < base) year += 100;
    } else {
      // Without a window the year falls in the current century.
      year += now / 100 * 100;
    }
  }
  // Dates that do not exist, such as 30 February, are refused here.
  return TryEncodeDate(year, month, day, date);
}

TDateTime StrToDate(const std::string& text, const TFormatSettings& settings) {
  TDateTime date = 0;
  if (!TryStrToDate(text, date, settings)) throw EConvertError("'" + text + "' is not a valid date");
  return date;
}

bool TryStrToTime(const std::string& text, TDateTime& time, const TFormatSettings& settings) {
  std::string body = Trim(text);
  int addHours = -1;  // -1: 24-hour clock
  auto endsWithNoCase = [&](const std::string& word) {
    return !word.empty() && body.size() >= word.size() &&
           AnsiSameText(body.substr(body.size() - word.size()), word);
  };
  if (endsWithNoCase(settings.TimePMString) || endsWithNoCase("PM")) {
    addHours = 12;
    // The locale's marker is preferred when it matches, and its own length is cut off; otherwise
    // the two letters of "PM" are.
    body = Trim(body.substr(0, body.size() - (endsWithNoCase(settings.TimePMString) ? settings.TimePMString.size() : 2)));
  } else if (endsWithNoCase(settings.TimeAMString) || endsWithNoCase("AM")) {
    addHours = 0;
    body = Trim(body.substr(0, body.size() - (endsWithNoCase(settings.TimeAMString) ? settings.TimeAMString.size() : 2)));
  }
  std::vector<int> numbers;
  std::vector<size_t> lengths;
  if (!SplitNumbers(body, settings.TimeSeparator, numbers, lengths) || numbers.size() > 3) return false;
  // SplitNumbers succeeds only with at least one number, so this element exists.
  int hour = numbers[0];
  if (addHours >= 0) {
    if (hour < 1 || hour > 12) return false;
    // The remainder turns 12 into 0 first: 12 AM is hour 0, 12 PM is 12 and 3 PM is 15.
    hour = hour % 12 + addHours;
  }
  // Missing minutes and seconds count as zero, so "9" is read as 09:00:00.
  return TryEncodeTime(hour, numbers.size() > 1 ? numbers[1] : 0, numbers.size() > 2 ? numbers[2] : 0, 0, time);
}

TDateTime StrToTime(const std::string& text, const TFormatSettings& settings) {
  TDateTime time = 0;
  if (!TryStrToTime(text, time, settings)) throw EConvertError("'" + text + "' is not a valid time");
  return time;
}
