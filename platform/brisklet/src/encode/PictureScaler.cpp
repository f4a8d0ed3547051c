// Crop, scale and convert in one libswscale call.
#include "encode/PictureScaler.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include "framelayout/FrameLayout.h"
#include "win32/Log.h"

namespace brisklet::encode {
namespace {

// Turns source frames into pictures of one fixed size and pixel format. Setup checks and adjusts
// the request once, settling the applied crop, the rectangle the picture fills and whether a plane
// copy will do or a libswscale context is needed. Scale then carries out that plan for each frame,
// and refuses to run unless the last Setup succeeded.
constexpr platform::Logger kPictureScalerLog("Brisklet");

// The J formats are full range, where black is luma 0 rather than 16; the margins need the
// matching range to come out truly black.
AVColorRange RangeOf(AVPixelFormat format) {
  switch (format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P: return AVCOL_RANGE_JPEG;
    default: return AVCOL_RANGE_MPEG;
  }
}

}  // namespace

PictureRect FitKeepingAspect(int pictureWidth, int pictureHeight, int outWidth, int outHeight) {
  PictureRect rect{0, 0, outWidth, outHeight};
  if (pictureWidth < 1 || pictureHeight < 1) return rect;
  const double ratio = double(pictureWidth) / pictureHeight;
  if (double(outWidth) / outHeight >= ratio) {
    const int excess = int(outWidth - outHeight * ratio);
    // Halving twice and doubling makes the margin even, and the far side takes the rest. A square
    // picture in 320x310 has an excess of 10, so left is 4, width is 310 and 6 columns remain on
    // the right.
    rect.left = excess / 2 / 2 * 2;
    rect.width = outWidth - excess;
  } else {
    const int excess = int(outHeight - outWidth / ratio);
    rect.top = excess / 2 / 2 * 2;
    rect.height = outHeight - excess;
  }
  if (rect.width < 1) rect.width = 1;
  if (rect.height < 1) rect.height = 1;
  return rect;
}

bool PictureScaler::Setup(const ScalerSetup& setup) {
  // Dropped first, so that after a failed Setup Scale refuses frames instead of following the
  // former plan.
  context_.reset();
  copiesOnly_ = false;
  setup_ = setup;
  crop_ = setup.crop;
  if (!framelayout::IsKnownFrameFormat(setup.sourceFormat)) {
    kPictureScalerLog.printf("unknown source frame format %d", setup.sourceFormat);
    return false;
  }
  if (setup.sourceWidth < 1 || setup.sourceHeight < 1 || setup.outWidth < 1 || setup.outHeight < 1) {
    kPictureScalerLog.printf("frame size %dx%d to %dx%d cannot be converted", setup.sourceWidth, setup.sourceHeight,
                setup.outWidth, setup.outHeight);
    return false;
  }
  if (crop_.left < 0 || crop_.right < 0 || crop_.top < 0 || crop_.bottom < 0 ||
      crop_.left + crop_.right >= setup.sourceWidth || crop_.top + crop_.bottom >= setup.sourceHeight) {
    kPictureScalerLog.printf("crop %d,%d,%d,%d (left, right, top, bottom) leaves nothing of a %dx%d frame", crop_.left,
                crop_.right, crop_.top, crop_.bottom, setup.sourceWidth, setup.sourceHeight);
    return false;
  }
  // An odd margin is at least 1, so the step cannot go below 0, and it only widens what is left. A
  // left crop of 3 alone on 640 columns leaves 638, not 637.
  if (setup.sourceFormat == framelayout::kYUY2 && crop_.left % 2 != 0) {
    --crop_.left;  // a YUY2 pixel pair shares its chroma; one more column stays visible
    kPictureScalerLog.printf("left crop %d moved to %d: YUY2 pictures start on an even column", setup.crop.left, crop_.left);
  }
  const int pictureWidth = setup.sourceWidth - crop_.left - crop_.right;
  const int pictureHeight = setup.sourceHeight - crop_.top - crop_.bottom;
  picture_ = setup.keepAspect ? FitKeepingAspect(pictureWidth, pictureHeight, setup.outWidth, setup.outHeight)
                              : PictureRect{0, 0, setup.outWidth, setup.outHeight};
  padded_ = picture_.width != setup.outWidth || picture_.height != setup.outHeight;
  const AVPixelFormat sourcePixels = PixelFormatOf(setup.sourceFormat, PixelRole::Read);
  // A crop does not rule out the copy: 720x576 with 8 columns off each side goes unscaled into
  // 704x576 of the same format.
  if (sourcePixels == setup.outFormat && !padded_ && pictureWidth == setup.outWidth &&
      pictureHeight == setup.outHeight) {
    copiesOnly_ = true;
    return true;
  }
  // Built for the cropped size, so Scale has to hand it a source cropped by the same margins.
  context_.reset(sws_getContext(pictureWidth, pictureHeight, PixelFormatOf(setup.sourceFormat, PixelRole::Read),
                                picture_.width, picture_.height, setup.outFormat, SWS_BICUBIC | SWS_ACCURATE_RND,
                                nullptr, nullptr, nullptr));
  if (!context_) {
    kPictureScalerLog.printf("no converter from frame format %d %dx%d to %s %dx%d", setup.sourceFormat, pictureWidth,
                pictureHeight, av_get_pix_fmt_name(setup.outFormat), picture_.width, picture_.height);
    return false;
  }
  return true;
}

bool PictureScaler::Scale(const std::uint8_t* frame, std::uint8_t* const planes[4], const int strides[4]) {
  if ((!context_ && !copiesOnly_) || frame == nullptr) return false;
  // Described at full size before cropping, since the rows in memory are still as long as the
  // uncropped frame's.
  FrameImage source = DescribeSourceFrame(setup_.sourceFormat, setup_.sourceWidth, setup_.sourceHeight, frame);
  CropImage(source, crop_.left, crop_.top, setup_.sourceWidth - crop_.left - crop_.right,
            setup_.sourceHeight - crop_.top - crop_.bottom);
  if (copiesOnly_) {
    std::uint8_t* targetPlanes[4] = {planes[0], planes[1], planes[2], planes[3]};
    int targetStrides[4] = {strides[0], strides[1], strides[2], strides[3]};
    av_image_copy(targetPlanes, targetStrides, const_cast<const std::uint8_t**>(source.planes), source.strides,
                  setup_.outFormat, setup_.outWidth, setup_.outHeight);
    return true;
  }
  FrameImage target;
  target.format = setup_.outFormat;
  for (int plane = 0; plane < 4; ++plane) {
    target.planes[plane] = planes[plane];
    target.strides[plane] = strides[plane];
  }
  // The whole output is blackened before target is narrowed to the picture's rectangle; the other
  // way round the margins would be missed. Each frame needs it, as a reused buffer still holds an
  // older picture.
  if (padded_) {
    const ptrdiff_t lineSizes[4] = {strides[0], strides[1], strides[2], strides[3]};
    if (av_image_fill_black(target.planes, lineSizes, setup_.outFormat, RangeOf(setup_.outFormat), setup_.outWidth,
                            setup_.outHeight) < 0)
      return false;
    CropImage(target, picture_.left, picture_.top, picture_.width, picture_.height);
  }
  const int rows = sws_scale(context_.get(), source.planes, source.strides, 0, source.height, target.planes,
                             target.strides);
  return rows > 0;
}

}  // namespace brisklet::encode
