// Fixed point, rectangle arithmetic, the line clipper and the rounded multiply-divide.
#include "bitmap32/LowLevel.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Bmp32 {
namespace {

// Coordinates far apart would overflow a signed difference; the clipper's arithmetic wraps as the
// 32-bit registers it was made for do.
std::int32_t Wrap(std::int64_t value) { return std::int32_t(std::uint32_t(std::uint64_t(value))); }

int Floor(float value) { return int(std::floor(double(value))); }
int Ceil(float value) { return int(std::ceil(double(value))); }

// Rounding inwards can make the edges of a thin rectangle cross. With left 1.2 and right 1.8 they
// become 2 and 1, and right is pulled back to 2, which leaves zero width instead of a negative
// one.
TRect RoundRect(int left, int top, int right, int bottom, TRectRounding rounding) {
  TRect result{left, top, right, bottom};
  if (rounding == rrInside) {
    if (result.right < result.left) result.right = result.left;
    if (result.bottom < result.top) result.bottom = result.top;
  }
  return result;
}

}  // namespace

int RoundEven(double value) { return int(std::nearbyint(value)); }

// Computes a * b / c through a 64-bit product of magnitudes and puts the sign back at the end. It
// returns -1 when c is zero or the result does not fit, so a failure looks the same as a true
// quotient of -1.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
  // The sign bit of the combined xor is set when one or three of the operands are negative.
  const bool negative = (a ^ b ^ c) < 0;
  // Widened before negation, because the magnitude of -2147483648 does not fit in 32 bits.
  const std::uint64_t absA = a < 0 ? std::uint64_t(-std::int64_t(a)) : std::uint64_t(a);
  const std::uint64_t absB = b < 0 ? std::uint64_t(-std::int64_t(b)) : std::uint64_t(b);
  const std::uint64_t absC = c < 0 ? std::uint64_t(-std::int64_t(c)) : std::uint64_t(c);
  const std::uint64_t product = absA * absB;
  // Twice the high half reaching absC means a quotient of at least 2^31. The test comes before the
  // division, so a zero divisor never gets there.
  if (2 * (product >> 32) >= absC) return -1;  // includes c = 0
  std::uint64_t quotient = product / absC;
  const std::uint64_t remainder = product % absC;
  // Compares without doubling the remainder: 7 * 1 / 2 leaves 3 with remainder 1, and 1 >= 2 - 1
  // makes it 4; -7 gives -4.
  if (remainder >= absC - remainder) ++quotient;  // halves away from zero
  // A quotient beyond 32 bits would wrap into a wrong value: it fails like a zero divisor.
  if (quotient > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return -1;
  return negative ? std::int32_t(-std::int64_t(quotient)) : std::int32_t(quotient);
}

// 16.16 fixed point: 1.5 becomes 98304. The value must lie within -32768 up to just under 32768
// for the result to fit.
TFixed Fixed(float value) { return RoundEven(double(value) * 65536.0); }

TPoint Point(const TFloatPoint& point) { return TPoint{RoundEven(point.X), RoundEven(point.Y)}; }
TPoint Point(const TFixedPoint& point) { return TPoint{FixedRound(point.X), FixedRound(point.Y)}; }
TFloatPoint FloatPoint(const TFixedPoint& point) {
  constexpr float kScale = 1.0f / 65536.0f;
  return TFloatPoint{float(point.X) * kScale, float(point.Y) * kScale};
}
TFixedPoint FixedPoint(float x, float y) { return TFixedPoint{Fixed(x), Fixed(y)}; }
TFixedPoint FixedPoint(const TFloatPoint& point) { return FixedPoint(point.X, point.Y); }

namespace {

// The rounding rules once for both rectangle kinds, with their own round, floor and ceiling.
template <typename Rect, typename Round, typename FloorOf, typename CeilOf>
TRect MakeRectWith(const Rect& r, TRectRounding rounding, Round round, FloorOf floor, CeilOf ceil) {
  // For edges 1.2 and 3.7, outside gives 1 and 4, inside gives 2 and 3, and closest gives 1 and 4.
  // An unknown rounding value is treated as closest.
  switch (rounding) {
    case rrOutside:
      return RoundRect(floor(r.Left), floor(r.Top), ceil(r.Right), ceil(r.Bottom), rounding);
    case rrInside:
      return RoundRect(ceil(r.Left), ceil(r.Top), floor(r.Right), floor(r.Bottom), rounding);
    case rrClosest:
    default:
      return RoundRect(round(r.Left), round(r.Top), round(r.Right), round(r.Bottom), rounding);
  }
}

}  // namespace

TRect MakeRect(const TFloatRect& r, TRectRounding rounding) {
  return MakeRectWith(r, rounding, [](float v) { return RoundEven(v); }, Floor, Ceil);
}

TRect MakeRect(const TFixedRect& r, TRectRounding rounding) {
  return MakeRectWith(r, rounding, FixedRound, FixedFloor, FixedCeil);
}

bool IntersectRect(TRect& dst, const TRect& r1, const TRect& r2) {
  // Built in a local first, so dst may be the same object as r1 or r2.
  const TRect result{std::max(r1.left, r2.left), std::max(r1.top, r2.top), std::min(r1.right, r2.right),
                     std::min(r1.bottom, r2.bottom)};
  // Rectangles that just touch count as meeting, so true can come with a result of zero width or
  // height. Callers that need pixels must test for emptiness themselves.
  const bool meets = result.right >= result.left && result.bottom >= result.top;
  dst = meets ? result : TRect{0, 0, 0, 0};
  return meets;
}

bool IntersectRectF(TFloatRect& dst, const TFloatRect& r1, const TFloatRect& r2) {
  const TFloatRect result{std::max(r1.Left, r2.Left), std::max(r1.Top, r2.Top), std::min(r1.Right, r2.Right),
                          std::min(r1.Bottom, r2.Bottom)};
  const bool meets = result.Right >= result.Left && result.Bottom >= result.Top;
  dst = meets ? result : TFloatRect{};
  return meets;
}

void FillLongword(void* x, int count, std::uint32_t value) {
  // The count is in 32-bit words, not bytes.
  if (count <= 0) return;
  auto* words = static_cast<std::uint32_t*>(x);
  int i = 0;
#if defined(__SSE2__)
  const __m128i four = _mm_set1_epi32(int(value));
  // The unaligned store lets x start at any word. The loop after it writes the last one to three
  // words, or the whole run where SSE2 is not built in.
  for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(words + i), four);
#endif
  for (; i < count; ++i) words[i] = value;
}

void MoveLongword(const void* source, void* dest, int count) {
  if (count <= 0 || source == dest) return;
  // memmove gives the ascending copy's result wherever that is defined, and a sound one elsewhere.
  std::memmove(dest, source, std::size_t(count) * 4);
}

// Cuts the line to the box, bounds included, and returns whether a part is left. The end points
// are changed in place and may have moved even when the result is false.
bool ClipLine(int& x1, int& y1, int& x2, int& y2, int minX, int minY, int maxX, int maxY) {
  const auto horizontal = [&](int x) { return (x < minX ? 1 : 0) | (x > maxX ? 2 : 0); };
  // Bit 1 is left of the box, 2 right, 4 above and 8 below. A bit shared by both ends puts the
  // whole line outside; two zeros put it inside.
  const auto outcode = [&](int x, int y) { return horizontal(x) | (y < minY ? 4 : 0) | (y > maxY ? 8 : 0); };
  int c1 = outcode(x1, y1);
  int c2 = outcode(x2, y2);
  const auto settled = [&] { return (c1 & c2) != 0 || (c1 == 0 && c2 == 0); };
  if (!settled()) {
    if (c1 & 12) {
      const int y = y1 > maxY ? maxY : minY;
      // Moves the end along the line to the crossed edge. From (0, -10) to (20, 10) with minY 0,
      // x1 gains 10 * 20 / 20 and the end becomes (10, 0).
      x1 = Wrap(std::int64_t(x1) + MulDiv(Wrap(std::int64_t(y) - y1), Wrap(std::int64_t(x2) - x1),
                                          Wrap(std::int64_t(y2) - y1)));
      y1 = y;
      // The end now lies on a horizontal edge, so just the left and right bits can remain.
      c1 = horizontal(x1);
    }
    if (c2 & 12) {
      // A code below 8 has no "below" bit, so the vertical bit set here must be 4, even together
      // with left or right.
      const int y = c2 < 8 ? minY : maxY;
      x2 = Wrap(std::int64_t(x2) + MulDiv(Wrap(std::int64_t(y) - y2), Wrap(std::int64_t(x2) - x1),
                                          Wrap(std::int64_t(y2) - y1)));
      y2 = y;
      c2 = horizontal(x2);
    }
    // The vertical cuts can leave both ends off the same side, or both inside, so the codes are
    // tested again.
    if (!settled()) {
      if (c1 != 0) {
        const int x = c1 == 1 ? minX : maxX;
        y1 = Wrap(std::int64_t(y1) + MulDiv(Wrap(std::int64_t(x) - x1), Wrap(std::int64_t(y2) - y1),
                                            Wrap(std::int64_t(x2) - x1)));
        x1 = x;
      }
      if (c2 != 0) {
        const int x = c2 == 1 ? minX : maxX;
        y2 = Wrap(std::int64_t(y2) + MulDiv(Wrap(std::int64_t(x) - x2), Wrap(std::int64_t(y2) - y1),
                                            Wrap(std::int64_t(x2) - x1)));
        x2 = x;
      }
      // Both ends already had y within the box, and a cut at a side keeps y between them. The
      // codes are not renewed after these cuts, so the final test must not be used here.
      return true;
    }
  }
  return c1 == 0 && c2 == 0;
}

}  // namespace Bmp32
