// TspFormMagnet: snapping a form's place to the edges of its work area.
#include "skin/forms/FormMagnet.h"

#include <cstdlib>

namespace {
enum MagnetEdge { kMagnetLeft, kMagnetTop, kMagnetRight, kMagnetBottom };
}  // namespace

void TspFormMagnet::Clear() {
  for (bool& stuck : stuck_) stuck = false;
}

void TspFormMagnet::RememberCursor(TPoint cursor) { cursor_ = cursor; }

void TspFormMagnet::Snap(int& l, int& t, int w, int h, TPoint cursor, const TRect& area, int size) {
  // One edge: p is its position, e the work area's, c the cursor and m the cursor remembered for
  // that axis when an edge of it snapped.
  auto snap = [&](MagnetEdge edge, int p, int e, int c, int& m) {
    const bool near = e - size < p && p < e + size;
    bool& stuck = stuck_[edge];
    if (stuck) {
      // Pulled far enough, the form follows the cursor with the offset it had when it snapped.
      p = std::abs(c - m) > size ? c + e - m : e;
    } else if (near) {
      p = e;
      m = c;
    }
    stuck = near;
    return p;
  };
  l = snap(kMagnetLeft, l, area.left, cursor.x, cursor_.x);
  t = snap(kMagnetTop, t, area.top, cursor.y, cursor_.y);
  l = snap(kMagnetRight, l + w, area.right, cursor.x, cursor_.x) - w;
  t = snap(kMagnetBottom, t + h, area.bottom, cursor.y, cursor_.y) - h;
}
