// Filling pixels of a device context with a pen or brush through a raster operation.
#pragma once

#include <cstdint>
#include <vector>

#include "Objects.h"
#include "win32/DeviceContext.h"

namespace platform::gdi {

// What a pen or brush paints, resolved for one DC and its surface: one value or a tile of values.
struct PaintSource {
  enum class Kind { None, Solid, Tile };
  Kind kind = Kind::None;
  std::uint32_t solid = 0;
  int tileWidth = 0;
  int tileHeight = 0;
  std::vector<std::uint32_t> tile;
  std::vector<std::uint8_t> tileOpaque;  // empty: every tile pixel paints
  long long phaseX = 0;                  // surface coordinates of tile pixel (0, 0)
  long long phaseY = 0;
};

PaintSource SolidSource(const DeviceContext& dc, COLORREF color);
// None for a null brush or a missing one.
PaintSource BrushSource(const DeviceContext& dc, const BrushObject* brush);

// The three-operand code (bits of the truth table over pattern, source, destination) of a pen mode.
std::uint8_t Rop3FromRop2(int rop2);
inline std::uint8_t Rop3Code(DWORD rop) { return std::uint8_t(rop >> 16); }
inline bool Rop3UsesSource(std::uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }
inline bool Rop3UsesPattern(std::uint8_t code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }
inline bool Rop3UsesDestination(std::uint8_t code) { return ((code >> 1) & 0x55) != (code & 0x55); }
std::uint32_t ApplyRop3(std::uint8_t code, std::uint32_t pattern, std::uint32_t source, std::uint32_t destination);

// Applies `rop` with `source` as pattern to the pixels of `rect` (surface coordinates, inside it).
void PaintSurfaceRect(Surface& surface, const RECT& rect, const PaintSource& source, std::uint8_t rop);
// Paints the pixels of `shape` (surface coordinates) that lie inside the DC's clip.
void PaintShape(const DeviceContext& dc, const Region& shape, const PaintSource& source, std::uint8_t rop);
void PaintRect(const DeviceContext& dc, const RECT& surfaceRect, const PaintSource& source, std::uint8_t rop);

}  // namespace platform::gdi
