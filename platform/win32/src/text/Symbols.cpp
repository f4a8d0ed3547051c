// The symbols of the "Marlett" face, drawn as polygons: caption-button glyphs, arrows, check mark.
#include <cmath>

#include "FontEngine.h"

namespace platform::text::engine {
namespace {

// Builds contours in a unit cell (x right, y down) that maps onto the glyph's square.
class Shapes {
 public:
  // The outline is held by reference and must outlive this object. Size and ascent are in pixels.
  Shapes(PolygonOutline& outline, double size, double ascent) : outline_(outline), size_(size), ascent_(ascent) {}

  // Gives 26.6 fixed point with y upward from the baseline: v = 0 lies at the ascent and v = 1 one
  // size below it. With size 16 and ascent 14, (0.5, 0.5) becomes (512, 384).
  FT_Vector At(double u, double v) const {
    return FT_Vector{FT_Pos(std::lround(u * size_ * 64)), FT_Pos(std::lround((ascent_ - v * size_) * 64))};
  }
  void Polygon(std::initializer_list<std::pair<double, double>> points) {
    std::vector<FT_Vector> contour;
    for (auto [u, v] : points) contour.push_back(At(u, v));
    outline_.Add(contour);
  }
  void Rect(double left, double top, double right, double bottom) {
    Polygon({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
  }
  // Edges at least one pixel thick, so small sizes keep their strokes.
  double Stroke(double thickness) const { return std::max(thickness, 1.0 / size_); }
  // The four bars overlap at the corners and all run in the same direction, as each comes from
  // Rect. The top bar has its own thickness.
  void Frame(double left, double top, double right, double bottom, double side, double head) {
    // At size 10 one pixel is 0.1 of the cell, so a side of 0.08 is widened to 0.1.
    side = Stroke(side);
    head = Stroke(head);
    Rect(left, top, right, top + head);
    Rect(left, bottom - side, right, bottom);
    Rect(left, top, left + side, bottom);
    Rect(right - side, top, right, bottom);
  }
  // Makes a quadrilateral by moving both ends half the width to either side along the line's
  // normal. The ends are cut square, exactly at the given points.
  void Line(double u0, double v0, double u1, double v1, double width) {
    width = Stroke(width);
    const double du = u1 - u0, dv = v1 - v0, length = std::hypot(du, dv);
    // Without a length there is no direction, and the division below would be by zero.
    if (length == 0) return;
    const double nu = -dv / length * width / 2, nv = du / length * width / 2;
    Polygon({{u0 + nu, v0 + nv}, {u1 + nu, v1 + nv}, {u1 - nu, v1 - nv}, {u0 - nu, v0 - nv}});
  }
  void Disc(double cu, double cv, double r) {
    std::vector<FT_Vector> contour;
    for (int i = 0; i < 24; ++i) {
      // 24 corners, 15 degrees apart, make the full turn.
      const double a = i * M_PI / 12;
      contour.push_back(At(cu + r * std::cos(a), cv + r * std::sin(a)));
    }
    outline_.Add(contour);
  }

 private:
  PolygonOutline& outline_;
  double size_;
  double ascent_;
};

}  // namespace

// Returns false and leaves the outline as it was for a code point that has no shape here.
bool SymbolOutline(char32_t codePoint, double size, double ascent, PolygonOutline& outline) {
  Shapes s(outline, size, ascent);
  // The basic stroke as a fraction of the cell: 2 pixels at size 25.
  const double t = 0.08;
  switch (codePoint) {
    case U'0': s.Rect(0.25, 0.68, 0.68, 0.68 + s.Stroke(2 * t)); return true;
    case U'1': s.Frame(0.18, 0.2, 0.82, 0.8, t, 2 * t); return true;
    case U'2':
      // The back window shows only where the front one does not cover it.
      s.Rect(0.36, 0.14, 0.86, 0.14 + s.Stroke(2 * t));
      // The right edge runs down to 0.62, while the left one below stops at 0.38, where the front
      // window's top begins.
      s.Rect(0.86 - s.Stroke(t), 0.14, 0.86, 0.62);
      s.Rect(0.36, 0.14, 0.36 + s.Stroke(t), 0.38);
      // The bottom edge starts at 0.66, the right side of the front window.
      s.Rect(0.66, 0.62 - s.Stroke(t), 0.86, 0.62);
      s.Frame(0.14, 0.38, 0.66, 0.86, t, 2 * t);
      return true;
    case U'3': s.Polygon({{0.62, 0.22}, {0.32, 0.5}, {0.62, 0.78}}); return true;
    case U'4': s.Polygon({{0.38, 0.22}, {0.68, 0.5}, {0.38, 0.78}}); return true;
    case U'5': s.Polygon({{0.22, 0.64}, {0.5, 0.34}, {0.78, 0.64}}); return true;
    case U'6': s.Polygon({{0.22, 0.36}, {0.78, 0.36}, {0.5, 0.66}}); return true;
    case U'u': s.Polygon({{0.3, 0.42}, {0.7, 0.42}, {0.5, 0.62}}); return true;
    case U'a':
      // Both strokes share the corner (0.42, 0.72), so the short and the long arm meet there.
      s.Line(0.2, 0.5, 0.42, 0.72, 1.6 * t);
      s.Line(0.42, 0.72, 0.82, 0.3, 1.6 * t);
      return true;
    case U'h': s.Polygon({{0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}}); return true;
    case U'n': s.Disc(0.5, 0.5, 0.2); return true;
    case U'r':
      s.Line(0.24, 0.24, 0.76, 0.76, 1.5 * t);
      s.Line(0.76, 0.24, 0.24, 0.76, 1.5 * t);
      return true;
    default: return false;
  }
}

}  // namespace platform::text::engine
