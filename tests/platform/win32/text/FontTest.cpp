// Fonts: the face table, Win32 heights and metrics at 96 dpi, extents against the pinned font's design
// units, synthetic styles, the stock system font, and the enumeration.
#include <algorithm>
#include <vector>

#include "TextTestSupport.h"
#include "win32/LogCapture.h"

namespace {

using texttest::Canvas;
using texttest::Logical;
using texttest::PinnedFont;

// Without the override: the names the system uses resolve to the installed metric-compatible faces.
TEST(FaceTable, NamesResolveToTheirFamiliesAndRasterFacesAreNotTrueType) {
  // The trueType column follows the requested name and not the file behind it: Arial and MS Sans
  // Serif share a family but differ in the flag.
  struct Row {
    const char* face;
    const char* family;
    bool trueType;
  } rows[] = {
      {"Arial", "Liberation Sans", true},       {"arial", "Liberation Sans", true},
      {"Tahoma", "Liberation Sans", true},      {"MS Sans Serif", "Liberation Sans", false},
      {"Verdana", "DejaVu Sans", true},         {"Fixedsys", "DejaVu Sans Mono", false},
      {"Liberation Serif", "Liberation Serif", true},
  };
  // The size hardly matters, since only metrics are read and nothing is drawn.
  Canvas canvas(8, 8);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.face);
    const auto match = platform::text::MatchFont(Logical(row.face, 14));
    // The flag is checked twice, in the match and in the text metrics, because callers see only
    // the second.
    EXPECT_EQ(match.family, row.family);
    EXPECT_EQ(match.trueType, row.trueType);
    canvas.UseFont(Logical(row.face, 14));
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
    EXPECT_EQ((tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0, row.trueType);
  }
  const auto fixed = platform::text::MatchFont(Logical("Fixedsys", 15));
  canvas.UseFont(Logical("Fixedsys", 15));
  TEXTMETRIC tm;
  GetTextMetrics(canvas.dc(), &tm);
  EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "Fixedsys is fixed pitch (the bit is set for variable pitch)";
  EXPECT_FALSE(fixed.file.empty());
}

TEST(FaceTable, EmptyFaceIsArialAndAnUnknownFaceFallsBackWithOneLogLine) {
  LOGFONT empty = Logical("", 14);
  EXPECT_EQ(platform::text::MatchFont(empty).family, "Liberation Sans");
  // Capturing starts after the empty face was looked up, so only the unknown name is counted.
  platform::LogCapture log;
  const auto first = platform::text::MatchFont(Logical("No Such Face Qwertz", 14, FW_BOLD));
  // Asks for another weight, which makes it a different logical font with the same face. One line
  // in total shows that the warning goes by face name. No other test here uses this name, so an
  // earlier lookup cannot have used up the line.
  const auto again = platform::text::MatchFont(Logical("No Such Face Qwertz", 14, FW_NORMAL));
  EXPECT_FALSE(first.file.empty());
  EXPECT_NE(first.family, "No Such Face Qwertz");
  EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string& l) { return l.find("No Such Face Qwertz") != std::string::npos; }),
            1);
  EXPECT_FALSE(again.file.empty());
}

TEST(FaceTable, MarlettIsDrawnSymbolsWithTheSymbolCharacterSet) {
  Canvas canvas(40, 30);
  canvas.UseFont(Logical("Marlett", -16));
  TEXTMETRIC tm;
  GetTextMetrics(canvas.dc(), &tm);
  EXPECT_EQ(tm.tmCharSet, SYMBOL_CHARSET);
  // Keeps the background of the character cell from being painted around the glyph.
  SetBkMode(canvas.dc(), TRANSPARENT);
  TextOut(canvas.dc(), 2, 2, "r", 1);
  const RECT ink = canvas.Ink();
  EXPECT_GT(ink.right - ink.left, 4) << "the close cross has ink";
  EXPECT_GT(ink.bottom - ink.top, 4);
  // The cross is symmetric: its ink box is as wide as high.
  EXPECT_NEAR(ink.right - ink.left, ink.bottom - ink.top, 1);
}

TEST(FontOverride, AFileWithoutAFontIsRefusedAndChangesNothing) {
  platform::LogCapture log;
  // The path can be opened and read but holds no font, so the refusal has to come from the
  // content.
  EXPECT_FALSE(platform::SetFontOverride("/proc/self/status"));
  EXPECT_TRUE(platform::FontOverride().empty());
  EXPECT_FALSE(log.lines.empty());
}

// The exact pixel values in these tests hold for the pinned font alone, which is why the tests of
// installed faces do not use this fixture.
class FontMetrics : public PinnedFont {};

// Expected values from the design units: ascent round(1854 x s), descent round(434 x s) for a
// character height (s = em / 2048); a cell height keeps its height, ascent round(1854 x h / 2288).
TEST_F(FontMetrics, HeightsFollowTheLogicalFontConvention) {
  struct Row {
    LONG height, tmHeight, ascent, descent, internalLeading;
  } rows[] = {
      {-16, 17, 14, 3, 1}, {-11, 12, 10, 2, 1}, {-32, 36, 29, 7, 4}, {14, 14, 11, 3, 1}, {12, 12, 10, 2, 1},
  };
  Canvas canvas(8, 8);
  // Height -16 means an em of 16, so s is 1/128: ascent 14.48 becomes 14, descent 3.39 becomes 3,
  // the height is 17 and the leading 17 - 16 = 1. Height 14 is the whole cell: ascent 1854 x 14 /
  // 2288 = 11.34 becomes 11 and the descent gets the remaining 3.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.height);
    canvas.UseFont(Logical("Arial", row.height));
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, row.tmHeight);
    EXPECT_EQ(tm.tmAscent, row.ascent);
    EXPECT_EQ(tm.tmDescent, row.descent);
    EXPECT_EQ(tm.tmInternalLeading, row.internalLeading);
  }
}

TEST_F(FontMetrics, CellHeightsAreKeptAndCharacterHeightsAreTheEm) {
  Canvas canvas(8, 8);
  // Ascent and descent are rounded on their own, so a slip of one pixel can show at some sizes and
  // not at others; the whole range is tried. For a negative height the internal leading takes up
  // the difference, as in 36 - 4 = 32.
  for (int h = 6; h <= 72; ++h) {
    SCOPED_TRACE(h);
    TEXTMETRIC tm;
    canvas.UseFont(Logical("Arial", h));
    GetTextMetrics(canvas.dc(), &tm);
    EXPECT_EQ(tm.tmHeight, h);
    canvas.UseFont(Logical("Arial", -h));
    GetTextMetrics(canvas.dc(), &tm);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, h);
  }
}

// Arial's average width is 904 units (the weighted lowercase average); Liberation Sans, metric
// compatible, gives the same and not its own table value of 1208.
TEST_F(FontMetrics, AverageWidthIsArialsAndTheScreenIs96Dpi) {
  Canvas canvas(8, 8);
  canvas.UseFont(Logical("Arial", -16));
  TEXTMETRIC tm;
  GetTextMetrics(canvas.dc(), &tm);
  EXPECT_EQ(tm.tmAveCharWidth, 7);  // 904 / 128
  EXPECT_EQ(tm.tmExternalLeading, 1);  // line gap 67 / 128
  EXPECT_EQ(tm.tmWeight, FW_NORMAL);
  EXPECT_EQ(GetDeviceCaps(canvas.dc(), LOGPIXELSY), 96);
  // A positive height is the cell, so the scale is smaller than for the em: 5.53 rounds to 6.
  canvas.UseFont(Logical("Arial", 14));
  GetTextMetrics(canvas.dc(), &tm);
  EXPECT_EQ(tm.tmAveCharWidth, 6);  // 904 x 14 / 2288
}

// Advances at 16 pixels per em: W 1933, i 455, a 1139, space 569 units, each divided by 128.
TEST_F(FontMetrics, ExtentsAreSumsOfRoundedAdvances) {
  Canvas canvas(8, 8);
  canvas.UseFont(Logical("Arial", -16));
  struct Row {
    const char* text;
    LONG width;
  } rows[] = {{"W", 15}, {"i", 4}, {"a", 9}, {" ", 4}, {"Wia", 28}, {"Wi a", 32}, {"", 0}};
  // Each advance is rounded before it is added: 15.10, 3.55 and 8.90 become 15, 4 and 9, which
  // makes 28 for "Wia". Empty text has no width but keeps the line height.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint32(canvas.dc(), row.text, int(std::strlen(row.text)), &size));
    EXPECT_EQ(size.cx, row.width);
    EXPECT_EQ(size.cy, 17);
  }
  int widths[3];
  // The range includes both ends, so W to Y fills all three entries.
  ASSERT_TRUE(GetCharWidth32(canvas.dc(), 'W', 'Y', widths));
  EXPECT_EQ(widths[0], 15);
  SetTextCharacterExtra(canvas.dc(), 2);
  SIZE size;
  GetTextExtentPoint32(canvas.dc(), "Wia", 3, &size);
  // The extra space follows every character, the last one included.
  EXPECT_EQ(size.cx, 28 + 3 * 2);
}

TEST_F(FontMetrics, ExtentExPointCountsWholeCodePoints) {
  Canvas canvas(8, 8);
  canvas.UseFont(Logical("Arial", -16));
  // The literal is split because a hex escape takes every hex digit that follows, and the last a
  // would become part of it.
  const char* text = "a\xC3\xA4" "a";  // a ä a: ä is two bytes
  int fit = -1;
  // One entry per byte, not per character, so the four bytes need four entries.
  int extents[4] = {};
  SIZE size;
  const int aWidth = 9;
  // The limit of 10 holds the first a, 9 wide, and leaves one pixel, too little for the next
  // character.
  ASSERT_TRUE(GetTextExtentExPoint(canvas.dc(), text, 4, aWidth + 1, &fit, extents, &size));
  EXPECT_EQ(fit, 1) << "the ä does not fit, and half of it is never counted";
  EXPECT_EQ(extents[1], extents[2]) << "both bytes of ä end at the same place";
  // Extents are cumulative and are filled in past the point where the text stops fitting, so the
  // last one equals the full width.
  EXPECT_EQ(extents[3], size.cx);
}

TEST_F(FontMetrics, SyntheticBoldWidensEveryCharacterByOnePixel) {
  Canvas canvas(8, 8);
  canvas.UseFont(Logical("Arial", -16, FW_BOLD));
  SIZE size;
  GetTextExtentPoint32(canvas.dc(), "Wia", 3, &size);
  // The widening is per character and not per string, so layout must measure with the bold font
  // itself.
  EXPECT_EQ(size.cx, 28 + 3);
  TEXTMETRIC tm;
  GetTextMetrics(canvas.dc(), &tm);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
}

TEST_F(FontMetrics, AverageWidthRequestScalesHorizontally) {
  Canvas canvas(8, 8);
  LOGFONT wide = Logical("Arial", -16);
  // A nonzero lfWidth asks for this average character width. It stretches only horizontally, so
  // the height stays at 17, while W becomes 29.94 and rounds to 30.
  wide.lfWidth = 14;
  canvas.UseFont(wide);
  TEXTMETRIC tm;
  GetTextMetrics(canvas.dc(), &tm);
  EXPECT_EQ(tm.tmAveCharWidth, 14);
  EXPECT_EQ(tm.tmHeight, 17);
  SIZE size;
  GetTextExtentPoint32(canvas.dc(), "W", 1, &size);
  EXPECT_EQ(size.cx, 30);  // 1933 x 14 / 904
}

TEST_F(FontMetrics, FontHandlesDescribeTheirLogicalFontAndAbsurdHeightsAreClamped) {
  LOGFONT font = Logical("Tahoma", 14, FW_BOLD, 900);
  font.lfItalic = 1;
  font.lfCharSet = 1;
  HFONT handle = CreateFontIndirect(&font);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(GetObjectType(handle), OBJ_FONT);
  LOGFONT back;
  ASSERT_EQ(GetObject(handle, sizeof back, &back), int(sizeof back));
  // Compares every byte, so the fields set above and whatever follows the name in lfFaceName must
  // come back unchanged.
  EXPECT_EQ(std::memcmp(&back, &font, sizeof back), 0);
  EXPECT_TRUE(DeleteObject(handle));

  platform::LogCapture log;
  Canvas canvas(8, 8);
  // The requested em is far above the limit; the font is still made, at a bounded size, and the
  // log says so.
  canvas.UseFont(Logical("Arial", -1000000));
  TEXTMETRIC tm;
  GetTextMetrics(canvas.dc(), &tm);
  EXPECT_LE(tm.tmHeight, 4096);
  EXPECT_FALSE(log.lines.empty());
}

TEST_F(FontMetrics, NewContextsDrawWithTheStockSystemFont) {
  Canvas canvas(8, 8);
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_FONT), GetStockObject(SYSTEM_FONT));
  char face[LF_FACESIZE];
  GetTextFace(canvas.dc(), LF_FACESIZE, face);
  EXPECT_STREQ(face, "System");
  TEXTMETRIC tm;
  GetTextMetrics(canvas.dc(), &tm);
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  // Deleting a stock object reports success but does nothing, so the handle must still describe a
  // font afterwards.
  EXPECT_TRUE(DeleteObject(GetStockObject(SYSTEM_FONT))) << "stock objects survive deletion";
  EXPECT_EQ(GetObjectType(GetStockObject(SYSTEM_FONT)), OBJ_FONT);
}

// Enumeration over a fixed list.
struct Collected {
  // The vectors run in parallel: the same index in each describes one call of Collect.
  std::vector<std::string> faces;
  std::vector<DWORD> types;
  std::vector<BYTE> charSets;
  std::vector<LONG> heights;
  int stopAfter = 1000;
};

int Collect(const LOGFONT* font, const TEXTMETRIC* metrics, DWORD type, LPARAM data) {
  auto* out = reinterpret_cast<Collected*>(data);
  // The enumeration passes an ENUMLOGFONTEX, which begins with the LOGFONT, so the cast reaches
  // the style name behind it.
  const auto* full = reinterpret_cast<const ENUMLOGFONTEX*>(font);
  out->faces.push_back(std::string(font->lfFaceName) + "|" + full->elfStyle);
  out->types.push_back(type);
  out->charSets.push_back(metrics->tmCharSet);
  // Cell height without internal leading is the character height: 19 - 3 = 16 for the fixed list.
  out->heights.push_back(metrics->tmHeight - metrics->tmInternalLeading);
  // Zero ends the enumeration. The entry is stored before the count is compared, so a limit of 2
  // collects exactly two.
  return int(out->faces.size()) < out->stopAfter ? 1 : 0;
}

class FixedFontList : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<platform::FontFamilyInfo> list;
    auto add = [&](const char* face, const char* style, BYTE charSet, DWORD type) {
      platform::FontFamilyInfo info;
      info.face = face;
      info.style = style;
      info.charSet = charSet;
      info.fontType = type;
      info.height = 19;
      info.internalLeading = 3;
      list.push_back(info);
    };
    add("Alpha", "Regular", ANSI_CHARSET, TRUETYPE_FONTTYPE);
    add("Alpha", "Bold", ANSI_CHARSET, TRUETYPE_FONTTYPE);
    add("Beta", "Regular", SYMBOL_CHARSET, TRUETYPE_FONTTYPE);
    add("Gamma", "Regular", ANSI_CHARSET, RASTER_FONTTYPE);
    // The override reaches beyond this fixture, so TearDown has to clear it or later tests would
    // see the four made-up entries and not the installed fonts.
    platform::SetFontFamilyListOverride(list);
  }
  void TearDown() override { platform::SetFontFamilyListOverride(std::nullopt); }
};

TEST_F(FixedFontList, EnumerationReportsTheListAndStopsWhenAsked) {
  Collected all;
  // The result is what the callback returned last: 1 after a full run, 0 after an early stop.
  EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, Collect, LPARAM(&all)), 1);
  EXPECT_EQ(all.faces, (std::vector<std::string>{"Alpha|Regular", "Alpha|Bold", "Beta|Regular", "Gamma|Regular"}));
  EXPECT_EQ(all.types[3], RASTER_FONTTYPE);
  EXPECT_EQ(all.charSets[2], SYMBOL_CHARSET);
  EXPECT_EQ(all.heights[0], 16);

  Collected two;
  two.stopAfter = 2;
  EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, Collect, LPARAM(&two)), 0);
  EXPECT_EQ(two.faces.size(), 2u);

  Collected styles;
  // A family name selects every style of that family, whatever the case of its letters.
  EnumFontFamilies(nullptr, "alpha", Collect, LPARAM(&styles));
  EXPECT_EQ(styles.faces, (std::vector<std::string>{"Alpha|Regular", "Alpha|Bold"}));

  Collected symbols;
  LOGFONT filter;
  // Beta is the only entry added with this character set.
  filter.lfCharSet = SYMBOL_CHARSET;
  EnumFontFamiliesEx(nullptr, &filter, Collect, LPARAM(&symbols), 0);
  EXPECT_EQ(symbols.faces, (std::vector<std::string>{"Beta|Regular"}));
}

TEST(FontEnumeration, TheInstalledListHoldsTheFaceTableNames) {
  Collected all;
  EnumFontFamilies(nullptr, nullptr, Collect, LPARAM(&all));
  // Gives the first entry whose name before the bar matches exactly, or -1. The assertions on the
  // result come before its use as an index, since -1 converted to an unsigned size would be far
  // out of range.
  auto find = [&](const std::string& face) {
    for (std::size_t i = 0; i < all.faces.size(); ++i)
      if (all.faces[i].substr(0, all.faces[i].find('|')) == face) return int(i);
    return -1;
  };
  ASSERT_GE(find("Arial"), 0);
  EXPECT_EQ(all.types[std::size_t(find("Arial"))], TRUETYPE_FONTTYPE);
  ASSERT_GE(find("Fixedsys"), 0);
  EXPECT_EQ(all.types[std::size_t(find("Fixedsys"))], RASTER_FONTTYPE);
  ASSERT_GE(find("Marlett"), 0);
  EXPECT_EQ(all.charSets[std::size_t(find("Marlett"))], SYMBOL_CHARSET);
  EXPECT_GE(find("Liberation Sans"), 0);
  EXPECT_GE(find("DejaVu Sans"), 0);
  EXPECT_NE(all.charSets[std::size_t(find("Liberation Sans"))], SYMBOL_CHARSET);
  // An installed face that writes no letters, only symbols or pictures, is listed as a symbol face.
  for (const char* symbols : {"Standard Symbols PS", "D050000L"})
    if (find(symbols) >= 0) {
      EXPECT_EQ(all.charSets[std::size_t(find(symbols))], SYMBOL_CHARSET) << symbols;
    }
  // A null context is accepted by the calls above, so the refusal is for a handle that names
  // nothing.
  EXPECT_EQ(EnumFontFamilies(reinterpret_cast<HDC>(std::uintptr_t(0x7654321)), nullptr, Collect, LPARAM(&all)), 0)
      << "a handle that is not a device context is refused";
}

}  // namespace
