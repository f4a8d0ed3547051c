// TColor32, the graphics library's colour (alpha in bits 24..31, red 16..23, green 8..15, blue
// 0..7, in memory blue, green, red, alpha; never premultiplied), and its free functions.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "win32/SysColors.h"

namespace Bmp32 {

using TColor32 = std::uint32_t;
using PColor32 = TColor32*;
// A run of colours of any length.
using TColor32Array = TColor32[];
using PColor32Array = TColor32*;
using TArrayOfColor32 = std::vector<TColor32>;
using TPalette32 = std::array<TColor32, 256>;

inline constexpr TColor32 clBlack32 = 0xFF000000;
inline constexpr TColor32 clWhite32 = 0xFFFFFFFF;

// A negative value is a system colour, fetched first; 0x00BBGGRR becomes 0xFFRRGGBB.
TColor32 Color32(TColor value);
inline constexpr TColor32 Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 0xFF) {
  return TColor32(a) << 24 | TColor32(r) << 16 | TColor32(g) << 8 | b;
}
inline TColor32 Color32(std::uint8_t index, const TPalette32& palette) { return palette[index]; }
inline constexpr TColor32 Gray32(std::uint8_t intensity, std::uint8_t alpha = 0xFF) {
  return TColor32(alpha) << 24 | TColor32(intensity) * 0x010101u;
}
// 0x00BBGGRR; alpha dropped.
inline constexpr TColor WinColor(TColor32 color) {
  return TColor(((color >> 16) & 0xFF) | (color & 0xFF00) | ((color & 0xFF) << 16));
}
TArrayOfColor32 ArrayOfColor32(std::initializer_list<TColor32> colors);

inline constexpr int RedComponent(TColor32 color) { return int((color >> 16) & 0xFF); }
inline constexpr int GreenComponent(TColor32 color) { return int((color >> 8) & 0xFF); }
inline constexpr int BlueComponent(TColor32 color) { return int(color & 0xFF); }
inline constexpr int AlphaComponent(TColor32 color) { return int(color >> 24); }
inline constexpr int Intensity(TColor32 color) {
  return (RedComponent(color) * 61 + GreenComponent(color) * 174 + BlueComponent(color) * 21) >> 8;
}
// The alpha byte replaced; values outside 0..255 are clamped.
inline constexpr TColor32 SetAlpha(TColor32 color, int newAlpha) {
  const int alpha = newAlpha < 0 ? 0 : newAlpha > 255 ? 255 : newAlpha;
  return (color & 0x00FFFFFF) | TColor32(alpha) << 24;
}

// Hue, saturation and lightness in 0..1; the colour comes back opaque.
TColor32 HSLtoRGB(float h, float s, float l);
// Alpha ignored.
void RGBtoHSL(TColor32 color, float& h, float& s, float& l);

}  // namespace Bmp32
