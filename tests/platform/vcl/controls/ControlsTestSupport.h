// Shared pieces of the control tests: rectangle comparison and printing, composed pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "testsupport/RectCompare.h"
#include "vcl/Colors.h"
#include "win32/Surface.h"
#include "win32/SysColors.h"
#include "win32/Types.h"

namespace ctltest {

// The colour of a composed pixel as a TColor (RGB).
inline TColor PixelAt(const std::shared_ptr<platform::gdi::Surface>& surface, int x, int y) {
  const std::uint8_t* p = surface->row(y) + std::size_t(x) * 4;
  return TColor(p[2] | (p[1] << 8) | (p[0] << 16));
}

inline TColor Rgb(TColor color) { return TColor(ColorToRGB(color)); }

}  // namespace ctltest
