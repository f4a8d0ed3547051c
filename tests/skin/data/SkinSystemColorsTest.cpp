// The classic colour table of a dark skin: every pair the classic painters put together reads, a
// light skin sets nothing, a skin file's [SKINCOLORS] give the same table as the loaded colours,
// and the scope puts back what it replaced.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>

#include "skin/data/SkinSystemColors.h"
#include "skin/data/WindowRecords.h"
#include "testsupport/Contrast.h"
#include "testsupport/TempDir.h"

namespace {

using SkinData::SystemColorTable;

// The few skin colours the tests vary. They are COLORREF values, with red in the lowest byte.
struct Palette {
  const char* name;
  COLORREF face, field, text, highlight, highlightText;
};

// The table of a skin of `p`'s colours.
SystemColorTable TableOf(const Palette& p) {
  // Colours not assigned below keep the defaults of a new record, so a table depends on nothing
  // but the palette and those defaults.
  TspSkinColors c;
  c.cbtnface = TColor(p.face);
  c.cwindow = TColor(p.field);
  // One text colour serves both faces and fields, so it has to read on each of them.
  c.cbtntext = c.cwindowtext = TColor(p.text);
  c.chighlight = TColor(p.highlight);
  c.chighlighttext = TColor(p.highlightText);
  return SkinData::SkinSystemColors(c);
}

// Turns the COLORREF order into red, green, blue from the top byte down, as the contrast function
// is given it. RGB(0x24, 0x29, 0x33) is stored as 0x332924 and becomes 0x242933.
std::uint32_t Rgb(COLORREF c) { return std::uint32_t(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c); }

// Dark skins unlike each other: the program's, one almost black, one where the text is dimmer.
const Palette kDarkPalettes[] = {
    {"the program's", RGB(0x24, 0x29, 0x33), RGB(0x15, 0x18, 0x1E), RGB(0xE8, 0xEB, 0xF1), RGB(0x1C, 0x52, 0xC4),
     RGB(0xFF, 0xFF, 0xFF)},
    {"almost black", RGB(0x10, 0x10, 0x10), RGB(0x00, 0x00, 0x00), RGB(0xC0, 0xC0, 0xC0), RGB(0x80, 0x20, 0x20),
     RGB(0xFF, 0xFF, 0xFF)},
    {"dim text", RGB(0x2F, 0x3B, 0x3B), RGB(0x22, 0x30, 0x30), RGB(0xB8, 0xC4, 0xC4), RGB(0x10, 0x60, 0x60),
     RGB(0xF0, 0xF0, 0xF0)},
};

// Checks relations between colours rather than exact derived values, so the derivation may change
// as long as each pair stays readable on all three palettes.
TEST(SkinSystemColors, TextDisabledTextAndEdgesReadOnWhatTheClassicPaintersPutThemOn) {
  struct Pair {
    const char* what;
    // Both are the element numbers that GetSysColor takes, and both must be in the table.
    int ink, back;
    double least;  // WCAG: text 4.5, disabled text and control edges 3
  };
  // A pair may appear more than once, because each row stands for one thing that is drawn. Button
  // text on a face is listed at 4.5 as text and at 3 as a scroll arrow, and the stricter row
  // decides.
  const Pair pairs[] = {
      {"window text", COLOR_WINDOWTEXT, COLOR_WINDOW, 4.5},
      {"button and header text", COLOR_BTNTEXT, COLOR_BTNFACE, 4.5},
      {"menu text", COLOR_MENUTEXT, COLOR_MENU, 4.5},
      {"caption", COLOR_CAPTIONTEXT, COLOR_ACTIVECAPTION, 4.5},
      {"inactive caption", COLOR_INACTIVECAPTIONTEXT, COLOR_INACTIVECAPTION, 4.5},
      {"selection", COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT, 4.5},
      {"menu selection", COLOR_HIGHLIGHTTEXT, COLOR_MENUHILIGHT, 4.5},
      {"hint", COLOR_INFOTEXT, COLOR_INFOBK, 4.5},
      {"hot header text", COLOR_HOTLIGHT, COLOR_BTNFACE, 4.5},
      {"light bevel on a face", COLOR_BTNHIGHLIGHT, COLOR_BTNFACE, 4.5},
      {"disabled text on a face", COLOR_GRAYTEXT, COLOR_BTNFACE, 3},
      {"disabled text in a list", COLOR_GRAYTEXT, COLOR_WINDOW, 3},
      {"scroll arrow", COLOR_BTNTEXT, COLOR_BTNFACE, 3},
      {"thumb outline on the groove", COLOR_3DDKSHADOW, COLOR_SCROLLBAR, 3},
      {"thumb light edge on the groove", COLOR_3DLIGHT, COLOR_SCROLLBAR, 3},
      {"raised outline on a face", COLOR_3DDKSHADOW, COLOR_BTNFACE, 3},
      {"outline round a field", COLOR_3DDKSHADOW, COLOR_WINDOW, 3},
      {"window frame on a face", COLOR_WINDOWFRAME, COLOR_BTNFACE, 3},
      {"window frame on the desktop", COLOR_WINDOWFRAME, COLOR_BACKGROUND, 3},
      {"tree box edge", COLOR_GRAYTEXT, COLOR_WINDOW, 3},
      {"tree box sign", COLOR_WINDOWTEXT, COLOR_WINDOW, 3},
  };
  for (const Palette& palette : kDarkPalettes) {
    SCOPED_TRACE(palette.name);
    // The table is a sequence of element and colour; the map makes it searchable by element.
    std::map<int, COLORREF> table;
    for (const auto& [element, colour] : TableOf(palette)) table[element] = colour;
    // The skin's own colours stand where the classic table has faces, fields, text and selection.
    EXPECT_EQ(table[COLOR_BTNFACE], palette.face);
    EXPECT_EQ(table[COLOR_WINDOW], palette.field);
    EXPECT_EQ(table[COLOR_BTNTEXT], palette.text);
    EXPECT_EQ(table[COLOR_HIGHLIGHT], palette.highlight);
    for (const Pair& p : pairs) {
      // Indexing the map creates a missing element as 0, which is black, and the contrast would
      // then be measured against a colour the table never set. This check has to come first, and
      // it ends the test when it fails.
      ASSERT_TRUE(table.count(p.ink) && table.count(p.back)) << p.what;
      EXPECT_GE(testsupport::ContrastRatio(Rgb(table[p.ink]), Rgb(table[p.back])), p.least) << p.what;
    }
  }
}

// An empty table means that there is nothing to replace, so the system's own colours stay in use.
TEST(SkinSystemColors, ALightSkinSetsNothing) {
  const Palette light{"light", RGB(0xE0, 0xE0, 0xE0), RGB(0xFF, 0xFF, 0xFF), RGB(0, 0, 0), RGB(0, 0x78, 0xD7),
                      RGB(0xFF, 0xFF, 0xFF)};
  EXPECT_TRUE(TableOf(light).empty());
}

// The demos read only the skin file's colours; they must come to the program's table.
TEST(SkinSystemColors, ASkinFilesColoursGiveTheTableOfTheLoadedColoursAndNoFileOrSectionNone) {
  testsupport::TempDir dir;
  const Palette& program = kDarkPalettes[0];
  // Returns the full path, so that a file can be written and handed to the reader in one
  // expression.
  const auto write = [&](const std::string& name, const std::string& text) {
    testsupport::WriteFile(dir / name, text);
    return dir / name;
  };
  // Only the section under test and a small version section are written; this reader does not ask
  // for the sections a full skin load requires.
  std::string section = "[VERSION]\nver=1\n[SKINCOLORS]\n";
  // Each colour is written as the decimal form of its COLORREF. The face 0x332924 becomes
  // "cbtnface=3352868".
  for (const auto& [key, colour] : {std::pair{"cbtnface", program.face}, std::pair{"cbtntext", program.text},
                                    std::pair{"cwindow", program.field}, std::pair{"cwindowtext", program.text},
                                    std::pair{"chighlight", program.highlight},
                                    std::pair{"chighlighttext", program.highlightText}})
    section += std::string(key) + "=" + std::to_string(colour) + "\n";
  const std::string withColours = write("Skin.ini", section);
  EXPECT_EQ(SkinData::SkinFileSystemColors(withColours), TableOf(program));
  // Had the absent colours been read as zeros, they would have passed for a very dark skin and
  // given a full table.
  EXPECT_TRUE(SkinData::SkinFileSystemColors(write("NoColours.ini", "[VERSION]\nver=1\n")).empty())
      << "no section: not a black skin";
  // A missing file is treated like a missing section: an empty table and no exception.
  EXPECT_TRUE(SkinData::SkinFileSystemColors(dir / "Missing.ini").empty());
}

TEST(SkinSystemColors, TheScopeSetsTheTableAndPutsBackWhatItReplaced) {
  // Covers the element numbers 0 to 30, of which COLOR_MENUBAR is the last.
  constexpr int kTableSize = 31;
  std::array<COLORREF, kTableSize> before{};
  // All elements are remembered, not just those in the table, so a change to an element outside it
  // would show up as well.
  for (int i = 0; i < kTableSize; ++i) before[std::size_t(i)] = GetSysColor(i);
  const SystemColorTable table = TableOf(kDarkPalettes[1]);
  {
    // The colours hold until the closing brace, where the scope's destructor puts the earlier ones
    // back.
    SkinData::SystemColorsScope scope(table);
    for (const auto& [element, colour] : table) EXPECT_EQ(GetSysColor(element), colour) << element;
  }
  for (int i = 0; i < kTableSize; ++i) EXPECT_EQ(GetSysColor(i), before[std::size_t(i)]) << i;
}

}  // namespace
