// Rasterising pen strokes into pixel sets: end-exclusive integer lines, styles and wide pens.
#pragma once

#include <span>
#include <vector>

#include "RegionWriter.h"
#include "win32/Region.h"

namespace platform::gdi {

// Pixel rows gathered in any order, turned into a region once.
class PixelCollector {
 public:
  void Add(long long x, long long y, long long width = 1);
  Region Build();

 private:
  struct Run {
    LONG y;
    LONG left;
    LONG right;
  };
  std::vector<Run> runs_;
};

// A one-pixel stroke in surface coordinates, split into pen pixels and style gap pixels.
struct Stroke {
  PixelCollector pen;
  PixelCollector gaps;
};

class LineRasterizer {
 public:
  // `style` is PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT or PS_DASHDOTDOT; `width` above 1 stamps a
  // width x width square on every pixel. Only pixels inside `bounds` are gathered.
  LineRasterizer(Stroke& stroke, int style, int width, const RECT& bounds);

  // Pixels from (x0, y0) up to but excluding (x1, y1); the style continues from the previous segment.
  void Segment(long long x0, long long y0, long long x1, long long y1);
  // Wide pens also cover the last end point (their caps).
  void Cap(long long x, long long y);

 private:
  void Plot(long long x, long long y, long long index);

  Stroke& stroke_;
  int style_;
  int width_;
  RECT bounds_;
  long long styleCounter_ = 0;
};

// Pixels of `shape` all of whose four neighbours also belong to it.
Region Interior(const Region& shape);

}  // namespace platform::gdi
