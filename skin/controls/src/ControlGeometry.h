// Rectangle tests and rounding that several skinned controls' files share.
#pragma once

#include "skin/data/Geometry.h"
#include "vcl/SysUtils.h"  // Round: halves to even
#include "vcl/Types.h"

namespace SkinControls::detail {

// No area: as wide or as high as nothing or less.
inline bool Empty(const TRect& r) { return SPUtils::IsNullRect(r); }
// The platform's test: the right and bottom edges are outside.
inline bool Contains(const TRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
// Halves to even.
inline int RoundHalfEven(double value) { return int(Round(value)); }

}  // namespace SkinControls::detail
