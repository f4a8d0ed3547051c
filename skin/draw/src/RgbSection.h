// Top-down 24-bit sections, the working copies of the effect bitmap and of the mask reader.
#pragma once

#include <cstdint>

#include "win32/Gdi.h"

namespace SPUtils::detail {

// The width and height of `bitmap`, whichever way up its rows run; 0 x 0 for none.
SIZE BitmapSize(HBITMAP bitmap);

// Sets `info` to a top-down 24-bit header of width x height and makes a section of it with rows
// of 3 x width bytes rounded up to a multiple of 4; `bits` points at its pixels. Null, and `bits`
// null, when a side is not positive or the section cannot be made.
HBITMAP CreateRgbSection(int width, int height, BITMAPINFO& info, std::uint8_t*& bits);

// `bitmap`'s pixels converted into a section that CreateRgbSection made with `info`.
void ReadRgbBits(HBITMAP bitmap, const BITMAPINFO& info, std::uint8_t* bits);

}  // namespace SPUtils::detail
