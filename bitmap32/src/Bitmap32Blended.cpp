// TBitmap32's blended, anti-aliased and stippled drawing: sub-pixel dots, lines in integer, 16.16
// and float coordinates, the stipple pattern, translucent fills and bevels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "bitmap32/Bitmap32.h"
#include "bitmap32/Library.h"

namespace Bmp32 {
namespace {

// 16.16 from a float, saturated so that any float (NaN as 0) converts without overflow; equal to
// Fixed wherever that is defined.
TFixed FixedSat(float value) {
  // The product is formed in double, where a float times 65536 is exact, so rounding happens once,
  // at the end. 1.5 becomes 98304.
  const double scaled = double(value) * 65536.0;
  // NaN is the one value unequal to itself. It has to leave here, because clamp would pass it
  // through and converting it to an integer is undefined.
  if (!(scaled == scaled)) return 0;
  constexpr double lo = double(std::numeric_limits<std::int32_t>::min());
  constexpr double hi = double(std::numeric_limits<std::int32_t>::max());
  // Clamping comes before the conversion. Both limits are whole numbers, so the rounding cannot
  // push the value back out of range.
  return TFixed(std::nearbyint(std::clamp(scaled, lo, hi)));
}

// 24.8 from a float, saturated the same way.
int To256(float value) {
  // The low 8 bits of the result are the sub-pixel part: 1.5 becomes 384, which SET_T256 splits
  // into pixel 1 and fraction 128.
  const double scaled = double(value) * 256.0;
  if (!(scaled == scaled)) return 0;
  constexpr double lo = double(std::numeric_limits<std::int32_t>::min());
  constexpr double hi = double(std::numeric_limits<std::int32_t>::max());
  return int(std::nearbyint(std::clamp(scaled, lo, hi)));
}

// 16.16 to 24.8: exact halves round down.
int FixedTo256(TFixed value) { return int((std::int64_t(value) + 127) >> 8); }

// An int64 narrowed to the 32-bit range (coordinates of clipped lines stay far inside it).
int Narrow(std::int64_t value) {
  return int(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max()));
}

// Length in pixels between two 16.16 points. The parameters are 64-bit so that the difference of
// two far apart TFixed values cannot overflow.
double Distance(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  return std::hypot(double(x2 - x1), double(y2 - y1)) / 65536.0;
}

}  // namespace

// ---- pixels ----

void TBitmap32::SetPixelT(int x, int y, TColor32 value) { BlendMem(value, *GetPixelPtr(x, y)); }

// Moves the caller's pointer on by one pixel, so repeated calls draw a run to the right. The
// pointer is not checked against the row end.
void TBitmap32::SetPixelT(TColor32*& ptr, TColor32 value) {
  BlendMem(value, *ptr);
  ++ptr;
}

// On an empty bitmap no x can be both >= 0 and < Width(), so nothing is addressed.
void TBitmap32::SetPixelTS(int x, int y, TColor32 value) {
  if (x >= 0 && y >= 0 && x < Width() && y < Height()) SetPixelT(x, y, value);
}

// Spreads one dot over a 2 x 2 block, each pixel weighted by how much of the dot falls on it.
// There is no bounds check: columns px and px + 1 and rows py and py + 1 must all exist, or the
// write lands in another row or outside the pixels.
void TBitmap32::SET_T256(int x, int y, TColor32 value) {
  const auto& g = GAMMA_TABLE;
  // The mask and the arithmetic shift agree for negative values too: -64 gives pixel -1 and
  // fraction 192.
  const int fx = x & 0xFF;
  const int fy = y & 0xFF;
  const int px = x >> 8;
  const int py = y >> 8;
  const std::uint32_t a = value >> 24;
  TColor32* p = GetPixelPtr(px, py);
  const std::ptrdiff_t w = Width();
  // The two table indexes on an axis add up to 255. At x = 384 the left column uses g[127] and the
  // right one g[128]. Alpha and two byte-sized weights multiply to at most 255 * 255 * 255, which
  // fits 32 bits, and the shift brings the product back to a byte.
  CombineMem(value, p[0], (a * g[255 - fx] * g[255 - fy]) >> 16);
  CombineMem(value, p[1], (a * g[fx] * g[255 - fy]) >> 16);
  CombineMem(value, p[w + 1], (a * g[fx] * g[fy]) >> 16);
  CombineMem(value, p[w], (a * g[255 - fx] * g[fy]) >> 16);
  EMMS();
}

// Same weights as SET_T256, but each of the four pixels is tested by itself, so a dot lying across
// an edge keeps the part that is inside.
void TBitmap32::SET_TS256(int x, int y, TColor32 value) {
  const int px = x >> 8;
  const int py = y >> 8;
  // Pixel -1 is let through because its right or lower neighbour is column or row 0. Below -256
  // even that neighbour is outside. The tests below rely on this: they check px + 1 and py + 1
  // against the far edge only.
  if (x < -256 || y < -256 || px >= Width() || py >= Height()) return;
  const auto& g = GAMMA_TABLE;
  const int fx = x & 0xFF;
  const int fy = y & 0xFF;
  const std::uint32_t a = value >> 24;
  const int w = Width();
  const int h = Height();
  if (px >= 0 && py >= 0) CombineMem(value, *GetPixelPtr(px, py), (a * g[255 - fx] * g[255 - fy]) >> 16);
  if (px < w - 1 && py >= 0) CombineMem(value, *GetPixelPtr(px + 1, py), (a * g[fx] * g[255 - fy]) >> 16);
  if (px < w - 1 && py < h - 1) CombineMem(value, *GetPixelPtr(px + 1, py + 1), (a * g[fx] * g[fy]) >> 16);
  if (px >= 0 && py < h - 1) CombineMem(value, *GetPixelPtr(px, py + 1), (a * g[255 - fx] * g[fy]) >> 16);
  EMMS();
}

// This and SetPixelX need the whole 2 x 2 block inside the bitmap; the two variants ending in S
// accept any position.
void TBitmap32::SetPixelF(float x, float y, TColor32 value) { SET_T256(To256(x), To256(y), value); }
void TBitmap32::SetPixelX(TFixed x, TFixed y, TColor32 value) { SET_T256(FixedTo256(x), FixedTo256(y), value); }
void TBitmap32::SetPixelFS(float x, float y, TColor32 value) { SET_TS256(To256(x), To256(y), value); }
void TBitmap32::SetPixelXS(TFixed x, TFixed y, TColor32 value) { SET_TS256(FixedTo256(x), FixedTo256(y), value); }

// ---- the stipple pattern ----

void TBitmap32::SetStipple(const TArrayOfColor32& pattern) {
  // A new pattern starts at its first entry, since the old counter may lie beyond the new length.
  // The step is kept.
  stipplePattern_ = pattern;
  stippleCounter_ = 0;
}

// Moves the pattern on as if lengthPixels had been drawn, for parts of a line that are clipped
// away. A negative length moves it back.
void TBitmap32::AdvanceStippleCounter(float lengthPixels) {
  const float n = float(stipplePattern_.size());
  if (n == 0) return;
  const float d = lengthPixels * stippleStep_;
  if (d == 0) return;
  stippleCounter_ += d;
  // Wraps into the pattern with floor, so negative counters work as well. With 4 entries, 5
  // becomes 1 and -1 becomes 3.
  stippleCounter_ -= n * std::floor(stippleCounter_ / n);
}

// Returns the colour at the counter and then moves the counter one step, so each call uses up one
// dot of the pattern. Fractional counters mix two neighbouring entries; an empty pattern gives
// opaque black.
TColor32 TBitmap32::GetStippleColor() {
  const int n = int(stipplePattern_.size());
  if (n == 0) return 0xFF000000u;
  // Into 0 <= counter < n; a counter the float can no longer step through (or not a number)
  // starts the pattern over instead of looping for ever.
  float counter = stippleCounter_;
  counter -= float(n) * std::floor(counter / float(n));
  if (!(counter >= 0 && counter < float(n))) counter = 0;
  stippleCounter_ = counter;
  // Subtracting a half before rounding picks the entry at or below the counter: 2.25 gives 1.75
  // and so entry 2, with weight 255 - 64 = 191. A whole counter such as 1.0 may land on entry 0
  // instead, but its weight is then 0 and entry 1 shows all the same.
  const int i = std::clamp(RoundEven(counter - 0.5), 0, n - 1);
  const std::uint32_t wt = std::uint32_t(255 - Clamp(RoundEven((counter - float(i)) * 255)));
  // The last entry blends into the first, which makes the pattern seamless when it repeats.
  const int j = i + 1 == n ? 0 : i + 1;
  TColor32 result = stipplePattern_[std::size_t(i)];
  if (wt != 255) {
    result = CombineReg(stipplePattern_[std::size_t(i)], stipplePattern_[std::size_t(j)], wt);
    // Clears the MMX state before the float addition below, which could otherwise go wrong on x87.
    EMMS();
  }
  // The counter may now reach or pass the pattern length; the next call wraps it.
  stippleCounter_ += stippleStep_;
  return result;
}

// ---- lines ----

void TBitmap32::HorzLineT(int x1, int y, int x2, TColor32 value) {
  // Both ends are included, so x1 == x2 draws one pixel and a reversed range draws none. The run
  // must lie inside row y.
  if (x2 < x1) return;
  TColor32* p = GetPixelPtr(x1, y);
  for (int x = x1; x <= x2; ++x) BlendMem(value, *p++);
  EMMS();
}

void TBitmap32::HorzLineTS(int x1, int y, int x2, TColor32 value) {
  // HorzLineT checks nothing, so the row is tested here and the column range by TestClip.
  if (Empty() || y < 0 || y >= Height()) return;
  if (TestClip(x1, x2, Width())) HorzLineT(x1, y, x2, value);
}

void TBitmap32::VertLineT(int x, int y1, int y2, TColor32 value) {
  if (y2 < y1) return;
  TColor32* p = GetPixelPtr(x, y1);
  // Adding Width() moves the pointer down one row in the same column.
  for (int y = y1; y <= y2; ++y, p += Width()) BlendMem(value, *p);
  EMMS();
}

void TBitmap32::VertLineTS(int x, int y1, int y2, TColor32 value) {
  if (Empty() || x < 0 || x >= Width()) return;
  if (TestClip(y1, y2, Height())) VertLineT(x, y1, y2, value);
}

namespace {
// The stippled run along one axis of `size` pixels: the pattern advances over what lies outside.
template <class Plot>
void StippledRun(TBitmap32& bitmap, int a1, int a2, int size, Plot plot) {
  // Requires size >= 1, which the callers ensure by returning on an empty bitmap. A run wholly on
  // one side draws nothing but still uses up its full pixel count, both ends included.
  if ((a1 < 0 && a2 < 0) || (a1 >= size && a2 >= size)) {
    bitmap.AdvanceStippleCounter(float(std::abs(std::int64_t(a2) - a1) + 1));
    return;
  }
  if (a1 < 0) {
    // Starting at -3 hides pixels -3, -2 and -1, so the pattern moves on by 3 before pixel 0 is
    // drawn.
    bitmap.AdvanceStippleCounter(-float(a1));
    a1 = 0;
  } else if (a1 >= size) {
    // Going backwards from size + 1 hides two pixels, size + 1 and size.
    bitmap.AdvanceStippleCounter(float(std::int64_t(a1) - size + 1));
    a1 = size - 1;
  }
  // The part hidden at the far end is only noted here. It must be applied after the drawing, or
  // the visible pixels would get the wrong colours.
  std::int64_t tail = 0;
  if (a2 < 0) {
    tail = -std::int64_t(a2);
    a2 = 0;
  } else if (a2 >= size) {
    tail = std::int64_t(a2) - (size - 1);
    a2 = size - 1;
  }
  const int step = a2 >= a1 ? 1 : -1;
  // The run goes from a1 towards a2 in either direction, so the pattern follows the order of the
  // ends. The test comes after the plot to include a2.
  for (int a = a1;; a += step) {
    plot(a, bitmap.GetStippleColor());
    if (a == a2) break;
  }
  if (tail >= 1) bitmap.AdvanceStippleCounter(float(tail));
}
}  // namespace

void TBitmap32::HorzLineTSP(int x1, int y, int x2) {
  // A row outside the bitmap returns before the run starts and leaves the counter where it was.
  if (Empty() || y < 0 || y >= Height()) return;
  StippledRun(*this, x1, x2, Width(), [this, y](int x, TColor32 c) { SetPixelT(x, y, c); });
}

void TBitmap32::VertLineTSP(int x, int y1, int y2) {
  if (Empty() || x < 0 || x >= Width()) return;
  StippledRun(*this, y1, y2, Height(), [this, x](int y, TColor32 c) { SetPixelT(x, y, c); });
}

void TBitmap32::LineT(int x1, int y1, int x2, int y2, TColor32 value, bool drawLast) {
  LineWith(x1, y1, x2, y2, value, drawLast, &TBitmap32::HorzLineT, &TBitmap32::VertLineT, &TBitmap32::SetPixelT);
  // Done once for the whole line, because SetPixelT does not do it for single pixels.
  EMMS();
}

void TBitmap32::LineTS(int x1, int y1, int x2, int y2, TColor32 value, bool drawLast) {
  if (Empty()) return;
  const int endX = x2;
  const int endY = y2;
  if (!ClipLine(x1, y1, x2, y2, 0, 0, Width() - 1, Height() - 1)) return;
  // ClipLine changes the ends in place. If the end was cut, the new one is an inner pixel of the
  // given line and has to be drawn even when the caller left out the last pixel.
  if (x2 != endX || y2 != endY) drawLast = true;
  LineT(x1, y1, x2, y2, value, drawLast);
}

void TBitmap32::LineA(int x1, int y1, int x2, int y2, TColor32 value, bool drawLast) {
  LineAWith(x1, y1, x2, y2, value, drawLast, false);
}

// Each step blends two pixels across the line; the second one lies beside the segment, so on a
// clipped line along an edge it may lie outside and is then skipped.
void TBitmap32::LineAWith(int x1, int y1, int x2, int y2, TColor32 value, bool drawLast, bool clipped) {
  // Besides being faster to draw plainly, these lines must leave here: below, both ax and ay are
  // divisors or slopes that have to be nonzero.
  if (x1 == x2 || y1 == y2) {
    LineT(x1, y1, x2, y2, value, drawLast);
    return;
  }
  const auto& g = GAMMA_TABLE;
  const auto blend = [&](int x, int y, TColor32 weight) {
    if (!clipped || (x >= 0 && y >= 0 && x < Width() && y < Height())) BlendMemEx(value, *GetPixelPtr(x, y), weight);
  };
  const int sx = x2 > x1 ? 1 : -1;
  const int sy = y2 > y1 ? 1 : -1;
  const int ax = std::abs(x2 - x1);
  const int ay = std::abs(y2 - y1);
  int x = x1;
  int y = y1;
  BlendMem(value, *GetPixelPtr(x, y));
  // The 16-bit fraction of the position across the line. Its wrap-around is the carry that moves
  // the line to the next row or column.
  std::uint16_t acc = 0;
  if (ay > ax) {
    const auto inc = std::uint16_t((std::int64_t(ax) * 65536) / ay);
    // The first pixel is already drawn, so ay steps reach the end pixel and one fewer leaves it
    // out.
    const int steps = drawLast ? ay : ay - 1;
    for (int i = 0; i < steps; ++i) {
      const std::uint16_t old = acc;
      acc = std::uint16_t(acc + inc);
      if (acc <= old) x += sx;
      y += sy;
      const int w = acc >> 8;
      blend(x, y, g[std::size_t(255 - w)]);
      blend(x + sx, y, g[std::size_t(w)]);
    }
  } else {
    // For a diagonal, ay == ax gives 65536, which wraps to 0.
    const auto inc = std::uint16_t((std::int64_t(ay) * 65536) / ax);
    const int steps = drawLast ? ax : ax - 1;
    for (int i = 0; i < steps; ++i) {
      const std::uint16_t old = acc;
      acc = std::uint16_t(acc + inc);
      // With ax = 4 and ay = 2, inc is 32768. The first step gives acc 32768 and splits the colour
      // between g[127] and g[128]; the second wraps to 0 and moves y. Equality counts as a carry
      // so that a diagonal, with inc 0, moves y on each step.
      if (acc <= old) y += sy;
      x += sx;
      const int w = acc >> 8;
      blend(x, y, g[std::size_t(255 - w)]);
      blend(x, y + sy, g[std::size_t(w)]);
    }
  }
  EMMS();
  Changed();
}

void TBitmap32::LineAS(int x1, int y1, int x2, int y2, TColor32 value, bool drawLast) {
  if (Empty()) return;
  if (!ClipLine(x1, y1, x2, y2, 0, 0, Width() - 1, Height() - 1)) return;
  // Passing true makes the blend step test each pixel, which the neighbour beside the line needs
  // even after clipping.
  LineAWith(x1, y1, x2, y2, value, drawLast, true);
}

// Dots of SET_T256 (SET_TS256 when clipped) one pixel apart, the last one weighted by what is left
// of the length. Positions are 16.16 values carried in 64 bits, so no sum can overflow.
void TBitmap32::LineXWith(TFixed x1, TFixed y1, TFixed x2, TFixed y2, TColor32 value, bool drawLast, bool stippled,
                          bool clipped) {
  const PixelStore dot = clipped ? &TBitmap32::SET_TS256 : &TBitmap32::SET_T256;
  const std::int64_t dx = std::int64_t(x2) - x1;
  const std::int64_t dy = std::int64_t(y2) - y1;
  // The length in 16.16. Drawing the last point makes the line one pixel longer.
  const std::int64_t l = std::llround(std::hypot(double(dx), double(dy))) + (drawLast ? 0x10000 : 0);
  if (l >= 256) {
    // The 127 gives the later shift by 8 the same rounding as FixedTo256.
    std::int64_t px = std::int64_t(x1) + 127;
    std::int64_t py = std::int64_t(y1) + 127;
    // A line shorter than one pixel keeps the full difference as its step. The closing dot below
    // then falls on the start point.
    std::int64_t sx = dx;
    std::int64_t sy = dy;
    if (l >= 0x10000) {
      // Scales the direction to a step of one pixel, 65536 in 16.16.
      const float s = 65536.0f / float(l);
      sx = std::llround(double(float(dx) * s));
      sy = std::llround(double(float(dy) * s));
      for (std::int64_t i = l >> 16; i > 0; --i) {
        (this->*dot)(Narrow(px >> 8), Narrow(py >> 8), stippled ? GetStippleColor() : value);
        px += sx;
        py += sy;
      }
    }
    // The closing dot lies halfway between the next regular position and the one a full step
    // before the end. From 0 to 2.5 without the last point, dots go to 0 and 1. The closing one
    // goes to the mean of 2 and 1.5, which is 1.75, with half the alpha.
    const TColor32 c = stippled ? GetStippleColor() : value;
    (this->*dot)(Narrow((px + x2 - sx + 127) >> 9), Narrow((py + y2 - sy + 127) >> 9),
                 SetAlpha(c, int(((c >> 24) * std::uint32_t(l & 0xFFFF)) >> 16)));
  }
  EMMS();
  Changed();
}

void TBitmap32::LineXSWith(TFixed x1, TFixed y1, TFixed x2, TFixed y2, TColor32 value, bool drawLast,
                           bool stippled) {
  if (Empty()) return;
  // ClipLine overwrites the ends, and the given ones are still needed to measure what was cut off.
  const TFixed givenX1 = x1, givenY1 = y1, givenX2 = x2, givenY2 = y2;
  const float k = drawLast ? 1.0f : 0.0f;
  // The clip area starts one pixel before the bitmap, since a dot between -1 and 0 still colours
  // column 0. Sizes from 32768 up do not fit 16.16 and are saturated.
  const TFixed maxX = Narrow(std::int64_t(Width()) << 16);
  const TFixed maxY = Narrow(std::int64_t(Height()) << 16);
  if (!ClipLine(x1, y1, x2, y2, -0x10000, -0x10000, maxX, maxY)) {
    if (stippled) AdvanceStippleCounter(float(Distance(givenX1, givenY1, givenX2, givenY2)) - k);
    return;
  }
  const bool endMoved = x2 != givenX2 || y2 != givenY2;
  if (endMoved) drawLast = true;
  if (stippled && (x1 != givenX1 || y1 != givenY1)) {
    // Uses up the pattern over the cut-off start, so that clipping does not shift the colours of
    // the visible part.
    AdvanceStippleCounter(float(Distance(givenX1, givenY1, x1, y1)));
  }
  // Well inside, no dot can reach past the edge and the dots need no check.
  const std::int64_t limitX = (std::int64_t(Width()) - 2) << 16;
  // At a height of 2 or less the limit is not above 0, so no point counts as inside and the
  // checked dots are used.
  const std::int64_t limitY = (std::int64_t(Height()) - 2) << 16;
  const auto insideX = [&](TFixed v) { return v > 0 && v < limitX; };
  const auto insideY = [&](TFixed v) { return v > 0 && v < limitY; };
  const bool inside = insideX(x1) && insideX(x2) && insideY(y1) && insideY(y2);
  LineXWith(x1, y1, x2, y2, value, drawLast, stippled, !inside);
  // The pixel taken off is the one that the forced drawLast added. For a cut shorter than that the
  // advance is negative, which the counter's wrap handles.
  if (stippled && endMoved) AdvanceStippleCounter(float(Distance(x2, y2, givenX2, givenY2)) - 1.0f);
}

void TBitmap32::LineX(TFixed x1, TFixed y1, TFixed x2, TFixed y2, TColor32 value, bool drawLast) {
  LineXWith(x1, y1, x2, y2, value, drawLast, false, false);
}

void TBitmap32::LineF(float x1, float y1, float x2, float y2, TColor32 value, bool drawLast) {
  LineX(FixedSat(x1), FixedSat(y1), FixedSat(x2), FixedSat(y2), value, drawLast);
}

void TBitmap32::LineXS(TFixed x1, TFixed y1, TFixed x2, TFixed y2, TColor32 value, bool drawLast) {
  LineXSWith(x1, y1, x2, y2, value, drawLast, false);
}

void TBitmap32::LineFS(float x1, float y1, float x2, float y2, TColor32 value, bool drawLast) {
  LineXS(FixedSat(x1), FixedSat(y1), FixedSat(x2), FixedSat(y2), value, drawLast);
}

void TBitmap32::LineXP(TFixed x1, TFixed y1, TFixed x2, TFixed y2, bool drawLast) {
  // The colour 0 is not used, because each dot of a stippled line takes its colour from the
  // pattern.
  LineXWith(x1, y1, x2, y2, 0, drawLast, true, false);
}

void TBitmap32::LineFP(float x1, float y1, float x2, float y2, bool drawLast) {
  LineXP(FixedSat(x1), FixedSat(y1), FixedSat(x2), FixedSat(y2), drawLast);
}

void TBitmap32::LineXSP(TFixed x1, TFixed y1, TFixed x2, TFixed y2, bool drawLast) {
  LineXSWith(x1, y1, x2, y2, 0, drawLast, true);
}

void TBitmap32::LineFSP(float x1, float y1, float x2, float y2, bool drawLast) {
  LineXSP(FixedSat(x1), FixedSat(y1), FixedSat(x2), FixedSat(y2), drawLast);
}

// ---- pens ----

void TBitmap32::MoveToF(float x, float y) { fixedPenPos_ = TFixedPoint{FixedSat(x), FixedSat(y)}; }

void TBitmap32::LineToTS(int x, int y) {
  // The end pixel is left to the next segment, which starts on it. Otherwise joints would be
  // blended twice and show as darker or denser spots.
  LineTS(PenPos().x, PenPos().y, x, y, PenColor(), false);
  MoveTo(x, y);
}

void TBitmap32::LineToAS(int x, int y) {
  LineAS(PenPos().x, PenPos().y, x, y, PenColor(), false);
  MoveTo(x, y);
}

// Uses the 16.16 pen, which is separate from the integer pen of LineToTS and LineToAS. The pen
// moves even when the line is clipped away entirely.
void TBitmap32::LineToXS(TFixed x, TFixed y) {
  LineXS(fixedPenPos_.X, fixedPenPos_.Y, x, y, PenColor(), false);
  fixedPenPos_ = TFixedPoint{x, y};
}

void TBitmap32::LineToFS(float x, float y) { LineToXS(FixedSat(x), FixedSat(y)); }

void TBitmap32::LineToXSP(TFixed x, TFixed y) {
  // The stipple counter is not reset, so the pattern runs on from one segment to the next.
  LineXSP(fixedPenPos_.X, fixedPenPos_.Y, x, y, false);
  fixedPenPos_ = TFixedPoint{x, y};
}

void TBitmap32::LineToFSP(float x, float y) { LineToXSP(FixedSat(x), FixedSat(y)); }

// ---- rectangles ----

void TBitmap32::FillRectT(int x1, int y1, int x2, int y2, TColor32 value) {
  // x2 and y2 are exclusive. An opaque colour needs no mixing and is passed to FillRect.
  const std::uint32_t a = value >> 24;
  if (a == 255) {
    FillRect(x1, y1, x2, y2, value);
    return;
  }
  for (int y = y1; y < y2; ++y) {
    // An empty width stops before any pixel address is formed.
    if (x2 <= x1) break;
    TColor32* p = GetPixelPtr(x1, y);
    for (int x = x1; x < x2; ++x) CombineMem(value, *p++, a);
  }
  EMMS();
  Changed();
}

void TBitmap32::FillRectTS(int x1, int y1, int x2, int y2, TColor32 value) {
  if (x1 >= x2 || y1 >= y2 || x1 >= Width() || y1 >= Height() || x2 <= 0 || y2 <= 0 || Empty()) return;
  // FillRectT does no clipping, so it gets the overlap with the bitmap, which the test above has
  // shown to be non-empty.
  FillRectT(std::max(x1, 0), std::max(y1, 0), std::min(x2, Width()), std::min(y2, Height()), value);
}

void TBitmap32::FrameRectTS(int x1, int y1, int x2, int y2, TColor32 value) {
  FrameRectWith(x1, y1, x2, y2, value, &TBitmap32::HorzLineTS, &TBitmap32::VertLineTS);
}

void TBitmap32::FrameRectTSP(int x1, int y1, int x2, int y2) {
  if (!(x1 < x2 && y1 < y2 && x1 < Width() && y1 < Height() && x2 > 0 && y2 > 0)) return;
  const int r = x2 - 1;
  const int b = y2 - 1;
  // Frames one pixel wide or high are a single run; walking four sides would draw their pixels
  // twice.
  if (x1 == r) {
    if (y1 == b) {
      // No clipping is needed: with x2 == x1 + 1, x2 > 0 and x1 < Width() put x1 inside, and y1
      // likewise.
      SetPixelT(x1, y1, GetStippleColor());
    } else {
      VertLineTSP(x1, y1, b);
    }
  } else if (y1 == b) {
    HorzLineTSP(x1, y1, r);
  } else {
    // Walks round clockwise, and each side stops before the corner that the next one starts on. A
    // 4 x 3 frame takes 3 + 2 + 3 + 2 = 10 pixels, each drawn once, with the pattern running on
    // round the corners.
    HorzLineTSP(x1, y1, r - 1);
    VertLineTSP(r, y1, b - 1);
    HorzLineTSP(r, b, x1 + 1);
    VertLineTSP(x1, b, y1 + 1);
  }
  Changed();
}

void TBitmap32::RaiseRectTS(int x1, int y1, int x2, int y2, int contrast) {
  if (x1 >= x2 || y1 >= y2 || x1 >= Width() || y1 >= Height() || x2 <= 0 || y2 <= 0) return;
  if (contrast != 0) {
    const int c = std::clamp(contrast, -1000, 1000);  // beyond this every alpha is clamped anyway
    const TColor32 white = 0x00FFFFFFu;
    const TColor32 black = 0x00000000u;
    TColor32 light, dark;
    if (c > 0) {
      // Positive contrast lightens the top and left edges and darkens the others. 20 gives white
      // an alpha of 102 and black one of 51.
      light = SetAlpha(white, c * 512 / 100);
      dark = SetAlpha(black, c * 255 / 100);
    } else {
      // Negative contrast swaps the colours for a sunken look; -20 puts black with alpha 51 at the
      // top and left.
      light = SetAlpha(black, -c * 255 / 100);
      dark = SetAlpha(white, -c * 512 / 100);
    }
    HorzLineTS(x1, y1, x2 - 1, light);
    HorzLineTS(x1, y2 - 1, x2 - 1, dark);
    // The horizontal edges already cover the corners, so the vertical ones leave out the first and
    // last row.
    VertLineTS(x1, y1 + 1, y2 - 2, light);
    VertLineTS(x2 - 1, y1 + 1, y2 - 2, dark);
  }
  Changed();
}

}  // namespace Bmp32
