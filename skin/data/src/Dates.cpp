// Date parts and month lengths.

#include "skin/data/Dates.h"

namespace SPUtils {

namespace {
// Any selector other than 0 or 1 yields the year.
int Part(TDateTime date, int which) {
  int year = 0, month = 0, day = 0;
  DecodeDate(date, year, month, day);
  return which == 0 ? day : which == 1 ? month : year;
}
}  // namespace

std::uint16_t ExtractDay(TDateTime date) { return std::uint16_t(Part(date, 0)); }
std::uint16_t ExtractMonth(TDateTime date) { return std::uint16_t(Part(date, 1)); }
std::uint16_t ExtractYear(TDateTime date) { return std::uint16_t(Part(date, 2)); }

// A century year counts only when 400 divides it: 2000 and 2024 are leap years, 1900 is not.
bool IsLeapYear(int year) { return year % 4 == 0 && !(year % 100 == 0 && year % 400 != 0); }

int DaysPerMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Guards the array index, so month 0 or 13 yields 0 days instead of reading outside kDays.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace SPUtils
