// The preview's YUY2 to RGB32 converter.
#include "pallidor/Pallidor.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <exception>
#include <memory>
#include <new>

#include "framelayout/FrameLayout.h"
#include "common/FfmpegLog.h"
#include "common/FrameImage.h"
#include "win32/Log.h"

namespace {

constexpr platform::Logger kPallidorLog("Pallidor");

}  // namespace

// Owns the libswscale context. sws_freeContext accepts null, so a converter abandoned before its
// context exists can still be destroyed.
struct PallidorConverter {
  int width = 0;
  int height = 0;
  SwsContext* context = nullptr;

  ~PallidorConverter() { sws_freeContext(context); }
};

extern "C" {

PallidorConverter* Pallidor_CreateConverter(int width, int height) {
  try {
    brisklet::RouteFfmpegLog();
    // A byte count of zero marks a size with no valid RGB32 layout, so it is refused before
    // anything is allocated.
    if (framelayout::FrameBytes(framelayout::kRGB32, width, height) == 0) {
      kPallidorLog.printf("no converter for a %dx%d frame", width, height);
      return nullptr;
    }
    auto converter = std::make_unique<PallidorConverter>();
    converter->width = width;
    converter->height = height;
    // Source and target sizes are equal, so only the pixel format changes. The bicubic filter
    // still matters for colour: a 640-pixel YUY2 row holds just 320 U and 320 V samples to spread
    // over its pixels.
    converter->context = sws_getContext(width, height, AV_PIX_FMT_YUYV422, width, height,
                                        brisklet::PixelFormatOf(framelayout::kRGB32, brisklet::PixelRole::Write),
                                        SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (converter->context == nullptr) {
      kPallidorLog.printf("libswscale has no converter for a %dx%d YUY2 frame", width, height);
      return nullptr;
    }
    // Until here the unique_ptr frees the converter on any early return or exception; from here
    // the caller owns it.
    return converter.release();
  } catch (const std::exception& error) {
    kPallidorLog.printf("creating a converter failed: %s", error.what());
  } catch (...) {
    kPallidorLog("creating a converter failed");
  }
  return nullptr;
}

int Pallidor_Convert(PallidorConverter* converter, const std::uint8_t* source, std::uint8_t* target, int flags) {
  if (converter == nullptr || source == nullptr || target == nullptr) return 0;
  if (flags != 0) {
    kPallidorLog.printf("conversion flags %d are not supported", flags);
    return 0;
  }
  const brisklet::FrameImage from =
      brisklet::DescribeSourceFrame(framelayout::kYUY2, converter->width, converter->height, source);
  // Row order reaches sws_scale only through these planes and strides.
  const brisklet::FrameImage to = brisklet::DescribeFrame(framelayout::kRGB32, converter->width, converter->height,
                                                          target, brisklet::PixelRole::Write);
  // sws_scale returns the rows written, so a 480-row frame gives 480 and becomes 1. The context is
  // working state: one conversion at a time per converter.
  return sws_scale(converter->context, from.planes, from.strides, 0, converter->height, to.planes, to.strides) > 0
             ? 1
             : 0;
}

void Pallidor_FreeConverter(PallidorConverter* converter) { delete converter; }

}  // extern "C"
