// Rectangle arithmetic: tables of cases with empty, touching and nested rectangles.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "win32/Rects.h"

namespace wintest {
namespace {

// Holds two rectangles and the result expected from each of three calls on them; the difference is
// what remains of a once b is taken away. A result written as {} is the all-zero rectangle, and
// the output must equal it exactly, not merely be empty.
struct PairCase {
  const char* name;
  RECT a, b;
  RECT intersection;
  RECT unionRect;
  RECT difference;
};

void PrintTo(const PairCase& row, std::ostream* out) { *out << row.name; }

class RectPairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(RectPairs, IntersectUniteAndSubtract) {
  const PairCase& row = GetParam();
  RECT out;
  EXPECT_EQ(IntersectRect(&out, &row.a, &row.b), !IsRectEmpty(&row.intersection));
  EXPECT_EQ(out, row.intersection);
  UnionRect(&out, &row.a, &row.b);
  EXPECT_EQ(out, row.unionRect);
  // The result has to be one rectangle, so something is cut only where b spans a completely in one
  // direction. In "cuts_the_top" b covers x from -5 to 15, so a loses y 0 to 3 and {0, 3, 10, 10}
  // is left; "overlap" and "nested" leave a whole.
  SubtractRect(&out, &row.a, &row.b);
  EXPECT_EQ(out, row.difference);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RectPairs,
    ::testing::Values(PairCase{"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}, {0, 0, 10, 10}},
                      PairCase{"touching", {0, 0, 10, 10}, {10, 0, 20, 10}, {}, {0, 0, 20, 10}, {0, 0, 10, 10}},
                      PairCase{"nested", {0, 0, 10, 10}, {2, 2, 4, 4}, {2, 2, 4, 4}, {0, 0, 10, 10}, {0, 0, 10, 10}},
                      PairCase{"cuts_the_top", {0, 0, 10, 10}, {-5, -5, 15, 3}, {0, 0, 10, 3}, {-5, -5, 15, 10},
                               {0, 3, 10, 10}},
                      PairCase{"covers", {2, 2, 4, 4}, {0, 0, 10, 10}, {2, 2, 4, 4}, {0, 0, 10, 10}, {}},
                      PairCase{"empty_adds_nothing", {0, 0, 10, 10}, {50, 50, 50, 60}, {}, {0, 0, 10, 10},
                               {0, 0, 10, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rects, PointsOnTheRightAndBottomEdgesAreOutside) {
  const RECT r{0, 0, 10, 10};
  EXPECT_TRUE(PtInRect(&r, POINT{0, 0}));
  EXPECT_FALSE(PtInRect(&r, POINT{10, 5}));
  EXPECT_FALSE(PtInRect(&r, POINT{5, 10}));
  // The offset gives {3, -2, 13, 8}; growing by 1 sideways and 2 up and down on both sides then
  // gives {2, -4, 14, 10}.
  RECT moved = r;
  OffsetRect(&moved, 3, -2);
  InflateRect(&moved, 1, 2);
  EXPECT_EQ(moved, Rect(2, -4, 14, 10));
}

}  // namespace
}  // namespace wintest
