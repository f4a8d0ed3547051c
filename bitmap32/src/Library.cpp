// Start-up and end of the graphics library's module-wide state.
#include "bitmap32/Library.h"

#include <cmath>

#include "bitmap32/Blend.h"
#include "bitmap32/LowLevel.h"
#include "bitmap32/ThemeLink.h"
#include "vcl/Bitmap.h"
#include "win32/Gdi.h"

namespace Bmp32 {
namespace {
// Keeps a single live instance of the library and the state that lives as long as it does. The
// constructor fills the gamma table, fetches the stock font, makes the shared bitmap, chooses the
// blend routines and starts the theme link; the destructor ends the link and lets go of the
// bitmap. Current and Started look at the registered instance, and Current throws when there is
// none.
GraphicsLibrary* running = nullptr;
}  // namespace

std::array<std::uint8_t, 256> GAMMA_TABLE{};

void SetGamma(float gamma) {
  for (int i = 0; i < 256; ++i) {
    // The index is scaled to 0..1, raised to gamma and scaled back: with 0.7, entry 128 becomes
    // 157, while 0 and 255 stay put.
    GAMMA_TABLE[std::size_t(i)] = std::uint8_t(Clamp(RoundEven(std::pow(i / 255.0, double(gamma)) * 255.0)));
  }
}

GraphicsLibrary::GraphicsLibrary() {
  if (running) throw EInvalidOperation("The 32-bit bitmap library has already started");
  SetGamma(0.7f);
  stockFont_ = GetStockObject(SYSTEM_FONT);
  sharedBitmap_ = std::make_unique<TBitmap>();
  sharedBitmap_->SetSize(8, 8);
  SelectBlendRoutines();
  StartThemeLink();
  // Registered last, so a constructor that throws part way leaves no instance behind and a later
  // start is not refused.
  running = this;
}

GraphicsLibrary::~GraphicsLibrary() {
  running = nullptr;
  FinishThemeLink();
  sharedBitmap_.reset();
  stockFont_ = nullptr;
}

GraphicsLibrary& GraphicsLibrary::Current() {
  if (!running) throw EInvalidOperation("The 32-bit bitmap library has not started");
  return *running;
}

bool GraphicsLibrary::Started() { return running != nullptr; }

}  // namespace Bmp32
