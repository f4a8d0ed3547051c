// The class library's geometry records: TRect, TPoint and TSize over the Win32 records, and the
// Rect, Point and Bounds builders.
#pragma once

#include "win32/Types.h"

using TRect = RECT;
using TPoint = POINT;
using TSize = SIZE;

inline constexpr TRect Rect(LONG left, LONG top, LONG right, LONG bottom) { return TRect{left, top, right, bottom}; }
inline constexpr TRect Bounds(LONG left, LONG top, LONG width, LONG height) {
  return TRect{left, top, left + width, top + height};
}
inline constexpr TPoint Point(LONG x, LONG y) { return TPoint{x, y}; }
