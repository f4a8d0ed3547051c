// The vector glyphs as pictures, the 3D frame line, glyphs cut from strips, and shortened captions
// measured with the pinned font.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "skin/draw/Glyphs.h"
#include "skin/draw/SkinText.h"
#include "skintest/DrawSupport.h"
#include "win32/Fonts.h"

namespace glyphstest {

using skintest::InkMap;
using skintest::SolidBitmap;

constexpr TColor kWhite = TColor(0xFFFFFF);
constexpr TColor kInk = TColor(0x000000);

// Each row gets a trailing newline, the last one too, so two pictures can be joined with + and
// still keep their rows apart, as the Frm3D test does. The result is compared as one string with
// what InkMap returns.
std::string Art(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// One glyph with the canvas size to draw it on and the picture expected: '#' for a pixel in the
// ink colour, '.' for the rest. `art` needs `height` rows of `width` characters, otherwise the
// comparison fails even when the glyph is right.
struct GlyphCase {
  const char* name;
  int width, height;
  std::function<void(TCanvas*)> draw;
  std::vector<std::string> art;
};

TEST(Glyphs, DrawTheirPixels) {
  // The arrow lambdas capture this by reference, so it has to live as long as the table. For the
  // left arrow the tip lands in column 4 and the base in column 7, on rows 3 to 9 around the
  // centre row.
  const TRect box = Rect(0, 0, 12, 12);  // centre (6, 6)
  // The last argument of DrawArrowImage picks the direction: 1 left, 2 right, 3 up, 4 down. The
  // row with 5 shows that another number draws nothing. The track arrow uses the same 12 high box
  // on a bitmap 10 high, and its three rows end at row 8, so nothing is cut off.
  const std::vector<GlyphCase> table = {
      {"arrow left", 12, 12, [&](TCanvas* c) { SPUtils::DrawArrowImage(c, box, kInk, 1); },
       {"............", "............", "............", ".......#....", "......##....", ".....###....",
        "....####....", ".....###....", "......##....", ".......#....", "............", "............"}},
      {"arrow right", 12, 12, [&](TCanvas* c) { SPUtils::DrawArrowImage(c, box, kInk, 2); },
       {"............", "............", "............", ".....#......", ".....##.....", ".....###....",
        ".....####...", ".....###....", ".....##.....", ".....#......", "............", "............"}},
      {"arrow up", 12, 12, [&](TCanvas* c) { SPUtils::DrawArrowImage(c, box, kInk, 3); },
       {"............", "............", "............", "............", "......#.....", ".....###....",
        "....#####...", "...#######..", "............", "............", "............", "............"}},
      {"arrow down", 12, 12, [&](TCanvas* c) { SPUtils::DrawArrowImage(c, box, kInk, 4); },
       {"............", "............", "............", "............", "............", "...#######..",
        "....#####...", ".....###....", "......#.....", "............", "............", "............"}},
      {"no such direction", 12, 12, [&](TCanvas* c) { SPUtils::DrawArrowImage(c, box, kInk, 5); },
       std::vector<std::string>(12, "............")},
      {"track arrow", 12, 10, [&](TCanvas* c) { SPUtils::DrawTrackArrowImage(c, box, kInk); },
       {"............", "............", "............", "............", "............", "............",
        "....#####...", ".....###....", "......#.....", "............"}},
      {"check", 8, 8, [](TCanvas* c) { SPUtils::DrawCheckImage(c, 0, 0, kInk); },
       {"........", "......#.", ".....##.", "#...###.", "##.###..", "#####...", ".###....", "..#....."}},
      // 5 x 5 pixels: the rectangle excludes its right and bottom.
      {"radio", 7, 7, [](TCanvas* c) { SPUtils::DrawRadioImage(c, 1, 1, kInk); },
       {".......", ".#####.", ".#####.", ".#####.", ".#####.", ".#####.", "......."}},
      {"close", 11, 10, [](TCanvas* c) { SPUtils::DrawCloseImage(c, 0, 0, kInk); },
       {"...........", ".##.....##.", "..##...##..", "...##.##...", "....###....", "....###....",
        "...##.##...", "..##...##..", ".##.....##.", "..........."}},
      {"close in a rectangle", 11, 10, [](TCanvas* c) { SPUtils::DrawRCloseImage(c, Rect(0, 0, 10, 10), kInk); },
       {"...........", ".##.....##.", "..##...##..", "...##.##...", "....###....", "....###....",
        "...##.##...", "..##...##..", ".##.....##.", "..........."}},
      {"system menu", 10, 7, [](TCanvas* c) { SPUtils::DrawSysMenuImage(c, 0, 0, kInk); },
       {"..........", "..........", "..........", ".########.", ".#......#.", ".########.", ".........."}},
      {"minimize", 10, 10, [](TCanvas* c) { SPUtils::DrawMinimizeImage(c, 0, 0, kInk); },
       {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
        "..........", ".########.", ".########."}},
      {"maximize", 11, 10, [](TCanvas* c) { SPUtils::DrawMaximizeImage(c, 0, 0, kInk); },
       {"###########", "###########", "#.........#", "#.........#", "#.........#", "#.........#", "#.........#",
        "#.........#", "#.........#", "###########"}},
      {"restore", 10, 10, [](TCanvas* c) { SPUtils::DrawRestoreImage(c, 0, 0, kInk); },
       {"..########", "..########", "..#......#", "..#......#", "#######..#", "##########", "#.....#...",
        "#.....#...", "#.....#...", "#######..."}},
      {"roll up", 10, 8, [](TCanvas* c) { SPUtils::DrawRollUpImage(c, 0, 0, kInk); },
       {"..........", "..........", "..........", "....##....", "...####...", "..######..", ".########.",
        ".........."}},
      {"restore roll up", 10, 8, [](TCanvas* c) { SPUtils::DrawRestoreRollUpImage(c, 0, 0, kInk); },
       {"..........", "..........", ".########.", "..######..", "...####...", "....##....", "..........",
        ".........."}},
      {"minimize to tray", 8, 8, [](TCanvas* c) { SPUtils::DrawMTImage(c, 0, 0, kInk); },
       {"........", "........", "..#####.", "..#####.", "..#####.", "..#####.", "..#####.", "........"}},
  };
  for (const GlyphCase& row : table) {
    // A fresh white bitmap for each row keeps the ink of one glyph out of the next picture.
    auto bitmap = SolidBitmap(row.width, row.height, kWhite);
    row.draw(bitmap->Canvas());
    // The whole bitmap is compared, so a stray pixel fails just as a missing one does. The name
    // tells which row of the table it was.
    EXPECT_EQ(InkMap(*bitmap, kInk), Art(row.art)) << row.name;
  }
}

// The rectangle (0, 0, 5, 4) ends at column 4 and row 3. The first colour takes row 0 up to column
// 3 and column 0 down to row 2; the second takes column 4 and the whole of row 3. The corners (4,
// 0) and (0, 3) therefore belong to the second colour.
TEST(Glyphs, Frm3DDrawsTopLeftThenBottomRight) {
  // One column and one row larger than the rectangle, so a line drawn too far would show.
  auto bitmap = SolidBitmap(6, 5, kWhite);
  // A TColor holds blue, green, red from the high byte down: 0x0000FF is red and 0xFF0000 is blue.
  SPUtils::Frm3D(bitmap->Canvas(), Rect(0, 0, 5, 4), TColor(0x0000FF), TColor(0xFF0000));
  // One map per colour, joined. A pixel drawn in the wrong colour is missing from one half and
  // extra in the other.
  const std::string map = skintest::InkMap(*bitmap, TColor(0x0000FF)) + skintest::InkMap(*bitmap, TColor(0xFF0000));
  EXPECT_EQ(map, Art({"####..", "#.....", "#.....", "......", "......"}) +
                     Art({"....#.", "....#.", "....#.", "#####.", "......"}));
  // The routines leave their colour on the canvas's pen.
  EXPECT_EQ(bitmap->Canvas()->Pen()->Color(), TColor(0xFF0000));
}

// The strip's pixels are coloured by their position, so a wrong offset gives a wrong colour. Glyph
// numbers start at 1: with 60 / 4 = 15 columns per glyph, glyph 2 starts at column 15.
TEST(DrawGlyph, CutsOneGlyphOfTheStripAndLeavesItsBottomLeftColourOut) {
  // A strip 60 wide of 4 glyphs: glyph 2 is columns 15 to 29. The colour of its bottom-left pixel
  // also appears at its (1, 0) and is left out there too.
  auto strip = skintest::CoordinateBitmap(60, 4);
  // The strip is 4 high, so row 3 is the bottom. The colour is read before the next line changes
  // the strip.
  const TColor key = skintest::PixelOf(*strip, 15, 3);
  // Strip column 16 is the glyph's column 1. With the glyph drawn at (2, 1) this pixel falls on
  // target (3, 1).
  strip->Canvas()->SetPixels(16, 0, key);
  auto target = SolidBitmap(20, 6, TColor(0x00FF00));
  SPUtils::DrawGlyph(target->Canvas(), 2, 1, strip.get(), 4, 2);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 20; ++x) {
      const TColor got = skintest::PixelOf(*target, x, y);
      // The 15 x 4 glyph placed at (2, 1) covers columns 2 to 16 and rows 1 to 4. Outside it the
      // green must be untouched.
      const bool inGlyph = x >= 2 && x < 17 && y >= 1 && y < 5;
      // Target (2, 4) is strip (15, 3), the key pixel itself, and target (3, 1) is strip (16, 0),
      // the planted one. Both must still show the green beneath.
      const bool keyed = (x == 2 && y == 4) || (x == 3 && y == 1);
      // Maps a target pixel back to the strip: target (10, 2) must show the colour of strip (23,
      // 1).
      const TColor want = inGlyph && !keyed ? skintest::CoordinateColor(15 + x - 2, y - 1) : TColor(0x00FF00);
      EXPECT_EQ(got, want) << "(" << x << ", " << y << ")";
    }
  TBitmap empty;
  SPUtils::DrawGlyph(target->Canvas(), 0, 0, &empty, 4, 1);  // nothing, no failure
}

// Measures and draws with one fixed font file, so that the widths do not depend on which fonts the
// machine would choose. The override goes through a free function and not through the canvas, so
// it is set before the bitmap is made and the first text measured.
class SkinText : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp makes gtest skip the test body but still run TearDown, so no test
    // measures with some other font.
    ASSERT_TRUE(platform::SetFontOverride("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"))
        << "fonts-liberation is missing";
    bitmap_ = SolidBitmap(200, 40, kWhite);
    canvas_ = bitmap_->Canvas();
    // A negative height asks for characters 12 pixels high; a positive one would count the line's
    // internal leading too.
    canvas_->Font()->SetHeight(-12);
  }
  void TearDown() override { platform::SetFontOverride(""); }
  std::unique_ptr<TBitmap> bitmap_;
  // Belongs to bitmap_ and is valid only as long as that bitmap.
  TCanvas* canvas_ = nullptr;
};

TEST_F(SkinText, CorrectTextbyWidthShortensToTheLongestPrefixThatFits) {
  const std::string text = "Converting files";
  const int full = canvas_->TextWidth(text);
  // Guards the cases below: if measuring gave 0 or next to nothing, the comparisons would say
  // little.
  ASSERT_GT(full, 20);
  // Both functions must have the same signature for this list to compile. They rewrite the string
  // they are given, so each case starts from a new copy of `text`.
  for (auto correct : {SPUtils::CorrectTextbyWidth, SPUtils::CorrectTextbyWidthW}) {
    std::string fits = text;
    // The limit is exactly the text's own width, so equal counts as fitting.
    correct(canvas_, fits, full);
    EXPECT_EQ(fits, text);  // no "..." added

    std::string none = text;
    // One pixel is too narrow even for the dots, yet the dots are what comes back. A caller cannot
    // count on the result fitting.
    correct(canvas_, none, 1);
    EXPECT_EQ(none, "...");

    // The limit is the exact width of the expected result, dots included. One more letter,
    // "Convert...", would be too wide, and a shorter prefix would not be the longest.
    const int width = canvas_->TextWidth("Conver...");
    std::string cut = text;
    correct(canvas_, cut, width);
    EXPECT_EQ(cut, "Conver...");
  }
  // Characters are never split.
  std::string accented = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
  // Each accented letter is two bytes in UTF-8, so the text is five characters in ten bytes.
  // Cutting by bytes could leave a lone \xC3 before the dots.
  SPUtils::CorrectTextbyWidthW(canvas_, accented, canvas_->TextWidth("\xC3\xA9\xC3\xA9..."));
  EXPECT_EQ(accented, "\xC3\xA9\xC3\xA9...");
}

TEST_F(SkinText, MeasuresAndDrawsCentredText) {
  EXPECT_EQ(SPUtils::CalcTextWidthW(canvas_, "Wide text"), canvas_->TextWidth("Wide text"));
  EXPECT_EQ(SPUtils::CalcTextHeightW(canvas_, "Wide text"), canvas_->TextHeight("Wide text"));
  const int h = canvas_->TextHeight("Hg");
  // With a clear brush the text leaves its background white, so the scan below finds nothing but
  // letter pixels.
  canvas_->Brush()->SetStyle(bsClear);
  SPUtils::SPDrawText3(canvas_, "Hg", Rect(10, 0, 100, 40), 5);
  // Ink starts at x = 10 + 5 + 2 and lies inside the centred line.
  int firstX = 200, top = 40, bottom = -1;
  // Finds the edges of the ink. The start values lie outside the possible results, so if nothing
  // was drawn firstX stays 200 and fails the upper limit below.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x)
      if (skintest::PixelOf(*bitmap_, x, y) != kWhite) {
        firstX = std::min(firstX, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // The two pixels of play allow for the blank space a font puts left of the "H".
  EXPECT_GE(firstX, 17);
  EXPECT_LE(firstX, 19);
  EXPECT_GE(top, 20 - h / 2);
  EXPECT_LT(bottom, 20 - h / 2 + h);
  auto blank = SolidBitmap(50, 20, kWhite);
  // An opaque brush would fill the rectangle if an empty text were drawn at all.
  blank->Canvas()->Brush()->SetColor(clRed);
  SPUtils::SPDrawText(blank->Canvas(), "", Rect(0, 0, 50, 20));
  SPUtils::SPDrawText3(blank->Canvas(), "", Rect(0, 0, 50, 20), 5);
  // Here white counts as the ink, so an untouched bitmap is 20 rows of 50 '#'.
  EXPECT_EQ(InkMap(*blank, kWhite), Art(std::vector<std::string>(20, std::string(50, '#'))));
}

}  // namespace glyphstest
