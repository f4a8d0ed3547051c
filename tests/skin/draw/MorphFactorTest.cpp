// The morph factor every morphing face shares: five steps of a fifth land exactly on either end,
// from any start, and a factor stays within 0 .. 1.
#include <gtest/gtest.h>

#include "skin/draw/MorphFactor.h"

namespace {

TEST(MorphFactor, FiveStepsLandExactlyOnEitherEndAndThenStop) {
  const double up[] = {0.2, 0.4, 0.6, 0.8, 1.0};
  TspMorphFactor k;
  for (double expected : up) {
    ASSERT_TRUE(k.Due(true));
    k.Step(true);
    EXPECT_EQ(double(k), expected);
  }
  EXPECT_FALSE(k.Due(true));
  k.Step(true);
  EXPECT_EQ(double(k), 1.0);
  // Plain subtraction would stop a hair above 0 and blend a face that should be cold.
  const double down[] = {0.8, 0.6, 0.4, 0.2, 0.0};
  for (double expected : down) {
    ASSERT_TRUE(k.Due(false));
    k.Step(false);
    EXPECT_EQ(double(k), expected);
  }
  EXPECT_FALSE(k.Due(false));
}

TEST(MorphFactor, AValueIsRoundedToAMillionthAndKeptWithinTheEnds) {
  const struct {
    double set, stored;
  } rows[] = {{1.3, 1.0}, {-0.1, 0.0}, {0.6000000000000001, 0.6}, {0.25, 0.25}, {0.9999999, 1.0}};
  for (const auto& row : rows) EXPECT_EQ(double(TspMorphFactor(row.set)), row.stored) << row.set;
}

}  // namespace
