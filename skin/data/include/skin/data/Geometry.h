// Rectangle and point helpers of the skin library and the text forms of rectangles and points.
#pragma once

#include <string>

#include "vcl/Types.h"

namespace SPUtils {

inline int RectWidth(const TRect& r) { return r.right - r.left; }
inline int RectHeight(const TRect& r) { return r.bottom - r.top; }
inline TRect NullRect() { return TRect{0, 0, 0, 0}; }
// `r` or `p` shifted by dx, dy.
inline TRect Moved(TRect r, int dx, int dy) { return TRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
inline TPoint Moved(TPoint p, int dx, int dy) { return TPoint{p.x + dx, p.y + dy}; }
// An inverted rectangle is null too.
inline bool IsNullRect(const TRect& r) { return r.right - r.left <= 0 || r.bottom - r.top <= 0; }
// Either coordinate zero.
inline bool IsNullPoint(const TPoint& p) { return p.x == 0 || p.y == 0; }
inline bool EqRects(const TRect& a, const TRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool EqPoints(const TPoint& a, const TPoint& b) { return a.x == b.x && a.y == b.y; }
// All four edges included.
inline bool PointInRect(const TRect& r, const TPoint& p) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}
// Both corners inside by the platform's test, which excludes the right and bottom edges: an inner
// rectangle that reaches the outer's right or bottom edge is not inside.
bool RectInRect(const TRect& inner, const TRect& outer);
// Moves `r`, keeping its size, to the centre of `bounds`; returns the moved rectangle.
TRect RectToCenter(TRect& r, const TRect& bounds);
inline int Max(int a, int b) { return a > b ? a : b; }
inline int Min(int a, int b) { return a < b ? a : b; }

// "left,top,right,bottom" with signs.
std::string SetRect(const TRect& r);
std::string SetPoint(const TPoint& p);
// Only the digits of each comma-separated field count, so signs, blanks and letters vanish; fields
// beyond the fourth (second) are ignored. A field without digits, or one too large for an integer,
// raises EConvertError "'<field>' is not a valid integer value".
TRect GetRect(const std::string& text);
TPoint GetPoint(const std::string& text);

}  // namespace SPUtils
