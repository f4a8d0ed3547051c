// The glyphs on a 24-unit grid, scaled into the box: strokes and shapes, no pictures.

#include "Glyphs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace skingen {

namespace {

// Draws one named glyph into a raster by placing strokes, polygons and discs on a 24 by 24 grid
// and mapping them into the caller's box. DrawGlyph builds a Grid from the box, then a switch
// picks the shapes; the helpers take grid coordinates and convert them just before calling the
// raster. The grid is fitted to the shorter side and centred along the longer one, so a glyph
// keeps its proportions: a box 40 wide and 20 high gives a scale of 20/24 and shifts the glyph
// right by 10. Nothing is kept between calls.
struct Grid {
  const Box& box;
  float scale, ox, oy;
  explicit Grid(const Box& b) : box(b) {
    const float size = std::min(b.right - b.left, b.bottom - b.top);
    scale = size / 24;
    ox = b.left + ((b.right - b.left) - size) / 2;
    oy = b.top + ((b.bottom - b.top) - size) / 2;
  }
  float X(float u) const { return ox + u * scale; }
  float Y(float v) const { return oy + v * scale; }
  Box B(float l, float t, float r, float b) const { return Box{X(l), Y(t), X(r), Y(b)}; }
  // Scales a length without the box offset, for radii and stroke widths; passing these through X
  // or Y would make them grow with the box's position.
  float S(float v) const { return v * scale; }
};

void Line(Raster& r, const Grid& g, float x0, float y0, float x1, float y1, float w, const Rgba& c) {
  r.Line(g.X(x0), g.Y(y0), g.X(x1), g.Y(y1), g.S(w), c);
}

// Takes u, v pairs, so the count must be even: the loop reads xy[i + 1] for each i. The list's
// elements are const, hence the copy that is converted in place.
void Poly(Raster& r, const Grid& g, std::initializer_list<float> uv, const Rgba& c) {
  std::vector<float> xy(uv);
  for (std::size_t i = 0; i < xy.size(); i += 2) xy[i] = g.X(xy[i]), xy[i + 1] = g.Y(xy[i + 1]);
  r.Polygon(xy, c);
}

// The disc's radius of 5.5 around (17, 17) reaches 22.5, still inside the grid; a centre beyond
// 18.5 would leave it.
void Plus(Raster& r, const Grid& g, float cx, float cy, const Rgba& badge, const Rgba& mark) {
  r.Circle(g.X(cx), g.Y(cy), g.S(5.5f), badge);
  Line(r, g, cx - 3, cy, cx + 3, cy, 1.8f, mark);
  Line(r, g, cx, cy - 3, cx, cy + 3, 1.8f, mark);
}

void FolderShape(Raster& r, const Grid& g, const Rgba& c) {
  // The tab runs down to 9 while the body starts at 7, so the body covers the tab's lower rounded
  // corners and no gap shows.
  r.RoundRect(g.B(2, 5, 11, 9), g.S(1.5f), c);
  r.RoundRect(g.B(2, 7, 22, 20), g.S(2), c);
  r.Fill(g.B(3, 9.5f, 21, 10.5f), Rgba{255, 255, 255, 50});
}

void FileShape(Raster& r, const Grid& g, const Rgba& c) {
  Poly(r, g, {5, 2, 14, 2, 19, 7, 19, 22, 5, 22}, c);
  // The fold lies inside the outline's cut corner, and its translucent black darkens whatever c is
  // instead of needing a second colour.
  Poly(r, g, {14, 2, 14, 7, 19, 7}, Rgba{0, 0, 0, 70});
}

}  // namespace

// Shapes paint over one another in call order, so details must follow the body they sit on.
// Apparent holes are painted in dark, not cut out, and don't show the background.
void DrawGlyph(Raster& r, Glyph glyph, const Box& box, const Rgba& c) {
  const Grid g(box);
  // These stay fixed whatever c is, so a c close to one of them hides the details drawn in it.
  const Rgba accent = Hex(0x3d8bfd), white = Hex(0xffffff), dark = Hex(0x1b1f26);
  switch (glyph) {
    case Glyph::None: break;
    case Glyph::AddFile:
      FileShape(r, g, c);
      Plus(r, g, 17, 17, accent, white);
      break;
    case Glyph::AddFolder:
      FolderShape(r, g, c);
      Plus(r, g, 17.5f, 17, accent, white);
      break;
    case Glyph::Remove:
      FileShape(r, g, c);
      // Same disc size as Plus, but in red and with just the horizontal bar.
      r.Circle(g.X(17), g.Y(17), g.S(5.5f), Hex(0xe5534b));
      Line(r, g, 14, 17, 20, 17, 1.8f, white);
      break;
    case Glyph::Clear:
      r.RoundRect(g.B(6, 7, 18, 22), g.S(2), c);
      r.RoundRect(g.B(4, 4, 20, 6.5f), g.S(1), c);
      r.RoundRect(g.B(9.5f, 2, 14.5f, 4.5f), g.S(1), c);
      for (float x : {9.5f, 12.0f, 14.5f}) Line(r, g, x, 10, x, 19, 1.3f, dark);
      break;
    case Glyph::Up:
    case Glyph::ArrowUp:
      Poly(r, g, {12, 4, 20, 13, 15, 13, 15, 20, 9, 20, 9, 13, 4, 13}, c);
      break;
    case Glyph::Down:
    case Glyph::ArrowDown:
      Poly(r, g, {12, 20, 20, 11, 15, 11, 15, 4, 9, 4, 9, 11, 4, 11}, c);
      break;
    case Glyph::ArrowLeft: Poly(r, g, {7, 12, 16, 5, 16, 19}, c); break;
    case Glyph::ArrowRight: Poly(r, g, {17, 12, 8, 5, 8, 19}, c); break;
    case Glyph::Settings:
      for (int i = 0; i < 4; ++i) {
        // Steps of 45 degrees: four strokes through the centre give eight teeth. They reach 8.5
        // from the centre and the disc 6.5, leaving about 2 units of each tooth visible.
        const float k = i * 0.7853982f;
        const float dx = 8.5f * std::cos(k), dy = 8.5f * std::sin(k);
        Line(r, g, 12 - dx, 12 - dy, 12 + dx, 12 + dy, 3.4f, c);
      }
      r.Circle(g.X(12), g.Y(12), g.S(6.5f), c);
      r.Circle(g.X(12), g.Y(12), g.S(2.6f), dark);
      break;
    case Glyph::Profile:
      r.RoundRect(g.B(3, 3, 21, 21), g.S(3), c);
      for (int i = 0; i < 3; ++i) Line(r, g, 7, 8 + i * 4, 17, 8 + i * 4, 1.5f, dark);
      Line(r, g, 13, 20, 21, 12, 3.2f, accent);
      break;
    case Glyph::Options:
      for (int i = 0; i < 3; ++i) {
        // Rows fall at 6, 12 and 18, with the middle knob at 15 and the outer two at 8.
        const float y = 6 + i * 6, knob = (i == 1) ? 15 : 8;
        Line(r, g, 4, y, 20, y, 1.6f, c);
        r.Circle(g.X(knob), g.Y(y), g.S(2.6f), c);
      }
      break;
    case Glyph::Menu:
      for (int i = 0; i < 3; ++i) Line(r, g, 5, 7 + i * 5, 19, 7 + i * 5, 2.2f, c);
      break;
    case Glyph::Browse:
      FolderShape(r, g, c);
      for (int i = 0; i < 3; ++i) r.Circle(g.X(8 + i * 4), g.Y(14.5f), g.S(1.3f), dark);
      break;
    case Glyph::Play: Poly(r, g, {7, 4, 20, 12, 7, 20}, c); break;
    case Glyph::Pause:
      r.RoundRect(g.B(6, 5, 10.5f, 19), g.S(1), c);
      r.RoundRect(g.B(13.5f, 5, 18, 19), g.S(1), c);
      break;
    case Glyph::Stop: r.RoundRect(g.B(6, 6, 18, 18), g.S(2), c); break;
    case Glyph::StartMark:
      Line(r, g, 6, 4, 6, 20, 2, c);
      Line(r, g, 6, 4, 10, 4, 2, c);
      Line(r, g, 6, 20, 10, 20, 2, c);
      // The bracket is mirrored in EndMark (6 becomes 18), but the triangle points right in both.
      Poly(r, g, {12, 7, 20, 12, 12, 17}, accent);
      break;
    case Glyph::EndMark:
      Line(r, g, 18, 4, 18, 20, 2, c);
      Line(r, g, 14, 4, 18, 4, 2, c);
      Line(r, g, 14, 20, 18, 20, 2, c);
      Poly(r, g, {4, 7, 12, 12, 4, 17}, accent);
      break;
    case Glyph::Device:
      r.RoundRect(g.B(6, 2, 18, 22), g.S(2.5f), c);
      r.RoundRect(g.B(8, 4, 16, 11), g.S(1), dark);
      r.Ring(g.X(12), g.Y(16), g.S(3.2f), g.S(1.4f), dark);
      break;
    case Glyph::Jump:
      Line(r, g, 19, 4, 19, 20, 2, c);
      Poly(r, g, {4, 7, 11, 12, 4, 17}, c);
      Poly(r, g, {10, 7, 17, 12, 10, 17}, c);
      break;
    case Glyph::Minimize: Line(r, g, 7, 15, 17, 15, 2.2f, c); break;
    case Glyph::Close:
      Line(r, g, 7, 7, 17, 17, 2.2f, c);
      Line(r, g, 17, 7, 7, 17, 2.2f, c);
      break;
    case Glyph::Film:
      r.RoundRect(g.B(2, 5, 22, 19), g.S(2), c);
      for (int i = 0; i < 5; ++i) {
        // The last hole, i = 4, spans 19.5 to 21.5, just inside the film's right edge at 22; a
        // sixth would fall outside.
        r.Fill(g.B(3.5f + i * 4, 6.5f, 5.5f + i * 4, 8), dark);
        r.Fill(g.B(3.5f + i * 4, 16, 5.5f + i * 4, 17.5f), dark);
      }
      Poly(r, g, {10, 9.5f, 15, 12, 10, 14.5f}, dark);
      break;
    case Glyph::Check:
      // Both strokes share the point (10, 17.5), which joins them into one tick; move it in both
      // lines.
      Line(r, g, 5, 12.5f, 10, 17.5f, 3, c);
      Line(r, g, 10, 17.5f, 19, 6.5f, 3, c);
      break;
    case Glyph::Dot: r.Circle(g.X(12), g.Y(12), g.S(5), c); break;
    case Glyph::Folder: FolderShape(r, g, c); break;
    case Glyph::File: FileShape(r, g, c); break;
    case Glyph::Drive:
      r.RoundRect(g.B(2, 8, 22, 18), g.S(2), c);
      r.Circle(g.X(18), g.Y(13), g.S(1.5f), Hex(0x3ccf6e));
      Line(r, g, 5, 13, 12, 13, 1.5f, dark);
      break;
    case Glyph::Home:
      Poly(r, g, {12, 3, 22, 12, 19, 12, 19, 21, 5, 21, 5, 12, 2, 12}, c);
      r.Fill(g.B(10, 14, 14, 21), dark);
      break;
    case Glyph::Back: Poly(r, g, {4, 12, 13, 4, 13, 9, 20, 9, 20, 15, 13, 15, 13, 20}, c); break;
    case Glyph::FolderUp:
      FolderShape(r, g, c);
      r.Circle(g.X(17.5f), g.Y(17), g.S(5.5f), accent);
      // Grid y grows downwards, so the arrow's tip is at 14 and its tail at 20.
      Line(r, g, 17.5f, 20, 17.5f, 14, 1.8f, white);
      Line(r, g, 15, 16.5f, 17.5f, 14, 1.8f, white);
      Line(r, g, 20, 16.5f, 17.5f, 14, 1.8f, white);
      break;
    case Glyph::ListStyle:
      for (int i = 0; i < 3; ++i) {
        const float y = 6 + i * 6;
        r.RoundRect(g.B(3, y - 1.5f, 6, y + 1.5f), g.S(0.5f), c);
        Line(r, g, 9.5f, y, 21, y, 3, c);
      }
      break;
    case Glyph::Information:
      r.Circle(g.X(12), g.Y(12), g.S(10.5f), c);
      r.Circle(g.X(12), g.Y(7), g.S(1.7f), white);
      Line(r, g, 12, 11, 12, 17.5f, 2.6f, white);
      break;
    case Glyph::Warning:
      Poly(r, g, {12, 2.5f, 22.5f, 20.5f, 1.5f, 20.5f}, c);
      // Strokes in the same ink thicken the triangle's edges: the bottom one is centred on 20.2
      // and 1.6 wide, so it reaches 21, past the polygon's 20.5.
      Line(r, g, 12, 3, 22, 20.2f, 1.6f, c);
      Line(r, g, 22, 20.2f, 2, 20.2f, 1.6f, c);
      Line(r, g, 2, 20.2f, 12, 3, 1.6f, c);
      Line(r, g, 12, 8.5f, 12, 13.5f, 2.6f, dark);
      r.Circle(g.X(12), g.Y(17), g.S(1.5f), dark);
      break;
    case Glyph::Error:
      r.Circle(g.X(12), g.Y(12), g.S(10.5f), c);
      Line(r, g, 8, 8, 16, 16, 2.6f, white);
      Line(r, g, 16, 8, 8, 16, 2.6f, white);
      break;
    case Glyph::Question: {
      r.Circle(g.X(12), g.Y(12), g.S(10.5f), c);
      // The arc's end at 45 degrees, 3.5 * 0.7071 = 2.47 from its centre each way, about (14.47,
      // 11.97). The next stroke starts there, so a change of radius or end angle must be made here
      // too.
      const float pi = 3.1415927f, endX = 12 + 3.5f * 0.7071f, endY = 9.5f + 3.5f * 0.7071f;
      r.Arc(g.X(12), g.Y(9.5f), g.S(3.5f), -pi, pi / 4, g.S(2.4f), white);
      Line(r, g, endX, endY, 12, 13.5f, 2.4f, white);
      Line(r, g, 12, 13.5f, 12, 14.5f, 2.4f, white);
      r.Circle(g.X(12), g.Y(18), g.S(1.5f), white);
      break;
    }
    case Glyph::Computer:
      r.RoundRect(g.B(2, 3, 22, 17), g.S(2), c);
      r.Fill(g.B(4, 5, 20, 15), Hex(0x3d8bfd));
      // The neck spans 17 to 20, touching the frame's bottom and the foot's top, so the three
      // parts read as one.
      r.Fill(g.B(10, 17, 14, 20), c);
      r.RoundRect(g.B(6, 20, 18, 22), g.S(1), c);
      break;
  }
}

}  // namespace skingen
