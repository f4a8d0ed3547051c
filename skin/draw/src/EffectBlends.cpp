// The effect bitmap's blends and transition steps.
#include <cmath>
#include <vector>

#include "EffectMath.h"
#include "skin/draw/EffectBmp.h"
#include "vcl/SysUtils.h"  // Round: halves to even

using SPUtils::detail::Channel;
using SPUtils::detail::Clamp01;

namespace {

int ClampInt(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

// c = [l c + (1 - l) c2] for one pixel of a row buffer.
void Weigh(std::uint8_t* c, const std::uint8_t* c2, double l) {
  // The weight belongs to the pixel's own colour, the reverse of K: with l = 1 the pixel keeps c,
  // with l = 0 it becomes c2. For l = 0.25, c = 200 and c2 = 100 the sum is 125.
  for (int i = 0; i < 3; ++i) c[i] = Channel(l * c[i] + (1 - l) * c2[i]);
}

void Take(std::uint8_t* c, const std::uint8_t* c2) {
  c[0] = c2[0];
  c[1] = c2[1];
  c[2] = c2[2];
}

}  // namespace

// The steps that move whole rows work on copies of a row of each picture.
template <typename Step>
void TspEffectBmp::EachRowWith(const TspEffectBmp* other, Step step) {
  // Needs a picture of the same size: GetScanLine copies as many bytes as the other picture's own
  // width, so a wider one would run past otherRow. The callers test SameSize first.
  std::vector<std::uint8_t> row(3 * std::size_t(Width_)), otherRow(3 * std::size_t(Width_));
  for (int y = 0; y < Height_; ++y) {
    GetScanLine(y, row.data());
    other->GetScanLine(y, otherRow.data());
    // The step changes the copy in place and the picture takes it in the SetLine below, so a step
    // that moves pixels must mind its own overwrites within the row.
    step(row.data(), static_cast<const std::uint8_t*>(otherRow.data()));
    SetLine(y, row.data());
  }
}

void TspEffectBmp::Morph(const TspEffectBmp* Other, double K) {
  if (!SameSize(Other) || Width_ == 0) return;
  MorphRect(Other, K, Rect(0, 0, Width_, Height_), 0, 0);
}

void TspEffectBmp::MorphRect(const TspEffectBmp* Other, double K, const TRect& R, int X, int Y) {
  if (!Other) return;
  const double k = Clamp01(K);
  // Clipped to this picture and to the other's area from (X, Y).
  for (int y = R.top < 0 ? 0 : R.top; y < R.bottom && y < Height_; ++y) {
    // Offsets count from R's own corner, not from the clipped start, so clipping does not shift
    // the other picture. With R.top = -3 and Y = 0, the first row drawn, y = 0, reads row 3.
    const int oy = Y + (y - R.top);
    if (oy < 0 || oy >= Other->Height_) continue;
    for (int x = R.left < 0 ? 0 : R.left; x < R.right && x < Width_; ++x) {
      const int ox = X + (x - R.left);
      // Skips instead of ending the loop, because with a negative X the later columns can still
      // fall inside the other picture.
      if (ox < 0 || ox >= Other->Width_) continue;
      std::uint8_t* c = Pixel(x, y);
      const std::uint8_t* c2 = Other->Pixel(ox, oy);
      for (int i = 0; i < 3; ++i) c[i] = Channel((1 - k) * c[i] + k * c2[i]);
    }
  }
}

void TspEffectBmp::MorphGrad(const TspEffectBmp* Other, double K) {
  if (!SameSize(Other)) return;
  // The gradient runs along the longer side; a square picture takes the horizontal one.
  if (Width_ < Height_)
    MorphVGrad(Other, K);
  else
    MorphHGrad(Other, K);
}

void TspEffectBmp::MorphHGrad(const TspEffectBmp* Other, double K) {
  if (!SameSize(Other) || Width_ == 0) return;
  const int W = Width_;
  // a is the width of the middle band taken wholly from Other, b the width of the ramp on each
  // side. For W = 100 and K = 0.5: a = 50, b = 25, e = 0.04, g = 25, f = 75, so the own picture's
  // weight grows from 0 at column 25 to 1 at column 0.
  const int a = int(Round(W * (K < 0 ? 0 : K)));
  const int b = (W - a) / 2;
  const double e = b == 0 ? 1 : 1.0 / b;
  // The clamps keep the band inside the row: for W = 100 and K = 1, f would be 100, one past the
  // last column. They also cover K above 1, where a exceeds W.
  const int g = ClampInt(W / 2 - a / 2, 0, W - 1), f = ClampInt(W / 2 + a / 2, 0, W - 1);
  EachRowWith(Other, [&](std::uint8_t* row, const std::uint8_t* other) {
    for (int x = g; x <= f; ++x) Take(&row[3 * x], &other[3 * x]);
    double l = 0;
    // The ramp walks outwards from the band's edge. l is used before it is raised, so the edge
    // column stays Other's, and the cap at 1 leaves pixels beyond the ramp unchanged.
    for (int x = g; x >= 0; --x, l = l + e > 1 ? 1 : l + e) Weigh(&row[3 * x], &other[3 * x], l);
    l = 0;
    for (int x = f; x <= W - 1; ++x, l = l + e > 1 ? 1 : l + e) Weigh(&row[3 * x], &other[3 * x], l);
  });
}

void TspEffectBmp::MorphVGrad(const TspEffectBmp* Other, double K) {
  if (!SameSize(Other) || Height_ == 0) return;
  const int H = Height_, W = Width_;
  const int a = int(Round(H * (K < 0 ? 0 : K)));
  const int b = (H - 1 - a) / 2;
  // With b = 0 the step is 0, not 1 as in MorphHGrad, so rows outside the band also become
  // Other's. For H = 10 and K = 0.9: a = 9, g = 1, f = 9, and row 0 is blended with l = 0.
  const double e = b == 0 ? 0 : 1.0 / b;
  const int g = ClampInt(H / 2 - a / 2, 0, H - 1), f = ClampInt(H / 2 + a / 2, 0, H - 1);
  std::vector<std::uint8_t> row(3 * std::size_t(W)), other(3 * std::size_t(W));
  // Reads the row from the picture again at each call, so blending a row twice with l between 0
  // and 1 would add up. The loops below repeat just the band's edge rows g and f, both with l = 0,
  // where a second pass changes nothing.
  auto blendRow = [&](int y, double l) {
    GetScanLine(y, row.data());
    Other->GetScanLine(y, other.data());
    for (int x = 0; x < W; ++x) Weigh(&row[3 * x], &other[3 * x], l);
    SetLine(y, row.data());
  };
  for (int y = g; y <= f; ++y) blendRow(y, 0);
  double l = 0;
  for (int y = g; y >= 0; --y, l = l + e > 1 ? 1 : l + e) blendRow(y, l);
  l = 0;
  for (int y = f; y <= H - 1; ++y, l = l + e > 1 ? 1 : l + e) blendRow(y, l);
}

void TspEffectBmp::MorphLeftGrad(const TspEffectBmp* Other, double K) {
  if (!SameSize(Other) || Width_ == 0) return;
  const int W = Width_;
  int a = int(Round(W * K));
  a = a < 1 ? 1 : a;
  // Must follow the lower limit: for W = 1 it brings a back to 0, so the loop up to and including
  // a stays in the row. That is also why e tests a > 0.
  a = a > W - 1 ? W - 1 : a;
  const double e = a > 0 ? 1.0 / a : 1;
  EachRowWith(Other, [&](std::uint8_t* row, const std::uint8_t* other) {
    double l = 0;
    // Column 0 is wholly Other's and column a wholly its own. With W = 100 and K = 0.5, a = 50 and
    // column 25 is an even mix; at K = 1 the ramp spans the width, and the last column still keeps
    // its own colour.
    for (int x = 0; x <= a; ++x, l = l + e > 1 ? 1 : l + e) Weigh(&row[3 * x], &other[3 * x], l);
  });
}

void TspEffectBmp::MorphRightGrad(const TspEffectBmp* Other, double K) {
  if (!SameSize(Other) || Width_ == 0) return;
  const int W = Width_;
  // a is the leftmost column of the ramp, which starts at the right edge with Other's pixel. For W
  // = 100 and K = 0.5 it covers columns 99 down to 50, with l going from 0 to 0.98.
  const int a = ClampInt(W - int(Round(W * K)), 0, W - 1);
  const double e = W - a == 0 ? 1 : 1.0 / (W - a);
  EachRowWith(Other, [&](std::uint8_t* row, const std::uint8_t* other) {
    double l = 0;
    for (int x = W - 1; x >= a; --x, l = l + e > 1 ? 1 : l + e) Weigh(&row[3 * x], &other[3 * x], l);
  });
}

void TspEffectBmp::MorphPush(const TspEffectBmp* Other, double K) {
  if (!SameSize(Other) || Width_ == 0) return;
  const int W = Width_;
  const int a = ClampInt(int(Round(W * K)), 0, W - 1);
  EachRowWith(Other, [&](std::uint8_t* row, const std::uint8_t* other) {
    // Shifts the picture right by a + 1 columns within the same buffer. It must run from right to
    // left, or it would read pixels it has already overwritten.
    for (int x = W - 1; x >= a + 1; --x) Take(&row[3 * x], &row[3 * (x - a - 1)]);
    Take(&row[3 * a], &row[0]);
    // Other's last a + 1 columns enter from the left. For W = 100 and K = 0.3, a = 30: columns
    // 0..30 take Other's 69..99, and the old columns 0..68 now stand at 31..99.
    for (int x = 0; x <= a; ++x) {
      const int from = W - a - 1 + x > W - 1 ? W - 1 : W - a - 1 + x;
      Take(&row[3 * x], &other[3 * from]);
    }
  });
}

void TspEffectBmp::MorphLeftSlide(const TspEffectBmp* Other, double K) {
  if (!SameSize(Other) || Width_ < 2) return;
  const int W = Width_;
  // The range 1..W - 1 needs at least two columns, hence the width test above. At K = 1 one column
  // of the own picture therefore remains.
  const int b = ClampInt(int(Round(W * K)), 1, W - 1);
  EachRowWith(Other, [&](std::uint8_t* row, const std::uint8_t* other) {
    // Other's right end slides in over a picture that stays where it is, unlike MorphPush. For W =
    // 100 and K = 0.3, columns 0..29 take Other's 70..99.
    for (int x = 0; x < b; ++x) Take(&row[3 * x], &other[3 * (W - b + x)]);
  });
}

void TspEffectBmp::MorphRightSlide(const TspEffectBmp* Other, double K) {
  if (!SameSize(Other) || Width_ < 2) return;
  const int W = Width_;
  const int b = ClampInt(int(Round(W * K)), 1, W - 1);
  EachRowWith(Other, [&](std::uint8_t* row, const std::uint8_t* other) {
    // The mirror case: Other's left end covers the right side, so for W = 100 and b = 30 columns
    // 70..99 take Other's 0..29.
    for (int x = 0; x < b; ++x) Take(&row[3 * (W - b + x)], &other[3 * x]);
  });
}

namespace SPUtils {

// K is passed on as given; each method limits it, or the columns computed from it, in its own way.
// A kind not listed leaves the target unchanged.
void ApplyMorph(TspEffectBmp* Target, const TspEffectBmp* Other, double K, TMorphKind Kind) {
  if (!Target) return;
  switch (Kind) {
    case mkDefault: Target->Morph(Other, K); break;
    case mkGradient: Target->MorphGrad(Other, K); break;
    case mkLeftGradient: Target->MorphLeftGrad(Other, K); break;
    case mkRightGradient: Target->MorphRightGrad(Other, K); break;
    case mkLeftSlide: Target->MorphLeftSlide(Other, K); break;
    case mkRightSlide: Target->MorphRightSlide(Other, K); break;
    case mkPush: Target->MorphPush(Other, K); break;
  }
}

}  // namespace SPUtils
