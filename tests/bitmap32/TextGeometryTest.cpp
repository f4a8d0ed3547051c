// TBitmap32's whole-bitmap geometry (roll, flips, quarter turns, tiles) and its text.
#include <gtest/gtest.h>

#include "Bitmap32TestSupport.h"
#include "vcl/Colors.h"
#include "vcl/GraphicsObjects.h"
#include "win32/Fonts.h"
#include "win32/Gdi.h"

namespace bmp32test {
namespace {

using namespace Bmp32;
using Rows = std::vector<std::vector<TColor32>>;

// Roll's fill colour, unlike any of the pixel values 1 to 8, so a filled pixel cannot pass for a
// moved one.
constexpr TColor32 C = 0xFFC0FFEE;

TEST(GeometryTest, QuarterTurnsAndFlips) {
  const Rows source{{1, 2, 3}, {4, 5, 6}};
  struct Case {
    const char* name;
    // With a null target the bitmap is changed in place; otherwise the result goes to the target
    // and the source must stay as it was.
    void (TBitmap32::*operation)(TBitmap32*);
    Rows expected;
  };
  const Case cases[] = {
      {"Rotate90", &TBitmap32::Rotate90, {{4, 1}, {5, 2}, {6, 3}}},  // the old top left at the top right
      {"Rotate270", &TBitmap32::Rotate270, {{3, 6}, {2, 5}, {1, 4}}},
      {"Rotate180", &TBitmap32::Rotate180, {{6, 5, 4}, {3, 2, 1}}},
      {"FlipHorz", &TBitmap32::FlipHorz, {{3, 2, 1}, {6, 5, 4}}},
      {"FlipVert", &TBitmap32::FlipVert, {{4, 5, 6}, {1, 2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap32 inPlace;
    SetPixels(inPlace, source);
    // Settings other than the defaults, because a quarter turn in place also changes the size from
    // 3 by 2 to 2 by 3 and could easily reset them.
    inPlace.SetDrawMode(dmBlend);
    inPlace.SetOuterColor(7);
    EventCounter events(inPlace);
    (inPlace.*c.operation)(nullptr);
    EXPECT_EQ(Pixels(inPlace), c.expected);
    EXPECT_EQ(inPlace.DrawMode(), dmBlend);  // a turn keeps the settings
    EXPECT_EQ(inPlace.OuterColor(), 7u);
    EXPECT_GE(events.changes, 1);

    // The target starts without a size, so the operation has to give it the turned dimensions
    // itself.
    TBitmap32 from, into;
    SetPixels(from, source);
    EventCounter intoEvents(into);
    (from.*c.operation)(&into);
    EXPECT_EQ(Pixels(into), c.expected);
    EXPECT_EQ(Pixels(from), source);
    EXPECT_GE(intoEvents.changes, 1);
  }
}

TEST(GeometryTest, RollCarriesPixelsAcrossRowEndsAndFills) {
  const Rows source{{1, 2, 3, 4}, {5, 6, 7, 8}};
  struct Case {
    int dx, dy;
    bool fill;
    Rows expected;
  };
  // The pixels move as one run by dy * 4 + dx places. For (1, 1) that is 5, so value 1 goes from
  // index 0 to index 5, which is row 1, column 1; row 0 and column 0 are then filled. Without a
  // fill, vacated pixels keep their old values. A shift wider than the bitmap moves nothing, but
  // still fills everything when asked to.
  const Case cases[] = {
      {1, 0, true, {{C, 1, 2, 3}, {C, 5, 6, 7}}},  // the last of row 0 went to row 1, then column 0 filled
      {1, 0, false, {{1, 1, 2, 3}, {4, 5, 6, 7}}},
      {-1, 0, true, {{2, 3, 4, C}, {6, 7, 8, C}}},
      {0, 1, true, {{C, C, C, C}, {1, 2, 3, 4}}},
      {0, -1, false, {{5, 6, 7, 8}, {5, 6, 7, 8}}},
      {5, 0, true, {{C, C, C, C}, {C, C, C, C}}},
      {5, 0, false, {{1, 2, 3, 4}, {5, 6, 7, 8}}},
      {1, 1, true, {{C, C, C, C}, {C, 1, 2, 3}}},
      {0, 0, true, {{1, 2, 3, 4}, {5, 6, 7, 8}}},
  };
  for (const Case& c : cases) {
    TBitmap32 bitmap;
    SetPixels(bitmap, source);
    bitmap.Roll(c.dx, c.dy, c.fill, C);
    EXPECT_EQ(Pixels(bitmap), c.expected) << c.dx << "," << c.dy << (c.fill ? " filled" : "");
  }
}

TEST(GeometryTest, TileToDrawsTheStretchedBitmapOntoADeviceContext) {
  TBitmap32 source;
  SetPixels(source, {{0xFF0000FF, 0xFF00FF00}});
  TBitmap32 target;
  target.SetSize(6, 2);
  target.Clear(0xFF000000);
  // The target rectangle is four columns wide and the source two, so each source pixel covers two
  // columns, and columns 0 and 5 must keep the background.
  source.TileTo(target.Handle(), TRect{1, 0, 5, 2}, source.BoundsRect());
  for (int y = 0; y < 2; ++y) {
    std::vector<TColor32> row(target.ScanLine(y), target.ScanLine(y) + 6);
    // Only the colour is compared, since GDI makes no promise about the alpha byte when it draws
    // on a device context.
    for (auto& pixel : row) pixel &= 0xFFFFFF;
    EXPECT_EQ(row, (std::vector<TColor32>{0, 0xFF, 0xFF, 0xFF00, 0xFF00, 0}));
  }
}

class TextTest : public ::testing::Test {
 protected:
  static constexpr const char* kPinnedFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
  // Extents depend on the font file, so each test runs with the same one. A fatal failure here
  // makes gtest skip the test body.
  void SetUp() override { ASSERT_TRUE(platform::SetFontOverride(kPinnedFont)) << "fonts-liberation is missing"; }
  void TearDown() override { platform::SetFontOverride(""); }

  // The smallest rectangle around the pixels that are not `background`.
  static TRect Ink(const TBitmap32& bitmap, TColor32 background) {
    // Starts inside out, so a bitmap without ink returns left greater than right, and right 0.
    // Callers use this to tell that nothing was drawn. Right and bottom are exclusive.
    TRect ink{bitmap.Width(), bitmap.Height(), 0, 0};
    for (int y = 0; y < bitmap.Height(); ++y) {
      for (int x = 0; x < bitmap.Width(); ++x) {
        if (bitmap.GetPixel(x, y) == background) continue;
        ink.left = std::min<LONG>(ink.left, x);
        ink.top = std::min<LONG>(ink.top, y);
        ink.right = std::max<LONG>(ink.right, x + 1);
        ink.bottom = std::max<LONG>(ink.bottom, y + 1);
      }
    }
    return ink;
  }
};

TEST_F(TextTest, MeasuresWithoutADeviceContext) {
  TBitmap32 neverSized;
  // In GDI a negative height asks for the character height without internal leading.
  neverSized.Font()->SetHeight(-20);
  const TSize measured = neverSized.TextExtent("Tarnwick");
  EXPECT_GT(measured.cx, 40);
  EXPECT_GT(measured.cy, 15);
  EXPECT_EQ(neverSized.TextWidth("Tarnwick"), measured.cx);

  TBitmap32 sized;
  sized.SetSize(10, 10);
  sized.Font()->SetHeight(-20);
  // Measuring must not depend on whether the bitmap has pixels, so both extents have to be equal.
  EXPECT_EQ(sized.TextExtent("Tarnwick").cx, measured.cx);
  EXPECT_EQ(sized.TextHeight("Tarnwick"), measured.cy);
}

TEST_F(TextTest, TextoutInksOnlyInsideItsExtent) {
  TBitmap32 bitmap;
  bitmap.SetSize(120, 40);
  bitmap.Clear(0xFF000000);
  bitmap.Font()->SetHeight(-16);
  bitmap.Font()->SetColor(clWhite);
  EventCounter events(bitmap);
  const TSize extent = bitmap.TextExtent("Hello");
  bitmap.Textout(7, 5, "Hello");
  // Exactly one: measuring signals nothing, and drawing signals once, not once per letter.
  EXPECT_EQ(events.changes, 1);
  const TRect ink = Ink(bitmap, 0xFF000000);
  ASSERT_LT(ink.left, ink.right) << "no text drawn";
  EXPECT_GE(ink.left, 7);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.right, 7 + extent.cx);
  EXPECT_LE(ink.bottom, 5 + extent.cy);

  // Clipped text stays inside its rectangle.
  bitmap.Clear(0xFF000000);
  // The rectangle is 13 by 7 pixels, smaller than the word at this font height, so the clip really
  // has to cut.
  bitmap.Textout(7, 5, TRect{7, 5, 20, 12}, "Hello");
  const TRect clipped = Ink(bitmap, 0xFF000000);
  EXPECT_GE(clipped.left, 7);
  EXPECT_LE(clipped.right, 20);
  EXPECT_LE(clipped.bottom, 12);
}

TEST_F(TextTest, RenderTextBlendsCoverageAndConstrainsItsLevel) {
  // Each call renders onto a fresh black bitmap, so the results differ by level alone.
  const auto render = [](int level) {
    auto bitmap = std::make_unique<TBitmap32>();
    bitmap->SetSize(80, 30);
    bitmap->Clear(0xFF000000);
    bitmap->Font()->SetHeight(-14);
    bitmap->RenderText(3, 2, "Wave", level, 0xFFFF0000);
    return bitmap;
  };
  const auto level0 = render(0);
  const auto level2 = render(2);
  const auto level4 = render(4);
  // Levels outside 0 to 4 are pulled to the nearest end: -1 renders as 0 and 9 as 4.
  EXPECT_EQ(Pixels(*render(-1)), Pixels(*level0));
  EXPECT_EQ(Pixels(*render(9)), Pixels(*level4));
  for (const TBitmap32* bitmap : {level0.get(), level2.get(), level4.get()}) {
    const TRect ink = Ink(*bitmap, 0xFF000000);
    ASSERT_LT(ink.left, ink.right) << "no text rendered";
    EXPECT_GE(ink.left, 3);
    EXPECT_GE(ink.top, 2);
    // Red text over black: only the red channel (and the blended alpha) moves.
    bool sawFullRed = false;
    for (int y = 0; y < bitmap->Height(); ++y) {
      for (int x = 0; x < bitmap->Width(); ++x) {
        const TColor32 pixel = bitmap->GetPixel(x, y);
        // The low 16 bits are green and blue.
        EXPECT_EQ(pixel & 0xFFFF, 0u);
        sawFullRed = sawFullRed || RedComponent(pixel) >= 0xF0;
      }
    }
    EXPECT_TRUE(sawFullRed);
  }

  // A transparent colour draws nothing.
  TBitmap32 bitmap;
  bitmap.SetSize(20, 20);
  bitmap.Clear(0xFF000000);
  bitmap.RenderText(0, 0, "W", 2, 0x00FF0000);
  // Any inked pixel would raise right to at least 1, so 0 means that none was touched.
  EXPECT_EQ(Ink(bitmap, 0xFF000000).right, 0);
}

}  // namespace
}  // namespace bmp32test
