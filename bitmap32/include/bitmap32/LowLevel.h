// The graphics library's small value types and free functions: 16.16 fixed point, points and
// rectangles in integer, fixed and float form, rectangle arithmetic, the line clipper, word fills
// and moves, clamping, shifts and the rounded multiply-divide. Pure functions, no state.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "vcl/Types.h"
#include "win32/SysColors.h"

namespace Bmp32 {

// Signed 16.16: value = raw / 65536.
using TFixed = std::int32_t;

struct TFixedPoint {
  TFixed X = 0;
  TFixed Y = 0;
  bool operator==(const TFixedPoint&) const = default;
};
struct TFloatPoint {
  float X = 0;
  float Y = 0;
  bool operator==(const TFloatPoint&) const = default;
};
struct TFixedRect {
  TFixed Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TFixedRect&) const = default;
};
struct TFloatRect {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TFloatRect&) const = default;
};

enum TRectRounding { rrClosest = 0, rrOutside = 1, rrInside = 2 };

using TArrayOfPoint = std::vector<TPoint>;
using TArrayOfArrayOfPoint = std::vector<TArrayOfPoint>;
using TArrayOfFloatPoint = std::vector<TFloatPoint>;
using TArrayOfArrayOfFloatPoint = std::vector<TArrayOfFloatPoint>;
using TArrayOfFixedPoint = std::vector<TFixedPoint>;
using TArrayOfArrayOfFixedPoint = std::vector<TArrayOfFixedPoint>;
using TArrayOfByte = std::vector<std::uint8_t>;
using TArrayOfInteger = std::vector<std::int32_t>;
using TArrayOfArrayOfInteger = std::vector<TArrayOfInteger>;
using TArrayOfSingle = std::vector<float>;

// Rounds to nearest, halves to even (the rounding of every float conversion here).
int RoundEven(double value);

// Arithmetic shifts right; C++20 defines >> on negative values as arithmetic.
inline constexpr std::int32_t SAR_4(std::int32_t value) { return value >> 4; }
inline constexpr std::int32_t SAR_8(std::int32_t value) { return value >> 8; }
inline constexpr std::int32_t SAR_9(std::int32_t value) { return value >> 9; }
inline constexpr std::int32_t SAR_12(std::int32_t value) { return value >> 12; }
inline constexpr std::int32_t SAR_13(std::int32_t value) { return value >> 13; }
inline constexpr std::int32_t SAR_14(std::int32_t value) { return value >> 14; }
inline constexpr std::int32_t SAR_16(std::int32_t value) { return value >> 16; }

// Rounded a*b/c: 64-bit product, halves away from zero, -1 when c is 0 or the quotient does not
// fit in 32 bits. It differs from the painting core's ::MulDiv only in refusing a quotient of
// exactly -2^31 that the high word already announces; call it qualified outside the namespace.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

// Fixed point. The additions wrap as 32-bit integers do.
inline TFixed Fixed(int value) { return TFixed(std::uint32_t(value) << 16); }
TFixed Fixed(float value);
inline constexpr int FixedFloor(TFixed a) { return a >> 16; }
inline constexpr int FixedCeil(TFixed a) { return std::int32_t(std::uint32_t(a) + 0xFFFFu) >> 16; }
// Exact halves round down.
inline constexpr int FixedRound(TFixed a) { return std::int32_t(std::uint32_t(a) + 0x7FFFu) >> 16; }
inline TFixed FixedMul(TFixed a, TFixed b) { return MulDiv(a, b, 65536); }
inline TFixed FixedDiv(TFixed a, TFixed b) { return MulDiv(a, 65536, b); }

// Points; the integer point is the class library's own.
using ::Point;
TPoint Point(const TFloatPoint& point);
TPoint Point(const TFixedPoint& point);
inline TFloatPoint FloatPoint(float x, float y) { return TFloatPoint{x, y}; }
inline TFloatPoint FloatPoint(const TPoint& point) { return TFloatPoint{float(point.x), float(point.y)}; }
TFloatPoint FloatPoint(const TFixedPoint& point);
inline TFixedPoint FixedPoint(int x, int y) { return TFixedPoint{Fixed(x), Fixed(y)}; }
TFixedPoint FixedPoint(float x, float y);
inline TFixedPoint FixedPoint(const TPoint& point) { return FixedPoint(int(point.x), int(point.y)); }
TFixedPoint FixedPoint(const TFloatPoint& point);

// Rectangles (right and bottom exclusive).
inline TRect MakeRect(int left, int top, int right, int bottom) { return TRect{left, top, right, bottom}; }
TRect MakeRect(const TFloatRect& rect, TRectRounding rounding = rrClosest);
TRect MakeRect(const TFixedRect& rect, TRectRounding rounding = rrClosest);
inline TFloatRect FloatRect(float left, float top, float right, float bottom) {
  return TFloatRect{left, top, right, bottom};
}
inline TFloatRect FloatRect(const TRect& rect) {
  return TFloatRect{float(rect.left), float(rect.top), float(rect.right), float(rect.bottom)};
}

// The larger left and top, the smaller right and bottom; true when that is not negative in either
// direction (a zero width or height counts). Otherwise dst becomes (0, 0, 0, 0). dst may alias r1
// or r2.
bool IntersectRect(TRect& dst, const TRect& r1, const TRect& r2);
bool IntersectRectF(TFloatRect& dst, const TFloatRect& r1, const TFloatRect& r2);
inline bool EqualRect(const TRect& r1, const TRect& r2) { return std::memcmp(&r1, &r2, sizeof(TRect)) == 0; }
inline void InflateRect(TRect& r, int dx, int dy) {
  r.left -= dx, r.top -= dy, r.right += dx, r.bottom += dy;
}
inline void InflateRectF(TFloatRect& r, float dx, float dy) {
  r.Left -= dx, r.Top -= dy, r.Right += dx, r.Bottom += dy;
}
inline void OffsetRect(TRect& r, int dx, int dy) {
  r.left += dx, r.top += dy, r.right += dx, r.bottom += dy;
}
inline void OffsetRectF(TFloatRect& r, float dx, float dy) {
  r.Left += dx, r.Top += dy, r.Right += dx, r.Bottom += dy;
}
inline bool IsRectEmpty(const TRect& r) { return !(r.left < r.right && r.top < r.bottom); }
inline bool IsRectEmptyF(const TFloatRect& r) { return !(r.Right > r.Left && r.Bottom > r.Top); }
inline bool PtInRect(const TRect& r, const TPoint& p) {
  return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

// Low-level routines.
inline int Clamp(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }
// Nothing when count <= 0.
void FillLongword(void* x, int count, std::uint32_t value);
// Ascending copy; nothing when source and dest are the same. dest must not lie inside the run
// above source.
void MoveLongword(const void* source, void* dest, int count);
inline void Swap(int& a, int& b) {
  const int t = a;
  a = b;
  b = t;
}
inline void TestSwap(int& a, int& b) {
  if (a > b) Swap(a, b);
}
// Orders a and b, then clips them to 0..size-1; true when something is left.
inline bool TestClip(int& a, int& b, int size) {
  TestSwap(a, b);
  if (a < 0) a = 0;
  if (b >= size) b = size - 1;
  return b >= a;
}
inline int Constrain(int value, int lo, int hi) { return value < lo ? lo : value > hi ? hi : value; }
// 0x00BBGGRR becomes 0xFFRRGGBB; system colours are not resolved.
inline std::uint32_t ColorSwap(TColor value) {
  const std::uint32_t v = std::uint32_t(value);
  return 0xFF000000u | ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
}

// Clips the segment to the inclusive box; false when nothing of it is left. Intersections are
// computed with MulDiv; the points keep what the clipping made of them either way.
bool ClipLine(int& x1, int& y1, int& x2, int& y2, int minX, int minY, int maxX, int maxY);

}  // namespace Bmp32
