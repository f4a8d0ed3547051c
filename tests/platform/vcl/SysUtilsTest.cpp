// Format, conversions, Round, texts, file names, dates and the injectable locale settings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "testsupport/TempDir.h"
#include "vcl/SysUtils.h"

namespace {

// Checks the text, number, file name and date routines by comparing results with literal
// expectations, mostly from tables of cases. Two settings steer the outcome. The locale values
// come either from an explicit argument or from a TFormatSettingsScope that installs them for the
// rest of a block, and the current time comes from a replaceable source. Tests that change neither
// rely on the defaults: a decimal point, a comma between thousands and month-first dates. Errors
// are checked by class and, where users would see them, by exact message.
TEST(Format, Directives) {
  struct Case {
    std::string expected;
    // Formatted while the table is being built, so a directive that raises ends the test before
    // the first comparison.
    std::string actual;
  };
  // A precision pads the digits of an integer without counting the sign, hence -042, and %u and %x
  // show -1 as 32 unsigned bits. %f has two decimals unless told otherwise. Halves go away from
  // zero, 0.125 to 0.13 and 0.5 to 1, unlike Round below. "%1:s" picks an argument by its index,
  // counted from 0, and the star takes the width from the arguments, here 3 before "x".
  const Case cases[] = {
      {"7 files", Format("%d files", 7)},
      {"-042", Format("%.3d", -42)},
      {"05:09", Format("%2.2d:%2.2d", 5, 9)},
      {"  12|", Format("%4d|", 12)},
      {"12  |", Format("%-4d|", 12)},
      {"4294967295", Format("%u", -1)},
      {"FF", Format("%x", 255)},
      {"000000FF", Format("%.8x", 255)},
      {"FFFFFFFF", Format("%x", -1)},
      {"3.14", Format("%f", 3.14159)},
      {"3.1", Format("%.1f", 3.14159)},
      {"0.13", Format("%.2f", 0.125)},
      {"-0.50", Format("%.2f", -0.5)},
      {"1", Format("%.0f", 0.5)},
      {"12.500", Format("%.3f", 12.5)},
      {"1,234,567.89", Format("%n", 1234567.891)},
      {"1.50000000000000E+000", Format("%e", 1.5)},
      {"0.1", Format("%g", 0.1)},
      {"1E20", Format("%g", 1e20)},
      {"name=Clip", Format("%s=%s", "name", std::string("Clip"))},
      {"abc", Format("%.3s", "abcdef")},
      {"100%", Format("%d%%", 100)},
      {"b a", Format("%1:s %0:s", "a", "b")},
      {"[  x]", Format("[%*s]", 3, "x")},
      {"50.0% done", Format("%.1f%% done", 50.0)},
      {"2.0", Format("%.1f", 2)},  // an integer for a floating directive
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(Format, ArgumentMismatchRaisesTheConversionError) {
  try {
    Format("%d", "text");
    FAIL() << "no exception";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message, "Format '%d' invalid or incompatible with argument");
  }
  EXPECT_THROW(Format("%s", 5), EConvertError);
  // The second directive finds no argument left.
  EXPECT_THROW(Format("%d %d", 5), EConvertError);
  // Only this direction is refused: an integer is accepted for a floating directive.
  EXPECT_THROW(Format("%d", 1.5), EConvertError);
  EXPECT_THROW(Format("%q", 1), EConvertError);
  // The text ends before the percent sign gets its letter.
  EXPECT_THROW(Format("50%"), EConvertError);
}

TEST(Format, UsesTheDecimalAndThousandSeparators) {
  TFormatSettings german;
  german.DecimalSeparator = ',';
  german.ThousandSeparator = '.';
  // The settings passed here apply to this one call; the defaults stay in force until the scope
  // below.
  EXPECT_EQ(FormatArgs("%.2f|%n", {TVarRec(2.5), TVarRec(1234.5)}, german), "2,50|1.234,50");
  // From here to the end of the test the calls without a settings argument follow these
  // separators.
  TFormatSettingsScope scope(german);
  EXPECT_EQ(Format("%.1f", 0.25), "0,3");
  EXPECT_EQ(FloatToStr(1.5), "1,5");
  EXPECT_EQ(StrToFloat("2,75"), 2.75);
  // The point is now the thousand separator, and parsing does not skip it.
  EXPECT_THROW(StrToFloat("2.75"), EConvertError);
}

TEST(Round, HalvesGoToTheEvenNeighbour) {
  // Only exact halves go to the even side; 2.4999 and 2.5001 simply go to the nearer number. 1e15
  // + 0.5 is still exact in a double, so it is a true half, and its even neighbour is 1e15.
  const std::pair<double, std::int64_t> cases[] = {{2.5, 2},   {3.5, 4},   {0.5, 0},  {1.5, 2},  {-2.5, -2},
                                                    {-3.5, -4}, {2.4999, 2}, {2.5001, 3}, {-0.4, 0}, {1e15 + 0.5, 1000000000000000}};
  for (auto [value, expected] : cases) EXPECT_EQ(Round(value), expected) << value;
  EXPECT_THROW(Round(std::numeric_limits<double>::quiet_NaN()), EConvertError);
  // Far outside the 64-bit range, so it raises instead of returning a wrapped number.
  EXPECT_THROW(Round(1e300), EConvertError);
  // Cuts towards zero, where rounding would give -3.
  EXPECT_EQ(Trunc(-2.9), -2);
}

TEST(Conversions, IntegersAndTheirErrors) {
  try {
    StrToInt("12a");
    FAIL() << "no exception";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message, "'12a' is not a valid integer value");
  }
  try {
    StrToInt("");
    FAIL() << "no exception";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message, "'' is not a valid integer value");
  }
  EXPECT_EQ(StrToInt("$7FFFFFFF"), 0x7FFFFFFF);
  EXPECT_THROW(StrToInt("99999999999"), EConvertError);
  EXPECT_EQ(StrToIntDef("x", -1), -1);
  EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  // One more than the largest signed 64-bit number; the smallest one above is still accepted.
  EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
  // Hexadecimal input is taken as a bit pattern, so sixteen F digits are -1 rather than too large.
  EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
  EXPECT_EQ(IntToStr(-15), "-15");
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  EXPECT_EQ(BoolToStr(true, true), "True");
}

TEST(Conversions, FloatsBothWays) {
  struct Case {
    double value;
    TFloatFormat format;
    int precision, digits;
    const char* text;
  };
  // In ffGeneral the precision limits the significant digits: 123456 needs six but may have four,
  // so it becomes 1.235E5. ffFixed falls back to the exponent form for 1e16, whose 17 digits
  // exceed the precision of 15. -0.004 rounds to zero and loses its sign, and 99.95 carries over
  // into a third digit before the point.
  const Case cases[] = {
      {1234.5678, ffFixed, 15, 2, "1234.57"},     {1234.5678, ffNumber, 15, 1, "1,234.6"},
      {0.000012, ffGeneral, 15, 0, "1.2E-5"},     {123456, ffGeneral, 4, 0, "1.235E5"},
      {99.95, ffFixed, 15, 1, "100.0"},           {-0.004, ffFixed, 15, 2, "0.00"},
      {1.5, ffExponent, 4, 2, "1.500E+00"},       {2.5, ffCurrency, 15, 2, "$2.50"},
      {1e16, ffFixed, 15, 2, "1.00000000000000E+016"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.text) << c.text;
  // The sum is slightly above 0.3 in binary; fifteen significant digits hide the difference.
  EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
  EXPECT_EQ(FloatToStr(23.976), "23.976");
  EXPECT_EQ(FloatToStr(-7), "-7");
  // Blanks around a floating number are allowed.
  EXPECT_EQ(StrToFloat(" 1.5e3 "), 1500);
  EXPECT_EQ(StrToFloat("-.5"), -0.5);
  for (const char* bad : {"", "1.2.3", "1,5", "abc", "1e"}) {
    EXPECT_THROW(StrToFloat(bad), EConvertError) << bad;
  }
  EXPECT_EQ(StrToFloatDef("x", 2.5), 2.5);
}

TEST(Texts, TrimCaseAndCompare) {
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("  x "), "x ");
  EXPECT_EQ(TrimRight("  x "), "  x");
  EXPECT_EQ(UpperCase("abc\xC3\xA9"), "ABC\xC3\xA9");  // ASCII only
  EXPECT_EQ(AnsiUpperCase("abc\xC3\xA9\xD0\xB6"), "ABC\xC3\x89\xD0\x96");  // é -> É, ж -> Ж
  EXPECT_EQ(AnsiLowerCase("\xC3\x89T\xC3\x89"), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(AnsiUpperCase("\xFF\xFE"), "\xFF\xFE");  // bytes that are not UTF-8 stay as they are
  EXPECT_EQ(AnsiCompareText("\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"), 0);
  EXPECT_LT(AnsiCompareText("apple", "Banana"), 0);
  EXPECT_GT(CompareStr("b", "a"), 0);
  EXPECT_TRUE(SameText("Skin.INI", "skin.ini"));
  EXPECT_EQ(StringReplace("a-b-c", "-", "+", rfReplaceAll), "a+b+c");
  // Without flags only the first match is replaced.
  EXPECT_EQ(StringReplace("a-b-c", "-", "+", 0), "a+b-c");
  EXPECT_EQ(StringReplace("Foo foo", "FOO", "x", rfReplaceAll | rfIgnoreCase), "x x");
  // Positions count from 1.
  EXPECT_EQ(Pos("lo", "hello"), 4);
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
}

TEST(Texts, FileNames) {
  EXPECT_EQ(ExtractFilePath("/a/b/c.avi"), "/a/b/");
  EXPECT_EQ(ExtractFileDir("/a/b/c.avi"), "/a/b");
  EXPECT_EQ(ExtractFileName("/a/b/c.avi"), "c.avi");
  // The dot belongs to a folder, since a slash follows it, and so does not start an extension.
  EXPECT_EQ(ExtractFileExt("/a/b.d/c"), "");
  EXPECT_EQ(ExtractFileExt("clip.tar.gz"), ".gz");
  EXPECT_EQ(ChangeFileExt("/a/clip.avi", ".mp4"), "/a/clip.mp4");
  EXPECT_EQ(ChangeFileExt("/a.b/clip", ".mp4"), "/a.b/clip.mp4");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp"), "/tmp/");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/tmp/"), "/tmp");
}

TEST(Texts, CreateDirMakesOneFolderAndRaisesNothing) {
  testsupport::TempDir folder;
  EXPECT_TRUE(CreateDir(folder / "new"));
  EXPECT_TRUE(DirectoryExists(folder / "new"));
  EXPECT_FALSE(CreateDir(folder / "new"));          // already there
  EXPECT_FALSE(CreateDir(folder / "missing/child"));  // parent missing
  // The failed call must not have created the parent on its way.
  EXPECT_FALSE(DirectoryExists(folder / "missing"));
  EXPECT_FALSE(CreateDir(""));
}

// A fixed moment, 14:05:07.025 on 9 March 2024, used as a sample value and as a replacement clock.
// A date is a whole number of days and a time a fraction of one, so adding them gives the moment.
TDateTime FixedNow() { return EncodeDate(2024, 3, 9) + EncodeTime(14, 5, 7, 25); }

TEST(Dates, EncodeDecodeAndDayOfWeek) {
  // Day 0 of the date numbers; earlier dates are negative.
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(2000, 1, 1), 36526);
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 9)), 7);  // a Saturday
  // Weekdays run from 1 for Sunday to 7 for Saturday.
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 10)), 1);
  EXPECT_EQ(DayOfWeek(EncodeDate(1800, 1, 1)), 4);  // a Wednesday, before the epoch
  int y = 0, m = 0, d = 0;
  DecodeDate(EncodeDate(2000, 2, 29), y, m, d);
  EXPECT_EQ(std::vector<int>({y, m, d}), std::vector<int>({2000, 2, 29}));
  int h = 0, n = 0, s = 0, ms = 0;
  // The whole part counts days backwards and the fraction still counts forwards within the day:
  // -1.25 is 29 December 1899, a quarter of a day in, at 06:00.
  DecodeTime(-1.25, h, n, s, ms);  // negative dates keep a positive time
  EXPECT_EQ(h, 6);
  DecodeDate(-1.25, y, m, d);
  EXPECT_EQ(d, 29);
  // 1900 is divisible by 100 but not by 400 and so is no leap year, unlike 2000 above.
  EXPECT_THROW(EncodeDate(1900, 2, 29), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  try {
    EncodeDate(2023, 13, 1);
    FAIL();
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message, "Invalid argument to date encode");
  }
}

TEST(Dates, FormatDateTimeAndInjectedLocale) {
  const TDateTime t = FixedNow();
  struct Case {
    const char* format;
    const char* text;
  };
  // "mm" means minutes right after an hour and the month elsewhere. An am/pm marker switches the
  // hour to twelve-hour counting and keeps the case written in the format, and quoted text is
  // copied as it is.
  const Case cases[] = {
      {"yyyy-mm-dd hh:nn:ss.zzz", "2024-03-09 14:05:07.025"},
      {"d/m/yy", "9/3/24"},
      {"ddd, mmm d", "Sat, Mar 9"},
      {"dddd mmmm", "Saturday March"},
      {"h:mm am/pm", "2:05 pm"},
      {"hh:mm AMPM", "02:05 PM"},
      {"h:nn a/p", "2:05 p"},
      {"'at' hh\"h\"", "at 14h"},
      {"c", "3/9/2024 2:05:07 PM"},
      {"ddddd", "3/9/2024"},
      {"tt", "2:05:07 PM"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.format, t), c.text) << c.format;

  TFormatSettings french;
  french.DateSeparator = '.';
  // Separators in a format are placeholders: the colons of the long time format come out as this
  // character, and slashes in dates as the date separator.
  french.TimeSeparator = 'h';
  french.ShortDateFormat = "dd/mm/yyyy";
  french.LongTimeFormat = "hh:nn:ss";
  // The name arrays start at 0, so index 2 is March, and index 6 is Saturday in a week that begins
  // on Sunday.
  french.ShortMonthNames[2] = "mars";
  french.ShortDayNames[6] = "sam";
  TFormatSettingsScope scope(french);
  EXPECT_EQ(DateToStr(t), "09.03.2024");
  EXPECT_EQ(TimeToStr(t), "14h05h07");
  EXPECT_EQ(FormatDateTime("ddd d mmm", t), "sam 9 mars");
}

TEST(Dates, StrToDateFollowsTheShortDateFormat) {
  // Missing and two-digit years depend on the current date, so the clock is fixed in 2024 and the
  // former source is put back at the end.
  TNowSource previous = SetNowSource(FixedNow);
  struct Case {
    const char* shortDate;
    const char* text;
    int year, month, day;
  };
  // A two-digit year falls in the hundred years that begin 50 before now, in 1974. So 75 means
  // 1975, while 73 would lie before that start and becomes 2073.
  const Case cases[] = {
      {"M/d/yyyy", "3/9/2024", 2024, 3, 9}, {"dd/MM/yyyy", "09/03/2024", 2024, 3, 9},
      {"yyyy/MM/dd", "2024/03/09", 2024, 3, 9}, {"M/d/yyyy", "12/25", 2024, 12, 25},  // year left out: this year
      {"M/d/yy", "1/2/75", 1975, 1, 2},      {"M/d/yy", "1/2/73", 2073, 1, 2},  // within 50 years before now
  };
  for (const Case& c : cases) {
    TFormatSettings settings;
    settings.ShortDateFormat = c.shortDate;
    EXPECT_EQ(StrToDate(c.text, settings), EncodeDate(c.year, c.month, c.day)) << c.text;
  }
  // These use the default month-first order, which makes 13 an invalid month; February has no 30th
  // day.
  for (const char* bad : {"", "2/30/2024", "a/b/c", "1/2/3/4", "13/1/2024"}) {
    EXPECT_THROW(StrToDate(bad), EConvertError) << bad;
  }
  try {
    StrToDate("31/31/2024");
    FAIL();
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message, "'31/31/2024' is not a valid date");
  }
  EXPECT_EQ(StrToTime("2:05 PM"), EncodeTime(14, 5, 0, 0));
  // Twelve am is the start of the day, so the fraction is 0.
  EXPECT_EQ(StrToTime("12:00 am"), 0);
  EXPECT_EQ(StrToTime("23:59:58"), EncodeTime(23, 59, 58, 0));
  // An hour above 12 contradicts the marker.
  EXPECT_THROW(StrToTime("13:00 PM"), EConvertError);
  EXPECT_EQ(Date(), EncodeDate(2024, 3, 9));
  SetNowSource(previous);
}

}  // namespace
