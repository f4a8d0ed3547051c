// Screen points on a skinned scroll bar, for the tests of the controls that a bar scrolls.
#pragma once

#include <algorithm>

#include "skin/controls/ScrollBar.h"
#include "vcl/Types.h"
#include "win32/Types.h"

namespace skintest {

// In the track between the thumb and the button at the bar's bottom: a click there pages down.
inline POINT BelowThumb(TspSkinScrollBar* bar) {
  const TRect thumb = bar->PartRect(TspSkinScrollBar::kThumb);
  const int buttonTop =
      std::max(bar->PartRect(TspSkinScrollBar::kUpButton).top, bar->PartRect(TspSkinScrollBar::kDownButton).top);
  const TPoint p = bar->ClientToScreen(Point(bar->Width() / 2, (thumb.bottom + buttonTop) / 2));
  return POINT{p.x, p.y};
}

}  // namespace skintest
