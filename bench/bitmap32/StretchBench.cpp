// Stretching a 640 x 480 frame to the 244 x 184 preview with the Mitchell and the linear filters,
// against libswscale's bicubic and bilinear scaling of the same BGRA pixels.
#include <cstdio>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}

#include "../support/Timing.h"
#include "bitmap32/Library.h"
#include "bitmap32/Transfers.h"

namespace {

// Compares two scalers on one generated picture, pairing Mitchell with bicubic and linear with
// bilinear. All four runs read the same source and overwrite the same target, so no result depends
// on an earlier one. The library's own stretch goes through a lambda in main, and the other scaler
// works directly on the bitmaps' pixel memory.
template <typename Work>
double PerRun(Work&& work) { return bench::MedianMicrosecondsPerRun(work, 10, 30); }

// A reduction by about 2.62 across and 2.61 down.
constexpr int kSrcW = 640, kSrcH = 480, kDstW = 244, kDstH = 184;

double Swscale(Bmp32::TBitmap32& src, Bmp32::TBitmap32& dst, int flags) {
  // Made once outside the timed work, so its setup cost is not counted.
  SwsContext* context =
      sws_getContext(kSrcW, kSrcH, AV_PIX_FMT_BGRA, kDstW, kDstH, AV_PIX_FMT_BGRA, flags, nullptr, nullptr, nullptr);
  const std::uint8_t* in[1] = {reinterpret_cast<const std::uint8_t*>(src.Bits())};
  std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(dst.Bits())};
  // Strides are in bytes, 2560 for the source and 976 for the target, which relies on rows lying
  // back to back.
  const int inStride[1] = {kSrcW * 4};
  const int outStride[1] = {kDstW * 4};
  const double time = PerRun([&] { sws_scale(context, in, inStride, 0, kSrcH, out, outStride); });
  sws_freeContext(context);
  return time;
}

}  // namespace

int main() {
  Bmp32::GraphicsLibrary library;
  Bmp32::TBitmap32 source, target;
  source.SetSize(kSrcW, kSrcH);
  target.SetSize(kDstW, kDstH);
  for (int y = 0; y < kSrcH; ++y) {
    Bmp32::TColor32* row = source.ScanLine(y);
    // OR with 0xFF keeps every pixel opaque even where x * 7 spills past the red byte.
    for (int x = 0; x < kSrcW; ++x) row[x] = 0xFF000000u | Bmp32::TColor32((x * 7) << 16 | (y * 5) << 8 | (x ^ y));
  }
  const auto stretch = [&](Bmp32::TStretchFilter filter) {
    return PerRun([&] {
      Bmp32::StretchTransfer(&target, target.BoundsRect(), target.BoundsRect(), &source, source.BoundsRect(), filter,
                             Bmp32::dmOpaque, nullptr);
    });
  };
  const double mitchell = stretch(Bmp32::sfMitchell);
  const double linear = stretch(Bmp32::sfLinear);
  const double bicubic = Swscale(source, target, SWS_BICUBIC);
  const double bilinear = Swscale(source, target, SWS_BILINEAR);
  std::printf("%d x %d to %d x %d\n", kSrcW, kSrcH, kDstW, kDstH);
  // A ratio above 1 means the stretch here is the slower one.
  std::printf("Mitchell: %.1f us, libswscale bicubic: %.1f us (%.2f x)\n", mitchell, bicubic, mitchell / bicubic);
  std::printf("linear: %.1f us, libswscale bilinear: %.1f us (%.2f x)\n", linear, bilinear, linear / bilinear);
  return 0;
}
