// The effect bitmap's colour, pixel and mask effects.
#include <cmath>
#include <vector>

#include "EffectMath.h"
#include "skin/draw/EffectBmp.h"
#include "vcl/SysUtils.h"

using SPUtils::detail::Channel;
using SPUtils::detail::Clamp01;

namespace {

// Without the limits a sum would wrap in the byte: 250 + 20 would become 14.
std::uint8_t ClampByte(int v) { return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }
// Pure white marks the outside of an effect mask and every other colour the inside; the region
// masks instead take pure black as inside.
bool Outside(const std::uint8_t* maskPixel) {
  return maskPixel[0] == 255 && maskPixel[1] == 255 && maskPixel[2] == 255;
}

}  // namespace

void TspEffectBmp::ChangeBrightness(double K) {
  const double k = Clamp01(K);
  for (int y = 0; y < Height_; ++y) {
    std::uint8_t* p = Pixel(0, y);
    // Moves each channel towards white by the share k: 100 with k = 0.5 gives 177.5 before
    // conversion, and k = 1 gives white. Blue, green and red are treated alike, so the loop runs
    // over bytes and stops before the padding.
    for (int i = 0; i < 3 * Width_; ++i) p[i] = Channel((1 - k) * p[i] + 255 * k);
  }
}

void TspEffectBmp::ChangeDarkness(double K) {
  const double k = Clamp01(K);
  for (int y = 0; y < Height_; ++y) {
    std::uint8_t* p = Pixel(0, y);
    // Scales towards black: 200 with k = 0.3 becomes 140.
    for (int i = 0; i < 3 * Width_; ++i) p[i] = Channel((1 - k) * p[i]);
  }
}

void TspEffectBmp::Invert() {
  for (int y = 0; y < Height_; ++y) {
    std::uint8_t* p = Pixel(0, y);
    // Applying it twice restores the picture.
    for (int i = 0; i < 3 * Width_; ++i) p[i] = std::uint8_t(255 - p[i]);
  }
}

void TspEffectBmp::GrayScale() {
  for (int y = 0; y < Height_; ++y)
    for (int x = 0; x < Width_; ++x) {
      std::uint8_t* p = Pixel(x, y);
      // p[2] is red and p[0] blue. The weights add up to 1, so greys keep their level; a pure
      // green of 200 becomes 118.
      const long double g = 0.3L * p[2] + 0.59L * p[1] + 0.11L * p[0];
      const long r = std::lrint(g);
      p[0] = p[1] = p[2] = std::uint8_t(r < 0 ? 0 : r > 255 ? 255 : r);
    }
}

void TspEffectBmp::AddMonoNoise(int Amount) {
  for (int y = 0; y < Height_; ++y)
    for (int x = 0; x < Width_; ++x) {
      // One offset for all three channels, so the noise changes lightness and adds no colour of
      // its own. Amount = 50 gives offsets from -25 to 24.
      const int d = Random(Amount) - Amount / 2;
      std::uint8_t* p = Pixel(x, y);
      for (int i = 0; i < 3; ++i) p[i] = ClampByte(p[i] + d);
    }
}

void TspEffectBmp::AddColorNoise(int Amount) {
  for (int y = 0; y < Height_; ++y)
    for (int x = 0; x < Width_; ++x) {
      std::uint8_t* p = Pixel(x, y);
      // Each channel draws its own random number, which tints the pixels. Changing the order would
      // hand the numbers of a given random sequence to other channels.
      for (int i = 2; i >= 0; --i) p[i] = ClampByte(p[i] + Random(Amount) - Amount / 2);  // red, green, blue
    }
}

template <typename Select>
void TspEffectBmp::NeighbourAverage(int amount, Select select) {
  if (amount == 0 || Width_ == 0) return;
  // The sign of the amount does not matter; it is the distance to the four diagonal neighbours.
  const int a = amount < 0 ? -amount : amount;
  const int W = Width_, H = Height_;
  auto clampRow = [H](int v) { return v < 0 ? 0 : v > H - 1 ? H - 1 : v; };
  auto clampColumn = [W](int v) { return v < 0 ? 0 : v > W - 1 ? W - 1 : v; };
  std::vector<std::uint8_t> row(3 * std::size_t(W));
  for (int y = 0; y < H; ++y) {
    // Rows above already hold their new values; this row changes in the buffer.
    const int up = y - a < 0 ? y : y - a;
    const int down = clampRow(y + a > H - 1 ? H - y : y + a);
    // The buffer starts as the row's old pixels, so those that select rejects are written back
    // unchanged.
    GetScanLine(y, row.data());
    for (int x = 0; x < W; ++x) {
      // Too near the left edge, the pixel's own column stands in for the missing neighbour, as its
      // own row does at the top.
      const int left = x - a < 0 ? x : x - a;
      const int right = clampColumn(x + a > W - 1 ? W - x : x + a);
      if (!select(x, y, left, right, up, down)) continue;
      const std::uint8_t* p1 = Pixel(left, up);
      const std::uint8_t* p2 = Pixel(right, up);
      const std::uint8_t* p3 = Pixel(left, down);
      const std::uint8_t* p4 = Pixel(right, down);
      // The mean of the four corners, without the pixel itself unless an edge made it a corner.
      // The division drops the remainder: 10 + 11 + 11 + 11 gives 10.
      for (int i = 0; i < 3; ++i) row[3 * std::size_t(x) + i] = std::uint8_t((p1[i] + p2[i] + p3[i] + p4[i]) / 4);
    }
    SetLine(y, row.data());
  }
}

void TspEffectBmp::SplitBlur(int Amount) {
  NeighbourAverage(Amount, [](int, int, int, int, int, int) { return true; });
}

bool TspEffectBmp::MaskFits(const TspEffectBmp* mask) const {
  // The mask's pixels are later read without a bounds check at this picture's coordinates, so the
  // widths must match and the mask must be at least as high; extra mask rows are not used.
  return mask && Width_ > 0 && Height_ > 0 && mask->Width_ == Width_ && mask->Height_ >= Height_;
}

void TspEffectBmp::MaskBlur(const TspEffectBmp* Mask, int Amount) {
  if (!MaskFits(Mask)) return;
  NeighbourAverage(Amount, [Mask](int x, int y, int, int, int, int) { return !Outside(Mask->Pixel(x, y)); });
}

void TspEffectBmp::MaskAntialiasing(const TspEffectBmp* Mask, int Amount) {
  if (!MaskFits(Mask)) return;
  // Selects pixels inside the mask with at least one of the four corners outside it, which smooths
  // the shape's rim and leaves its interior sharp. The corners tested are the ones averaged.
  NeighbourAverage(Amount, [Mask](int x, int y, int left, int right, int up, int down) {
    if (Outside(Mask->Pixel(x, y))) return false;
    return Outside(Mask->Pixel(left, up)) || Outside(Mask->Pixel(right, up)) || Outside(Mask->Pixel(left, down)) ||
           Outside(Mask->Pixel(right, down));
  });
}

void TspEffectBmp::MaskFillColor(const TspEffectBmp* Mask, TColor Color, double K) {
  if (!MaskFits(Mask)) return;
  // System colours must become plain RGB before the channels are split. A TColor has red in its
  // low byte while a pixel starts with blue, hence the reversed order: 0x0000FF gives {0, 0, 255}.
  const TColor rgb = ColorToRGB(Color);
  const int channel[3] = {int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)};  // blue, green, red
  for (int y = 0; y < Height_; ++y)
    for (int x = 0; x < Width_; ++x) {
      if (Outside(Mask->Pixel(x, y))) continue;
      std::uint8_t* p = Pixel(x, y);
      // K is used as given, without the limiting of ChangeBrightness, so callers should pass 0..1;
      // 1 paints the plain colour.
      for (int i = 0; i < 3; ++i) p[i] = Channel((1 - K) * p[i] + K * channel[i]);
    }
}

void TspEffectBmp::Mosaic(int Size) {
  // A size of 0 or less would keep the block loops from advancing, and 1 would change nothing.
  if (Size < 2 || Width_ == 0) return;
  for (int by = 0; by < Height_; by += Size)
    for (int bx = 0; bx < Width_; bx += Size) {
      // The block takes the colour of its top left pixel, not an average; blocks at the right and
      // bottom edges are cut off.
      const int value = GetPixel(bx, by);
      for (int y = by; y < by + Size && y < Height_; ++y)
        for (int x = bx; x < bx + Size && x < Width_; ++x) SetPixel(x, y, value);
    }
}

void TspEffectBmp::Wave(int XDiv, int YDiv, int RatioVal) {
  if (XDiv == 0 || YDiv == 0 || Width_ == 0) return;
  // Source pixels can lie in rows already rewritten, so they are read from an untouched copy.
  const TspEffectBmp copy(*this);
  for (int y = 0; y < Height_; ++y)
    for (int x = 0; x < Width_; ++x) {
      // The row decides the sideways shift and the column the vertical one, each at most RatioVal
      // pixels. With RatioVal = 5 and YDiv = 10, row 16 reads 5 columns further right.
      long sx = std::lrint(RatioVal * std::sin(double(y) / YDiv) + x);
      long sy = std::lrint(y + RatioVal * std::sin(double(x) / XDiv));
      // Shifts past an edge repeat the edge pixels.
      sx = sx < 0 ? 0 : sx > Width_ - 1 ? Width_ - 1 : sx;
      sy = sy < 0 ? 0 : sy > Height_ - 1 ? Height_ - 1 : sy;
      SetPixel(x, y, copy.GetPixel(int(sx), int(sy)));
    }
}

namespace SPUtils {

void ApplyInActiveEffect(TspEffectBmp* Target, TspInActiveEffect Effect) {
  if (!Target) return;
  // The strengths are fixed: halfway to white, 70 percent of the light, noise from -25 to 24, and
  // a blur over corners one pixel away. An effect not listed leaves the target unchanged.
  switch (Effect) {
    case ieBrightness: Target->ChangeBrightness(0.5); break;
    case ieDarkness: Target->ChangeDarkness(0.3); break;
    case ieGrayScale: Target->GrayScale(); break;
    case ieNoise: Target->AddMonoNoise(50); break;
    case ieSplitBlur: Target->SplitBlur(1); break;
    case ieInvert: Target->Invert(); break;
  }
}

}  // namespace SPUtils
