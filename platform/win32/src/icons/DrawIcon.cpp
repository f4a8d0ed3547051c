// Drawing icons and cursors: alpha images blend; others go through their AND mask and XOR image, so
// mask pixels keep (or invert) what lies beneath.
#include <algorithm>

#include "../gdi/Paint.h"
#include "IconObject.h"

namespace platform::icons {
namespace {

// Draws an icon or cursor pixel by pixel onto the surface of a device context. DrawIcon passes its
// call on to DrawIconEx, which resolves both handles, settles the size, resamples the image to it
// and walks the clipped pieces of the target. There Blend composes images that carry alpha, while
// the others are combined through mask and colour.
std::uint32_t Blend(std::uint32_t under, std::uint32_t over) {
  const unsigned a = over >> 24;
  if (a == 255) return over & 0xFFFFFF;
  if (a == 0) return under;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const unsigned from = (under >> shift) & 0xFF, to = (over >> shift) & 0xFF;
    // Adding 127 rounds the division: 200 over 100 at alpha 128 is 38427 / 255, stored as 150.
    out |= std::uint32_t((to * a + from * (255 - a) + 127) / 255) << shift;
  }
  return out | (std::uint32_t(((under >> 24) * (255 - a) + 127) / 255) << 24);
}

}  // namespace
}  // namespace platform::icons

using namespace platform;
using namespace platform::icons;

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFreeBrush,
                UINT flags) {
  auto dc = gdi::DcFrom(hdc, "DrawIconEx");
  auto object = IconFrom(icon, "DrawIconEx");
  if (!dc || !object) return FALSE;
  const pictures::IconImage& original = *object->image;
  const int system = object->cursor ? kCursorSize : kIconSize;
  if (width <= 0) width = (flags & DI_DEFAULTSIZE) ? system : original.width;
  if (height <= 0) height = (flags & DI_DEFAULTSIZE) ? system : original.height;
  const pictures::IconImage image = ScaleImage(original, width, height);
  // With neither part asked for, both are drawn.
  if ((flags & DI_NORMAL) == 0) flags |= DI_NORMAL;

  // Widened before adding, so a large x or y cannot overflow int.
  const RECT target = dc->SurfaceRect(x, y, (long long)x + width, (long long)y + height);
  if (flickerFreeBrush) {
    auto brush = gdi::BrushFrom(flickerFreeBrush, "DrawIconEx");
    gdi::PaintRect(*dc, target, gdi::BrushSource(*dc, brush.get()), 0xF0);
  }
  gdi::Surface* surface = dc->surface().get();
  if (!surface) return TRUE;
  const bool useMask = flags & DI_MASK, useImage = flags & DI_IMAGE;
  dc->NoteDrawn(target);
  dc->SurfaceClip().ForEachRectIn(target, [&](const RECT& piece) {
    for (int sy = piece.top; sy < piece.bottom; ++sy) {
      for (int sx = piece.left; sx < piece.right; ++sx) {
        // Counted from the corner of target, not of piece, so a partly clipped icon shows the
        // matching part of its image.
        const std::size_t at = std::size_t(sy - target.top) * std::size_t(width) + std::size_t(sx - target.left);
        const std::uint32_t color = image.color[at];
        std::uint32_t pixel = surface->Pixel(sx, sy);
        if (image.hasAlpha && useImage) {
          pixel = Blend(pixel, color);
        } else {
          if (useMask) pixel &= image.mask[at] ? 0xFFFFFFFFu : 0xFF000000u;
          // A set mask entry has kept the pixel for the XOR: 0x336699 with colour 0xFFFFFF becomes
          // 0xCC9966, with colour 0 it stays. A zero entry has blackened it, so the XOR yields the
          // plain colour.
          if (useImage) pixel = useMask ? (pixel ^ (color & 0xFFFFFF)) : (color & 0xFFFFFF);
          if (useMask && !image.mask[at]) pixel &= 0xFFFFFF;
        }
        surface->SetPixel(sx, sy, surface->Representable(pixel));
      }
    }
  });
  return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) { return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE); }
