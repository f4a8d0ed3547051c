// The text label: auto-sizing to its lines, keeping its right edge when right-justified, the
// vertical layout and the embossed disabled text.
#include <gtest/gtest.h>

#include "skin/controls/TextLabel.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/WindowRecords.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "win32/Fonts.h"
#include "win32/Text.h"

namespace textlabeltest {

using skintest::PixelAt;

// Tests compare pixel heights and ink positions, so text must come from one known font file and
// not from whatever the machine has installed.
constexpr const char* kPinnedFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
constexpr TColor kBlack = TColor(0), kWhite = TColor(0xFFFFFF), kRed = TColor(0x0000FF);

// The bounds of the pixels found, with right and bottom naming the last pixel itself. The start
// values make the first hit replace all four sides. With a count of 0 the sides mean nothing, so
// tests check the count before they compare them.
struct InkBox {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  int count = 0;
};
template <class Test>
InkBox Box(const std::shared_ptr<platform::gdi::Surface>& s, TRect r, Test test) {
  InkBox b;
  // The right and bottom of r are left out of the scan. The result is in the coordinates of the
  // surface, not relative to r.
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (test(PixelAt(s, x, y))) {
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x);
        b.bottom = std::max(b.bottom, y);
        ++b.count;
      }
  return b;
}

class TextLabels : public skintest::ControlTest {
 protected:
  void SetUp() override {
    // The font is pinned before the form exists, so nothing is measured with another one. A failed
    // ASSERT here ends the setup and the test body does not run.
    ASSERT_TRUE(platform::SetFontOverride(kPinnedFont)) << "fonts-liberation is missing";
    ControlTest::SetUp();
    Form()->SetColor(kWhite);
    auto* r = skin.AddControl<TspDataSkinStdLabelControl>("stdlabel");
    r->fontname = "Arial";
    r->fontheight = 16;
    // Red text on the white form lets tests find the ink by its colour.
    r->fontcolor = kRed;
  }
  void TearDown() override {
    // The controls go first and the font setting after them, the reverse of the order in SetUp.
    ControlTest::TearDown();
    platform::SetFontOverride("");
  }
  TspSkinTextLabel* Label(TRect bounds, std::initializer_list<const char*> lines) {
    auto* label = Add<TspSkinTextLabel>(bounds);
    // The skin is set before the lines are added, so each Add sizes the label in the record's
    // font.
    label->SetSkinData(&skin.Skin());
    for (const char* line : lines) label->Lines()->Add(line);
    return label;
  }
  // The height of one line in the record's font.
  int LineHeight() {
    TBitmap b;
    b.SetSize(1, 1);
    b.Canvas()->Font()->SetName("Arial");
    // The name and height must match the "stdlabel" record of SetUp, or the expected heights drift
    // away from the label's.
    b.Canvas()->Font()->SetHeight(16);
    TRect r{0, 0, 0, 0};
    // DT_CALCRECT draws nothing and stores the size of the text in r; the 1 x 1 bitmap is there to
    // supply a device context.
    DrawText(b.Canvas()->Handle(), "A", 1, &r, DT_CALCRECT);
    return r.bottom - r.top;
  }

  skintest::MemorySkin skin;
};

TEST_F(TextLabels, ThreeLinesAutoSizeToThreeLineHeights) {
  auto* label = Label(Bounds(10, 10, 65, 65), {"One", "Two", "Three"});
  EXPECT_EQ(label->Height(), 3 * LineHeight());
  // No Pump follows: a change of the lines resizes the label at once, from three line heights to
  // four.
  label->Lines()->Add("Four");
  EXPECT_EQ(label->Height(), 4 * LineHeight());
}

TEST_F(TextLabels, ARightJustifiedAutoSizedLabelKeepsItsRightEdge) {
  auto* label = Label(Bounds(10, 10, 65, 65), {"ab"});
  label->SetAlignment(taRightJustify);
  // The edge is noted after the alignment is set. The longer line must then grow the label to the
  // left, which takes Left below its first value of 10.
  const int right = label->Left() + label->Width();
  label->Lines()->Add("a much longer line");
  EXPECT_EQ(label->Left() + label->Width(), right);
  EXPECT_LT(label->Left(), 10);
}

TEST_F(TextLabels, CentreLayoutCentresTheBlockOfLines) {
  auto* label = Label(Bounds(10, 10, 120, 100), {"One", "Two"});
  label->SetAutoSize(false);
  // Auto-sizing has already shrunk the label to its text, so the bounds are set again once it is
  // off.
  label->SetBounds(10, 10, 120, 100);
  label->SetLayout(tlCenter);
  auto pixels = Capture();
  // On white, smoothed red text keeps a red byte of 255 while the green byte falls with coverage.
  // The limit of 140 accepts pixels about 45 percent covered or more, as 255 x 0.55 is about 140,
  // and rejects the white ground.
  const auto red = [](TColor c) { return (c & 0xFF) > 160 && ((c >> 8) & 0xFF) < 140; };
  const InkBox ink = Box(pixels, Rect(10, 10, 130, 110), red);
  ASSERT_GT(ink.count, 0);
  // The block of two lines is centred: as much room above its lines as below them.
  const int block = 2 * LineHeight();
  const int top = 10 + (100 - block) / 2;
  EXPECT_GE(ink.top, top);
  EXPECT_LE(ink.bottom, top + block);
  // The label starts at row 10, so ink below row 35 cannot come from a top layout. The same scan
  // with tlTop finds it within the first ten rows.
  EXPECT_GT(ink.top, 10 + 25);
  label->SetLayout(tlTop);
  EXPECT_LT(Box(Capture(), Rect(10, 10, 130, 110), red).top, 10 + 10);
}

TEST_F(TextLabels, ADisabledLabelDrawsItsTextEmbossed) {
  // A black ground holds neither white nor blue, so each such pixel found must come from the
  // embossed text.
  Form()->SetColor(kBlack);
  // With a record the two passes take the skin's highlight and shadow colours.
  ASSERT_TRUE(skin.Skin().SkinColors);
  skin.Skin().SkinColors->cbtnface = TColor(0xC0C0C0);
  skin.Skin().SkinColors->cbtnhighlight = kWhite;
  skin.Skin().SkinColors->cbtnshadow = TColor(0xFF0000);
  auto* label = Label(Bounds(10, 10, 65, 65), {"Embossed"});
  auto white = [](TColor c) { return (c & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && ((c >> 16) & 0xFF) > 200; };
  auto blue = [](TColor c) {
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return b > 200 && r < 60 && g < 60;
  };
  // Enabled, the label shows no white at all, which proves that the white found later belongs to
  // the disabled look. The area is two pixels larger than the label so that a shifted copy of the
  // text would still be caught.
  EXPECT_EQ(Box(Capture(), Rect(10, 10, 10 + label->Width() + 2, 10 + label->Height() + 2), white).count, 0);
  label->SetEnabled(false);
  auto pixels = Capture();
  const TRect area = Rect(10, 10, 10 + label->Width() + 2, 10 + label->Height() + 2);
  const InkBox light = Box(pixels, area, white), shadow = Box(pixels, area, blue);
  ASSERT_GT(light.count, 0);
  ASSERT_GT(shadow.count, 0);
  // The highlight lies one pixel down and right of the shadow.
  EXPECT_EQ(light.right, shadow.right + 1);
  EXPECT_EQ(light.bottom, shadow.bottom + 1);
}

}  // namespace textlabeltest
