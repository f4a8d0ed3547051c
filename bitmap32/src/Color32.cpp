// The colour functions of TColor32: system colours, arrays and the HSL conversions.
#include "bitmap32/Color32.h"

#include <algorithm>
#include <cmath>

#include "bitmap32/LowLevel.h"

namespace Bmp32 {

TColor32 Color32(TColor value) {
  TColor plain = value;
  // A negative value names a system colour by its low byte: 0x80000005 asks GetSysColor for index
  // 5.
  if (value < 0) plain = TColor(GetSysColor(int(std::uint32_t(value) & 0xFF)));
  return ColorSwap(plain);
}

TArrayOfColor32 ArrayOfColor32(std::initializer_list<TColor32> colors) { return TArrayOfColor32(colors); }

TColor32 HSLtoRGB(float h, float s, float l) {
  const auto channel = [](double value) { return std::uint8_t(Clamp(RoundEven(value * 255.0))); };
  if (s == 0) {
    const std::uint8_t gray = channel(l);
    return Color32(gray, gray, gray, 0xFF);
  }
  // m1 and m2 are the lowest and highest channel values. Hue 0, s 1 and l 0.5 give m2 = 1 and m1 =
  // 0, hence pure red.
  const double m2 = l <= 0.5 ? double(l) * (1 + double(s)) : double(l) + s - double(l) * s;
  const double m1 = 2 * double(l) - m2;
  const auto hue = [&](double value) {
    // Wraps the hue into 0 to 1, so -1/3 counts as 2/3.
    value -= std::floor(value);
    if (6 * value < 1) return m1 + (m2 - m1) * 6 * value;
    if (2 * value < 1) return m2;
    if (3 * value < 2) return m1 + (m2 - m1) * (2.0 / 3.0 - value) * 6;
    return m1;
  };
  return Color32(channel(hue(h + 1.0 / 3.0)), channel(hue(h)), channel(hue(h - 1.0 / 3.0)), 0xFF);
}

void RGBtoHSL(TColor32 color, float& h, float& s, float& l) {
  const double r = RedComponent(color) / 255.0;
  const double g = GreenComponent(color) / 255.0;
  const double b = BlueComponent(color) / 255.0;
  const double high = std::max({r, g, b});
  const double low = std::min({r, g, b});
  const double lightness = (high + low) / 2;
  l = float(lightness);
  // Greys have no hue, and returning here keeps d, a divisor below, above zero.
  if (high == low) {
    h = 0;
    s = 0;
    return;
  }
  const double d = high - low;
  s = float(lightness < 0.5 ? d / (high + low) : d / (2 - high - low));
  double hue;
  if (high == r) {
    hue = (g - b) / d;
  } else if (high != g) {
    hue = (r - g) / d + 4;
  } else {
    hue = (b - r) / d + 2;
  }
  hue /= 6;
  // Red with more blue than green comes out negative: r 1, g 0, b 0.5 gives -0.083, wrapped to
  // 0.917.
  if (hue < 0) hue += 1;
  h = float(hue);
}

}  // namespace Bmp32
