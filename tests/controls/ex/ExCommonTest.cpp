// The Ex drawing routines: HSL colour arithmetic, rings and frame styles compared pixel by pixel,
// the TrueType test and the always-inactive visual styles.
#include "ControlsTestSupport.h"
#include "ExTestSupport.h"
#include "ex/ExCommon.h"
#include "ex/ExThemes.h"
#include "testsupport/GuiTest.h"

namespace extest {
namespace {

// Checks colour arithmetic by known values and round trips, and frame drawing by painting onto
// small lime bitmaps and examining the pixels. Lime marks what the drawing left untouched, so a
// pixel map shows both where the rings fall and where nothing was drawn. The frame routines also
// return the rectangle left inside, which is checked along with the picture. Tables of colours and
// frame pictures feed one parameterised test body each. The last tests read font attributes back
// from GDI and follow a start-up count through nested scopes.
constexpr TColor kBack = clLime;

const Legend kFrameLegend{{'.', kBack},         {'S', clBtnShadow}, {'H', clBtnHighlight},
                          {'D', cl3DDkShadow},  {'L', cl3DLight},   {'T', clBtnText}};

// The same byte goes into all three channels, so their order does not matter: 32 gives 0x202020.
// `value` must be from 0 to 255, or it spills into the next channel.
TColor Grey(int value) { return TColor(value | (value << 8) | (value << 16)); }

// --- colours --------------------------------------------------------------------------------------

struct HslCase {
  const char* name;
  TColor color;
  int hue, saturation, luminance;
};

class HslOf : public ::testing::TestWithParam<HslCase> {};

TEST_P(HslOf, ComesOutOnThe240Scale) {
  const HslCase& c = GetParam();
  const THsl240 hsl = ColorToHsl240(c.color);
  EXPECT_EQ(hsl.hue, c.hue);
  EXPECT_EQ(hsl.saturation, c.saturation);
  EXPECT_EQ(hsl.luminance, c.luminance);
  EXPECT_EQ(HueOfColor(c.color), c.hue);
}

// All three values use a scale of 240 in place of degrees and per cent: lime at 120 degrees is 80,
// blue at 240 degrees is 160. A pure colour lies midway between black and white, at luminance 120.
// White and black have no hue, which is reported as 0.
INSTANTIATE_TEST_SUITE_P(Colors, HslOf,
                         ::testing::Values(HslCase{"red", clRed, 0, 240, 120}, HslCase{"white", clWhite, 0, 0, 240},
                                           HslCase{"black", clBlack, 0, 0, 0}, HslCase{"lime", clLime, 80, 240, 120},
                                           HslCase{"blue", clBlue, 160, 240, 120}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExColors, HslToColorGivesPureRedAndBackTheSameColour) {
  EXPECT_EQ(Hsl240ToColor(0, 240, 120), clRed);
  for (TColor color : {clRed, clLime, clBlue, clWhite, clBlack, clGray, TColor(0x336699)}) {
    const THsl240 hsl = ColorToHsl240(color);
    const TColor back = Hsl240ToColor(hsl.hue, hsl.saturation, hsl.luminance);
    // The 240 scale (and hues read over 239) lose a little: each channel stays within a few steps.
    for (int shift : {0, 8, 16}) EXPECT_NEAR(int((back >> shift) & 0xFF), int((color >> shift) & 0xFF), 5) << std::hex << color;
  }
}

TEST(ExColors, SystemColoursAreResolvedBeforeTheArithmetic) {
  // clBtnFace is a reference into the system colours, not an RGB value, so the results for it are
  // compared with those for the resolved colour. The last check rules out a DarkenBy that merely
  // returns its input.
  const TColor face = TColor(ColorToRGB(clBtnFace));
  EXPECT_EQ(ColorToHsl240(clBtnFace).luminance, ColorToHsl240(face).luminance);
  EXPECT_EQ(DarkenBy(clBtnFace, 50), DarkenBy(face, 50));
  EXPECT_NE(DarkenBy(clBtnFace, 50), face);
}

TEST(ExColors, DarkeningBelowZeroIsBlackAndLighteningPast240IsWhite) {
  const TColor dark = Grey(32);  // luminance 30
  // 32 * 240 / 255 is about 30.1, hence 30; darkening by 50 would give -20 and is held at 0. It is
  // an ASSERT because the next check needs a luminance below 50.
  ASSERT_EQ(ColorToHsl240(dark).luminance, 30);
  EXPECT_EQ(DarkenBy(dark, 50), clBlack);
  const TColor light = Grey(200);  // luminance 188: 288 is cut to 255
  EXPECT_EQ(LightenBy(light, 100), clWhite);
  EXPECT_EQ(ColorToHsl240(LightenBy(Grey(106), 20)).luminance, 120);
}

TEST(ExColors, ShiftByZeroKeepsASystemColourReference) {
  // A shift of zero returns the reference itself, still tied to the system colour, instead of the
  // RGB value it stands for now. Negative shifts go the way of DarkenBy with the sign dropped,
  // positive ones that of LightenBy.
  EXPECT_EQ(ShiftLuminance(clBtnFace, 0), clBtnFace);
  EXPECT_EQ(ShiftLuminance(clBtnFace, -50), DarkenBy(clBtnFace, 50));
  EXPECT_EQ(ShiftLuminance(clBtnFace, 30), LightenBy(clBtnFace, 30));
}

TEST(ExColors, NearlyEqualWhenLuminancesDifferByLessThan60) {
  // Greys of luminance 100, 159 and 160.
  ASSERT_EQ(ColorToHsl240(Grey(106)).luminance, 100);
  ASSERT_EQ(ColorToHsl240(Grey(169)).luminance, 159);
  ASSERT_EQ(ColorToHsl240(Grey(170)).luminance, 160);
  // The limit is exclusive: 159 - 100 = 59 passes and 160 - 100 = 60 does not.
  EXPECT_TRUE(ColorsNearlyEqual(Grey(106), Grey(169)));
  EXPECT_FALSE(ColorsNearlyEqual(Grey(106), Grey(170)));
  EXPECT_FALSE(ColorsNearlyEqual(clRed, clLime));  // same luminance, hues far apart
}

// --- rings and frames -----------------------------------------------------------------------------

TEST(ExFrames, BevelRingsOnLeftAndTopMoveOnlyThoseEdges) {
  TBitmap bitmap;
  Fill(bitmap, 20, 10, kBack);
  const TRect inner = PaintBevelRings(bitmap.Canvas(), TRect{0, 0, 20, 10}, clBtnShadow, clBtnHighlight, 3, {sdLeft, sdTop});
  EXPECT_EQ(inner.left, 3);
  EXPECT_EQ(inner.top, 3);
  EXPECT_EQ(inner.right, 20);
  EXPECT_EQ(inner.bottom, 10);
  std::vector<std::string> rows;
  for (int y = 0; y < 10; ++y) rows.push_back(y < 3 ? std::string(20, 'S') : "SSS" + std::string(17, '.'));
  EXPECT_EQ(Map(bitmap, kFrameLegend), Expect(rows, kFrameLegend));
}

TEST(ExFrames, NoneDrawsNothingAndKeepsTheRectangle) {
  TBitmap bitmap;
  Fill(bitmap, 20, 10, kBack);
  const TRect inner = PaintFrameStyleSides(bitmap.Canvas(), TRect{0, 0, 20, 10}, fsNone, kAllSides);
  EXPECT_EQ(inner.left, 0);
  EXPECT_EQ(inner.right, 20);
  EXPECT_EQ(Count(bitmap, kBack), 200);
}

// Every style, in system colours and tinted, leaves the rectangle moved in by its frame width on
// the framed sides only.
TEST(ExFrames, EveryStyleReturnsTheRectangleInsideItsRings) {
  // The loop relies on the frame styles being numbered without gaps from fsNone to fsFlatBold; a
  // style added after fsFlatBold would be left out.
  for (int s = fsNone; s <= fsFlatBold; ++s) {
    const auto style = TFrameStyle(s);
    for (TSides sides : {kAllSides, TSides{sdBottom}, TSides{sdLeft, sdRight}}) {
      // A style 2 pixels wide turns {2, 3, 30, 20} into {4, 5, 28, 18} on all sides, but into {2,
      // 3, 30, 18} with the bottom alone.
      const TRect expected = InsetSides(TRect{2, 3, 30, 20}, FrameStyleWidth(style, 1), sides);
      TBitmap bitmap;
      Fill(bitmap, 32, 24, kBack);
      // Both variants paint the same bitmap, one over the other, so the counts after the loop
      // cover the pixels touched by either.
      for (bool tinted : {false, true}) {
        const TRect inner = tinted ? PaintTintedFrameStyleSides(bitmap.Canvas(), TRect{2, 3, 30, 20}, clBtnFace, sides, style)
                                   : PaintFrameStyleSides(bitmap.Canvas(), TRect{2, 3, 30, 20}, style, sides);
        EXPECT_EQ(inner, expected) << "style " << s << (tinted ? " tinted" : "");
      }
      // Nothing is drawn inside the returned rectangle or outside the given one.
      const int outside = 32 * 24 - 28 * 17;
      const int inside = (expected.right - expected.left) * (expected.bottom - expected.top);
      EXPECT_EQ(Count(bitmap, kBack, expected), inside) << "style " << s;
      // The area outside is 768 - 476 = 292 pixels. The total may exceed the sum, because pixels
      // of the frame band that the rings leave unpainted count too; with a fully painted band, one
      // stray pixel outside fails the check.
      EXPECT_GE(Count(bitmap, kBack), outside + inside) << "style " << s;
    }
  }
}

struct FrameCase {
  const char* name;
  TFrameStyle style;
  std::vector<std::string> rows;
};

class FramePixels : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FramePixels, RingsLandOnTheirPixels) {
  const FrameCase& c = GetParam();
  TBitmap bitmap;
  Fill(bitmap, 20, 10, kBack);
  const TRect inner = PaintFrameStyle(bitmap.Canvas(), TRect{0, 0, 20, 10}, c.style);
  EXPECT_EQ(inner.left, 2);
  EXPECT_EQ(inner.bottom, 8);
  EXPECT_EQ(Map(bitmap, kFrameLegend), Expect(c.rows, kFrameLegend));
}

const std::string kDots16(16, '.');

// Each picture is ten rows of twenty letters. The right and bottom lines own the corners they
// share with the other two: the first row of the groove ends in H, and its last row is H from end
// to end.
INSTANTIATE_TEST_SUITE_P(
    Styles, FramePixels,
    ::testing::Values(
        // An etched line: shadow outside on the left and top, highlight outside on the right and bottom.
        FrameCase{"groove", fsGroove,
                  {"SSSSSSSSSSSSSSSSSSSH", "SHHHHHHHHHHHHHHHHHSH", "SH" + kDots16 + "SH", "SH" + kDots16 + "SH",
                   "SH" + kDots16 + "SH", "SH" + kDots16 + "SH", "SH" + kDots16 + "SH", "SH" + kDots16 + "SH",
                   "SSSSSSSSSSSSSSSSSSSH", "HHHHHHHHHHHHHHHHHHHH"}},
        FrameCase{"lowered", fsLowered,
                  {"SSSSSSSSSSSSSSSSSSSH", "SDDDDDDDDDDDDDDDDDLH", "SD" + kDots16 + "LH", "SD" + kDots16 + "LH",
                   "SD" + kDots16 + "LH", "SD" + kDots16 + "LH", "SD" + kDots16 + "LH", "SD" + kDots16 + "LH",
                   "SLLLLLLLLLLLLLLLLLLH", "HHHHHHHHHHHHHHHHHHHH"}},
        FrameCase{"flatbold", fsFlatBold,
                  {std::string(20, 'S'), std::string(20, 'S'), "SS" + kDots16 + "SS", "SS" + kDots16 + "SS",
                   "SS" + kDots16 + "SS", "SS" + kDots16 + "SS", "SS" + kDots16 + "SS", "SS" + kDots16 + "SS",
                   std::string(20, 'S'), std::string(20, 'S')}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExFrames, GrooveOnTheBottomAloneEndsCleanly) {
  TBitmap bitmap;
  Fill(bitmap, 8, 4, kBack);
  const TRect inner = PaintFrameStyleSides(bitmap.Canvas(), TRect{0, 0, 8, 4}, fsGroove, {sdBottom});
  EXPECT_EQ(inner.bottom, 2);
  EXPECT_EQ(inner.top, 0);
  EXPECT_EQ(Map(bitmap, kFrameLegend), Expect({"........", "........", "SSSSSSSS", "HHHHHHHH"}, kFrameLegend));
}

TEST(ExFrames, DottedFocusRectangleSetsEverySecondEdgePixel) {
  TBitmap bitmap;
  Fill(bitmap, 7, 5, kBack);
  const TRect inner = PaintDottedFocusRect(bitmap.Canvas(), TRect{0, 0, 7, 5});
  EXPECT_EQ(inner.left, 1);
  EXPECT_EQ(inner.bottom, 4);
  const Legend legend{{'.', kBack}, {'#', clBtnText}};
  // On the edge, the pixels set are those where x + y is odd: (1, 0) and (0, 1), but not (0, 0) or
  // (0, 2). At 7 x 5 this leaves all four corners clear.
  EXPECT_EQ(Map(bitmap, legend), Expect({".#.#.#.", "#.....#", ".......", "#.....#", ".#.#.#."}, legend));
}

TEST(ExFrames, DropArrowIsASmallDownwardTriangle) {
  TBitmap bitmap;
  Fill(bitmap, 12, 12, kBack);
  PaintDropArrow(bitmap.Canvas(), TRect{0, 0, 12, 12}, {});
  const Legend legend{{'.', kBack}, {'#', clBtnText}};
  const std::string map = Map(bitmap, legend);
  // Rows widen upward from the tip at (6, 7).
  std::vector<int> widths;
  // Each map row is 12 letters and a line break, so row y starts at y * 13.
  for (int y = 0; y < 12; ++y) widths.push_back(int(std::count(map.begin() + y * 13, map.begin() + y * 13 + 12, '#')));
  EXPECT_GT(widths[3], widths[6]) << map;
  EXPECT_GT(widths[6], 0) << map;
  EXPECT_EQ(widths[9], 0) << map;
  EXPECT_EQ(bitmap.Canvas()->Brush()->Color(), kBack);  // the brush colour comes back
}

// --- fonts and themes -----------------------------------------------------------------------------

class ExFonts : public testsupport::GuiTest {};

TEST_F(ExFonts, RasterFacesAreNotTrueTypeAndVerdanaIs) {
  struct Case {
    const char* face;
    bool trueType;
  };
  for (const Case& c : {Case{"Fixedsys", false}, Case{"MS Sans Serif", false}, Case{"Verdana", true}}) {
    TFont font;
    font.SetName(c.face);
    EXPECT_EQ(IsTrueTypeFont(&font), c.trueType) << c.face;
  }
}

TEST_F(ExFonts, AngledFontCarriesTheEscapementAndTheStyle) {
  TFont font;
  font.SetName("Verdana");
  font.SetHeight(-20);
  font.SetStyle({fsBold, fsUnderline});
  HFONT angled = CreateAngledFont(&font, 45);
  LOGFONT description{};
  // GetObject returns the number of bytes written; had it failed, the checks below would read the
  // zeroed structure.
  ASSERT_EQ(GetObject(angled, sizeof description, &description), int(sizeof description));
  // Escapement is in tenths of a degree, so 45 degrees becomes 450.
  EXPECT_EQ(description.lfEscapement, 450);
  EXPECT_EQ(description.lfOrientation, 0);
  EXPECT_EQ(description.lfHeight, -20);
  EXPECT_EQ(description.lfWeight, 700);
  EXPECT_TRUE(description.lfUnderline);
  EXPECT_FALSE(description.lfItalic);
  EXPECT_STREQ(description.lfFaceName, "Verdana");
  DeleteObject(angled);
}

TEST(ExThemes, VisualStylesAreNeverActiveAndStartUpIsCounted) {
  EXPECT_FALSE(ExThemeServices().ThemesActive());
  // The count may already be above zero here, so the later checks are relative to it. Each scope
  // adds one when it is built and takes it back when the block ends, which gives before + 2 while
  // both are alive.
  const int before = ExUnitsStartCount();
  {
    ExUnitsScope outer;
    ExUnitsScope inner;
    EXPECT_EQ(ExUnitsStartCount(), before + 2);
    EXPECT_FALSE(ExThemeServices().ThemesActive());
    EXPECT_FALSE(ExThemeServices().DrawElement(nullptr, TThemedElement::PushButton, TThemedState::Hot, RECT{0, 0, 4, 4}));
  }
  EXPECT_EQ(ExUnitsStartCount(), before);
  FinishExUnits();  // an exit without a start-up changes nothing
  EXPECT_EQ(ExUnitsStartCount(), before);
}

}  // namespace
}  // namespace extest
