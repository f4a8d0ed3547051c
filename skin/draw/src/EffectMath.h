// Clamping of the effect bitmap's weights and channels, shared by its blends and filters.
#pragma once

#include <cstdint>

#include "vcl/SysUtils.h"  // Round: halves to even

namespace SPUtils::detail {

inline double Clamp01(double k) { return k < 0 ? 0 : k > 1 ? 1 : k; }
// A computed channel, rounded half to even and held to 0..255.
inline std::uint8_t Channel(double v) {
  const std::int64_t r = Round(v);
  return std::uint8_t(r < 0 ? 0 : r > 255 ? 255 : r);
}

}  // namespace SPUtils::detail
