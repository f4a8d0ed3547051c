// Frame converter over the shared picture scaler.
#include "encode/FrameConverter.h"

#include "framelayout/FrameLayout.h"
#include "common/FrameImage.h"
#include "win32/ExportGuard.h"

namespace brisklet::encode {

namespace {

// Scales one source frame at a time into a single IYUV buffer that the converter owns and reuses.
// Setup prepares the scaler and sizes the buffer, Convert fills it, and GetOutput lends it out
// while ready_ says that it holds a complete picture.
constexpr platform::Logger kFrameConverterLog("Brisklet");

}  // namespace

BriskletResult FrameConverter::Setup(int outWidth, int outHeight, int sourceWidth, int sourceHeight, int sourceFormat,
                                     std::uint8_t fixAspect, int cropLeft, int cropRight, int cropTop, int cropBottom,
                                     int, int, int, int) {
  return platform::GuardExport(kFrameConverterLog, "FrameConverter::Setup", BriskletResult(1), [&] {
    // Cleared before anything can fail: after a refused Setup the empty buffer makes Convert
    // return 0 and GetOutput return null.
    ready_ = false;
    output_.clear();
    ScalerSetup setup;
    setup.sourceFormat = sourceFormat;
    setup.sourceWidth = sourceWidth;
    setup.sourceHeight = sourceHeight;
    setup.crop = CropMargins{cropLeft, cropRight, cropTop, cropBottom};
    setup.outWidth = outWidth;
    setup.outHeight = outHeight;
    setup.outFormat = PixelFormatOf(framelayout::kIYUV, PixelRole::Write);
    setup.keepAspect = fixAspect != 0;
    if (!scaler_.Setup(setup)) return BriskletResult(1);
    outWidth_ = outWidth;
    outHeight_ = outHeight;
    output_.assign(framelayout::FrameBytes(framelayout::kIYUV, outWidth, outHeight), 0);
    return BriskletResult(0);
  });
}

// Returns 1 for success and 0 for failure, the reverse of Setup.
int FrameConverter::Convert(const std::uint8_t* frame) {
  return platform::GuardExport(kFrameConverterLog, "FrameConverter::Convert", 0, [&] {
    if (output_.empty() || frame == nullptr) return 0;
    FrameImage target = DescribeFrame(framelayout::kIYUV, outWidth_, outHeight_, output_.data(), PixelRole::Write);
    // A failed scaling also withdraws the previous picture, since it was written over in the same
    // buffer.
    ready_ = scaler_.Scale(frame, target.planes, target.strides);
    return ready_ ? 1 : 0;
  });
}

const std::uint8_t* FrameConverter::GetOutput() { return ready_ ? output_.data() : nullptr; }

}  // namespace brisklet::encode
