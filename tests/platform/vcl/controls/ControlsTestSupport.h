// Shared pieces of the control tests: rectangle comparison and printing, composed pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "vcl/Colors.h"
#include "win32/Surface.h"
#include "win32/SysColors.h"
#include "win32/Types.h"

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline void PrintTo(const RECT& r, std::ostream* out) {
  *out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace ctltest {

// The colour of a composed pixel as a TColor (RGB).
inline TColor PixelAt(const std::shared_ptr<platform::gdi::Surface>& surface, int x, int y) {
  const std::uint8_t* p = surface->row(y) + std::size_t(x) * 4;
  return TColor(p[2] | (p[1] << 8) | (p[0] << 16));
}

inline TColor Rgb(TColor color) { return TColor(ColorToRGB(color)); }

}  // namespace ctltest
