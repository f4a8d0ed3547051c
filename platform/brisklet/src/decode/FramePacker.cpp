// Repacking and converting decoded pictures into the frame layout.
#include "decode/FramePacker.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include "framelayout/FrameLayout.h"
#include "win32/Log.h"

namespace brisklet::decode {
namespace {

// Turns decoded pictures into one fixed format and size. Setup chooses the layout and allocates
// the frame buffer; until it has succeeded once, Pack returns false. Pack takes one of three
// routes: through PackTurned when a rotation is set, a plane copy when format and size already
// match, otherwise a swscale conversion. Each route ends in the same buffer, so a picture lasts
// only until the next Pack. The scaler contexts are kept from one picture to the next.
constexpr platform::Logger kFramePackerLog("Brisklet");

}  // namespace

namespace {

// One plane turned clockwise by 90, 180 or 270 degrees: `width` x `height` samples into the
// turned plane (height x width for the quarter turns).
void TurnPlane(const std::uint8_t* source, int sourceStride, int width, int height, std::uint8_t* target,
               int targetStride, int rotation) {
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = source + std::ptrdiff_t(y) * sourceStride;
    for (int x = 0; x < width; ++x) {
      int tx = x;
      int ty = y;
      switch (rotation) {
        // In a plane 3 wide and 2 high, the top-left sample (0,0) goes to tx 1, ty 0 here, the top
        // right of the 2x3 result. For 270 it goes to tx 0, ty 2, the bottom left.
        case 90: tx = height - 1 - y; ty = x; break;
        case 180: tx = width - 1 - x; ty = height - 1 - y; break;
        case 270: tx = y; ty = width - 1 - x; break;
        default: break;
      }
      // Widened before multiplying, so that the row offset of a large plane cannot overflow an
      // int.
      target[std::ptrdiff_t(ty) * targetStride + tx] = row[x];
    }
  }
}

}  // namespace

bool FramePacker::Setup(int format, int width, int height, int rotation) {
  const std::size_t bytes = framelayout::FrameBytes(format, width, height);
  if (!framelayout::IsKnownFrameFormat(format) || bytes == 0) return false;
  if (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270) return false;
  // Nothing is stored before the checks have passed, so a refused call leaves an earlier setup in
  // force.
  format_ = format;
  width_ = width;
  height_ = height;
  rotation_ = rotation;
  frame_.assign(bytes, 0);
  return true;
}

bool FramePacker::PackTurned(const AVFrame* frame, const FrameImage& target) {
  // width_ and height_ are the displayed size, so a quarter turn swaps them back: 1080x1920 shown
  // at 90 degrees is stored as 1920x1080.
  const bool quarter = rotation_ == 90 || rotation_ == 270;
  const int storedWidth = quarter ? height_ : width_;
  const int storedHeight = quarter ? width_ : height_;
  stored_.resize(framelayout::FrameBytes(framelayout::kIYUV, storedWidth, storedHeight));
  const FrameImage stored = DescribeFrame(framelayout::kIYUV, storedWidth, storedHeight, stored_.data(), PixelRole::Write);
  const int flags = frame->width == storedWidth && frame->height == storedHeight ? SWS_BILINEAR : SWS_BICUBIC;
  // release() gives up ownership first. With get() instead, reset() would free the very context
  // that the call had just returned for reuse.
  scaler_.reset(sws_getCachedContext(scaler_.release(), frame->width, frame->height, AVPixelFormat(frame->format),
                                     storedWidth, storedHeight, stored.format, flags, nullptr, nullptr, nullptr));
  if (!scaler_ || sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, stored.planes,
                            stored.strides) <= 0) {
    if (!warned_) kFramePackerLog.printf("cannot turn a %dx%d picture", frame->width, frame->height);
    warned_ = true;
    return false;
  }
  // Planar 4:2:0 targets take the turned planes directly; others are converted from I420.
  const bool planar = target.format == AV_PIX_FMT_YUV420P;
  // For planar targets this still points into the frame buffer, so the turn below is the last
  // step.
  FrameImage turned = target;
  if (!planar) {
    turned_.resize(framelayout::FrameBytes(framelayout::kIYUV, width_, height_));
    turned = DescribeFrame(framelayout::kIYUV, width_, height_, turned_.data(), PixelRole::Write);
  }
  for (int plane = 0; plane < 3; ++plane) {
    // Chroma planes are half the size, rounded up so that an odd edge keeps its sample: 5 luma
    // columns give 3 chroma columns.
    const int width = plane == 0 ? storedWidth : (storedWidth + 1) / 2;
    const int height = plane == 0 ? storedHeight : (storedHeight + 1) / 2;
    TurnPlane(stored.planes[plane], stored.strides[plane], width, height, turned.planes[plane], turned.strides[plane],
              rotation_);
  }
  if (planar) return true;
  // A context of its own, because its sizes and formats differ from the first one's; sharing a
  // single context would rebuild it twice per picture.
  turnedScaler_.reset(sws_getCachedContext(turnedScaler_.release(), width_, height_, turned.format, width_, height_,
                                           target.format, SWS_BILINEAR, nullptr, nullptr, nullptr));
  return turnedScaler_ && sws_scale(turnedScaler_.get(), turned.planes, turned.strides, 0, height_, target.planes,
                                    target.strides) > 0;
}

bool FramePacker::Pack(const AVFrame* frame) {
  if (frame_.empty()) return false;
  FrameImage target = DescribeFrame(format_, width_, height_, frame_.data(), PixelRole::Write);
  // Tested before the plain copy, since a picture of matching format and size still has to be
  // turned.
  if (rotation_ != 0) return PackTurned(frame, target);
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
    // The flag is shared with the failure below and with PackTurned, so only the first of these
    // failures is logged.
    if (warned_) return false;
    warned_ = true;
    kFramePackerLog.printf("cannot convert %dx%d %s pictures to format %d at %dx%d", frame->width, frame->height,
                av_get_pix_fmt_name(sourceFormat), format_, width_, height_);
    return false;
  }
  // Bottom-up rows come from the target's negative strides.
  const int rows =
      sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, target.planes, target.strides);
  // sws_scale returns the number of rows written, so zero counts as a failure too.
  if (rows <= 0) {
    if (!warned_) kFramePackerLog.printf("converting a %dx%d picture failed", frame->width, frame->height);
    warned_ = true;
    return false;
  }
  return true;
}

}  // namespace brisklet::decode
