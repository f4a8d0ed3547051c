// The colour models: the hue-saturation-brightness routines on the dialog's edge colours, the
// round trip of every basic colour through hue-saturation-lightness, the three forms kept in step,
// and halves rounded to even.
#include <gtest/gtest.h>

#include "skin/shell/ColorGrids.h"
#include "skin/shell/ColorModels.h"

namespace colormodelstest {

struct HsbCase {
  const char* name;
  int r, g, b;
  int h, s, v;
};

TEST(ColorModels, RGBToHSBOnTheEdgeColours) {
  const HsbCase cases[] = {
      {"grey", 128, 128, 128, 0, 0, 50},   {"black", 0, 0, 0, 0, 0, 0},       {"white", 255, 255, 255, 0, 0, 100},
      {"red", 255, 0, 0, 0, 100, 100},     {"green", 0, 255, 0, 120, 100, 100},  // 359 / 3 = 119.67
      {"blue", 0, 0, 255, 239, 100, 100},  {"dark red", 128, 0, 0, 0, 100, 50},
      // Grey of value 2: 200 / 255 = 0.784, the brightness of a grey rounds from red alone.
      {"dim grey", 2, 2, 2, 0, 0, 1}};
  for (const auto& k : cases) {
    int h = -1, s = -1, v = -1;
    RGBToHSB(k.r, k.g, k.b, h, s, v);
    EXPECT_EQ(h, k.h) << k.name;
    EXPECT_EQ(s, k.s) << k.name;
    EXPECT_EQ(v, k.v) << k.name;
  }
}

TEST(ColorModels, HSBToRGBCoversEverySextantAndIgnoresHueWithoutSaturation) {
  const HsbCase cases[] = {
      {"red", 255, 0, 0, 0, 100, 100},      {"yellow", 255, 255, 0, 60, 100, 100},
      {"green", 0, 255, 0, 120, 100, 100},  {"cyan", 0, 255, 255, 180, 100, 100},
      {"blue", 0, 0, 255, 240, 100, 100},   {"magenta", 255, 0, 255, 300, 100, 100},
      {"grey, hue 0", 128, 128, 128, 0, 0, 50},  // 127.5 rounds to even: 128
      {"grey, hue 200", 128, 128, 128, 200, 0, 50}, {"grey, hue 359", 128, 128, 128, 359, 0, 50}};
  for (const auto& k : cases) {
    int r = -1, g = -1, b = -1;
    HSBToRGB(k.h, k.s, k.v, r, g, b);
    EXPECT_EQ(r, k.r) << k.name;
    EXPECT_EQ(g, k.g) << k.name;
    EXPECT_EQ(b, k.b) << k.name;
  }
}

TEST(ColorModels, EveryBasicColourSurvivesTheRoundTripThroughHSL) {
  for (TColor c : TspSkinColorGrid::BasicColors()) {
    int r, g, b;
    SplitColor(c, r, g, b);
    const TRGB rgb{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
    EXPECT_EQ(TPSPColor::HSLToRGB(TPSPColor::RGBToHSL(rgb)), rgb) << std::hex << c;
  }
}

TEST(ColorModels, SplitColorTakesRedFromTheLowByte) {
  int r, g, b;
  SplitColor(0x123456, r, g, b);
  EXPECT_EQ(r, 0x56);
  EXPECT_EQ(g, 0x34);
  EXPECT_EQ(b, 0x12);
}

TEST(ColorModels, TheThreeFormsStayInStepWhicheverIsSet) {
  TPSPColor c;
  EXPECT_EQ(c.RGB(), (TRGB{0, 0, 0}));
  EXPECT_EQ(c.HSLPSP(), (THSLPSP{0, 0, 0}));

  c.SetRGB(TRGB{255, 0, 0});
  EXPECT_DOUBLE_EQ(c.HSL().S, 1.0);
  EXPECT_DOUBLE_EQ(c.HSL().L, 0.5);
  // 0.5 x 255 = 127.5: halves go to the even neighbour.
  EXPECT_EQ(c.HSLPSP(), (THSLPSP{0, 255, 128}));

  // A third of the way round: green; lightness byte 128 is a shade over a half.
  c.SeTHSLPSP(THSLPSP{85, 255, 128});
  EXPECT_EQ(c.RGB(), (TRGB{1, 255, 1}));
  EXPECT_NEAR(c.HSL().H, 85 / 255.0, 1e-12);

  c.SeTHSL(THSL{2.0 / 3, 1.0, 0.25});
  EXPECT_EQ(c.RGB(), (TRGB{0, 0, 128}));  // 127.5 again
  EXPECT_EQ(c.HSLPSP(), (THSLPSP{170, 255, 64}));

  TPSPColor copy;
  copy.Assign(&c);
  EXPECT_EQ(copy.RGB(), c.RGB());
  EXPECT_EQ(copy.HSLPSP(), c.HSLPSP());
}

TEST(ColorModels, HalvesRoundToEven) {
  // A grey of lightness 0.5 is 127.5: 128, the even neighbour.
  EXPECT_EQ(TPSPColor::HSLToRGB(THSL{0, 0, 0.5}).R, 128);
  // The brightness of 0x7F is 49.8: 50.
  int h, s, v;
  RGBToHSB(0x7F, 0x7F, 0x7F, h, s, v);
  EXPECT_EQ(v, 50);
  // Brightness 50 of 255 is 127.5: rounds to 128, and saturation 0 keeps every channel there.
  int r, g, b;
  HSBToRGB(0, 0, 50, r, g, b);
  EXPECT_EQ(r, 128);
  // 25 -> 63.75 -> 64; 10 -> 25.5 -> 26 (even); 30 -> 76.5 -> 76 (even).
  HSBToRGB(0, 0, 10, r, g, b);
  EXPECT_EQ(r, 26);
  HSBToRGB(0, 0, 30, r, g, b);
  EXPECT_EQ(r, 76);
}

}  // namespace colormodelstest
