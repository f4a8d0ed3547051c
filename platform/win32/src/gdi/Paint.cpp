// Pattern resolution and the row loops of pattern raster operations.
#include "Paint.h"

#include <algorithm>

#include "GdiInternal.h"
#include "win32/TextTrace.h"

namespace platform::gdi {
namespace {

// 8 x 8 hatch masks, one byte per row, bit 7 = leftmost pixel.
constexpr std::uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL: top-left to bottom-right
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL: bottom-left to top-right
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

// The C++ remainder takes the sign of the dividend, so -3 % 8 is -3; adding m gives 5. This keeps
// a tile pattern continuous to the left of and above its origin. m must be positive.
long long Mod(long long a, long long m) {
  const long long r = a % m;
  return r < 0 ? r + m : r;
}

// Applies one raster operation to a run of pixels with a constant pattern value. The fill cases
// ignore the destination, and the common destination-reading codes get their own loops to avoid a
// call for each pixel.
void PaintRowSolid(std::uint32_t* row, int count, std::uint32_t p, std::uint8_t rop) {
  switch (rop) {
    case 0xF0: std::fill(row, row + count, p); return;
    case 0x00: std::fill(row, row + count, 0u); return;
    case 0xFF: std::fill(row, row + count, 0xFFFFFFFFu); return;
    case 0xAA: return;
    case 0x5A: for (int i = 0; i < count; ++i) row[i] ^= p; return;
    case 0x55: for (int i = 0; i < count; ++i) row[i] = ~row[i]; return;
    // Pattern operations have no source bitmap, so the source operand is passed as 0.
    default: for (int i = 0; i < count; ++i) row[i] = ApplyRop3(rop, p, 0, row[i]); return;
  }
}

}  // namespace

// The code is a truth table: bit (P * 4 + S * 2 + D) holds the result for those three input bits.
// Frequent codes return directly, and the loop evaluates the rest on all 32 bits of the pixel at
// once.
std::uint32_t ApplyRop3(std::uint8_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  switch (code) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x66: return s ^ d;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x33: return ~s;
    case 0x5A: return p ^ d;
    case 0x55: return ~d;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFF;
    case 0xAA: return d;
    default: break;
  }
  std::uint32_t result = 0;
  for (int i = 0; i < 8; ++i) {
    // Each set bit adds one AND term. Code 0xC0 has bits 6 and 7 set, giving (P & S & ~D) | (P & S
    // & D), which is P & S.
    if (!(code & (1 << i))) continue;
    const std::uint32_t pp = (i & 4) ? p : ~p;
    const std::uint32_t ss = (i & 2) ? s : ~s;
    const std::uint32_t dd = (i & 1) ? d : ~d;
    result |= pp & ss & dd;
  }
  return result;
}

// Widens the four-entry table of a pen mode to eight entries by repeating it for both source bits,
// so the result does not depend on S. R2_XORPEN is 7, giving table 6 (binary 0110); entries 1, 3,
// 4 and 6 get set, which is 0x5A. Out-of-range modes are clamped to the nearest end.
std::uint8_t Rop3FromRop2(int rop2) {
  // A pen mode's truth table has bit (P * 2 + D) for pen bit P and destination bit D.
  const unsigned table = unsigned(std::clamp(rop2, R2_BLACK, R2_WHITE) - 1);
  std::uint8_t code = 0;
  for (int i = 0; i < 8; ++i) {
    const int p = (i >> 2) & 1, d = i & 1;
    if (table & (1u << (p * 2 + d))) code |= std::uint8_t(1 << i);
  }
  return code;
}

PaintSource SolidSource(const DeviceContext& dc, COLORREF color) {
  PaintSource source;
  source.kind = PaintSource::Kind::Solid;
  const std::uint32_t value = PixelFromColorref(color & 0xFFFFFF);
  // The colour is adapted to the target surface here, before any raster operation combines it with
  // destination pixels.
  source.solid = dc.surface() ? dc.surface()->Representable(value) : value;
  return source;
}

// Resolves a brush into pixel values for this DC as it is now. The text and background colours,
// background mode, brush origin and surface are all read here, so a source built before one of
// them changes is out of date.
PaintSource BrushSource(const DeviceContext& dc, const BrushObject* brush) {
  PaintSource source;
  if (!brush || brush->style == BS_NULL) return source;
  // A pattern brush without a pattern surface falls back to its plain colour.
  if (brush->style == BS_SOLID || (brush->style == BS_PATTERN && !brush->pattern)) return SolidSource(dc, brush->color);
  const auto represent = [&](std::uint32_t v) { return dc.surface() ? dc.surface()->Representable(v) : v; };
  const DcState& state = dc.state();
  const std::uint32_t text = represent(PixelFromColorref(state.textColor & 0xFFFFFF));
  const std::uint32_t back = represent(PixelFromColorref(state.backgroundColor & 0xFFFFFF));
  source.kind = PaintSource::Kind::Tile;
  // The phase is the surface position of the tile's top-left pixel. The cast widens the sum to 64
  // bits, so two large 32-bit origins do not overflow.
  source.phaseX = dc.deviceOrigin().x + (long long)state.brushOrigin.x;
  source.phaseY = dc.deviceOrigin().y + (long long)state.brushOrigin.y;
  if (brush->style == BS_HATCHED) {
    source.tileWidth = source.tileHeight = 8;
    source.tile.resize(64);
    const bool opaque = state.backgroundMode == OPAQUE;
    // An empty mask means that the whole tile is painted; it is filled only in transparent mode,
    // where the gaps between hatch lines must leave the destination alone.
    if (!opaque) source.tileOpaque.resize(64);
    const std::uint32_t fore = represent(PixelFromColorref(brush->color));
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool line = kHatches[brush->hatch][y] & (0x80 >> x);
        source.tile[std::size_t(y * 8 + x)] = line ? fore : back;
        if (!opaque) source.tileOpaque[std::size_t(y * 8 + x)] = line ? 1 : 0;
      }
    }
    return source;
  }
  const Surface& pattern = *brush->pattern;
  const bool mono = pattern.format() == PixelFormat::Mono1;
  source.tileWidth = pattern.width();
  source.tileHeight = pattern.height();
  source.tile.resize(std::size_t(pattern.width()) * std::size_t(pattern.height()));
  std::vector<std::uint32_t> scratch(std::size_t(pattern.width()));
  for (int y = 0; y < pattern.height(); ++y) {
    const std::uint32_t* row = pattern.LoadRow(y, 0, pattern.width(), scratch.data());
    for (int x = 0; x < pattern.width(); ++x) {
      // Monochrome patterns take the DC's colours: 0 bits the text colour, 1 bits the background.
      const std::uint32_t v = mono ? (row[x] ? back : text) : represent(row[x] & 0x00FFFFFF);
      source.tile[std::size_t(y) * std::size_t(pattern.width()) + std::size_t(x)] = v;
    }
  }
  return source;
}

// Does no clipping of its own: PaintRect and PaintShape pass pieces already cut to the DC's clip
// region.
void PaintSurfaceRect(Surface& surface, const RECT& rect, const PaintSource& source, std::uint8_t rop) {
  if (source.kind == PaintSource::Kind::None || IsEmpty(rect)) return;
  // Reported as covered only if the old pixels are fully replaced, so neither an operation that
  // reads the destination nor a tile with gaps counts.
  if (trace::On() && !Rop3UsesDestination(rop) && source.tileOpaque.empty()) trace::Cover(&surface, rect);
  const int width = rect.right - rect.left;
  std::vector<std::uint32_t> scratch;
  if (!surface.isBgra32()) scratch.resize(std::size_t(width));
  for (int y = rect.top; y < rect.bottom; ++y) {
    std::uint32_t* row = surface.Row32(y, rect.left);
    // Without direct 32-bit access the row is loaded, changed in memory and written back by
    // StoreRow at the end of the pass.
    if (!row) row = const_cast<std::uint32_t*>(surface.LoadRow(y, rect.left, width, scratch.data()));
    if (source.kind == PaintSource::Kind::Solid) {
      PaintRowSolid(row, width, source.solid, rop);
    } else {
      // Offset of the tile row for this y. With y 1, phaseY 3 and an 8 x 8 tile, Mod(-2, 8) is 6
      // and the row starts at 48.
      const std::size_t ty = std::size_t(Mod(y - source.phaseY, source.tileHeight)) * std::size_t(source.tileWidth);
      // The column needs one modulo per row; after that it is stepped and wrapped in the loop.
      long long tx = Mod(rect.left - source.phaseX, source.tileWidth);
      for (int i = 0; i < width; ++i) {
        const std::size_t at = ty + std::size_t(tx);
        if (source.tileOpaque.empty() || source.tileOpaque[at]) row[i] = ApplyRop3(rop, source.tile[at], 0, row[i]);
        if (++tx == source.tileWidth) tx = 0;
      }
    }
    if (!surface.isBgra32()) surface.StoreRow(y, rect.left, width, row);
  }
}

void PaintRect(const DeviceContext& dc, const RECT& surfaceRect, const PaintSource& source, std::uint8_t rop) {
  if (!dc.surface() || source.kind == PaintSource::Kind::None) return;
  // Receives the whole rectangle, before clipping.
  dc.NoteDrawn(surfaceRect);
  dc.SurfaceClip().ForEachRectIn(surfaceRect,
                                 [&](const RECT& piece) { PaintSurfaceRect(*dc.surface(), piece, source, rop); });
}

void PaintShape(const DeviceContext& dc, const Region& shape, const PaintSource& source, std::uint8_t rop) {
  if (!dc.surface() || source.kind == PaintSource::Kind::None || shape.empty()) return;
  dc.NoteDrawn(shape.bounds());
  const Region& clip = dc.SurfaceClip();
  // With a single clip rectangle the shape can be cut piece by piece, without building a combined
  // region. An empty clip takes the general path below, where the intersection has no rectangles
  // and nothing is painted.
  if (clip.rects().size() == 1) {
    shape.ForEachRectIn(clip.rects()[0], [&](const RECT& piece) { PaintSurfaceRect(*dc.surface(), piece, source, rop); });
    return;
  }
  const Region visible = Region::Combine(shape, clip, RegionOp::And);
  for (const RECT& piece : visible.rects()) PaintSurfaceRect(*dc.surface(), piece, source, rop);
}

}  // namespace platform::gdi
