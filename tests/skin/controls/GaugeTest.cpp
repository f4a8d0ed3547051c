// The skinned gauge on a test form: the progress part and the percentage in both looks and
// orientations, the value rules, the skin stretched to the form's size, and a skin freed first.
#include <gtest/gtest.h>

#include <memory>

#include "skin/draw/StylePainter.h"
#include "skin/controls/Gauge.h"
#include "skin/data/ControlRecords.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"

namespace gaugetest {

using skintest::PixelAt;
using skintest::Rgb;

constexpr TColor kRed = TColor(0x0000FF), kGreen = TColor(0x00FF00), kBlue = TColor(0xFF0000);

// Holds two ways of measuring a captured gauge, by the length of its fill and by the box around
// its text, and a skin record whose progress piece has marked ends.
class Gauges : public skintest::ControlTest {
 protected:
  // Columns (rows when vertical) of the default look's progress fill along the gauge's middle.
  static int Filled(const std::shared_ptr<platform::gdi::Surface>& pixels, bool vertical) {
    // The scan runs 3 pixels in from the top, or from the left edge when vertical, so text drawn
    // further in doesn't lower the count.
    int n = 0;
    const int length = vertical ? pixels->height() : pixels->width();
    for (int i = 0; i < length; ++i) {
      const int x = vertical ? 3 : i, y = vertical ? i : 3;
      n += PixelAt(pixels, x, y) == StylePainter::kHotFill;
    }
    return n;
  }
  // The bounding box of dark (text) pixels.
  static TRect Ink(const std::shared_ptr<platform::gdi::Surface>& pixels) {
    // The box starts inside out. If no dark pixel is found, right stays at -1, below left, and the
    // tests' comparison of the two fails.
    TRect box{pixels->width(), pixels->height(), -1, -1};
    // The outermost pixels are skipped, so a dark border is not taken for text.
    for (int y = 1; y < pixels->height() - 1; ++y)
      for (int x = 1; x < pixels->width() - 1; ++x) {
        const TColor c = PixelAt(pixels, x, y);
        if ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) > 200) continue;
        box.left = std::min<int>(box.left, x);
        box.top = std::min<int>(box.top, y);
        // Right and bottom are one past the last dark pixel, as in other TRects.
        box.right = std::max<int>(box.right, x + 1);
        box.bottom = std::max<int>(box.bottom, y + 1);
      }
    return box;
  }
  // A gauge record of a 60 x 16 red face whose progress part (area 3..57 x 3..13) is green with a
  // blue first and last column.
  TspDataSkinGaugeControl* SkinRecord() {
    auto picture = skintest::SolidBitmap(100, 40, kRed);
    picture->Canvas()->Brush()->SetColor(kGreen);
    // The progress piece is 20 x 10 and lies outside the face. The blue columns at its ends, x =
    // 60 and x = 79, show whether the ends keep their width when the green is stretched.
    picture->Canvas()->FillRect(Rect(60, 0, 80, 10));
    picture->Canvas()->Brush()->SetColor(kBlue);
    picture->Canvas()->FillRect(Rect(60, 0, 61, 10));
    picture->Canvas()->FillRect(Rect(79, 0, 80, 10));
    skin.AddPicture(std::move(picture));
    auto* r = skin.AddControl<TspDataSkinGaugeControl>("gauge");
    r->pictureindex = 0;
    r->maskpictureindex = -1;
    r->cursorindex = -1;
    r->skinrect = Rect(0, 0, 60, 16);
    // The face may be stretched between 4 and 56; the 4 columns at either end keep their width.
    r->lefttoppoint = Point(4, 0);
    r->righttoppoint = Point(56, 0);
    r->clientrect = Rect(4, 4, 56, 12);
    r->progressarea = Rect(3, 3, 57, 13);
    r->progressrect = Rect(60, 0, 80, 10);
    // One column at each end of the progress piece is kept as it is, exactly the blue ones.
    r->beginoffset = 1;
    r->endoffset = 1;
    r->fontname = "Arial";
    r->fontheight = 11;
    r->fontcolor = clBlack;
    return r;
  }

  skintest::MemorySkin skin;
};

TEST_F(Gauges, ANewGaugeHasItsDefaults) {
  auto* g = new TspSkinGauge(Form());
  // The default name is the one SkinRecord() uses, so the skinned tests need not set it.
  EXPECT_EQ(g->SkinDataName(), "gauge");
  EXPECT_EQ(g->Value(), 50);
  EXPECT_EQ(g->Width(), 100);
  EXPECT_EQ(g->Height(), 20);
  EXPECT_TRUE(g->UseSkinSize);
  EXPECT_FALSE(g->ShowPercent());
  EXPECT_EQ(g->TextAlphaBlendValue(), 200);
}

TEST_F(Gauges, TheBuiltInFillAndPercentageTruncate) {
  struct Case {
    int min, max, value;
    int filled;
    const char* text;
  };
  // A gauge 100 wide has 98 columns inside its border. For 2 of 3 the fill is 98 * 2 / 3 = 65.3,
  // cut to 65, and the text 66.7, cut to 66%. The last case has an empty range, which must give
  // zero and not divide by it.
  const Case cases[] = {
      {0, 100, 0, 0, "0%"},
      {0, 3, 2, 65, "66%"},
      {0, 100, 100, 98, "100%"},
      {5, 5, 5, 0, "0%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto* g = Add<TspSkinGauge>(Bounds(10, 10, 100, 20));
    g->SetMinValue(c.min);
    g->SetMaxValue(c.max);
    g->SetValue(c.value);
    g->SetShowPercent(true);
    EXPECT_EQ(g->Text(), c.text);
    auto pixels = Capture(g);
    EXPECT_EQ(Filled(pixels, false), c.filled);
    const TRect ink = Ink(pixels);
    EXPECT_GT(ink.right, ink.left) << "the percentage shows";
    // The next case uses the same place on the form.
    delete g;
  }
}

TEST_F(Gauges, TheProgressTextRunsStraightIntoThePercentage) {
  auto* g = Add<TspSkinGauge>(Bounds(10, 10, 100, 20));
  g->SetProgressText("Pass 1: ");
  g->SetShowPercent(true);
  EXPECT_EQ(g->Text(), "50%");
  g->SetShowProgressText(true);
  // The blank before the number belongs to the progress text itself; the gauge puts nothing
  // between the two.
  EXPECT_EQ(g->Text(), "Pass 1: 50%");
  g->SetShowPercent(false);
  EXPECT_EQ(g->Text(), "Pass 1: ");
}

TEST_F(Gauges, AVerticalGaugeGrowsFromTheBottomWithItsTextRunningUpwards) {
  auto* g = Add<TspSkinGauge>(Bounds(10, 10, 30, 120));
  g->SetVertical(true);
  g->SetValue(25);
  g->SetProgressText("Analysing");
  g->SetShowProgressText(true);
  g->SetShowPercent(true);
  auto pixels = Capture(g);
  // A height of 120 leaves 118 rows inside the border, and a quarter of that is 29.5, cut to 29.
  EXPECT_EQ(Filled(pixels, true), 29);
  // Row 117 is near the bottom and filled, row 2 near the top and empty, so the fill grows
  // upwards.
  EXPECT_EQ(PixelAt(pixels, 3, 117), StylePainter::kHotFill);
  EXPECT_EQ(PixelAt(pixels, 3, 2), Rgb(clWindow));
  const TRect ink = Ink(pixels);
  EXPECT_GT(ink.bottom - ink.top, 3 * (ink.right - ink.left)) << "the text runs along the gauge";
}

TEST_F(Gauges, ValuesClampWithoutEventsAndTheSameValueDoesNothing) {
  auto* g = Add<TspSkinGauge>(Bounds(10, 10, 100, 20));
  // Paints the new gauge first, so that no update area is left over and the next check sees only
  // what SetValue causes.
  Pump();
  g->SetValue(50);
  EXPECT_FALSE(GetUpdateRect(g->Handle(), nullptr, FALSE)) << "the current value repaints nothing";
  g->SetValue(150);
  EXPECT_EQ(g->Value(), 100);
  EXPECT_TRUE(GetUpdateRect(g->Handle(), nullptr, FALSE)) << "a change waits for the next paint";
  g->SetValue(-5);
  EXPECT_EQ(g->Value(), 0);
  g->SetValue(60);
  g->SetMaxValue(40);
  EXPECT_EQ(g->Value(), 40);
  // The minimum now lies above the maximum of 40, and the value follows the limit set last.
  g->SetMinValue(45);
  EXPECT_EQ(g->Value(), 45);
}

TEST_F(Gauges, TheSkinnedProgressKeepsItsEndsAndStretchesItsMiddle) {
  SkinRecord();
  auto* g = Add<TspSkinGauge>(Bounds(10, 10, 110, 30));
  g->SetSkinData(&skin.Skin());
  g->SetValue(50);
  Pump();
  // With UseSkinSize left on, a horizontal gauge takes its height from the face, 16 for the 30
  // asked, and keeps its own width.
  EXPECT_EQ(g->Height(), 16) << "the skin's height";
  EXPECT_EQ(g->Width(), 110);
  // Area 3..107: half is 52 columns, 3..55.
  auto pixels = Capture(g);
  // The filled part has its kept ends at columns 3 and 54 and stretched green between them. Column
  // 56 is past the fill, where the red face shows.
  EXPECT_EQ(PixelAt(pixels, 3, 8), kBlue);
  EXPECT_EQ(PixelAt(pixels, 20, 8), kGreen);
  EXPECT_EQ(PixelAt(pixels, 54, 8), kBlue);
  EXPECT_EQ(PixelAt(pixels, 56, 8), kRed);
}

TEST_F(Gauges, WithoutTheSkinsSizeTheFaceIsStretchedToTheFormsSize) {
  SkinRecord();
  auto* g = Add<TspSkinGauge>(Bounds(10, 10, 120, 32));
  // Switched off before the skin is attached; otherwise the gauge would take the skin's height of
  // 16 at that point.
  g->UseSkinSize = false;
  g->SetSkinData(&skin.Skin());
  g->SetValue(100);
  Pump();
  EXPECT_EQ(g->Width(), 120);
  EXPECT_EQ(g->Height(), 32);
  auto pixels = Capture(g);
  // The 60 x 16 face doubled: its progress (3..57 x 3..13) covers 6..114 x 6..26.
  EXPECT_EQ(PixelAt(pixels, 60, 16), kGreen);
  // Row 2 is above the doubled progress area and column 117 to its right, so both show the
  // stretched face even at 100 percent.
  EXPECT_EQ(PixelAt(pixels, 60, 2), kRed);
  EXPECT_EQ(PixelAt(pixels, 117, 16), kRed);
}

TEST_F(Gauges, ASkinFreedBeforeTheGaugeLeavesItPaintingItsDefaultLook) {
  // The skin is local to this test and not the fixture's, so it can be freed while the gauge lives
  // on.
  auto owned = std::make_unique<skintest::MemorySkin>();
  auto picture = skintest::SolidBitmap(60, 16, kRed);
  owned->AddPicture(std::move(picture));
  auto* r = owned->AddControl<TspDataSkinGaugeControl>("gauge");
  r->pictureindex = 0;
  r->maskpictureindex = -1;
  r->skinrect = Rect(0, 0, 60, 16);
  auto* g = Add<TspSkinGauge>(Bounds(10, 10, 100, 20));
  g->SetSkinData(&owned->Skin());
  // At zero no progress is drawn, so the pixel checked below shows the bare face.
  g->SetValue(0);
  Pump();
  EXPECT_EQ(PixelAt(Capture(g), 30, 8), kRed);
  owned.reset();
  // The gauge must have let go of the skin by itself, as the test never calls SetSkinData again; a
  // pointer left behind would be used by the next paint.
  EXPECT_EQ(g->SkinData(), nullptr);
  g->Invalidate();
  EXPECT_EQ(PixelAt(Capture(g), 30, 8), Rgb(clWindow));
}

}  // namespace gaugetest
