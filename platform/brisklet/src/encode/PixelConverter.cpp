// Same-size format conversion through libswscale.
#include "encode/PixelConverter.h"

#include <climits>

#include "framelayout/FrameLayout.h"
#include "common/FrameImage.h"
#include "win32/ExportGuard.h"
#include "win32/Log.h"

namespace brisklet::encode {
namespace {

// Converts whole frames between two layout formats without scaling. Init builds the libswscale
// context and records the size and formats only once it exists; GetOutputSize and Convert take the
// presence of that context as the sign that Init succeeded, and answer 0 without it.
constexpr platform::Logger kPixelConverterLog("Brisklet");

}  // namespace

int PixelConverter::Init(int width, int height, int sourceFormat, int targetFormat) {
  return platform::GuardExport(kPixelConverterLog, "PixelConverter::Init", 0, [&] {
    // A refused Init also ends the former conversion, so Convert returns 0 until an Init succeeds.
    context_.reset();
    width_ = height_ = 0;
    // The target size decides too: 0 bytes counts as a frame that cannot be made, and more than
    // INT_MAX would not fit the int that GetOutputSize returns.
    const std::size_t bytes = framelayout::FrameBytes(targetFormat, width, height);
    if (!framelayout::IsKnownFrameFormat(sourceFormat) || bytes == 0 || bytes > std::size_t(INT_MAX)) {
      kPixelConverterLog.printf("pixel converter for %dx%d from format %d to %d refused", width, height, sourceFormat, targetFormat);
      return 0;
    }
    context_.reset(sws_getContext(width, height, PixelFormatOf(sourceFormat, PixelRole::Read), width, height,
                                  PixelFormatOf(targetFormat, PixelRole::Write), SWS_BICUBIC | SWS_ACCURATE_RND,
                                  nullptr, nullptr, nullptr));
    if (!context_) {
      kPixelConverterLog.printf("no pixel converter from format %d to %d", sourceFormat, targetFormat);
      return 0;
    }
    width_ = width;
    height_ = height;
    sourceFormat_ = sourceFormat;
    targetFormat_ = targetFormat;
    return 1;
  });
}

int PixelConverter::GetOutputSize() { return context_ ? int(framelayout::FrameBytes(targetFormat_, width_, height_)) : 0; }

int PixelConverter::Convert(const std::uint8_t* source, std::uint8_t* target) {
  return platform::GuardExport(kPixelConverterLog, "PixelConverter::Convert", 0, [&] {
    // The target has to hold GetOutputSize bytes; its length is not passed in.
    if (!context_ || source == nullptr || target == nullptr) return 0;
    const FrameImage from = DescribeSourceFrame(sourceFormat_, width_, height_, source);
    const FrameImage to = DescribeFrame(targetFormat_, width_, height_, target, PixelRole::Write);
    return sws_scale(context_.get(), from.planes, from.strides, 0, height_, to.planes, to.strides) > 0 ? 1 : 0;
  });
}

}  // namespace brisklet::encode
