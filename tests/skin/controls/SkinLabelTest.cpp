// The skinned label and the bit label: sizing to the caption or a fixed symbol count, the
// alignment, the ellipsis, the font colour and the symbols cut out of the bit label's grid.
#include <gtest/gtest.h>

#include "skin/controls/SkinLabel.h"
#include "skin/data/ControlRecords.h"
#include "skin/draw/SkinText.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "vcl/Strings.h"
#include "win32/Fonts.h"

namespace skinlabeltest {

using skintest::PixelAt;

constexpr const char* kPinnedFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
constexpr TColor kWhite = TColor(0xFFFFFF), kBlack = TColor(0), kRed = TColor(0x0000FF), kGray = TColor(0x808080);

// Pixels of `r` darker than mid-grey: the ink of black text on a light face.
int Ink(const std::shared_ptr<platform::gdi::Surface>& s, TRect r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += (PixelAt(s, x, y) & 0xFF) < 128;
  return n;
}
// The rightmost column of `r` holding ink, or -1.
int InkRight(const std::shared_ptr<platform::gdi::Surface>& s, TRect r) {
  for (int x = r.right - 1; x >= r.left; --x)
    for (int y = r.top; y < r.bottom; ++y)
      if ((PixelAt(s, x, y) & 0xFF) < 128) return x;
  return -1;
}

class SkinLabels : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::SetFontOverride(kPinnedFont)) << "fonts-liberation is missing";
    ControlTest::SetUp();
    Form()->SetColor(kGray);
    // A white 40 x 20 field in a 2-pixel black frame; beside it, the bit label's symbol grid:
    // cells of 5 x 7, each of its own colour (row 0: ten cells, row 1: one).
    auto picture = skintest::SolidBitmap(120, 40, kBlack);
    picture->Canvas()->Brush()->SetColor(kWhite);
    picture->Canvas()->FillRect(Rect(2, 2, 38, 18));
    for (int row = 0; row < 2; ++row)
      for (int k = 0; k < 10; ++k) {
        picture->Canvas()->Brush()->SetColor(CellColor(row, k));
        picture->Canvas()->FillRect(Rect(50 + 5 * k, 2 + 7 * row, 55 + 5 * k, 9 + 7 * row));
      }
    skin.AddPicture(std::move(picture));
  }
  void TearDown() override {
    ControlTest::TearDown();
    platform::SetFontOverride("");
  }
  static TColor CellColor(int row, int k) { return TColor(RGB(10 + 20 * k, 100 + 100 * row, 7)); }
  TspDataSkinLabelControl* LabelRecord(bool stretches) {
    auto* r = skin.AddControl<TspDataSkinLabelControl>("label");
    r->pictureindex = 0;
    r->maskpictureindex = -1;
    r->skinrect = Rect(0, 0, 40, 20);
    r->clientrect = Rect(2, 2, 38, 18);
    if (stretches) {
      r->lefttoppoint = TPoint{2, 2};
      r->righttoppoint = TPoint{38, 2};
      r->leftbottompoint = TPoint{2, 18};
      r->rightbottompoint = TPoint{38, 18};
      r->leftstretch = r->topstretch = r->rightstretch = r->bottomstretch = r->stretcheffect = true;
    }
    r->fontname = "Arial";
    r->fontheight = 14;
    r->fontcolor = kBlack;
    return r;
  }
  TspDataSkinBitLabelControl* BitRecord() {
    auto* r = skin.AddControl<TspDataSkinBitLabelControl>("bitlabel");
    r->pictureindex = 0;
    r->maskpictureindex = -1;
    r->skinrect = Rect(0, 0, 40, 20);
    r->clientrect = Rect(3, 4, 36, 16);
    r->lefttoppoint = TPoint{2, 2};
    r->righttoppoint = TPoint{38, 2};
    r->leftbottompoint = TPoint{2, 18};
    r->rightbottompoint = TPoint{38, 18};
    r->skintextrect = Rect(50, 2, 100, 16);
    r->symbolwidth = 5;
    r->symbolheight = 7;
    r->symbols = std::make_unique<TStringList>();
    r->symbols->Add("0123456789");
    r->symbols->Add(":");
    return r;
  }
  // The ink `text` leaves in the label's font on a white field.
  int InkOf(const std::string& text) {
    TBitmap b;
    b.SetSize(200, 30);
    b.Canvas()->Brush()->SetColor(kWhite);
    b.Canvas()->FillRect(Rect(0, 0, 200, 30));
    b.Canvas()->Font()->SetName("Arial");
    b.Canvas()->Font()->SetHeight(14);
    b.Canvas()->Font()->SetColor(kBlack);
    b.Canvas()->TextOut(2, 5, text);
    int n = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 200; ++x) n += (skintest::PixelOf(b, x, y) & 0xFF) < 128;
    return n;
  }

  skintest::MemorySkin skin;
};

TEST_F(SkinLabels, AFixedSizeRecordNeverAutoSizes) {
  LabelRecord(false);
  auto* label = Add<TspSkinLabel>(Bounds(10, 10, 75, 21));
  label->SetSkinData(&skin.Skin());
  label->SetCaption("A caption far wider than the field");
  label->SetAutoSize(true);
  Pump();
  EXPECT_FALSE(label->AutoSize());
  EXPECT_EQ(label->Width(), 40);
  // A stretching record follows the caption.
  skin.Skin().ControlRecords.clear();
  LabelRecord(true);
  auto* wide = Add<TspSkinLabel>(Bounds(10, 40, 75, 21));
  wide->SetSkinData(&skin.Skin());
  wide->SetCaption("A caption far wider than the field");
  wide->SetAutoSize(true);
  Pump();
  EXPECT_TRUE(wide->AutoSize());
  TBitmap measure;
  measure.Canvas()->Font()->SetName("Arial");
  measure.Canvas()->Font()->SetHeight(14);
  EXPECT_EQ(wide->Width(), measure.Canvas()->TextWidth(wide->Caption()) + 4);
}

TEST_F(SkinLabels, RightAlignmentSitsFlushWithTheClientRectanglesRightEdge) {
  LabelRecord(true);
  auto* label = Add<TspSkinLabel>(Bounds(10, 10, 120, 20));
  label->SetSkinData(&skin.Skin());
  label->SetCaption("Time");
  label->SetAlignment(taRightJustify);
  auto pixels = Capture();
  // The client rectangle ends at 118 in the label.
  const int right = InkRight(pixels, Rect(12, 12, 128, 28));
  EXPECT_LE(right, 10 + 117);
  EXPECT_GE(right, 10 + 115);
  label->SetAlignment(taLeftJustify);
  pixels = Capture();
  EXPECT_LT(InkRight(pixels, Rect(12, 12, 128, 28)), 10 + 60);
}

TEST_F(SkinLabels, AnEllipsisShowsAFittingPrefixOrTheDotsAlone) {
  LabelRecord(true);
  auto* label = Add<TspSkinLabel>(Bounds(10, 10, 80, 20));
  label->SetSkinData(&skin.Skin());
  label->SetCaption("Converting the second file");
  label->SetEllipsType(spetEllips);
  auto pixels = Capture();
  // What fits in the 76-pixel client: a prefix and "...".
  TBitmap measure;
  measure.Canvas()->Font()->SetName("Arial");
  measure.Canvas()->Font()->SetHeight(14);
  std::string expected = label->Caption();
  SPUtils::CorrectTextbyWidth(measure.Canvas(), expected, 76);
  ASSERT_GT(expected.size(), 3u);
  ASSERT_EQ(expected.substr(expected.size() - 3), "...");
  EXPECT_EQ(Ink(pixels, Rect(12, 12, 88, 28)), InkOf(expected));
  // Too narrow for any letter: the dots alone.
  label->SetWidth(4 + measure.Canvas()->TextWidth("...") + 2);
  pixels = Capture();
  EXPECT_EQ(Ink(pixels, Rect(12, 12, 10 + label->Width() - 2, 28)), InkOf("..."));
}

TEST_F(SkinLabels, WithoutTheSkinFontColourTheTextTakesTheDefaultFontsColour) {
  LabelRecord(true);
  auto* label = Add<TspSkinLabel>(Bounds(10, 10, 80, 20));
  label->SetSkinData(&skin.Skin());
  label->SetCaption("Red");
  label->DefaultFont()->SetColor(kRed);
  auto count = [&](auto test) {
    auto pixels = Capture();
    int n = 0;
    for (int y = 12; y < 28; ++y)
      for (int x = 12; x < 88; ++x) n += test(PixelAt(pixels, x, y));
    return n;
  };
  auto reddish = [](TColor c) { return (c & 0xFF) > 200 && ((c >> 8) & 0xFF) < 100; };
  EXPECT_EQ(count(reddish), 0);
  label->UseSkinFontColor = false;
  label->Repaint();
  EXPECT_GT(count(reddish), 10);
}

TEST_F(SkinLabels, ABitLabelOfFixLengthHoldsExactlyItsSymbolsAndMargins) {
  BitRecord();
  auto* label = Add<TspSkinBitLabel>(Bounds(10, 10, 100, 20));
  label->SetSkinData(&skin.Skin());
  label->SetAutoSize(true);
  label->SetFixLength(5);
  EXPECT_FALSE(label->AutoSize());
  // Left margin 3, five symbols of 5, right margin 40 - 36.
  EXPECT_EQ(label->Width(), 3 + 25 + 4);
  label->SetCaption("1234567");
  Pump();
  EXPECT_EQ(label->Width(), 3 + 25 + 4);
}

TEST_F(SkinLabels, ABitLabelDrawsEachCharacterFromItsRowAndColumn) {
  BitRecord();
  auto* label = Add<TspSkinBitLabel>(Bounds(10, 10, 100, 20));
  label->SetSkinData(&skin.Skin());
  label->SetCaption("12:30");
  label->SetAutoSize(true);
  auto pixels = Capture();
  // The client starts at x 3, y 4 of the label: cell i spans 3 + 5i .. 3 + 5i + 5.
  const std::pair<int, int> cells[] = {{0, 1}, {0, 2}, {1, 0}, {0, 3}, {0, 0}};
  for (int i = 0; i < 5; ++i) {
    const auto [row, k] = cells[i];
    EXPECT_EQ(PixelAt(pixels, 10 + 3 + 5 * i + 2, 10 + 4 + 3), CellColor(row, k)) << i;
  }
  // A character without a symbol leaves its cell empty and the rest in their places.
  label->SetCaption("1x3");
  pixels = Capture();
  EXPECT_EQ(PixelAt(pixels, 10 + 3 + 2, 17), CellColor(0, 1));
  EXPECT_EQ(PixelAt(pixels, 10 + 3 + 5 + 2, 17), kWhite);
  EXPECT_EQ(PixelAt(pixels, 10 + 3 + 10 + 2, 17), CellColor(0, 3));
}

TEST_F(SkinLabels, TurningABitLabelsAutoSizeOffStillFitsTheWidthOnce) {
  BitRecord();
  auto* label = Add<TspSkinBitLabel>(Bounds(10, 10, 100, 20));
  label->SetSkinData(&skin.Skin());
  label->SetCaption("12:30");
  label->SetAutoSize(false);
  EXPECT_EQ(label->Width(), 3 + 25 + 4);
  // Later captions no longer move it.
  label->SetCaption("1");
  Pump();
  EXPECT_EQ(label->Width(), 3 + 25 + 4);
}

// A glyph strip of `colors.size()` 10 x 10 glyphs, each of one colour with a magenta bottom-left
// pixel, the colour a glyph is drawn without.
std::unique_ptr<TBitmap> Strip(std::initializer_list<TColor> colors) {
  auto strip = skintest::SolidBitmap(10 * int(colors.size()), 10, kRed);
  int i = 0;
  for (TColor c : colors) {
    strip->Canvas()->Brush()->SetColor(c);
    strip->Canvas()->FillRect(Rect(10 * i, 0, 10 * i + 10, 10));
    strip->Canvas()->SetPixels(10 * i, 9, TColor(0xFF00FF));
    ++i;
  }
  return strip;
}

int Count(const std::shared_ptr<platform::gdi::Surface>& s, TRect r, TColor c) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += PixelAt(s, x, y) == c;
  return n;
}

TEST_F(SkinLabels, AStatusPanelShowsItsGlyphBeforeAnImageOfItsList) {
  constexpr TColor kBlue = TColor(0xFF0000), kGreen = TColor(0x00FF00);
  auto* list = new TCustomImageList(Form());
  list->SetWidth(16);
  list->SetHeight(16);
  list->Add(skintest::SolidBitmap(16, 16, kGreen).get(), nullptr);
  auto* panel = Add<TspSkinStatusPanel>(Bounds(10, 10, 120, 24));
  panel->SetCaption("Ready");
  panel->SetImageList(list);
  panel->SetImageIndex(0);
  const TRect area = Rect(10, 10, 130, 34);
  EXPECT_EQ(Count(Capture(), area, kGreen), 16 * 16);
  auto glyph = Strip({kBlue});
  panel->SetGlyph(glyph.get());
  auto pixels = Capture();
  EXPECT_EQ(Count(pixels, area, kGreen), 0);
  EXPECT_EQ(Count(pixels, area, kBlue), 10 * 10 - 1);
  // A two-glyph strip shows its second glyph while disabled.
  auto two = Strip({kBlue, kGreen});
  panel->SetGlyph(two.get());
  panel->SetNumGlyphs(2);
  EXPECT_EQ(Count(Capture(), area, kBlue), 10 * 10 - 1);
  panel->SetEnabled(false);
  pixels = Capture();
  EXPECT_EQ(Count(pixels, area, kBlue), 0);
  EXPECT_EQ(Count(pixels, area, kGreen), 10 * 10 - 1);
  // A freed list is forgotten.
  delete list;
  EXPECT_EQ(panel->ImageList(), nullptr);
}

TEST_F(SkinLabels, AnAutoSizedStatusPanelGrowsByTheImageWidthAndThreeBesideItsCaption) {
  auto* panel = Add<TspSkinStatusPanel>(Bounds(10, 10, 120, 24));
  panel->SetCaption("Converting");
  panel->SetAutoSize(true);
  TBitmap measure;
  measure.Canvas()->Font()->Assign(panel->DefaultFont());
  const int text = measure.Canvas()->TextWidth("Converting");
  EXPECT_EQ(panel->Width(), text + 4);
  auto glyph = Strip({TColor(0xFF0000)});
  panel->SetGlyph(glyph.get());
  EXPECT_EQ(panel->Width(), text + 4 + 10 + 3);
}

}  // namespace skinlabeltest
