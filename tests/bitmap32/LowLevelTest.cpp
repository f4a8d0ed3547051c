// Fixed point, rectangles, the line clipper, the rounded multiply-divide and the word routines.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "bitmap32/Color32.h"
#include "bitmap32/LowLevel.h"
#include "win32/Gdi.h"

namespace bmp32test {
namespace {

using namespace Bmp32;

// Checks the stateless arithmetic helpers against literal results, largely from tables where a row
// holds the arguments of one call and what must come out. Fixed values carry 16 fraction bits, so
// 0x10000 is 1 and 0x8000 is one half. The rounding rules differ and must not be mixed: fixed
// halves go down, float halves go to the even neighbour, and MulDiv sends halves away from zero.
// Several functions write their result into their arguments, so the loops copy a row into locals
// before the call and compare the locals afterwards.
TEST(FixedPointTest, RoundingOfFixedValues) {
  struct Case {
    TFixed value;
    int round, floor, ceil;
  };
  const Case cases[] = {
      {0x8000, 0, 0, 1},     // one half rounds down
      {0x18000, 1, 1, 2},    // one and a half rounds down too
      {0x8001, 1, 0, 1},
      {1, 0, 0, 1},          // the smallest step still ceils to 1
      {-1, 0, -1, 0},        // floor is arithmetic
      {-0x8000, -1, -1, 0},  // minus one half rounds down
      {0x30000, 3, 3, 3},
      {-0x30000, -3, -3, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The rows agree with adding 0x7FFF and shifting right by 16 with the sign kept: 0x8000 +
    // 0x7FFF = 0xFFFF gives 0, 0x8001 gives 0x10000 and so 1, and -0x8000 gives -1.
    EXPECT_EQ(FixedRound(c.value), c.round);
    EXPECT_EQ(FixedFloor(c.value), c.floor);
    EXPECT_EQ(FixedCeil(c.value), c.ceil);
  }
}

TEST(FixedPointTest, ConversionsRoundHalvesToEven) {
  EXPECT_EQ(Fixed(3), 0x30000);
  EXPECT_EQ(Fixed(-1), -0x10000);
  EXPECT_EQ(Fixed(0.5f), 0x8000);
  // The arguments are counted in the smallest step, 1/65536: 1.5 and 2.5 steps both go to the even
  // 2, and -2.5 goes to -2.
  EXPECT_EQ(Fixed(1.5f / 65536), 2);
  EXPECT_EQ(Fixed(2.5f / 65536), 2);
  EXPECT_EQ(Fixed(-2.5f / 65536), -2);
  EXPECT_EQ(FixedMul(0x18000, 0x20000), 0x30000);
  // -1.5 x 0.5 = -0.75, which is -0xC000 in 65536ths.
  EXPECT_EQ(FixedMul(-0x18000, 0x8000), -0xC000);
  EXPECT_EQ(FixedDiv(0x30000, 0x20000), 0x18000);
  // A zero divisor is answered with the raw value -1, the smallest negative step and not -1.0.
  EXPECT_EQ(FixedDiv(0x10000, 0), -1);

  EXPECT_EQ(Point(FloatPoint(2.5f, 3.5f)).x, 2);
  EXPECT_EQ(Point(FloatPoint(2.5f, 3.5f)).y, 4);
  // The fixed overload follows FixedRound, not the float rule above: 1.5 becomes 1 here, while the
  // float 1.5 would go to the even 2.
  EXPECT_EQ(Point(TFixedPoint{0x18000, -0x8000}).x, 1);
  EXPECT_EQ(Point(TFixedPoint{0x18000, -0x8000}).y, -1);
  EXPECT_EQ(FixedPoint(2, -3), (TFixedPoint{0x20000, -0x30000}));
  EXPECT_EQ(FixedPoint(0.25f, -0.5f), (TFixedPoint{0x4000, -0x8000}));
  EXPECT_EQ(FloatPoint(TFixedPoint{0x18000, -0x4000}), (TFloatPoint{1.5f, -0.25f}));
}

// `core`: the painting core's MulDiv gives the same result.
TEST(MulDivTest, RoundsHalvesAwayFromZeroAndFailsWithMinusOne) {
  struct Case {
    int a, b, c, expected;
    bool core;
  };
  const Case cases[] = {
      {7, 1, 2, 4, true},
      {-7, 1, 2, -4, true},
      {7, -1, 2, -4, true},
      {7, 1, -2, -4, true},
      {-7, -1, -2, -4, true},
      {5, 5, 0, -1, true},     // a zero divisor
      {0, 5, 0, -1, true},
      {5, 3, 2, 8, true},      // 7.5
      {1, 1, 3, 0, true},      // 0.33
      {2, 1, 3, 1, true},      // 0.67
      {10, 10, 3, 33, true},
      {0, -5, 3, 0, true},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX, true},
      {0x40000000, 8, 1, -1, true},   // the quotient does not fit
      {65536, 65535, 1, -1, true},    // fits 64 bits, not 32: refused rather than wrapped
      {-65536, 32768, 1, INT_MIN, true},
      {INT_MAX, 2, 2, INT_MAX, true},
      {INT_MIN, 2, 2, -1, false},     // twice the high word reaches the divisor
      {46341, 46341, 1, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " * " << c.b << " / " << c.c);
    // The using directive makes both MulDiv functions visible here, so each call names its
    // namespace. A true quotient of -1 looks the same as the failure value.
    EXPECT_EQ(Bmp32::MulDiv(c.a, c.b, c.c), c.expected);
    // The row left out is INT_MIN x 2 / 2: its exact quotient would fit, but this library answers
    // -1, so the core is not held to the same result.
    if (c.core) {
      EXPECT_EQ(::MulDiv(c.a, c.b, c.c), c.expected);
    }
  }
}

TEST(RectTest, IntersectRectCountsTouchingRectangles) {
  struct Case {
    TRect r1, r2, expected;
    bool meets;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}, true},  // zero width counts
      {{0, 0, 10, 10}, {11, 0, 20, 10}, {0, 0, 0, 0}, false},
      {{0, 0, 10, 10}, {5, -5, 8, 3}, {5, 0, 8, 3}, true},
      {{0, 0, 10, 10}, {0, 12, 10, 20}, {0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    // Filled with nines so that a miss is seen to write an empty rectangle instead of leaving the
    // output alone.
    TRect out{9, 9, 9, 9};
    EXPECT_EQ(IntersectRect(out, c.r1, c.r2), c.meets);
    EXPECT_TRUE(EqualRect(out, c.expected)) << out.left << "," << out.top << "," << out.right << "," << out.bottom;
  }
  TRect same{0, 0, 10, 10};
  EXPECT_TRUE(IntersectRect(same, same, TRect{4, 4, 20, 20}));  // the result may be an argument
  EXPECT_TRUE(EqualRect(same, TRect{4, 4, 10, 10}));

  TFloatRect f;
  // Float rectangles follow the same rule: sharing the edge at 1.5 counts as meeting, with a
  // result of zero width.
  EXPECT_TRUE(IntersectRectF(f, FloatRect(0, 0, 1.5f, 1), FloatRect(1.5f, 0, 3, 1)));
  EXPECT_EQ(f, FloatRect(1.5f, 0, 1.5f, 1));
  EXPECT_FALSE(IntersectRectF(f, FloatRect(0, 0, 1, 1), FloatRect(2, 0, 3, 1)));
  EXPECT_EQ(f, FloatRect(0, 0, 0, 0));
}

TEST(RectTest, MakeRectRoundsEachWay) {
  struct Case {
    TFloatRect in;
    TRectRounding rounding;
    TRect expected;
  };
  const Case cases[] = {
      {{0.5f, 0.5f, 2.5f, 2.5f}, rrClosest, {0, 0, 2, 2}},  // ties to even
      {{0.5f, 0.5f, 2.5f, 2.5f}, rrOutside, {0, 0, 3, 3}},
      {{0.5f, 0.5f, 2.5f, 2.5f}, rrInside, {1, 1, 2, 2}},
      {{-1.5f, 1.5f, 3.5f, 4.4f}, rrClosest, {-2, 2, 4, 4}},
      {{-1.5f, 1.2f, 3.5f, 4.4f}, rrOutside, {-2, 1, 4, 5}},
      {{2.2f, 0.2f, 2.8f, 0.9f}, rrInside, {3, 1, 3, 1}},  // right and bottom raised to left and top
  };
  for (const Case& c : cases) {
    // Outside lowers left and top and raises right and bottom; inside does the reverse. In the
    // last row 2.2 goes up to 3 and 2.8 down to 2, so the right edge is raised to 3 and the result
    // is empty, never inverted.
    const TRect r = MakeRect(c.in, c.rounding);
    EXPECT_TRUE(EqualRect(r, c.expected)) << c.rounding << ": " << r.left << "," << r.top << "," << r.right << ","
                                          << r.bottom;
  }
  // The edges are 0.5 and 2.5, where both rounding rules happen to give 0 and 2; an edge at 1.5
  // would give 1 here and 2 from floats.
  const TFixedRect fixed{0x8000, 0x8000, 0x28000, 0x28000};
  EXPECT_TRUE(EqualRect(MakeRect(fixed, rrClosest), TRect{0, 0, 2, 2}));  // exact halves round down
  EXPECT_TRUE(EqualRect(MakeRect(fixed, rrOutside), TRect{0, 0, 3, 3}));
  EXPECT_TRUE(EqualRect(MakeRect(fixed, rrInside), TRect{1, 1, 2, 2}));
}

TEST(RectTest, SmallRectangleFunctions) {
  TRect r{1, 2, 3, 4};
  // Each edge moves outward by the amount, so the width grows by 2 and the height by 4.
  InflateRect(r, 1, 2);
  EXPECT_TRUE(EqualRect(r, TRect{0, 0, 4, 6}));
  OffsetRect(r, -1, 3);
  EXPECT_TRUE(EqualRect(r, TRect{-1, 3, 3, 9}));
  EXPECT_TRUE(IsRectEmpty(TRect{0, 0, 0, 5}));
  // A right edge left of the left edge counts as empty too.
  EXPECT_TRUE(IsRectEmpty(TRect{3, 0, 1, 5}));
  EXPECT_FALSE(IsRectEmpty(TRect{0, 0, 1, 1}));
  EXPECT_TRUE(IsRectEmptyF(FloatRect(0, 0, 0.0f, 1)));
  EXPECT_TRUE(PtInRect(TRect{0, 0, 2, 2}, TPoint{1, 0}));
  EXPECT_FALSE(PtInRect(TRect{0, 0, 2, 2}, TPoint{2, 0}));  // right edge excluded
}

TEST(LowLevelTest, TestClipOrdersAndClips) {
  struct Case {
    int a, b, size, clippedA, clippedB;
    bool left;
  };
  const Case cases[] = {
      {12, -3, 10, 0, 9, true},
      {3, 12, 10, 3, 9, true},
      {-5, -1, 10, 0, -1, false},
      {10, 11, 10, 10, 9, false},
      {4, 4, 10, 4, 4, true},
  };
  for (const Case& c : cases) {
    int a = c.a, b = c.b;
    // The pair is first put in order and then cut to 0..size - 1: 12 and -3 become -3 and 12, then
    // 0 and 9. For -5 and -1 only the lower end is raised, to 0, which passes the upper end -1, so
    // nothing is left. The arguments are changed even when the answer is false.
    EXPECT_EQ(TestClip(a, b, c.size), c.left) << c.a << ", " << c.b;
    EXPECT_EQ(a, c.clippedA);
    EXPECT_EQ(b, c.clippedB);
  }
}

TEST(LowLevelTest, ClipLineKeepsWhatLiesInTheBox) {
  struct Case {
    int x1, y1, x2, y2;
    bool visible;
    int cx1, cy1, cx2, cy2;
  };
  const Case cases[] = {
      {-5, 4, 4, -5, false, -5, 4, -1, 0},  // passes the corner outside
      {-5, 5, 15, 5, true, 0, 5, 10, 5},
      {5, -5, 5, 15, true, 5, 0, 5, 10},
      {2, 3, 7, 8, true, 2, 3, 7, 8},     // inside: unchanged
      {-3, 1, -1, 9, false, -3, 1, -1, 9},  // both left
      {-10, 0, 10, 20, true, 0, 10, 0, 10},
      {0, -10, 20, 10, true, 10, 0, 10, 0},
  };
  for (const Case& c : cases) {
    int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    // The box includes its edges, so a line that only touches a corner is visible: from -10,0 to
    // 10,20 it meets the box at 0,10 alone and both ends become that point. A rejected line may
    // come back partly clipped, as in the first row, so its coordinates are of no use after false.
    EXPECT_EQ(ClipLine(x1, y1, x2, y2, 0, 0, 10, 10), c.visible);
    EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({c.cx1, c.cy1, c.cx2, c.cy2}));
  }
}

TEST(LowLevelTest, WordFillsAndMoves) {
  std::vector<std::uint32_t> words{1, 2, 3, 4, 5};
  // Negative and zero counts write nothing.
  FillLongword(words.data(), -1, 9);
  FillLongword(words.data(), 0, 9);
  EXPECT_EQ(words, (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
  // The count is in 32-bit words, not bytes: three elements change and both neighbours stay.
  FillLongword(words.data() + 1, 3, 9);
  EXPECT_EQ(words, (std::vector<std::uint32_t>{1, 9, 9, 9, 5}));

  words = {1, 2, 3, 4, 5};
  // The source comes first and the destination second, the reverse of memmove. The last word
  // stays, as only four are written.
  MoveLongword(words.data() + 1, words.data(), 4);  // downward over itself
  EXPECT_EQ(words, (std::vector<std::uint32_t>{2, 3, 4, 5, 5}));
  MoveLongword(words.data(), words.data(), 5);
  MoveLongword(words.data(), words.data() + 2, -1);
  EXPECT_EQ(words, (std::vector<std::uint32_t>{2, 3, 4, 5, 5}));
}

TEST(LowLevelTest, ShiftsSwapsAndColourSwap) {
  // The shift rounds toward minus infinity: -17 / 16 is about -1.06 and gives -2, where integer
  // division would give -1.
  EXPECT_EQ(SAR_4(-17), -2);
  EXPECT_EQ(SAR_8(-1), -1);
  EXPECT_EQ(SAR_16(0x7FFF0000), 0x7FFF);
  EXPECT_EQ(SAR_12(-4096), -1);
  int a = 5, b = 3;
  // Swaps only when the first value is the larger, so the second call below leaves the ordered
  // pair alone.
  TestSwap(a, b);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
  TestSwap(a, b);
  EXPECT_EQ(a, 3);
  Swap(a, b);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(Clamp(-4), 0);
  EXPECT_EQ(Clamp(300), 255);
  EXPECT_EQ(Constrain(7, 0, 5), 5);
  EXPECT_EQ(Constrain(-7, 0, 5), 0);
  // A TColor keeps red in its low byte, so 0x11 is red and 0x33 blue; the result has red above
  // green above blue and full alpha on top.
  EXPECT_EQ(ColorSwap(0x00332211), 0xFF112233u);
  // A system colour is not resolved here, unlike Color32.
  EXPECT_EQ(ColorSwap(TColor(0x80000005u)), 0xFF050000u);
  EXPECT_EQ(Color32(TColor(0x80000005u)), ColorSwap(TColor(GetSysColor(5))));
}

}  // namespace
}  // namespace bmp32test
