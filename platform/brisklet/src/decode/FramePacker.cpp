// Repacking and converting decoded pictures into the frame layout.
#include "decode/FramePacker.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include "brisklet/FrameLayout.h"
#include "win32/Log.h"

namespace brisklet::decode {
namespace {

constexpr platform::Logger kLog("Brisklet");

}  // namespace

bool FramePacker::Setup(int format, int width, int height) {
  const std::size_t bytes = FrameBytes(format, width, height);
  if (!IsKnownFrameFormat(format) || bytes == 0) return false;
  format_ = format;
  width_ = width;
  height_ = height;
  frame_.assign(bytes, 0);
  return true;
}

bool FramePacker::Pack(const AVFrame* frame) {
  if (frame_.empty()) return false;
  FrameImage target = DescribeFrame(format_, width_, height_, frame_.data(), PixelRole::Write);
  if (target.format == AV_PIX_FMT_YUV420P && frame->format == target.format && frame->width == width_ &&
      frame->height == height_) {
    // Same format and size: only the decoder's row padding goes.
    av_image_copy(target.planes, target.strides, const_cast<const std::uint8_t**>(frame->data), frame->linesize,
                  target.format, width_, height_);
    return true;
  }
  return Scale(frame, target);
}

bool FramePacker::Scale(const AVFrame* frame, const FrameImage& target) {
  const auto sourceFormat = AVPixelFormat(frame->format);
  const int flags = frame->width == width_ && frame->height == height_ ? SWS_BILINEAR : SWS_BICUBIC;
  // Reuses the context while nothing changed; frees it itself when it has to make a new one.
  scaler_.reset(sws_getCachedContext(scaler_.release(), frame->width, frame->height, sourceFormat, width_, height_,
                                     target.format, flags, nullptr, nullptr, nullptr));
  if (!scaler_) {
    if (warned_) return false;
    warned_ = true;
    kLog.printf("cannot convert %dx%d %s pictures to format %d at %dx%d", frame->width, frame->height,
                av_get_pix_fmt_name(sourceFormat), format_, width_, height_);
    return false;
  }
  // Bottom-up rows come from the target's negative strides.
  const int rows =
      sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, target.planes, target.strides);
  if (rows <= 0) {
    if (!warned_) kLog.printf("converting a %dx%d picture failed", frame->width, frame->height);
    warned_ = true;
    return false;
  }
  return true;
}

}  // namespace brisklet::decode
