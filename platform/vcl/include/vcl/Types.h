// The class library's small value types shared by graphics, controls and the skin library:
// TRect and TPoint (the Win32 structures), text alignment and font styles.
#pragma once

#include "vcl/Set.h"
#include "win32/Types.h"

using TRect = RECT;
using TPoint = POINT;

inline constexpr TRect Rect(int left, int top, int right, int bottom) { return TRect{left, top, right, bottom}; }
inline constexpr TPoint Point(int x, int y) { return TPoint{x, y}; }
inline constexpr bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline constexpr bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

enum TAlignment : unsigned char { taLeftJustify, taRightJustify, taCenter };

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
