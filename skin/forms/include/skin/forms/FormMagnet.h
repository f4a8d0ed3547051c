// TspFormMagnet: which edges of its work area a moving form sticks to, and the cursor it stuck by.
#pragma once

#include "vcl/Types.h"

class TspFormMagnet {
 public:
  // Every edge lets go.
  void Clear();
  void RememberCursor(TPoint cursor);
  // Snaps a form at (l, t) of that size to the edges of `area` it comes within `size` of; a stuck
  // edge holds it until the cursor pulls it more than `size` away.
  void Snap(int& l, int& t, int w, int h, TPoint cursor, const TRect& area, int size);

 private:
  bool stuck_[4] = {false, false, false, false};  // left, top, right, bottom
  TPoint cursor_{-1, -1};
};
