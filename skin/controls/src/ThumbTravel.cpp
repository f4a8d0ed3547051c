// The thumb's travel of the value bars: placing, the value of a place, and the drag.
#include "skin/controls/ThumbTravel.h"

#include <algorithm>

#include "ControlGeometry.h"

namespace SkinControls {

void TspThumbTravel::Place(int start, int end, double fraction) {
  SetEnds(start, end);
  offset_ = detail::RoundHalfEven((end - start) * fraction);
}

int TspThumbTravel::ValueAt(int offset, int low, int span) const {
  const int travel = end_ - start_;
  const double f = travel <= 0 ? 0 : std::clamp(double(offset) / travel, 0.0, 1.0);
  return low + detail::RoundHalfEven(span * f);
}

void TspThumbTravel::StartDrag(int at) {
  dragging_ = true;
  dragFrom_ = at;
  dragFromOffset_ = offset_;
}

}  // namespace SkinControls
