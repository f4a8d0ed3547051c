// The shadow label: its size holds the shadow, the shadow darkens the parent beneath the text,
// and its accelerator focuses only a focus control that can take the focus and is still there.
#include <gtest/gtest.h>

#include "skin/controls/ShadowLabel.h"
#include "skintest/ControlTest.h"
#include "vcl/ControlMessages.h"
#include "vcl/StdCtrls.h"
#include "win32/Fonts.h"
#include "win32/Text.h"

namespace shadowlabeltest {

using skintest::PixelAt;

// A fixed font file makes the text sizes and pixel counts independent of the fonts that the
// machine would pick.
constexpr const char* kPinnedFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
constexpr TColor kWhite = TColor(0xFFFFFF), kRed = TColor(0x0000FF);

class ShadowLabels : public skintest::ControlTest {
 protected:
  void SetUp() override {
    // The font is set before the base creates anything. If this fails, SetUp returns at once and
    // the test body is not run.
    ASSERT_TRUE(platform::SetFontOverride(kPinnedFont)) << "fonts-liberation is missing";
    ControlTest::SetUp();
    // The shadow is a darkening of what lies beneath it, so the grey expected in the pixel test
    // holds only on a white form.
    Form()->SetColor(kWhite);
  }
  void TearDown() override {
    ControlTest::TearDown();
    platform::SetFontOverride("");
  }
};

TEST_F(ShadowLabels, AnAutoSizedLabelIsThreePixelsWiderAndHigherThanItsText) {
  auto* label = Add<TspSkinShadowLabel>(Bounds(10, 10, 65, 17));
  label->SetCaption("Shadowed caption");
  TBitmap measure;
  measure.SetSize(1, 1);
  // Name, height and style have to match the label's own font, or the measured size would not be
  // comparable.
  measure.Canvas()->Font()->SetName("Arial");
  measure.Canvas()->Font()->SetHeight(16);
  measure.Canvas()->Font()->SetStyle({fsBold});
  TRect r{0, 0, 0, 0};
  // DT_CALCRECT only computes the rectangle and draws nothing, so a bitmap of one pixel is enough.
  DrawText(measure.Canvas()->Handle(), "Shadowed caption", -1, &r, DT_CALCRECT);
  EXPECT_EQ(label->Width(), r.right + 3);
  EXPECT_EQ(label->Height(), r.bottom + 3);
  // Right-justified, it grows to the left and keeps its right edge.
  label->SetAlignment(taRightJustify);
  // The longer caption widens the label, so Left has to fall by as much as Width grows for this
  // sum to stay the same.
  const int right = label->Left() + label->Width();
  label->SetCaption("A longer shadowed caption");
  EXPECT_EQ(label->Left() + label->Width(), right);
}

TEST_F(ShadowLabels, TheShadowDarkensTheParentBeneathTheText) {
  auto* label = Add<TspSkinShadowLabel>(Bounds(10, 10, 65, 17));
  label->SetCaption("Shadow");
  label->Font()->SetColor(kRed);
  auto pixels = Capture();
  int text = 0, shadow = 0;
  for (int y = 10; y < 10 + label->Height(); ++y)
    for (int x = 10; x < 10 + label->Width(); ++x) {
      const TColor c = PixelAt(pixels, x, y);
      const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
      // Only pure red counts as text; smoothed edge pixels are blends and fall into neither count.
      text += c == kRed;
      // White darkened by 30 %: about 178 in every channel.
      shadow += r == g && g == b && r > 170 && r < 186;
    }
  EXPECT_GT(text, 20);
  EXPECT_GT(shadow, 20);
}

TEST_F(ShadowLabels, TheAcceleratorFocusesOnlyAFocusControlThatCanTakeTheFocus) {
  auto* edit = Add<TEdit>(Bounds(100, 10, 80, 20));
  auto* other = Add<TEdit>(Bounds(100, 40, 80, 20));
  auto* label = Add<TspSkinShadowLabel>(Bounds(10, 10, 65, 17));
  label->SetCaption("&Name");
  label->SetFocusControl(edit);
  Pump();
  other->SetFocus();
  Pump();
  // The lower-case character matches the "N" marked in the caption, and 1 reports the key as
  // handled.
  EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'n', 0), 1);
  EXPECT_TRUE(edit->Focused());
  other->SetFocus();
  // A disabled edit can't take the focus, so the label answers 0 and the focus stays where it was.
  edit->SetEnabled(false);
  EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'n', 0), 0);
  EXPECT_TRUE(other->Focused());
  // The label has to drop its pointer when the edit is destroyed, or the next accelerator would
  // reach a freed control.
  delete edit;
  EXPECT_EQ(label->FocusControl(), nullptr);
  EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'n', 0), 0);
}

}  // namespace shadowlabeltest
