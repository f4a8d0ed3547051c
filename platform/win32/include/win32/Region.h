// A set of pixels kept as Y-X banded rectangles: the value behind region handles and clipping.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "win32/Types.h"

namespace platform::gdi {

enum class RegionOp { And, Or, Xor, Diff };

// Shapes are rasterised row by row; callers that draw pass the rows they can see, so a huge shape
// costs no more than its visible part.
struct RegionRows {
  LONG top = -(1 << 27);
  LONG bottom = 1 << 27;
};

// Rectangles are right- and bottom-exclusive. They are sorted into horizontal bands (rectangles of a
// band share top and bottom, do not touch, and run left to right); bands are sorted top to bottom,
// and two adjacent bands never hold the same spans (they are merged).
class Region {
 public:
  // Coordinates are limited to +-2^27, as on Windows; larger values are clamped on creation.
  static constexpr int kCoordinateLimit = 1 << 27;

  Region() = default;
  explicit Region(const RECT& rect);

  using Rows = RegionRows;

  // The union of any rectangles, in any order; empty ones are skipped.
  static Region FromRects(std::span<const RECT> rects);
  // Pixels whose centres lie inside the ellipse inscribed in `box`.
  static Region Ellipse(const RECT& box, Rows rows = {});
  // `box` with its corners cut by quarters of an ellipse of the given width and height.
  static Region RoundRect(const RECT& box, int ellipseWidth, int ellipseHeight, Rows rows = {});
  // Pixels (x, y) whose lattice point lies inside the polygon (points on a left or top edge count,
  // on a right or bottom edge do not), by ALTERNATE or WINDING fill mode.
  static Region Polygon(std::span<const POINT> points, int fillMode, Rows rows = {});

  static Region Combine(const Region& a, const Region& b, RegionOp op);

  bool empty() const { return rects_.empty(); }
  // Bounding rectangle; all zero when empty.
  const RECT& bounds() const { return bounds_; }
  const std::vector<RECT>& rects() const { return rects_; }
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Complexity() const;

  bool Contains(int x, int y) const;
  // True when any pixel of `rect` belongs to the region.
  bool Overlaps(const RECT& rect) const;
  // False (and unchanged) when the move would leave the coordinate range.
  bool Offset(long long dx, long long dy);
  Region Offsetted(long long dx, long long dy) const;

  // The rectangles of the region that meet `rect`, each cut to it, in banded order.
  template <typename Visit>
  void ForEachRectIn(const RECT& rect, Visit&& visit) const;

  friend bool operator==(const Region& a, const Region& b);

 private:
  friend class RegionWriter;
  std::vector<RECT> rects_;
  RECT bounds_{};
};

template <typename Visit>
void Region::ForEachRectIn(const RECT& rect, Visit&& visit) const {
  if (rect.left >= rect.right || rect.top >= rect.bottom) return;
  auto it = std::lower_bound(rects_.begin(), rects_.end(), rect.top,
                             [](const RECT& r, LONG top) { return r.bottom <= top; });
  for (; it != rects_.end(); ++it) {
    const RECT& r = *it;
    if (r.top >= rect.bottom) break;
    if (r.right <= rect.left || r.left >= rect.right) continue;
    RECT cut{r.left > rect.left ? r.left : rect.left, r.top > rect.top ? r.top : rect.top,
             r.right < rect.right ? r.right : rect.right, r.bottom < rect.bottom ? r.bottom : rect.bottom};
    visit(cut);
  }
}

}  // namespace platform::gdi
