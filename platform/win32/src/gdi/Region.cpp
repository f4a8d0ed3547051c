// Banded region algebra: construction from rectangles and shapes, combination by band sweep.
#include "win32/Region.h"

#include <algorithm>
#include <cmath>

#include "RegionWriter.h"
#include "win32/GdiTypes.h"

namespace platform::gdi {
namespace {

// Every coordinate entering a region passes through here, so the limit plus one lies beyond any
// stored edge. The sweeps below use that value to mean that a list is used up.
LONG ClampRegionCoordinate(long long v) {
  if (v < -Region::kCoordinateLimit) return -Region::kCoordinateLimit;
  if (v > Region::kCoordinateLimit) return Region::kCoordinateLimit;
  return LONG(v);
}

RECT ClampRect(const RECT& r) {
  // Edges are clamped one by one, so a rectangle wholly outside the range collapses to zero width
  // or height, and the callers then drop it as empty.
  return RECT{ClampRegionCoordinate(r.left), ClampRegionCoordinate(r.top), ClampRegionCoordinate(r.right), ClampRegionCoordinate(r.bottom)};
}

// The band of `rects` starting at index `begin`: [begin, end).
std::size_t BandEnd(const std::vector<RECT>& rects, std::size_t begin) {
  std::size_t end = begin + 1;
  while (end < rects.size() && rects[end].top == rects[begin].top) ++end;
  return end;
}

// For every operation, a point in neither region yields false. CombineSpans relies on this: once
// both lists have ended, no span can still be open.
bool Apply(RegionOp op, bool inA, bool inB) {
  switch (op) {
    case RegionOp::And: return inA && inB;
    case RegionOp::Or: return inA || inB;
    case RegionOp::Xor: return inA != inB;
    case RegionOp::Diff: return inA && !inB;
  }
  return false;
}

// Combines two sorted, disjoint span lists (taken from band rectangles) into `out`.
void CombineSpans(const RECT* a, std::size_t na, const RECT* b, std::size_t nb, RegionOp op,
                  std::vector<Span>& out) {
  // Walks the edges of both lists from left to right and toggles membership at each one. For Diff
  // with a = [0, 10) and b = [4, 6), a span opens at 0, closes at 4, opens again at 6 and closes
  // at 10, giving [0, 4) and [6, 10).
  out.clear();
  std::size_t ia = 0, ib = 0;
  bool inA = false, inB = false;
  bool inside = false;
  LONG start = 0;
  while (ia < na || ib < nb) {
    // The next edge is the right side of the span being crossed, or else the left side of the one
    // ahead. A finished list reports a value past every real edge, so the other list decides x.
    const LONG ea = ia < na ? (inA ? a[ia].right : a[ia].left) : Region::kCoordinateLimit + 1;
    const LONG eb = ib < nb ? (inB ? b[ib].right : b[ib].left) : Region::kCoordinateLimit + 1;
    const LONG x = std::min(ea, eb);
    // Both lists must toggle before the operation is tested. With Or on [0, 5) and [5, 9), leaving
    // one and entering the other at 5 keeps the result inside, so a single span [0, 9) comes out.
    if (ea == x) {
      // The index advances only on the right edge; at the left edge the same span is still needed
      // for its end.
      if (inA) ++ia;
      inA = !inA;
    }
    if (eb == x) {
      if (inB) ++ib;
      inB = !inB;
    }
    const bool now = Apply(op, inA, inB);
    if (now && !inside) {
      start = x;
    } else if (!now && inside) {
      // Two touching spans within one list close and reopen the result at the same x. Extending
      // the previous span keeps the output free of touching spans, which AddBand requires.
      if (!out.empty() && out.back().right == start)
        out.back().right = x;
      else
        out.push_back(Span{start, x});
    }
    inside = now;
  }
}

}  // namespace

void RegionWriter::AddBand(LONG top, LONG bottom, const std::vector<Span>& spans) {
  // A skipped empty band leaves a vertical gap. The next band's top then differs from the last
  // stored bottom, so the two are not merged across the hole.
  if (top >= bottom || spans.empty()) return;
  auto& rects = region_.rects_;
  // Merge with the band above when it touches and holds the same spans.
  if (lastBandStart_ < rects.size() && rects[lastBandStart_].bottom == top &&
      rects.size() - lastBandStart_ == spans.size()) {
    bool same = true;
    for (std::size_t i = 0; i < spans.size() && same; ++i) {
      const RECT& r = rects[lastBandStart_ + i];
      same = r.left == spans[i].left && r.right == spans[i].right;
    }
    if (same) {
      // Every rectangle of a band shares one top and bottom, so they all have to grow together.
      // Adding rows 0 and 1 with the same span [2, 5) leaves one rectangle from 0 to 2.
      for (std::size_t i = lastBandStart_; i < rects.size(); ++i) rects[i].bottom = bottom;
      return;
    }
  }
  // Must be taken before the rectangles are appended, because it marks the first of them for the
  // next merge test.
  lastBandStart_ = rects.size();
  for (const Span& s : spans) rects.push_back(RECT{s.left, top, s.right, bottom});
}

void RegionWriter::AddRow(LONG y, std::vector<Span>& spans) {
  // Sorts the caller's vector in place, so its order is changed on return.
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
  std::vector<Span> merged;
  merged.reserve(spans.size());
  for (const Span& s : spans) {
    if (s.left >= s.right) continue;
    // Spans that merely touch are joined too, since AddBand expects gaps between spans. The
    // maximum matters for nested spans: [0, 10) followed by [2, 3) must still end at 10.
    if (!merged.empty() && s.left <= merged.back().right)
      merged.back().right = std::max(merged.back().right, s.right);
    else
      merged.push_back(s);
  }
  AddBand(y, y + 1, merged);
}

Region RegionWriter::Finish() {
  auto& rects = region_.rects_;
  if (rects.empty()) {
    region_.bounds_ = RECT{};
  } else {
    // Bands are stored top to bottom, so the first and last rectangles give the vertical extent.
    // Left and right can come from any band and need the scan.
    RECT b{rects.front().left, rects.front().top, rects.front().right, rects.back().bottom};
    for (const RECT& r : rects) {
      b.left = std::min(b.left, r.left);
      b.right = std::max(b.right, r.right);
    }
    region_.bounds_ = b;
  }
  // The old index refers to rectangles that are about to be moved out. SIZE_MAX makes the next
  // AddBand start a fresh band.
  lastBandStart_ = SIZE_MAX;
  return std::move(region_);
}

Region::Region(const RECT& rect) {
  const RECT r = ClampRect(rect);
  // Empty and inverted rectangles, including those collapsed by clamping, store nothing, so a
  // region never holds a rectangle without pixels.
  if (r.left < r.right && r.top < r.bottom) {
    rects_.push_back(r);
    bounds_ = r;
  }
}

// Cuts the plane at every top and bottom and unites the rectangles active in each slice. (0, 0, 4,
// 4) with (2, 2, 6, 6) gives cuts 0, 2, 4, 6 and three bands: [0, 4) for rows 0 to 2, [0, 6) for 2
// to 4 and [2, 6) for 4 to 6.
Region Region::FromRects(std::span<const RECT> input) {
  std::vector<RECT> rects;
  rects.reserve(input.size());
  std::vector<LONG> ys;
  ys.reserve(input.size() * 2);
  for (const RECT& raw : input) {
    const RECT r = ClampRect(raw);
    if (r.left >= r.right || r.top >= r.bottom) continue;
    rects.push_back(r);
    ys.push_back(r.top);
    ys.push_back(r.bottom);
  }
  // Ordering by top lets the index `next` move only forward while the slices descend.
  std::sort(rects.begin(), rects.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });
  std::sort(ys.begin(), ys.end());
  // Without duplicates each slice has a positive height.
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  RegionWriter writer;
  // These pointers refer into `rects`, which must not be resized or reordered during the sweep.
  std::vector<const RECT*> active;
  std::vector<Span> spans;
  std::size_t next = 0;
  for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
    const LONG y0 = ys[k], y1 = ys[k + 1];
    // Bottoms are exclusive, so a rectangle ending at y0 has no part in the slice that starts
    // there.
    std::erase_if(active, [y0](const RECT* r) { return r->bottom <= y0; });
    while (next < rects.size() && rects[next].top <= y0) {
      if (rects[next].bottom > y0) active.push_back(&rects[next]);
      ++next;
    }
    if (active.empty()) continue;
    spans.clear();
    for (const RECT* r : active) spans.push_back(Span{r->left, r->right});
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    std::vector<Span> merged;
    for (const Span& s : spans) {
      if (!merged.empty() && s.left <= merged.back().right)
        merged.back().right = std::max(merged.back().right, s.right);
      else
        merged.push_back(s);
    }
    writer.AddBand(y0, y1, merged);
  }
  return writer.Finish();
}

Region Region::Combine(const Region& a, const Region& b, RegionOp op) {
  // Quick answers that need no sweep.
  if (op == RegionOp::And && (a.empty() || b.empty())) return Region();
  if (op == RegionOp::Diff && (a.empty() || b.empty())) return a;
  if ((op == RegionOp::Or || op == RegionOp::Xor) && b.empty()) return a;
  if ((op == RegionOp::Or || op == RegionOp::Xor) && a.empty()) return b;

  const auto& ra = a.rects_;
  const auto& rb = b.rects_;
  RegionWriter writer;
  std::vector<Span> spans;
  std::size_t ia = 0, ib = 0;
  // The sweep moves y down through the band edges of both inputs. If a covers rows 0 to 10 and b
  // rows 5 to 8, the slices are 0 to 5, 5 to 8 and 8 to 10.
  LONG y = std::min(ra.empty() ? b.bounds_.top : ra[0].top, rb.empty() ? a.bounds_.top : rb[0].top);
  while (ia < ra.size() || ib < rb.size()) {
    const std::size_t ea = ia < ra.size() ? BandEnd(ra, ia) : ia;
    const std::size_t eb = ib < rb.size() ? BandEnd(rb, ib) : ib;
    // False while y is still above the current band; the next event for that input is then the
    // band's top instead of its bottom.
    const bool inA = ia < ra.size() && ra[ia].top <= y;
    const bool inB = ib < rb.size() && rb[ib].top <= y;
    LONG next = Region::kCoordinateLimit + 1;
    if (ia < ra.size()) next = std::min(next, inA ? ra[ia].bottom : ra[ia].top);
    if (ib < rb.size()) next = std::min(next, inB ? rb[ib].bottom : rb[ib].top);
    if (inA || inB) {
      // An input with no band at y is passed as an empty list, which CombineSpans treats as
      // already used up.
      CombineSpans(inA ? &ra[ia] : nullptr, inA ? ea - ia : 0, inB ? &rb[ib] : nullptr, inB ? eb - ib : 0, op,
                   spans);
      writer.AddBand(y, next, spans);
    }
    y = next;
    // A band stays current until y reaches its bottom, so it may be cut into several slices.
    // AddBand joins neighbouring slices again when their spans turn out equal.
    if (ia < ra.size() && ra[ia].bottom <= y) ia = ea;
    if (ib < rb.size() && rb[ib].bottom <= y) ib = eb;
  }
  return writer.Finish();
}

namespace {

// Horizontal extent [left, right) of row `row` (0-based) of the ellipse inscribed in a w x h box at
// the origin; left >= right when the row holds no pixel centre.
Span EllipseRow(long long w, long long h, long long row) {
  // Pixel (x, row) is inside when (2x + 1 - w)^2 h^2 + (2 row + 1 - h)^2 w^2 <= w^2 h^2.
  const long long Y = 2 * row + 1 - h;
  // Four side lengths are multiplied together, which overflows 64 bits already for a box of 60000
  // by 60000.
  const __int128 w2 = __int128(w) * w, h2 = __int128(h) * h;
  const __int128 rest = w2 * h2 - __int128(Y) * Y * w2;
  if (rest < 0) return Span{0, 0};
  auto inside = [&](long long x) {
    const long long X = 2 * x + 1 - w;
    return __int128(X) * X * h2 <= rest;
  };
  // Floating point supplies only a starting guess. The exact integer test then moves x to the
  // first pixel inside, so rounding cannot change the result.
  const double half = 0.5 * double(w) * std::sqrt(std::max(0.0, 1.0 - (double(Y) / double(h)) * (double(Y) / double(h))));
  long long x = (long long)std::floor(0.5 * double(w) - half);
  x = std::clamp<long long>(x, 0, w);
  while (x > 0 && inside(x - 1)) --x;
  while (x < w && !inside(x)) ++x;
  // For a 4 x 4 box, row 0 has Y = -3 and rest = 112, so X * X may be at most 7. Pixel 0 (X = -3)
  // fails and pixel 1 (X = -1) passes, giving [1, 3).
  if (x >= w - x) return Span{0, 0};
  return Span{LONG(x), LONG(w - x)};  // symmetric about the centre
}

// Integer division in C++ truncates toward zero, so a negative inexact quotient is lowered by one:
// -7 / 2 becomes -4, not -3.
long long FloorDiv(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

Region Region::Ellipse(const RECT& raw, Rows rows) {
  const RECT box = ClampRect(raw);
  const long long w = (long long)box.right - box.left, h = (long long)box.bottom - box.top;
  if (w <= 0 || h <= 0) return Region();
  RegionWriter writer;
  std::vector<Span> spans(1);
  // Only rows inside both the box and the requested range are computed. The curve itself still
  // depends on the full box, so a cropped result matches the same rows of the whole ellipse.
  const long long firstRow = std::max(0LL, (long long)rows.top - box.top);
  const long long lastRow = std::min(h, (long long)rows.bottom - box.top);
  for (long long row = firstRow; row < lastRow; ++row) {
    const Span s = EllipseRow(w, h, row);
    if (s.left >= s.right) continue;
    spans[0] = Span{LONG(box.left + s.left), LONG(box.left + s.right)};
    writer.AddBand(LONG(box.top + row), LONG(box.top + row + 1), spans);
  }
  return writer.Finish();
}

Region Region::RoundRect(const RECT& raw, int ellipseWidth, int ellipseHeight, Rows rows) {
  const RECT box = ClampRect(raw);
  const long long w = (long long)box.right - box.left, h = (long long)box.bottom - box.top;
  if (w <= 0 || h <= 0) return Region();
  // The sign of the corner size is ignored, and a corner ellipse larger than the box shrinks to
  // fit it.
  const long long ew = std::min<long long>(std::abs(ellipseWidth), w);
  const long long eh = std::min<long long>(std::abs(ellipseHeight), h);
  if (ew < 2 || eh < 2)
    return Region(RECT{box.left, std::max(box.top, rows.top), box.right, std::min(box.bottom, rows.bottom)});
  RegionWriter writer;
  std::vector<Span> spans(1);
  const long long firstRow = std::max(0LL, (long long)rows.top - box.top);
  const long long lastRow = std::min(h, (long long)rows.bottom - box.top);
  for (long long row = firstRow; row < lastRow; ++row) {
    // Maps a box row to a row of the corner ellipse, with -1 for the straight middle. With h = 10
    // and eh = 4, rows 0 and 1 map to 0 and 1, rows 8 and 9 map to 2 and 3, and rows 2 to 7 span
    // the full width.
    long long erow = -1;
    if (row < eh / 2)
      erow = row;
    else if (h - 1 - row < eh / 2)
      erow = eh - (h - row);
    if (erow < 0) {
      spans[0] = Span{box.left, box.right};
    } else {
      const Span s = EllipseRow(ew, eh, erow);
      if (s.left >= s.right) continue;
      // The two halves of the ellipse row are pushed apart to the box sides. With ew = 4 and a row
      // of [1, 3), both sides are inset by one pixel.
      spans[0] = Span{LONG(box.left + s.left), LONG(box.right - (ew - s.right))};
    }
    writer.AddBand(LONG(box.top + row), LONG(box.top + row + 1), spans);
  }
  return writer.Finish();
}

Region Region::Polygon(std::span<const POINT> raw, int fillMode, Rows rows) {
  if (raw.size() < 3) return Region();
  std::vector<POINT> points(raw.size());
  LONG minY = Region::kCoordinateLimit, maxY = -Region::kCoordinateLimit;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    points[i] = POINT{ClampRegionCoordinate(raw[i].x), ClampRegionCoordinate(raw[i].y)};
    minY = std::min(minY, points[i].y);
    maxY = std::max(maxY, points[i].y);
  }
  struct Crossing {
    long long x;
    int direction;
  };
  RegionWriter writer;
  std::vector<Crossing> crossings;
  std::vector<Span> spans;
  for (long long y = std::max(minY, rows.top); y < std::min(maxY, rows.bottom); ++y) {
    crossings.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const POINT& p0 = points[i];
      const POINT& p1 = points[(i + 1) % points.size()];
      // A horizontal edge crosses no row; its neighbours supply the crossings.
      if (p0.y == p1.y) continue;
      const bool down = p0.y < p1.y;
      const long long y0 = down ? p0.y : p1.y, y1 = down ? p1.y : p0.y;
      // The lower end is excluded, so a vertex shared by two descending edges counts once.
      // Counting it twice would flip the inside test for the rest of the row.
      if (y < y0 || y >= y1) continue;
      const long long x0 = down ? p0.x : p1.x, x1 = down ? p1.x : p0.x;
      const long long dy = y1 - y0;
      // Pixels sample the lattice point (x, y), as lines do, so an outline drawn with the same
      // points meets the fill without a gap: the first pixel at or right of the crossing.
      const long long num = (y - y0) * (x1 - x0) + x0 * dy;
      // Negating before and after the floor gives a ceiling. On the edge from (0, 0) to (1, 2),
      // row 1 crosses at 0.5, and the first pixel is 1.
      crossings.push_back(Crossing{-FloorDiv(-num, dy), down ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    spans.clear();
    int winding = 0;
    for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
      winding += crossings[k].direction;
      // Winding fills where the signed crossings do not cancel. Any other mode fills between
      // alternate pairs, so an even k lies inside.
      const bool inside = fillMode == WINDING ? winding != 0 : (k % 2) == 0;
      if (inside && crossings[k].x < crossings[k + 1].x)
        spans.push_back(Span{LONG(crossings[k].x), LONG(crossings[k + 1].x)});
    }
    writer.AddRow(LONG(y), spans);
  }
  return writer.Finish();
}

int Region::Complexity() const {
  if (rects_.empty()) return NULLREGION;
  return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::Contains(int x, int y) const {
  // All rectangles of a band share a bottom and bands descend, so the bottoms are in order and a
  // binary search lands on the first rectangle of the only band that can hold y.
  auto it = std::lower_bound(rects_.begin(), rects_.end(), y, [](const RECT& r, int v) { return r.bottom <= v; });
  for (; it != rects_.end() && it->top <= y; ++it) {
    // Spans run left to right, so once x is before one, no later span of the band can contain it.
    if (x < it->left) return false;
    if (x < it->right) return true;
  }
  return false;
}

bool Region::Overlaps(const RECT& rect) const {
  bool found = false;
  ForEachRectIn(rect, [&](const RECT&) { found = true; });
  return found;
}

bool Region::Offset(long long dx, long long dy) {
  if (rects_.empty()) return true;
  const long long limit = kCoordinateLimit;
  // Testing the bounds first makes the move all or nothing: on false no rectangle has changed.
  if (bounds_.left + dx < -limit || bounds_.right + dx > limit || bounds_.top + dy < -limit ||
      bounds_.bottom + dy > limit)
    return false;
  for (RECT& r : rects_) {
    r.left = LONG(r.left + dx);
    r.right = LONG(r.right + dx);
    r.top = LONG(r.top + dy);
    r.bottom = LONG(r.bottom + dy);
  }
  bounds_ = RECT{LONG(bounds_.left + dx), LONG(bounds_.top + dy), LONG(bounds_.right + dx), LONG(bounds_.bottom + dy)};
  return true;
}

Region Region::Offsetted(long long dx, long long dy) const {
  Region copy = *this;
  // A shift out of range yields an empty region rather than a clipped one, so Interior then finds
  // no interior at all.
  if (!copy.Offset(dx, dy)) return Region();
  return copy;
}

// Comparing rectangle by rectangle is enough because equal pixel sets are stored alike: touching
// spans are joined and identical adjoining bands are merged.
bool operator==(const Region& a, const Region& b) {
  if (a.rects_.size() != b.rects_.size()) return false;
  for (std::size_t i = 0; i < a.rects_.size(); ++i) {
    const RECT &x = a.rects_[i], &y = b.rects_[i];
    if (x.left != y.left || x.top != y.top || x.right != y.right || x.bottom != y.bottom) return false;
  }
  return true;
}

}  // namespace platform::gdi
