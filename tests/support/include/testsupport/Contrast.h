// WCAG 2's relative luminance and contrast ratio, which every legibility check reads by.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace testsupport {

// Relative luminance of a 0x00RRGGBB colour.
inline double Luminance(std::uint32_t rgb) {
  const auto linear = [](std::uint32_t channel) {
    const double c = double(channel & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(rgb >> 16) + 0.7152 * linear(rgb >> 8) + 0.0722 * linear(rgb);
}

// From 1 (the same) to 21 (black on white), whichever of the two is lighter.
inline double ContrastRatio(std::uint32_t a, std::uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace testsupport
