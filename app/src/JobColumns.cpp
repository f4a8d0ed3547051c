// The job list's column widths and the widths the user drags.
#include "app/JobColumns.h"

#include <algorithm>

namespace tarnwick {

JobColumnWidths JobListColumnWidths(int listWidth, const JobColumnWidths& captions, bool empty) {
  JobColumnWidths widths{};
  for (std::size_t k = 0; k < widths.size(); ++k)
    widths[k] = std::max(kJobColumnWidths[k], captions[k] + kJobCaptionLeft + kJobCaptionRight);
  if (empty) widths[jcEstimate] = widths[jcOutputFile] = widths[jcProfile] = 0;
  const int beside = widths[jcFrameSize] + widths[jcDuration] + widths[jcTargetFormat] + widths[jcStatus];
  widths[jcSourceFile] = std::max(widths[jcSourceFile], listWidth - beside);
  return widths;
}

JobColumnWidths JobColumnWidthKeeper::Next(const JobColumnWidths& current, const JobColumnWidths& fitted) {
  JobColumnWidths next{};
  for (std::size_t k = 0; k < next.size(); ++k) {
    if (haveGiven_ && current[k] != given_[k]) dragged_[k] = std::max(0, current[k]);
    // A column the empty list hides stays hidden, whatever width it was dragged to.
    next[k] = fitted[k] == 0 || dragged_[k] == kNotDragged ? fitted[k] : dragged_[k];
  }
  given_ = next;
  haveGiven_ = true;
  return next;
}

}  // namespace tarnwick
