// The job list's columns: their order, the widths the list gives them, and the widths the user
// drags, which the list keeps.
#pragma once

#include <array>

namespace tarnwick {

// The job list's columns in order.
enum JobColumn { jcSourceFile, jcFrameSize, jcDuration, jcTargetFormat, jcStatus, jcEstimate, jcOutputFile, jcProfile };
inline constexpr int kJobColumnCount = 8;
using JobColumnWidths = std::array<int, kJobColumnCount>;

// Each column's own width while the list has jobs.
inline constexpr JobColumnWidths kJobColumnWidths = {90, 80, 80, 100, 80, 140, 200, 250};
// A caption starts this far in from its section's left edge and stops this short of its right.
inline constexpr int kJobCaptionLeft = 4, kJobCaptionRight = 2;

// The widths for a list whose client area is `listWidth` pixels wide: each column its own width,
// or its caption's (`captions`, in the list's font) with the margins when that is wider; the
// source file also takes what the four short columns beside it leave of the list, so that the
// first screen shows five whole columns. An empty list hides the size estimate, the output file
// and the profile (width 0). Together the columns may be wider than the list: its sideways scroll
// bar reaches the rest, and no caption is cut to make them fit.
JobColumnWidths JobListColumnWidths(int listWidth, const JobColumnWidths& captions, bool empty);

// Remembers the widths it gave the columns, so that a width the user dragged (one that differs
// from what was given) stays through later fittings, and comes back with the jobs after an empty
// list hid its column.
class JobColumnWidthKeeper {
 public:
  // The widths to give now: `fitted` (JobListColumnWidths), except where `current` (what the
  // columns have now) shows a drag since the last call. Remembers the result as given.
  JobColumnWidths Next(const JobColumnWidths& current, const JobColumnWidths& fitted);

 private:
  static constexpr int kNotDragged = -1;
  JobColumnWidths given_{};
  JobColumnWidths dragged_ = NotDragged();
  bool haveGiven_ = false;

  static constexpr JobColumnWidths NotDragged() {
    JobColumnWidths widths{};
    widths.fill(kNotDragged);
    return widths;
  }
};

}  // namespace tarnwick
