// Glyph and caption placement of buttons, and what the drawing routines put where.
#include <gtest/gtest.h>

#include "skin/controls/ButtonLayout.h"
#include "skintest/DrawSupport.h"
#include "testsupport/GuiTest.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"

namespace {

using SkinControls::CalcButtonLayout;
using SkinControls::TspButtonPlaces;

// With margin -1 glyph, spacing and text are centred as one block: side by side 16 + 4 + 30 = 50,
// so it starts 25 left of cx, and stacked 12 + 4 + 10 = 26, so 13 above cy. On the other axis each
// part is centred alone, the glyph at y 40 - 6 = 34 and the text at 40 - 5 = 35. A margin of 3
// pins the glyph to its own side instead, at x 10 + 3 = 13 for the left layout.
TEST(ButtonLayout, FourLayoutsCentredOrAtAMargin) {
  // R 10,20 - 110,60: cx 60, cy 40; glyph 16 x 12, text 30 x 10, spacing 4.
  const TRect r = Rect(10, 20, 110, 60);
  struct Case {
    TspButtonLayout layout;
    int margin;
    TspButtonPlaces want;  // TextX, TextY, GlyphX, GlyphY
  } cases[] = {
      {blGlyphLeft, -1, {60 + 25 - 30, 35, 60 - 25, 34}},
      {blGlyphRight, -1, {35, 35, 60 + 25 - 16, 34}},
      {blGlyphTop, -1, {45, 40 + 13 - 10, 52, 40 - 13}},
      {blGlyphBottom, -1, {45, 27, 52, 40 + 13 - 12}},
      {blGlyphLeft, 3, {13 + 16 + 4, 35, 13, 34}},
      {blGlyphRight, 3, {110 - 16 - 3 - 4 - 30, 35, 110 - 16 - 3, 34}},
      {blGlyphTop, 3, {45, 23 + 12 + 4, 52, 23}},
      {blGlyphBottom, 3, {45, 60 - 12 - 3 - 4 - 10, 52, 60 - 12 - 3}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CalcButtonLayout(c.layout, r, 16, 12, 30, 10, 4, c.margin), c.want)
        << "layout " << c.layout << " margin " << c.margin;
  }
}

class ButtonDrawing : public testsupport::GuiTest {
 protected:
  // The application scope is created after the base set-up and before the first bitmap. TearDown
  // goes the opposite way, so the bitmap is gone before the scope ends.
  void SetUp() override {
    GuiTest::SetUp();
    scope_ = std::make_unique<ApplicationScope>();
    bitmap = skintest::SolidBitmap(60, 40, TColor(0xFFFFFF));
  }
  void TearDown() override {
    bitmap.reset();
    scope_.reset();
    GuiTest::TearDown();
  }
  std::unique_ptr<TBitmap> bitmap;

 private:
  std::unique_ptr<ApplicationScope> scope_;
};

// The bar covers (2, 2) to (58, 38) with the far edges excluded, so 57, 37 is its last pixel. The
// probes sit on both sides of each of those two corners.
TEST_F(ButtonDrawing, AColourBarWithoutImageOrCaptionFillsTheRectangleInsetByTwo) {
  SkinControls::DrawImageAndText(bitmap->Canvas(), Rect(0, 0, 60, 40), -1, 1, blGlyphLeft, "", -1, nullptr, false,
                                 true, true, TColor(0x0000FF));
  EXPECT_EQ(skintest::PixelOf(*bitmap, 1, 1), TColor(0xFFFFFF));
  EXPECT_EQ(skintest::PixelOf(*bitmap, 2, 2), TColor(0x0000FF));
  EXPECT_EQ(skintest::PixelOf(*bitmap, 57, 37), TColor(0x0000FF));
  EXPECT_EQ(skintest::PixelOf(*bitmap, 58, 38), TColor(0xFFFFFF));
}

TEST_F(ButtonDrawing, AStripGlyphGoesWhereTheLayoutSaysAndTheDownFlagShiftsIt) {
  // A strip of two 8 x 6 glyphs, red and green; each glyph's bottom-left pixel is its key colour.
  auto strip = skintest::SolidBitmap(16, 6, TColor(0x0000FF));
  // Only the right cell is repainted. Its bottom-left pixel is then made white, since a green key
  // colour would make the whole glyph transparent.
  strip->Canvas()->Brush()->SetColor(TColor(0x00FF00));
  strip->Canvas()->FillRect(Rect(8, 0, 16, 6));
  strip->Canvas()->SetPixels(8, 5, TColor(0xFFFFFF));
  for (bool down : {false, true}) {
    // A fresh bitmap for each pass, or the glyph of the first pass would still lie under the
    // shifted one.
    bitmap = skintest::SolidBitmap(60, 40, TColor(0xFFFFFF));
    SkinControls::DrawStripGlyphAndText(bitmap->Canvas(), Rect(0, 0, 60, 40), 5, 2, blGlyphLeft, "", strip.get(), 2,
                                        2, down, false, clNone);
    // Margin 5 gives x, and half the glyph height of 6 above the middle gives y 20 - 3 = 17. The
    // down flag adds one to both.
    const int x = 5 + (down ? 1 : 0), y = 20 - 3 + (down ? 1 : 0);
    EXPECT_EQ(skintest::PixelOf(*bitmap, x, y), TColor(0x00FF00)) << "down " << down;
    EXPECT_EQ(skintest::PixelOf(*bitmap, x + 7, y + 5), TColor(0x00FF00)) << "down " << down;
    EXPECT_EQ(skintest::PixelOf(*bitmap, x - 1, y), TColor(0xFFFFFF)) << "down " << down;
    EXPECT_EQ(skintest::PixelOf(*bitmap, x + 8, y), TColor(0xFFFFFF)) << "down " << down;
  }
}

// The call with the missing image comes first because both calls draw on the same bitmap. The
// valid index then puts the 16 x 16 image around (30, 20), from (22, 12) to (37, 27).
TEST_F(ButtonDrawing, AnImageIndexBeyondTheListLaysOutTheTextAlone) {
  TImageList images(nullptr);
  images.SetWidth(16);
  images.SetHeight(16);
  auto glyph = skintest::SolidBitmap(16, 16, TColor(0x00FF00));
  images.Add(glyph.get(), nullptr);
  // Index 1 is beyond the list: no image, and the text is centred alone.
  SkinControls::DrawImageAndText(bitmap->Canvas(), Rect(0, 0, 60, 40), -1, 0, blGlyphLeft, "", 1, &images, false,
                                 true, false, clNone);
  EXPECT_EQ(skintest::InkMap(*bitmap, TColor(0x00FF00)).find('#'), std::string::npos);
  SkinControls::DrawImageAndText(bitmap->Canvas(), Rect(0, 0, 60, 40), -1, 0, blGlyphLeft, "", 0, &images, false,
                                 true, false, clNone);
  EXPECT_EQ(skintest::PixelOf(*bitmap, 30 - 8, 20 - 8), TColor(0x00FF00));
  EXPECT_EQ(skintest::PixelOf(*bitmap, 30 + 7, 20 + 7), TColor(0x00FF00));
}

}  // namespace
