// The graphics library's start-up: one object, owned by the program's start-up (and by tests),
// that makes the module-wide state before any bitmap is used and undoes it in reverse order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "win32/GdiTypes.h"

class TBitmap;

namespace Bmp32 {

// 256 coverage weights shaped by the gamma: entry i = Round((i/255)^gamma * 255), ties to even.
extern std::array<std::uint8_t, 256> GAMMA_TABLE;
void SetGamma(float gamma);

class GraphicsLibrary {
 public:
  // In this order: the gamma table for 0.7, the stock system font, the
  // shared 8 x 8 bitmap, the processor test, the choice of the blend set and the visual-style link. Only one may live at
  // a time (EInvalidOperation otherwise).
  GraphicsLibrary();
  ~GraphicsLibrary();
  GraphicsLibrary(const GraphicsLibrary&) = delete;
  GraphicsLibrary& operator=(const GraphicsLibrary&) = delete;

  // The running library; EInvalidOperation "The 32-bit bitmap library has not started" without one.
  static GraphicsLibrary& Current();
  static bool Started();

  // Selected back into a device context when a cached font is let go.
  HGDIOBJ StockFont() const { return stockFont_; }
  // Measures text for bitmaps without a device context and hosts the enlarged font of anti-aliased
  // text; lock its canvas while using it.
  TBitmap& SharedBitmap() { return *sharedBitmap_; }

 private:
  HGDIOBJ stockFont_ = nullptr;
  std::unique_ptr<TBitmap> sharedBitmap_;
};

}  // namespace Bmp32
