// The one block-transfer engine behind BitBlt, StretchBlt, TransparentBlt, AlphaBlend and the DIB calls.
#pragma once

#include "win32/DeviceContext.h"

namespace platform::gdi {

struct BlitSource {
  const Surface* surface = nullptr;
  const DeviceContext* dc = nullptr;  // for colour conversion; null for raw DIB bits
  // Surface coordinates. A negative extent runs leftward (upward) from x (y) and mirrors.
  long long x = 0, y = 0, width = 0, height = 0;
};

enum class BlitMode { Rop, Transparent, Alpha };

struct BlitOptions {
  BlitMode mode = BlitMode::Rop;
  std::uint8_t rop = 0xCC;       // BlitMode::Rop: three-operand code
  std::uint32_t key = 0;          // BlitMode::Transparent: pixel value not copied (alpha ignored)
  std::uint8_t constantAlpha = 255;  // BlitMode::Alpha
  bool sourceAlpha = false;          // BlitMode::Alpha: AC_SRC_ALPHA
};

// Maps the source rectangle onto the logical rectangle (x, y, width, height) of `dst`. Destination
// pixels outside the DC's clip, and those whose source pixel lies outside the source surface, are
// left alone. `source` may be null when the operation does not read one.
void Blit(const DeviceContext& dst, long long x, long long y, long long width, long long height,
          const BlitSource* source, const BlitOptions& options);

}  // namespace platform::gdi
