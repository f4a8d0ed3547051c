// Whole seconds of the durations the main window shows (length, position, time left).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "app/MainFrmRows.h"

namespace tarnwick {
namespace {

// An estimate from a run that has barely moved can be far beyond the counter: it must stay at
// its top, not wrap or trap.
TEST(JobRowTime, WholeSecondsCutTowardZeroAndStayInTheCounter) {
  struct Case {
    double seconds;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {0.0, 0},
      {59.99, 59},
      {3725.5, 3725},
      {-1.0, 0},
      {std::nan(""), 0},
      {4294967295.0, 4294967295u},
      {1e12, 4294967295u},
      {std::numeric_limits<double>::infinity(), 4294967295u},
  };
  for (const Case& c : cases) EXPECT_EQ(WholeSeconds(c.seconds), c.expected) << c.seconds;
}

}  // namespace
}  // namespace tarnwick
