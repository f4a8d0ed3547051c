// The job list's column widths for the list's width: never wider than the list (a sideways scroll
// bar hid the last captions), captions whole while there is room, the source file's column the
// one that grows, and the output file and the profile only beside a roomy source column.
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>

#include "app/MainFrmRows.h"

namespace tarnwick {
namespace {

// Widths as the program's skin measures them (Arial at 13 pixels): caption and widest text.
constexpr std::array<JobColumnWidths, kJobColumnCount> kMeasured = {{
    {58, 0}, {59, 60}, {42, 45}, {71, 54}, {32, 57}, {129, 61}, {55, 0}, {33, 0}}};

TEST(JobColumns, FitTheListAndKeepCaptionsWholeWhileThereIsRoom) {
  struct Case {
    int width;
    bool empty;
    bool captionsWhole;  // every shown column at least its caption's width + margins
    bool othersShown;    // the output file and the profile have columns
  };
  const Case cases[] = {
      {510, false, true, false},  // the program's window
      {510, true, true, false},   // empty: no estimate either
      {560, false, true, false},
      {820, false, true, true},
      {1400, false, true, true},
      {300, false, false, false},
      {0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + (c.empty ? " empty" : ""));
    const std::array<int, kJobColumnCount> widths = FitJobColumns(c.width, kMeasured, c.empty);
    EXPECT_LE(std::accumulate(widths.begin(), widths.end(), 0), c.width) << "a sideways scroll bar";
    for (int w : widths) EXPECT_GE(w, 0);
    EXPECT_EQ(widths[jcEstimate] == 0, c.empty || c.width == 0);
    if (c.width >= 300) {
      EXPECT_GE(widths[jcSourceFile], 100) << "room for a file's name";
    }
    for (int k = jcFrameSize; k <= jcEstimate; ++k) {
      if (widths[size_t(k)] == 0) continue;
      const int whole = std::max(kMeasured[size_t(k)].caption, kMeasured[size_t(k)].text) + 6;
      EXPECT_EQ(widths[size_t(k)] >= whole, c.captionsWhole) << "column " << k;
    }
    EXPECT_EQ(widths[jcOutputFile] > 0 && widths[jcProfile] > 0, c.othersShown);
    if (c.othersShown) {
      EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), c.width) << "the list filled";
      EXPECT_GE(widths[jcSourceFile], widths[jcOutputFile]);
    }
  }
}

}  // namespace
}  // namespace tarnwick
