// Rectangle tests that several skinned box controls' files share.
#pragma once

#include "skin/data/Geometry.h"
#include "vcl/Types.h"

namespace SkinBoxCtrls::detail {

// No area: as wide or as high as nothing or less.
inline bool Empty(const TRect& r) { return SPUtils::IsNullRect(r); }
// `r`, or `fallback` where `r` is empty.
inline const TRect& Or(const TRect& r, const TRect& fallback) { return Empty(r) ? fallback : r; }
// The platform's test: the right and bottom edges are outside.
inline bool Contains(const TRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
inline bool Contains(const TRect& r, TPoint p) { return Contains(r, p.x, p.y); }

}  // namespace SkinBoxCtrls::detail
