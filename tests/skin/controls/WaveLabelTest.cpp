// The wave label: a period of 0 leaves the caption straight, a wave bends it, and a blended label
// mixes its text half with the parent.
#include <gtest/gtest.h>

#include "skin/controls/WaveLabel.h"
#include "skintest/ControlTest.h"
#include "win32/Fonts.h"

namespace wavelabeltest {

using skintest::PixelAt;

constexpr const char* kPinnedFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
constexpr TColor kWhite = TColor(0xFFFFFF), kRed = TColor(0x0000FF);

class WaveLabels : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::SetFontOverride(kPinnedFont)) << "fonts-liberation is missing";
    ControlTest::SetUp();
    Form()->SetColor(kWhite);
    label = Add<TspSkinWaveLabel>(Bounds(10, 10, 200, 40));
    label->SetCaption("Waves");
    label->Font()->SetColor(kRed);
    label->SetAntialiasing(false);
  }
  void TearDown() override {
    ControlTest::TearDown();
    platform::SetFontOverride("");
  }
  // The label's pixels, row by row.
  std::vector<TColor> Face() {
    auto pixels = Capture();
    std::vector<TColor> face;
    for (int y = 10; y < 50; ++y)
      for (int x = 10; x < 210; ++x) face.push_back(PixelAt(pixels, x, y));
    return face;
  }

  TspSkinWaveLabel* label = nullptr;
};

TEST_F(WaveLabels, APeriodOfZeroDrawsTheCaptionStraight) {
  label->SetRatioVal(0);
  const auto straight = Face();
  ASSERT_GT(std::count(straight.begin(), straight.end(), kRed), 50);
  label->SetRatioVal(5);
  EXPECT_NE(Face(), straight) << "a wave bends the caption";
  label->SetYDiv(0);
  EXPECT_EQ(Face(), straight);
  label->SetYDiv(20);
  label->SetXDiv(0);
  EXPECT_EQ(Face(), straight);
}

TEST_F(WaveLabels, ABlendedLabelMixesItsTextHalfWithTheParent) {
  label->SetAlphaBlend(true);
  label->SetAlphaBlendValue(128);
  const auto face = Face();
  EXPECT_EQ(std::count(face.begin(), face.end(), kRed), 0);
  // White mixed with red by 128/255: red stays full, green and blue drop to about half.
  const auto half = std::count_if(face.begin(), face.end(), [](TColor c) {
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return r == 255 && g >= 125 && g <= 129 && b >= 125 && b <= 129;
  });
  EXPECT_GT(half, 50);
}

}  // namespace wavelabeltest
