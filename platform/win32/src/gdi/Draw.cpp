// Lines, rectangles, ellipses, polygons, focus rectangles, edges, pattern fills and pixels.
#include <algorithm>
#include <vector>

#include "GdiInternal.h"
#include "Paint.h"
#include "Shapes.h"
#include "win32/Gdi.h"

namespace platform::gdi {
namespace {

// Draws lines, shapes, rectangles, regions and single pixels on a device context. Each call looks
// up its DC, converts logical coordinates to surface coordinates, and builds a region or rectangle
// that PaintShape or PaintRect fills from a PaintSource with a raster operation; SetPixel and
// GetPixel access the surface directly. Open lines share StrokePolyline, and Rectangle, Ellipse
// and RoundRect share DrawClosedShape, differing in the region they build. Outline and inside are
// kept as disjoint regions, so that modes such as XOR do not hit a pixel twice. The DC state
// supplies the pen, brush, drawing modes and current position.
const PenObject* PenOf(const DeviceContext& dc) { return static_cast<const PenObject*>(dc.state().pen.get()); }
const BrushObject* BrushOf(const DeviceContext& dc) { return static_cast<const BrushObject*>(dc.state().brush.get()); }

// Both a missing pen and a PS_NULL pen count as none. Callers test this before they dereference
// PenOf.
bool HasPen(const DeviceContext& dc) {
  const PenObject* pen = PenOf(dc);
  return pen && pen->style != PS_NULL;
}

// Rasterises a polyline (logical points) with the DC's pen and paints it once, so that an XOR pen
// touches every pixel of the stroke exactly once.
void StrokePolyline(const DeviceContext& dc, std::span<const POINT> points, bool closed) {
  const PenObject* pen = PenOf(dc);
  // Nothing is drawn without a visible pen, two points or some clip area. Callers still report
  // success in these cases.
  if (!pen || pen->style == PS_NULL || points.size() < 2 || dc.SurfaceClip().empty()) return;
  Stroke stroke;
  LineRasterizer lines(stroke, pen->style, pen->width, dc.SurfaceClip().bounds());
  // A closed line has one segment more, and the modulo below leads it back to the start: 3 points
  // give 0-1, 1-2 and 2-0.
  const std::size_t count = points.size() + (closed ? 1 : 0);
  for (std::size_t i = 1; i < count; ++i) {
    const POINT& a = points[i - 1];
    const POINT& b = points[i % points.size()];
    lines.Segment(dc.SurfaceX(a.x), dc.SurfaceY(a.y), dc.SurfaceX(b.x), dc.SurfaceY(b.y));
  }
  // An open line needs its end handled separately; a closed one finishes where it began.
  if (!closed) lines.Cap(dc.SurfaceX(points.back().x), dc.SurfaceY(points.back().y));
  const std::uint8_t rop = Rop3FromRop2(dc.state().rop2);
  PaintShape(dc, stroke.pen.Build(), SolidSource(dc, pen->color), rop);
  // The gaps of a styled pen are collected apart from its strokes. They are painted in the
  // background colour when the mode is OPAQUE and otherwise left untouched.
  if (dc.state().backgroundMode == OPAQUE)
    PaintShape(dc, stroke.gaps.Build(), SolidSource(dc, dc.state().backgroundColor), rop);
}

// Outline with the pen and inside with the brush, both through the pen mode. Without a pen the
// shape loses its right column and bottom row, as on Windows.
// The rows a shape must be rasterised on: those that can be seen, plus a margin for its outline.
Region::Rows VisibleRows(const DeviceContext& dc, int margin) {
  const RECT& clip = dc.SurfaceClip().bounds();
  // Clip rows 10 to 50 with a margin of 4 give rows 6 to 54. Rasterising just these rows bounds
  // the work for shapes far taller than the clip.
  return Region::Rows{clip.top - margin, clip.bottom + margin};
}

// makeShape takes a surface box and a range of rows and returns the filled region. It may be
// called twice, for the outer shape and for the inset one, so it must depend on its arguments and
// not on earlier calls.
template <typename MakeShape>
void DrawClosedShape(const DeviceContext& dc, long long left, long long top, long long right, long long bottom,
                     MakeShape makeShape) {
  if (dc.SurfaceClip().empty()) return;
  // Corners may come in either order; the trimming and insetting below rely on left <= right and
  // top <= bottom.
  RECT box = Normalized(dc.SurfaceRect(left, top, right, bottom));
  const std::uint8_t rop = Rop3FromRop2(dc.state().rop2);
  const PaintSource brush = BrushSource(dc, BrushOf(dc));
  if (!HasPen(dc)) {
    // A box from 0 to 10 therefore fills pixels 0 to 8 instead of 0 to 9.
    box.right -= 1;
    box.bottom -= 1;
    PaintShape(dc, makeShape(box, VisibleRows(dc, 0)), brush, rop);
    return;
  }
  // Pen width 0 is treated as one pixel.
  const int width = std::max(1, PenOf(dc)->width);
  // The margin exceeds the pen width, so a shape cut off at these rows has its cut edge outside
  // the clip. Without it, the cut could show up as a false outline along the clip edge.
  const Region shape = makeShape(box, VisibleRows(dc, width + 1));
  Region inside;
  if (width == 1) {
    inside = Interior(shape);
  } else {
    // The inset is one less than the pen width, and Interior accounts for the last pixel, as it
    // does for a width of 1. With width 3, a box from 0 to 20 is inset to 2 to 18.
    const RECT inset{box.left + width - 1, box.top + width - 1, box.right - width + 1, box.bottom - width + 1};
    // If the pen is too wide to leave an inset, `inside` stays empty and the whole shape is
    // painted in the pen colour.
    if (!IsEmpty(inset)) inside = Interior(makeShape(inset, VisibleRows(dc, width + 1)));
  }
  // The outline is whatever `inside` leaves over, so the two paints meet without overlapping.
  PaintShape(dc, Region::Combine(shape, inside, RegionOp::Diff), SolidSource(dc, PenOf(dc)->color), rop);
  PaintShape(dc, inside, brush, rop);
}

// The ring of one-pixel lines along `rect` (surface coordinates).
Region Ring(const RECT& rect) {
  // For a rectangle from 0 to 10 both ways, the inner one runs from 1 to 9, and 100 - 64 = 36
  // pixels remain.
  const RECT inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  return Region::Combine(Region(rect), Region(inner), RegionOp::Diff);
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

BOOL LineTo(HDC hdc, int x, int y) {
  auto dc = DcFrom(hdc, "LineTo");
  if (!dc) return FALSE;
  const POINT points[2] = {dc->state().penPosition, POINT{x, y}};
  StrokePolyline(*dc, points, false);
  // The position moves even if nothing was visible, so that a following LineTo continues from the
  // right place.
  dc->state().penPosition = POINT{x, y};
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  auto dc = DcFrom(hdc, "Polyline");
  if (!dc) return FALSE;
  if (!points || count < 2) {
    kGdiLog.printf("Polyline: %d points; at least 2 are needed", count);
    return FALSE;
  }
  // The DC's current position is neither used nor changed, unlike in PolylineTo.
  StrokePolyline(*dc, std::span(points, std::size_t(count)), false);
  return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count) {
  auto dc = DcFrom(hdc, "PolylineTo");
  if (!dc || (!points && count > 0)) return FALSE;
  if (count == 0) return TRUE;
  std::vector<POINT> all;
  all.reserve(count + 1);
  // The current position becomes the first point, so a single given point is enough for a segment.
  all.push_back(dc->state().penPosition);
  all.insert(all.end(), points, points + count);
  StrokePolyline(*dc, all, false);
  dc->state().penPosition = all.back();
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  auto dc = DcFrom(hdc, "Polygon");
  if (!dc) return FALSE;
  if (!points || count < 2) {
    kGdiLog.printf("Polygon: %d points; at least 2 are needed", count);
    return FALSE;
  }
  std::vector<POINT> surfacePoints(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Each point is converted as a rectangle of no size, whose left and top are the converted
    // coordinates in the type POINT needs.
    const RECT r = dc->SurfaceRect(points[i].x, points[i].y, points[i].x, points[i].y);
    surfacePoints[std::size_t(i)] = POINT{r.left, r.top};
  }
  if (dc->SurfaceClip().empty()) return TRUE;
  // The fill covers just the visible rows and needs no margin, because the outline is rasterised
  // separately and not derived from it.
  const Region fill = Region::Polygon(surfacePoints, dc->state().polyFillMode, VisibleRows(*dc, 0));
  if (!HasPen(*dc)) {
    PaintShape(*dc, fill, BrushSource(*dc, BrushOf(*dc)), Rop3FromRop2(dc->state().rop2));
    return TRUE;
  }
  // The outline is painted over a fill that leaves its pixels out, so each pixel is painted once.
  Stroke stroke;
  const PenObject* pen = PenOf(*dc);
  LineRasterizer lines(stroke, pen->style, pen->width, dc->SurfaceClip().bounds());
  for (int i = 1; i <= count; ++i) {
    const POINT& a = surfacePoints[std::size_t(i - 1)];
    // The modulo closes the figure: with 4 points the last segment runs from point 3 to point 0.
    const POINT& b = surfacePoints[std::size_t(i % count)];
    lines.Segment(a.x, a.y, b.x, b.y);
  }
  const Region outline = stroke.pen.Build();
  const Region gaps = stroke.gaps.Build();
  const std::uint8_t rop = Rop3FromRop2(dc->state().rop2);
  // The gaps are left out of the fill as well as the strokes. In OPAQUE mode they get the
  // background colour below; otherwise these pixels keep their old contents.
  const Region inside = Region::Combine(Region::Combine(fill, outline, RegionOp::Diff), gaps, RegionOp::Diff);
  PaintShape(*dc, inside, BrushSource(*dc, BrushOf(*dc)), rop);
  PaintShape(*dc, outline, SolidSource(*dc, pen->color), rop);
  if (dc->state().backgroundMode == OPAQUE) PaintShape(*dc, gaps, SolidSource(*dc, dc->state().backgroundColor), rop);
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = DcFrom(hdc, "Rectangle");
  if (!dc) return FALSE;
  DrawClosedShape(*dc, left, top, right, bottom, [](const RECT& box, Region::Rows rows) {
    // Trims the box to the requested rows, while the columns keep their full extent.
    return Region(RECT{box.left, std::max(box.top, rows.top), box.right, std::min(box.bottom, rows.bottom)});
  });
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = DcFrom(hdc, "Ellipse");
  if (!dc) return FALSE;
  DrawClosedShape(*dc, left, top, right, bottom, [](const RECT& box, Region::Rows rows) { return Region::Ellipse(box, rows); });
  return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
  auto dc = DcFrom(hdc, "RoundRect");
  if (!dc) return FALSE;
  DrawClosedShape(*dc, left, top, right, bottom, [&](const RECT& box, Region::Rows rows) {
    return Region::RoundRect(box, ellipseWidth, ellipseHeight, rows);
  });
  return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH hbrush) {
  auto dc = DcFrom(hdc, "FillRect");
  if (!dc || !rect) return 0;
  auto brush = BrushFrom(hbrush, "FillRect");
  if (!brush) return 0;
  // Uses PATCOPY rather than the DC's pen mode, and the brush passed in rather than the selected
  // one.
  PaintRect(*dc, dc->SurfaceRect(rect->left, rect->top, rect->right, rect->bottom), BrushSource(*dc, brush.get()),
            Rop3Code(PATCOPY));
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH hbrush) {
  auto dc = DcFrom(hdc, "FrameRect");
  if (!dc || !rect) return 0;
  auto brush = BrushFrom(hbrush, "FrameRect");
  if (!brush) return 0;
  const RECT r = dc->SurfaceRect(rect->left, rect->top, rect->right, rect->bottom);
  // An empty rectangle has no frame to draw but still counts as success.
  if (IsEmpty(r)) return 1;
  PaintShape(*dc, Ring(r), BrushSource(*dc, brush.get()), Rop3Code(PATCOPY));
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  auto dc = DcFrom(hdc, "InvertRect");
  if (!dc || !rect) return FALSE;
  // DSTINVERT depends on the destination alone, so the colour given here has no effect.
  PaintRect(*dc, dc->SurfaceRect(rect->left, rect->top, rect->right, rect->bottom), SolidSource(*dc, 0),
            Rop3Code(DSTINVERT));
  return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  auto dc = DcFrom(hdc, "PatBlt");
  if (!dc) return FALSE;
  const std::uint8_t code = Rop3Code(rop);
  // There is no source bitmap in this call, so an operation such as SRCCOPY is refused before
  // anything is painted.
  if (Rop3UsesSource(code)) {
    kGdiLog.printf("PatBlt: raster operation 0x%08X needs a source", unsigned(rop));
    return FALSE;
  }
  // The sums are done in 64 bits to avoid int overflow. Negative sizes extend the other way: x 10
  // and width -4 span 6 to 10 once normalised.
  const RECT r = Normalized(dc->SurfaceRect(x, y, (long long)x + width, (long long)y + height));
  // The brush is consulted only if the operation uses a pattern; BLACKNESS, for example, does not.
  PaintRect(*dc, r, Rop3UsesPattern(code) ? BrushSource(*dc, BrushOf(*dc)) : SolidSource(*dc, 0), code);
  return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  auto dc = DcFrom(hdc, "DrawFocusRect");
  if (!dc || !rect) return FALSE;
  const RECT r = dc->SurfaceRect(rect->left, rect->top, rect->right, rect->bottom);
  if (IsEmpty(r)) return TRUE;
  // Every second pixel of the one-pixel frame, on a checkerboard fixed to the device, is inverted:
  // drawing the same rectangle twice removes it.
  PaintSource dots;
  dots.kind = PaintSource::Kind::Tile;
  dots.tileWidth = dots.tileHeight = 2;
  // The 2 by 2 tile has white on one diagonal and 0 on the other. Under PATINVERT, which is an
  // XOR, white flips all colour bits and 0 leaves the pixel as it was.
  dots.tile = {0x00FFFFFF, 0, 0, 0x00FFFFFF};
  // The phase follows the device origin and not the rectangle. If it followed the rectangle,
  // overlapping frames at different positions would use different checkerboards.
  dots.phaseX = dc->deviceOrigin().x;
  dots.phaseY = dc->deviceOrigin().y;
  PaintShape(*dc, Ring(r), dots, Rop3Code(PATINVERT));
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  auto dc = DcFrom(hdc, "SetPixel");
  if (!dc) return CLR_INVALID;
  const long long sx = dc->SurfaceX(x), sy = dc->SurfaceY(y);
  // The range test must come before the casts, since a 64-bit coordinate could otherwise be cut
  // down to an int that lies inside the clip.
  if (std::llabs(sx) > Region::kCoordinateLimit || std::llabs(sy) > Region::kCoordinateLimit ||
      !dc->SurfaceClip().Contains(int(sx), int(sy)))
    return CLR_INVALID;
  // The high byte of the colour is dropped, and the rest is converted to a value the surface can
  // hold. That value is also returned, so the result may differ from the requested colour, for
  // instance on a monochrome surface.
  const std::uint32_t value = dc->surface()->Representable(PixelFromColorref(color & 0xFFFFFF));
  dc->surface()->SetPixel(int(sx), int(sy), value);
  // Direct pixel writes bypass PaintShape, so the changed one-pixel rectangle is reported here.
  dc->NoteDrawn(RECT{LONG(sx), LONG(sy), LONG(sx + 1), LONG(sy + 1)});
  return ColorrefFromPixel(value & 0x00FFFFFF);
}

// A stored colour cannot be mistaken for failure, because SetPixel clears the top byte that is set
// in CLR_INVALID.
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC hdc, int x, int y) {
  auto dc = DcFrom(hdc, "GetPixel");
  if (!dc) return CLR_INVALID;
  const long long sx = dc->SurfaceX(x), sy = dc->SurfaceY(y);
  // The same test as in SetPixel: a pixel outside the clip cannot be read, even if the surface
  // contains it.
  if (std::llabs(sx) > Region::kCoordinateLimit || std::llabs(sy) > Region::kCoordinateLimit ||
      !dc->SurfaceClip().Contains(int(sx), int(sy)))
    return CLR_INVALID;
  return ColorrefFromPixel(dc->surface()->Pixel(int(sx), int(sy)) & 0x00FFFFFF);
}

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbrush) {
  auto dc = DcFrom(hdc, "FillRgn");
  if (!dc) return FALSE;
  auto region = RegionFrom(hrgn, "FillRgn");
  auto brush = BrushFrom(hbrush, "FillRgn");
  if (!region || !brush) return FALSE;
  // The region is in logical coordinates, and shifting it by the surface position of logical point
  // (0, 0) brings it to the surface. Offsetted yields the region to paint, which leaves the
  // caller's region object in place for reuse.
  PaintShape(*dc, region->region.Offsetted(dc->SurfaceX(0), dc->SurfaceY(0)), BrushSource(*dc, brush.get()),
             Rop3Code(PATCOPY));
  return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN hrgn) {
  auto dc = DcFrom(hdc, "PaintRgn");
  if (!dc) return FALSE;
  auto region = RegionFrom(hrgn, "PaintRgn");
  if (!region) return FALSE;
  // Unlike FillRgn, this takes the brush selected in the DC and honours the DC's pen mode.
  PaintShape(*dc, region->region.Offsetted(dc->SurfaceX(0), dc->SurfaceY(0)), BrushSource(*dc, BrushOf(*dc)),
             Rop3FromRop2(dc->state().rop2));
  return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN hrgn) {
  auto dc = DcFrom(hdc, "InvertRgn");
  if (!dc) return FALSE;
  auto region = RegionFrom(hrgn, "InvertRgn");
  if (!region) return FALSE;
  // Being an inversion, a second call with the same region and clip restores the pixels.
  PaintShape(*dc, region->region.Offsetted(dc->SurfaceX(0), dc->SurfaceY(0)), SolidSource(*dc, 0),
             Rop3Code(DSTINVERT));
  return TRUE;
}
