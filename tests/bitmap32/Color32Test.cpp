// The TColor32 functions: building and taking apart colours, system colours, and HSL.
#include <gtest/gtest.h>

#include "bitmap32/Color32.h"
#include "vcl/Colors.h"

namespace bmp32test {
namespace {

using namespace Bmp32;

// Pins down the layout of TColor32, alpha in the top byte and then red, green and blue, while a
// TColor keeps red in its low byte. The first test covers conversions and components, the second
// runs a table of colours from HSL to RGB and back.
TEST(Color32Test, BuildingAndTakingApart) {
  EXPECT_EQ(Color32(clRed), 0xFFFF0000u);
  EXPECT_EQ(Color32(TColor(0x00332211)), 0xFF112233u);
  EXPECT_EQ(Color32(clBtnFace), Color32(TColor(GetSysColor(COLOR_BTNFACE))));  // system colours resolved
  EXPECT_EQ(Color32(0x11, 0x22, 0x33, 0x44), 0x44112233u);
  EXPECT_EQ(Gray32(0x80, 0x10), 0x10808080u);
  EXPECT_EQ(WinColor(0x80112233), TColor(0x00332211));
  const TColor32 c = 0x80402010;
  EXPECT_EQ(RedComponent(c), 0x40);
  EXPECT_EQ(GreenComponent(c), 0x20);
  EXPECT_EQ(BlueComponent(c), 0x10);
  EXPECT_EQ(AlphaComponent(c), 0x80);
  EXPECT_EQ(Intensity(0xFFFFFFFF), 255);
  // The channels are weighted: a plain average of pure green would be 85.
  EXPECT_EQ(Intensity(0xFF00FF00), 173);
  // Alpha outside 0 to 255 is clamped, not wrapped: 300 would otherwise leave 0x2C.
  EXPECT_EQ(SetAlpha(c, 300), 0xFF402010u);
  EXPECT_EQ(SetAlpha(c, -5), 0x00402010u);
  TPalette32 palette{};
  palette[7] = 0x12345678;
  EXPECT_EQ(Color32(std::uint8_t(7), palette), 0x12345678u);
  EXPECT_EQ(ArrayOfColor32({1, 2, 3}), (TArrayOfColor32{1, 2, 3}));
}

TEST(Color32Test, HslBothWays) {
  struct Case {
    float h, s, l;
    TColor32 rgb;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 0.5f, 0xFFFF0000},
      {1.0f / 3, 1.0f, 0.5f, 0xFF00FF00},
      {2.0f / 3, 1.0f, 0.5f, 0xFF0000FF},
      {0.0f, 0.0f, 0.5f, 0xFF808080},  // 127.5 rounds to the even 128
      {0.0f, 0.0f, 1.0f, 0xFFFFFFFF},
      {0.5f, 1.0f, 0.5f, 0xFF00FFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HSLtoRGB(c.h, c.s, c.l), c.rgb) << c.h << " " << c.s << " " << c.l;
    // Starts outside the valid range, so an s or l left unwritten fails below.
    float h = -1, s = -1, l = -1;
    RGBtoHSL(c.rgb & 0x00FFFFFF, h, s, l);  // alpha ignored
    // A grey has no hue, so h is compared only for saturated colours.
    if (c.s != 0) {
      EXPECT_NEAR(h, c.h, 1e-3);
    }
    EXPECT_NEAR(s, c.s, 1e-2);
    EXPECT_NEAR(l, c.l, 1e-2);
  }
}

}  // namespace
}  // namespace bmp32test
