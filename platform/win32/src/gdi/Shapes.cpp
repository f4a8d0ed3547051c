// Line rasterisation with Windows' conventions: the end point is left out, styles run along the line.
#include "Shapes.h"

#include <algorithm>
#include <cstdlib>

#include "win32/GdiTypes.h"

namespace platform::gdi {
namespace {

// Dash patterns of the styled one-pixel pens: lengths of on, off, on, off... pixels.
struct DashPattern {
  int lengths[6];
  int count;
  int period;
};
constexpr DashPattern kDash{{18, 6}, 2, 24};
constexpr DashPattern kDot{{3, 3}, 2, 6};
constexpr DashPattern kDashDot{{9, 6, 3, 6}, 4, 24};
constexpr DashPattern kDashDotDot{{9, 3, 3, 3, 3, 3}, 6, 24};

const DashPattern* PatternOf(int style) {
  switch (style) {
    case PS_DASH: return &kDash;
    case PS_DOT: return &kDot;
    case PS_DASHDOT: return &kDashDot;
    case PS_DASHDOTDOT: return &kDashDotDot;
    default: return nullptr;
  }
}

bool IsPenPixel(const DashPattern* pattern, long long index) {
  if (!pattern) return true;
  long long at = index % pattern->period;
  for (int i = 0; i < pattern->count; ++i) {
    if (at < pattern->lengths[i]) return (i % 2) == 0;
    at -= pattern->lengths[i];
  }
  return true;
}

__int128 CeilDiv(__int128 a, long long b) {  // b > 0
  return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

}  // namespace

void PixelCollector::Add(long long x, long long y, long long width) {
  const long long limit = Region::kCoordinateLimit;
  if (y < -limit || y >= limit || width <= 0) return;
  const LONG left = LONG(std::clamp(x, -limit, limit));
  const LONG right = LONG(std::clamp(x + width, -limit, limit));
  if (left >= right) return;
  if (!runs_.empty() && runs_.back().y == y && runs_.back().right == left) {
    runs_.back().right = right;
    return;
  }
  runs_.push_back(Run{LONG(y), left, right});
}

Region PixelCollector::Build() {
  std::stable_sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) { return a.y < b.y; });
  RegionWriter writer;
  std::vector<Span> spans;
  for (std::size_t i = 0; i < runs_.size();) {
    const LONG y = runs_[i].y;
    spans.clear();
    for (; i < runs_.size() && runs_[i].y == y; ++i) spans.push_back(Span{runs_[i].left, runs_[i].right});
    writer.AddRow(y, spans);
  }
  runs_.clear();
  return writer.Finish();
}

LineRasterizer::LineRasterizer(Stroke& stroke, int style, int width, const RECT& bounds)
    : stroke_(stroke), style_(style), width_(std::max(1, width)), bounds_(bounds) {
  // Wide pens reach past the clip by half their width.
  const LONG grow = LONG(width_);
  bounds_ = RECT{bounds.left - grow, bounds.top - grow, bounds.right + grow, bounds.bottom + grow};
}

void LineRasterizer::Plot(long long x, long long y, long long index) {
  if (x < bounds_.left || x >= bounds_.right || y < bounds_.top || y >= bounds_.bottom) return;
  if (width_ > 1) {
    const long long half = (width_ - 1) / 2;
    for (long long row = y - half; row < y - half + width_; ++row) stroke_.pen.Add(x - half, row, width_);
    return;
  }
  if (IsPenPixel(PatternOf(style_), styleCounter_ + index))
    stroke_.pen.Add(x, y);
  else
    stroke_.gaps.Add(x, y);
}

void LineRasterizer::Segment(long long x0, long long y0, long long x1, long long y1) {
  const long long dx = x1 - x0, dy = y1 - y0;
  const long long adx = std::llabs(dx), ady = std::llabs(dy);
  const long long sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const bool xMajor = adx >= ady;
  const long long steps = xMajor ? adx : ady;
  if (steps == 0) return;
  const long long major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  // Only the steps whose major coordinate lies inside the bounds are walked, so a line with
  // far-away ends costs no more than its visible part.
  const long long start = xMajor ? x0 : y0, direction = xMajor ? sx : sy;
  const long long lo = xMajor ? bounds_.left : bounds_.top, hi = (xMajor ? bounds_.right : bounds_.bottom) - 1;
  long long first, last;
  if (direction > 0) {
    first = std::max(0LL, lo - start);
    last = std::min(steps - 1, hi - start);
  } else {
    first = std::max(0LL, start - hi);
    last = std::min(steps - 1, start - lo);
  }
  if (first <= last) {
    // Bresenham with the error starting at major / 2 and the minor step taken when the error
    // exceeds the major length; after i steps the minor coordinate has moved k(i) times.
    // 128-bit products: ends may lie billions of pixels away once origins are added.
    const long long e0 = major / 2;
    const __int128 reached = __int128(e0) + __int128(first) * minor;
    long long k = first == 0 ? 0 : std::max<long long>(0, (long long)CeilDiv(reached, major) - 1);
    long long error = (long long)(reached - __int128(k) * major);
    long long m = start + direction * first;
    long long n = (xMajor ? y0 : x0) + (xMajor ? sy : sx) * k;
    for (long long i = first; i <= last; ++i) {
      if (xMajor)
        Plot(m, n, i);
      else
        Plot(n, m, i);
      error += minor;
      m += direction;
      if (error > major) {
        n += xMajor ? sy : sx;
        error -= major;
      }
    }
  }
  styleCounter_ += steps;
}

void LineRasterizer::Cap(long long x, long long y) {
  if (width_ > 1) Plot(x, y, 0);
}

Region Interior(const Region& shape) {
  Region inner = Region::Combine(shape, shape.Offsetted(1, 0), RegionOp::And);
  inner = Region::Combine(inner, shape.Offsetted(-1, 0), RegionOp::And);
  inner = Region::Combine(inner, shape.Offsetted(0, 1), RegionOp::And);
  return Region::Combine(inner, shape.Offsetted(0, -1), RegionOp::And);
}

}  // namespace platform::gdi
