// Filling and drawing a 785 x 521 32-bit bitmap (the size of a preview frame) against a plain copy
// of the same bytes.
#include <cstdio>
#include <cstring>
#include <vector>

#include "../support/Timing.h"
#include "bitmap32/Bitmap32.h"
#include "bitmap32/Library.h"

namespace {

// Times four ways of filling a bitmap, each reported as a multiple of one memcpy of the same
// pixels. One generated source picture feeds the copy and the three draws, while the fill and
// draws share one target. Draw mode and master alpha are state kept on the source, so the
// measurements must stay in this order.
template <typename Work>
double PerRun(Work&& work) { return bench::MedianMicrosecondsPerRun(work, 20, 100); }

constexpr int kWidth = 785, kHeight = 521;

}  // namespace

int main() {
  // Declared before the bitmaps, so it is destroyed after them.
  Bmp32::GraphicsLibrary library;
  Bmp32::TBitmap32 source, target;
  source.SetSize(kWidth, kHeight);
  target.SetSize(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    Bmp32::TColor32* row = source.ScanLine(y);
    // Large x spills into the alpha byte: at x = 784, x * 7 is 0x1570, giving alpha 0x80 | 0x15 =
    // 0x95. Alpha thus stays between 0x80 and 0x95, neither transparent nor opaque.
    for (int x = 0; x < kWidth; ++x) row[x] = 0x80000000u | Bmp32::TColor32((x * 7) << 16 | (y * 5) << 8 | (x ^ y));
  }
  std::vector<std::uint32_t> plainFrom(source.Bits(), source.Bits() + kWidth * kHeight);
  std::vector<std::uint32_t> plainTo(plainFrom.size());

  const double copy = PerRun([&] { std::memcpy(plainTo.data(), plainFrom.data(), plainFrom.size() * 4); });
  const double fill = PerRun([&] { target.FillRectS(target.BoundsRect(), 0xFF000000); });
  const double opaque = PerRun([&] { target.Draw(0, 0, &source); });
  source.SetDrawMode(Bmp32::dmBlend);
  const double blend = PerRun([&] { target.Draw(0, 0, &source); });
  // dmBlend is still set, so this cost comes on top of per-pixel blending.
  source.SetMasterAlpha(128);
  const double blendMaster = PerRun([&] { target.Draw(0, 0, &source); });

  std::printf("plain copy of %d x %d pixels: %.1f us\n", kWidth, kHeight, copy);
  std::printf("FillRectS: %.1f us (%.2f x the plain copy)\n", fill, fill / copy);
  std::printf("Draw, opaque: %.1f us (%.2f x)\n", opaque, opaque / copy);
  std::printf("Draw, blended: %.1f us (%.2f x)\n", blend, blend / copy);
  std::printf("Draw, blended with master alpha: %.1f us (%.2f x)\n", blendMaster, blendMaster / copy);
  return 0;
}
