// The value helpers of skin files: rectangle and point geometry, the typed INI readers and writers
// with their edge cases, enumeration words, both list forms, stream texts and dates.

#include <gtest/gtest.h>

#include "skin/data/Dates.h"
#include "skin/data/Geometry.h"
#include "skin/data/IniValues.h"
#include "skin/data/SkinPictures.h"
#include "skin/data/StreamStrings.h"
#include "skintest/SkinBuilder.h"
#include "testsupport/TempDir.h"
#include "vcl/Bitmap.h"
#include "vcl/Graphic.h"
#include "vcl/IniFiles.h"

using namespace SPUtils;

namespace {

// SetRect, despite its name, formats a rectangle as "left,top,right,bottom", which lets whole
// rectangles be compared in one string assertion.
std::string Text(const TRect& r) { return SetRect(r); }

// GoogleTest builds a new fixture object for each test, so keys written by one test are not seen
// by the next.
class IniFixture : public ::testing::Test {
 protected:
  // Must stay declared before ini, whose initializer uses it: members are initialised in
  // declaration order and destroyed in reverse.
  testsupport::TempDir dir;
  TMemIniFile ini{dir / "values.ini", TMemIniStart::Empty};
  void Put(const std::string& key, const std::string& value) { ini.WriteString("s", key, value); }
};

}  // namespace

TEST(Geometry, NullRectsPointsAndContainment) {
  // One axis without extent is enough: this rectangle is 5 high but 0 wide. The next one runs
  // backwards, from 10 to 5, and counts as null too.
  EXPECT_TRUE(IsNullRect(TRect{5, 5, 5, 10}));
  EXPECT_TRUE(IsNullRect(TRect{10, 0, 5, 10}));
  EXPECT_FALSE(IsNullRect(TRect{0, 0, 1, 1}));
  // A zero x already makes the point null, although y is 7.
  EXPECT_TRUE(IsNullPoint(TPoint{0, 7}));
  EXPECT_FALSE(IsNullPoint(TPoint{3, 7}));
  // The right and bottom edges belong to the rectangle here, unlike in the Windows PtInRect
  // convention.
  EXPECT_TRUE(PointInRect(TRect{0, 0, 10, 10}, TPoint{10, 10}));
  EXPECT_FALSE(PointInRect(TRect{0, 0, 10, 10}, TPoint{11, 10}));
  // The inner rectangle comes first, and equal rectangles do not count as contained.
  EXPECT_FALSE(RectInRect(TRect{0, 0, 10, 10}, TRect{0, 0, 10, 10}));
  EXPECT_TRUE(RectInRect(TRect{1, 1, 9, 9}, TRect{0, 0, 10, 10}));
  TRect r{0, 0, 3, 3};
  // The result is returned and also stored in r. The size of 3 is kept and the offset is
  // truncated: (10 - 3) / 2 gives 3, so the far edge is 6.
  EXPECT_EQ("3,3,6,6", Text(RectToCenter(r, TRect{0, 0, 10, 10})));
  EXPECT_EQ("3,3,6,6", Text(r));
  EXPECT_EQ(4, RectWidth(TRect{1, 2, 5, 9}));
  EXPECT_EQ(7, RectHeight(TRect{1, 2, 5, 9}));
}

TEST(Geometry, RectangleTextsParseDigitsOnly) {
  struct Case {
    const char* text;
    const char* rect;
  };
  // Characters other than digits are dropped inside each field, so "1a2" becomes 12 and the minus
  // of "-3" is lost.
  const Case cases[] = {
      {"12,x4,-3, 7", "12,4,3,7"},   {"1a2,0,0,0", "12,0,0,0"},
      {"1, 2, 3, 4", "1,2,3,4"},     {"1,2,3,4,5,6", "1,2,3,4"},  // surplus fields are ignored
      {"-5,10,20,30", "5,10,20,30"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.rect, Text(GetRect(c.text))) << c.text;
  EXPECT_EQ("7,8", SetPoint(GetPoint("7,8,9")));
  // Too few fields, an empty field, a field left without digits and a number too large for a
  // 32-bit integer all raise the same exception type.
  for (const char* bad : {"1,2", "1,,3,4", "", "a,b,c,d", "99999999999,1,1,1"})
    EXPECT_THROW(GetRect(bad), EConvertError) << bad;
  EXPECT_THROW(GetPoint("5"), EConvertError);
  // The message is checked as well as the type, hence the explicit try. The absent third field is
  // converted as empty text, which is why the quotes in the message enclose nothing.
  try {
    GetRect("1,2");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ("'' is not a valid integer value", e.Message);
  }
  // Writing keeps signs while GetRect drops them, so negative coordinates do not survive a round
  // trip: this text would read back as 1,2,3,4.
  EXPECT_EQ("-1,2,-3,4", SetRect(TRect{-1, 2, -3, 4}));
}

TEST_F(IniFixture, ReadersTakeTheirDefaultsForMissingKeys) {
  EXPECT_EQ("0,0,0,0", Text(ReadRect(ini, "s", "nothing")));
  EXPECT_EQ("0,0", SetPoint(ReadPoint(ini, "s", "nothing")));
  EXPECT_FALSE(ReadBoolean(ini, "s", "nothing"));
  EXPECT_TRUE(ReadFontStyles(ini, "s", "nothing").Empty());
  // A missing key gives taCenter, but a key that is present with an unknown word gives
  // taRightJustify, as the alignment table of the next test shows.
  EXPECT_EQ(taCenter, ReadAlignment(ini, "s", "nothing"));
}

TEST_F(IniFixture, FlagsAlignmentAndFontStyles) {
  // The text is read as an integer and only the value 1 means true, so "0x1" passes while "2",
  // "-1" and the word "true" do not.
  const std::pair<const char*, bool> flags[] = {
      {"1", true}, {"2", false}, {"-1", false}, {"true", false}, {"0x1", true}};
  for (const auto& [text, value] : flags) {
    Put("flag", text);
    EXPECT_EQ(value, ReadBoolean(ini, "s", "flag")) << text;
  }
  // Words match case-sensitively; "Tacenter" and an empty value both take the fallback for unknown
  // words.
  const std::pair<const char*, TAlignment> alignments[] = {{"tacenter", taCenter},
                                                           {"Tacenter", taRightJustify},
                                                           {"", taRightJustify},
                                                           {"taleftjustify", taLeftJustify},
                                                           {"tarightjustify", taRightJustify}};
  for (const auto& [text, value] : alignments) {
    Put("align", text);
    EXPECT_EQ(value, ReadAlignment(ini, "s", "align")) << text;
  }
  Put("style", "fsbold,fsunderline");
  EXPECT_EQ((TFontStyles{fsBold, fsUnderline}), ReadFontStyles(ini, "s", "style"));
  Put("style", "fsBold");
  EXPECT_TRUE(ReadFontStyles(ini, "s", "style").Empty());
  // Style words are found as substrings, so surrounding letters and a missing comma do no harm.
  Put("style", "xxfsstrikeoutyy fsitalic");
  EXPECT_EQ((TFontStyles{fsItalic, fsStrikeOut}), ReadFontStyles(ini, "s", "style"));
  // A set keeps no insertion order: the writer puts fsbold first although it is listed second
  // here.
  WriteFontStyles(ini, "s", "w", TFontStyles{fsStrikeOut, fsBold});
  EXPECT_EQ("fsbold,fsstrikeout", ini.ReadString("s", "w", "?"));
  WriteAlignment(ini, "s", "a", taRightJustify);
  EXPECT_EQ("tarightjustify", ini.ReadString("s", "a", "?"));
}

TEST_F(IniFixture, IntegersReadDecimalAndHexadecimal) {
  // "12a" yields the default 99 rather than a partial 12; no other row expects 99, so the fallback
  // is unmistakable.
  const std::pair<const char*, int> cases[] = {{"42", 42}, {"$1F", 31}, {"0x10", 16}, {"-7", -7}, {"12a", 99}};
  for (const auto& [text, value] : cases) {
    Put("n", text);
    EXPECT_EQ(value, ini.ReadInteger("s", "n", 99)) << text;
  }
}

TEST_F(IniFixture, EnumerationWordsWithTheirMissingAndOtherValues) {
  using namespace SkinData;
  struct Case {
    const EnumWords* words;
    const char* word;  // null: key missing
    int value;
  };
  // Each word table carries two separate fallbacks, one for a missing key and one for an
  // unrecognised word. For kStretchTypeWords these are spstFull and spstHorz. An empty value
  // counts as unrecognised, not as missing.
  const Case cases[] = {
      {&kStretchTypeWords, nullptr, spstFull},
      {&kStretchTypeWords, "STFULL", spstHorz},
      {&kStretchTypeWords, "stvert", spstVert},
      {&kInActiveEffectWords, nullptr, ieBrightness},
      {&kInActiveEffectWords, "shiny", ieGrayScale},
      {&kInActiveEffectWords, "ieinvert", ieInvert},
      {&kMorphKindWords, "mkpush", mkPush},
      {&kMorphKindWords, "mkpull", mkDefault},
      {&kStdCommandWords, nullptr, cmDefault},
      {&kStdCommandWords, "cmsysmenu", cmSysMenu},
      {&kStdCommandWords, "close", cmMinimizeToTray},
      {&kFramesPlacementWords, nullptr, fpHorizontal},
      {&kFramesPlacementWords, "x", fpVertical},
      {&kRegulatorKindWords, nullptr, rkRound},
      {&kRegulatorKindWords, "rkhorizontal", rkHorizontal},
      {&kRegulatorKindWords, "", rkVertical},
      {&kGaugeKindWords, nullptr, gkHorizontal},
      {&kGaugeKindWords, "gk", gkVertical},
  };
  for (const Case& c : cases) {
    // Without this, a null row would read the word left behind by the row before it.
    ini.DeleteKey("s", "w");
    if (c.word) Put("w", c.word);
    EXPECT_EQ(c.value, ReadWord(ini, "s", "w", *c.words)) << (c.word ? c.word : "(missing)");
  }
  WriteStretchType(ini, "s", "st", spstVert);
  EXPECT_EQ(spstVert, ReadStretchType(ini, "s", "st"));
  WriteInActiveEffect(ini, "s", "ie", ieSplitBlur);
  EXPECT_EQ("iesplitblur", ini.ReadString("s", "ie", ""));
  WriteMorphKind(ini, "s", "mk", mkLeftSlide);
  EXPECT_EQ(mkLeftSlide, ReadMorphKind(ini, "s", "mk"));
}

TEST_F(IniFixture, BothListFormsAppendAndRoundTrip) {
  TStringList lines;
  lines.Add("first");
  lines.Add("");
  lines.Add("third=3");
  // This form prefixes every key with the list's name: a count under "symlinecount" and the lines
  // under "symline0" to "symline2".
  WriteStrings(ini, "s", "sym", lines);
  EXPECT_EQ("3", ini.ReadString("s", "symlinecount", ""));
  EXPECT_EQ("third=3", ini.ReadString("s", "symline2", ""));
  TStringList read;
  // Reading appends instead of replacing, so one existing line plus three read ones makes four,
  // and the last stored line lands at index 3. Callers wanting only the stored lines must start
  // with an empty list.
  read.Add("kept");
  ReadStrings(ini, "s", "sym", read);
  EXPECT_EQ(4, read.Count());
  EXPECT_EQ("kept", read[0]);
  EXPECT_EQ("third=3", read[3]);

  // Here only the count key carries the list's name. Items sit under bare indexes such as "0", so
  // two lists of this form in one section would share item keys.
  WriteStrings1(ini, "t", "pics", lines);
  EXPECT_EQ("3", ini.ReadString("t", "picscount", ""));
  EXPECT_EQ("first", ini.ReadString("t", "0", ""));
  TStringList counted;
  ReadStrings1(ini, "t", "pics", counted);
  EXPECT_TRUE(counted.Equals(lines));

  TStringList empty;
  // An empty list still writes its count of 0, and that is the section's only key.
  WriteStrings(ini, "u", "k", empty);
  TStringList keys;
  ini.ReadSection("u", keys);
  EXPECT_EQ("klinecount", keys.CommaText());
  EXPECT_EQ("0", ini.ReadString("u", "klinecount", ""));

  // A count beyond the keys appends empty lines; a negative one reads nothing; a huge one is clamped.
  ini.WriteString("v", "xcount", "-4");
  TStringList none;
  ReadStrings1(ini, "v", "x", none);
  EXPECT_EQ(0, none.Count());
  ini.WriteString("v", "xcount", "2");
  ReadStrings1(ini, "v", "x", none);
  EXPECT_EQ(2, none.Count());
  // The clamp bounds how many lines a bad count can append.
  ini.WriteString("v", "ycount", "2000000000");
  TStringList clamped;
  ReadStrings1(ini, "v", "y", clamped);
  EXPECT_EQ(SkinData::kMaxListCount, clamped.Count());
}

TEST(StreamStrings, RoundTripAndLengthsValidatedAgainstTheRemainingBytes) {
  TMemoryStream stream;
  WriteStringToStream("hello", stream);
  WriteStringToStream("", stream);
  // Writing leaves the position at the end, so the stream must be rewound before reading.
  stream.Seek(0, soBeginning);
  std::string text = "x";
  ReadStringFromStream(text, stream);
  EXPECT_EQ("hello", text);
  ReadStringFromStream(text, stream);
  EXPECT_EQ("", text);

  // Each stream declares a length that its three remaining bytes cannot satisfy: too long,
  // negative, and the largest 32-bit value.
  for (std::int32_t length : {100, -1, 0x7FFFFFFF}) {
    TMemoryStream lying;
    lying.WriteInteger(length);
    lying.WriteBuffer("abc", 3);
    lying.Seek(0, soBeginning);
    std::string kept = "kept";
    EXPECT_THROW(ReadStringFromStream(kept, lying), EReadError) << length;
    // A failed read must leave the caller's string untouched.
    EXPECT_EQ("kept", kept);
  }
}

TEST(Dates, MonthLengthsAndParts) {
  // Century years are leap years only when divisible by 400, so 1900 gets 28 days and 2000 gets
  // 29.
  EXPECT_EQ(28, DaysPerMonth(1900, 2));
  EXPECT_EQ(29, DaysPerMonth(2000, 2));
  EXPECT_EQ(29, DaysPerMonth(2024, 2));
  EXPECT_EQ(31, DaysPerMonth(2023, 12));
  EXPECT_EQ(30, DaysPerMonth(2023, 4));
  // A month out of range returns 0 instead of raising an exception.
  EXPECT_EQ(0, DaysPerMonth(2023, 13));
  EXPECT_TRUE(SPUtils::IsLeapYear(2000));
  EXPECT_FALSE(SPUtils::IsLeapYear(1900));
  const TDateTime date = EncodeDate(2026, 12, 31);
  EXPECT_EQ(31, ExtractDay(date));
  EXPECT_EQ(12, ExtractMonth(date));
  EXPECT_EQ(2026, ExtractYear(date));
}

TEST(Pictures, JpegNameTestIsCaseSensitiveSubstring) {
  EXPECT_FALSE(IsJpegFile("PIC.JPG"));
  // The match may lie anywhere in the name, so a .bmp ending does not prevent it.
  EXPECT_TRUE(IsJpegFile("pic.jpeg.bmp"));
  EXPECT_TRUE(IsJpegFile("a.jpg"));
  EXPECT_FALSE(IsJpegFile("a.bmp"));
}

TEST(Pictures, UnsafeNamesAreRefused) {
  // A ".." component is refused with either slash, even at the end of the name, as are rooted
  // paths, drive letters and the empty name.
  for (const char* name : {"/etc/passwd", "../x.bmp", "a/../../x.bmp", "..\\x.bmp", "C:\\x.bmp", "", "a/.."})
    EXPECT_FALSE(SkinData::IsSafeSkinName(name)) << name;
  // Two dots that are merely part of a longer component, as in "..x.bmp" or "a..b", are accepted,
  // so the test works on whole components.
  for (const char* name : {"x.bmp", "sub/x.bmp", "sub\\x.bmp", "..x.bmp", "a..b/c.bmp"})
    EXPECT_TRUE(SkinData::IsSafeSkinName(name)) << name;
}

TEST(Pictures, JpegFilesAndStreamsDecodeIntoBitmapsOrLeaveThemAsTheyWere) {
  testsupport::TempDir dir;
  skintest::PictureSpec spec;
  spec.width = 10;
  spec.height = 6;
  spec.format = skintest::PictureSpec::Format::Jpeg;
  const std::string jpeg = skintest::EncodePicture(spec);
  testsupport::WriteFile(dir / "p.jpg", jpeg);
  TBitmap bitmap;
  LoadFromJpegFile(bitmap, dir / "p.jpg");
  EXPECT_EQ(10, bitmap.Width());
  EXPECT_EQ(6, bitmap.Height());

  TMemoryStream stream;
  // Two foreign bytes come first, so decoding succeeds only if it begins at the stream's current
  // position, not at its start.
  stream.WriteBuffer("xy", 2);
  stream.WriteBuffer(jpeg.data(), std::int64_t(jpeg.size()));
  stream.Seek(2, soBeginning);
  TBitmap fromStream;
  LoadFromJpegStream(fromStream, stream);
  EXPECT_EQ(10, fromStream.Width());

  TMemoryStream broken;
  // Only the first third of the data is written, giving a JPEG that breaks off early.
  broken.WriteBuffer(jpeg.data(), std::int64_t(jpeg.size() / 3));
  broken.Seek(0, soBeginning);
  // The target already holds the decoded picture, so the checks below can show that a failure
  // keeps its 10-pixel width and puts the stream back at its starting position.
  EXPECT_THROW(LoadFromJpegStream(fromStream, broken), EInvalidGraphic);
  EXPECT_EQ(0, broken.Position());
  EXPECT_EQ(10, fromStream.Width());
  EXPECT_THROW(LoadFromJpegFile(bitmap, dir / "missing.jpg"), EFOpenError);
  EXPECT_EQ(6, bitmap.Height());
}
