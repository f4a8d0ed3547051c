// The colour conversions of the colour dialog; every real turned into an integer is rounded halves to even.
#include "skin/shell/ColorModels.h"

#include <algorithm>
#include <cmath>

#include "vcl/SysUtils.h"

namespace {

// Rounds first and clamps afterwards, so a result slightly outside the range, such as -0.6 or
// 255.7, becomes 0 or 255 instead of wrapping round in the byte.
std::uint8_t ToByte(double value) { return std::uint8_t(std::clamp<std::int64_t>(Round(value), 0, 255)); }

// Hue 0..1 and lightness of three channels 0..1; saturation through `saturation`.
double HueOf(double r, double g, double b, double& saturation, double& lightness) {
  const double high = std::max({r, g, b}), low = std::min({r, g, b});
  lightness = (high + low) / 2;
  // Grey has no hue, and leaving here keeps d from being zero in the divisions below.
  if (high == low) {
    saturation = 0;
    return 0;
  }
  const double d = high - low;
  // Neither divisor can be zero once high and low differ. For channels 1, 0.5 and 0.5 the
  // lightness is 0.75 and the saturation 0.5 / (2 - 1.5) = 1.
  saturation = lightness >= 0.5 ? d / (2 - high - low) : d / (high + low);
  double h;
  // The largest channel picks the third of the colour circle: red around 0, green around 2, blue
  // around 4, in sixths. On a tie red wins, so yellow (1, 1, 0) gives 1 and a hue of 1/6.
  if (high == r) {
    h = (g - b) / d;
  } else if (high != g) {
    h = (r - g) / d + 4;
  } else {
    h = (b - r) / d + 2;
  }
  h /= 6;
  // Hues on the blue side of red come out negative: magenta (1, 0, 1) gives -1/6, which becomes
  // 5/6.
  if (h < 0) h += 1;
  return h;
}

// One channel along the circle: it climbs from p to q in the first sixth, holds q up to one half,
// falls back to p at two thirds and stays there. One wrap is enough, since callers shift a hue of
// 0..1 by at most a third.
double HueChannel(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (6 * t < 1) return p + (q - p) * 6 * t;
  if (2 * t < 1) return q;
  if (3 * t < 2) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

}  // namespace

THSL TPSPColor::RGBToHSL(TRGB value) {
  THSL result;
  result.H = HueOf(value.R / 255.0, value.G / 255.0, value.B / 255.0, result.S, result.L);
  return result;
}

TRGB TPSPColor::HSLToRGB(const THSL& value) {
  if (value.S == 0) {
    const std::uint8_t grey = ToByte(value.L * 255);
    return TRGB{grey, grey, grey};
  }
  // q is the highest channel and p the lowest, with the lightness midway between. For H 0, S 1, L
  // 0.5 they are 1 and 0, and the three shifted hues give 255, 0, 0.
  const double q = value.L > 0.5 ? value.L + value.S - value.L * value.S : value.L * (1 + value.S);
  const double p = 2 * value.L - q;
  return TRGB{ToByte(HueChannel(p, q, value.H + 1.0 / 3) * 255), ToByte(HueChannel(p, q, value.H) * 255),
              ToByte(HueChannel(p, q, value.H - 1.0 / 3) * 255)};
}

void TPSPColor::HSLToHSLPSP() { hslPsp_ = THSLPSP{ToByte(hsl_.H * 255), ToByte(hsl_.S * 255), ToByte(hsl_.L * 255)}; }

void TPSPColor::HSLPSPToHSL() { hsl_ = THSL{hslPsp_.H / 255.0, hslPsp_.S / 255.0, hslPsp_.L / 255.0}; }

// Each setter keeps the form it was given and derives the other two, so the three stay in step.
void TPSPColor::SetRGB(TRGB value) {
  rgb_ = value;
  hsl_ = RGBToHSL(value);
  HSLToHSLPSP();
}

void TPSPColor::SeTHSL(const THSL& value) {
  hsl_ = value;
  rgb_ = HSLToRGB(value);
  HSLToHSLPSP();
}

// The bytes given are kept as they are. The reals must be refreshed before the RGB value, which is
// computed from them.
void TPSPColor::SeTHSLPSP(THSLPSP value) {
  hslPsp_ = value;
  HSLPSPToHSL();
  rgb_ = HSLToRGB(hsl_);
}

void TPSPColor::Assign(const TPSPColor* source) {
  if (!source) return;
  rgb_ = source->rgb_;
  hsl_ = source->hsl_;
  hslPsp_ = source->hslPsp_;
}

// Red sits in the low byte: 0xFF8000 splits into red 0, green 128, blue 255.
void SplitColor(TColor color, int& red, int& green, int& blue) {
  red = color & 0xFF;
  green = (color >> 8) & 0xFF;
  blue = (color >> 16) & 0xFF;
}

void RGBToHSB(int red, int green, int blue, int& H, int& S, int& B) {
  const int high = std::max({red, green, blue}), low = std::min({red, green, blue});
  // This also takes black, for which the saturation below would divide by zero.
  if (high == low) {
    H = 0;
    S = 0;
    B = int(Round(red * 100.0 / 255));
    return;
  }
  double saturation = 0, lightness = 0;
  // Only the hue is used from here; saturation in this model is measured against the highest
  // channel and is worked out below.
  const double hue = HueOf(red / 255.0, green / 255.0, blue / 255.0, saturation, lightness);
  S = int(Round(double(high - low) / high * 100));
  B = int(Round(high / 255.0 * 100));
  // Scaling by 359 keeps the result within 0..359.
  H = int(Round(hue * 359));
}

void HSBToRGB(int H, int S, int B, int& red, int& green, int& blue) {
  const double s = S / 100.0, v = B * 255.0 / 100;
  if (s == 0) {
    red = green = blue = int(Round(v));
    return;
  }
  const double h = H / 60.0;
  // The whole part picks one of six sectors and f is the position inside it. For H 30, S 100, B
  // 100, i is 0, f is 0.5 and t is 127.5, giving 255, 128, 0. Sector 5 is taken by the default
  // branch.
  const int i = int(std::floor(h));
  const double f = h - i;
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  double r, g, b;
  switch (i) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
  }
  red = int(Round(r));
  green = int(Round(g));
  blue = int(Round(b));
}
