// The job list's columns without a window: their widths for the list's width (every column kept,
// the rest reached sideways, no caption cut), the widths the user drags kept through refreshes,
// and the path texts of the Source File and Output File cells.
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>

#include "app/JobColumns.h"
#include "app/MainFrmRows.h"

namespace tarnwick {
namespace {

// Caption widths as the program's skin measures them (Arial at 13 pixels).
constexpr JobColumnWidths kCaptions = {58, 59, 42, 71, 32, 129, 55, 33};

int Sum(const JobColumnWidths& widths, int from = 0, int to = kJobColumnCount) {
  return std::accumulate(widths.begin() + from, widths.begin() + to, 0);
}

TEST(JobColumns, EveryColumnKeepsItsWidthAndTheSourceFileFillsTheFirstScreen) {
  struct Case {
    int listWidth;
    JobColumnWidths captions;
    bool empty;
    int source;  // the source file's width
  };
  JobColumnWidths wide = kCaptions;  // a larger font: captions wider than some columns
  for (int& w : wide) w *= 2;
  const Case cases[] = {
      {510, kCaptions, false, 170},  // the program's list
      {491, kCaptions, false, 151},  // beside the vertical scroll bar
      {510, kCaptions, true, 170},
      {300, kCaptions, false, 90},   // too narrow for five: the source keeps its own width
      {0, kCaptions, false, 90},
      {1400, kCaptions, false, 1060},
      {510, wide, false, 122},  // its caption's width: the short columns beside it fill the list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.listWidth) + (c.empty ? " empty" : "") + (c.captions == wide ? " wide captions" : ""));
    const JobColumnWidths widths = JobListColumnWidths(c.listWidth, c.captions, c.empty);
    EXPECT_EQ(widths[jcSourceFile], c.source);
    for (int k = 0; k < kJobColumnCount; ++k) {
      if (c.empty && k >= jcEstimate) {
        EXPECT_EQ(widths[size_t(k)], 0) << "the empty list hides column " << k;
        continue;
      }
      EXPECT_GE(widths[size_t(k)], kJobColumnWidths[size_t(k)]) << k;
      EXPECT_GE(widths[size_t(k)], c.captions[size_t(k)] + kJobCaptionLeft + kJobCaptionRight) << "caption cut " << k;
    }
    if (!c.empty && c.captions == kCaptions) {
      EXPECT_EQ(widths[jcEstimate], 140);
      EXPECT_EQ(widths[jcOutputFile], 200);
      EXPECT_EQ(widths[jcProfile], 250);
    }
    EXPECT_GE(Sum(widths, 0, jcEstimate), c.listWidth) << "the first screen is full";
    if (!c.empty) {
      EXPECT_GT(Sum(widths), c.listWidth) << "the last columns lie past the list, reached sideways";
    }
  }
}

TEST(JobColumns, AWidthTheUserDragsStaysThroughRefreshesAndAnEmptyList) {
  const JobColumnWidths withJobs = JobListColumnWidths(510, kCaptions, false);
  const JobColumnWidths empty = JobListColumnWidths(510, kCaptions, true);
  const JobColumnWidths besideBar = JobListColumnWidths(491, kCaptions, false);
  JobColumnWidthKeeper keeper;
  JobColumnWidths shown = keeper.Next(JobColumnWidths{}, withJobs);
  EXPECT_EQ(shown, withJobs) << "the first fitting gives what fits";

  // The user drags the output file's divider, and hides the profile by dragging it shut.
  shown[jcOutputFile] = 320;
  shown[jcProfile] = 0;
  struct Step {
    const char* what;
    JobColumnWidths fitted;
    int source, output, profile;
  };
  const Step steps[] = {
      {"the next second's refresh", withJobs, 170, 320, 0},
      {"the vertical bar shows", besideBar, 151, 320, 0},
      {"the list empties", empty, 170, 0, 0},
      {"jobs come back", withJobs, 170, 320, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    shown = keeper.Next(shown, step.fitted);
    EXPECT_EQ(shown[jcSourceFile], step.source);
    EXPECT_EQ(shown[jcOutputFile], step.output);
    EXPECT_EQ(shown[jcProfile], step.profile);
    EXPECT_EQ(shown[jcStatus], 80);
  }
  // A dragged source file no longer follows the list's width.
  shown[jcSourceFile] = 260;
  shown = keeper.Next(shown, besideBar);
  shown = keeper.Next(shown, withJobs);
  EXPECT_EQ(shown[jcSourceFile], 260);
}

// Every character one unit wide, "..." three: widths read as character counts.
TextExtents Units(const std::string& text) {
  TextExtents extents;
  int width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++width;
    extents.ends.push_back(width);
  }
  extents.dots = 3;
  return extents;
}

TEST(JobPathText, ThePathsEndStaysBeforeTheNameNotItsStart) {
  struct Case {
    std::string path;
    int width;
    std::string shown;
  } cases[] = {
      {"/videos/harbour.mp4", 19, "/videos/harbour.mp4"},
      {"/home/me/day two/harbour.mp4", 22, "...day two/harbour.mp4"},
      {"/home/me/day three/harbour.mp4", 22, "...y three/harbour.mp4"},
      {"/home/me/day three/harbour.mp4", 24, "...day three/harbour.mp4"},
      // One or two letters of a folder say nothing: the whole folder goes.
      {"/home/me/abcd/harbour.mp4", 16, ".../harbour.mp4"},
      {"/home/me/abcd/harbour.mp4", 17, ".../harbour.mp4"},
      {"/home/me/abcd/harbour.mp4", 18, "...bcd/harbour.mp4"},
      {"C:\\clips\\day two\\harbour.avi", 22, "...day two\\harbour.avi"},
      // No room for the dots and a separator: the name alone, whole or to be cut in its middle.
      {"/home/me/harbour.mp4", 14, "harbour.mp4"},
      {"/home/me/holiday 2024 summer trip final cut.mp4", 20, "holiday 2024 summer trip final cut.mp4"},
      {"holiday 2024 summer trip final cut.mp4", 20, "holiday 2024 summer trip final cut.mp4"},
      {"/home/me/Gr\xC3\xBC\xC3\x9F" "e/a.mp4", 12, "...\xC3\xBC\xC3\x9F" "e/a.mp4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " in " + std::to_string(c.width));
    EXPECT_EQ(FitPathText(c.path, c.width, Units(c.path)), c.shown);
  }
}

TEST(JobPathText, AtEveryWidthTheNameEndsTheTextAndACutFits) {
  const std::string paths[] = {"/home/me/Videos/a folder/day two/harbour.mp4",
                               "/m\xC3\xBCnchen/\xE6\x97\xA5\xE6\x9C\xAC/clip.avi", "C:\\a\\b\\c.mpg", "plain.mp4"};
  for (const std::string& path : paths) {
    const std::string name = path.substr(path.find_last_of("/\\") + 1);
    const int whole = Units(path).ends.back();
    for (int width = 0; width <= whole + 1; ++width) {
      SCOPED_TRACE(path + " in " + std::to_string(width));
      const std::string shown = FitPathText(path, width, Units(path));
      ASSERT_GE(shown.size(), name.size());
      EXPECT_EQ(shown.substr(shown.size() - name.size()), name);
      if (shown == path || shown == name) continue;
      EXPECT_EQ(shown.substr(0, 3), "...");
      EXPECT_LE(Units(shown).ends.back(), width);
      EXPECT_EQ(path.substr(path.size() - (shown.size() - 3)), shown.substr(3)) << "the path's end";
      EXPECT_NE(static_cast<unsigned char>(shown[3]) & 0xC0, 0x80) << "a character split";
    }
  }
}

}  // namespace
}  // namespace tarnwick
