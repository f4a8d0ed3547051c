// Repacking and converting decoded pictures into the frame layout.
#include "decode/FramePacker.h"

#include <cstring>

#include "brisklet/FrameLayout.h"
#include "win32/Log.h"

namespace brisklet::decode {
namespace {

constexpr platform::Logger kLog("Brisklet");

AVPixelFormat PixelFormatOf(int format) {
  switch (format) {
    case kYUY2: return AV_PIX_FMT_YUYV422;
    case kRGB24: return AV_PIX_FMT_BGR24;
    case kRGB32: return AV_PIX_FMT_BGR0;
    case kYV12:
    case kIYUV: return AV_PIX_FMT_YUV420P;
    default: return AV_PIX_FMT_NONE;
  }
}

void CopyRows(std::uint8_t* target, std::size_t targetStride, const std::uint8_t* source, int sourceStride,
              std::size_t rowBytes, int rows) {
  for (int row = 0; row < rows; ++row)
    std::memcpy(target + row * targetStride, source + std::ptrdiff_t(row) * sourceStride, rowBytes);
}

}  // namespace

bool FramePacker::Setup(int format, int width, int height) {
  const std::size_t bytes = FrameBytes(format, width, height);
  if (!IsKnownFrameFormat(format) || bytes == 0) return false;
  format_ = format;
  width_ = width;
  height_ = height;
  frame_.assign(bytes, 0);
  topDown_.clear();
  return true;
}

bool FramePacker::Pack(const AVFrame* frame) {
  if (frame_.empty()) return false;
  if ((format_ == kIYUV || format_ == kYV12) && frame->format == AV_PIX_FMT_YUV420P && frame->width == width_ &&
      frame->height == height_)
    return CopyPlanar(frame);
  return Scale(frame);
}

// Same format and size: only the decoder's row padding goes.
bool FramePacker::CopyPlanar(const AVFrame* frame) {
  const PlanarOffsets offsets = PlaneOffsets(format_, width_, height_);
  const std::size_t chromaWidth = ChromaWidth(width_);
  const int chromaHeight = int(ChromaHeight(height_));
  std::uint8_t* base = frame_.data();
  CopyRows(base + offsets.y, std::size_t(width_), frame->data[0], frame->linesize[0], std::size_t(width_), height_);
  CopyRows(base + offsets.u, chromaWidth, frame->data[1], frame->linesize[1], chromaWidth, chromaHeight);
  CopyRows(base + offsets.v, chromaWidth, frame->data[2], frame->linesize[2], chromaWidth, chromaHeight);
  return true;
}

bool FramePacker::Scale(const AVFrame* frame) {
  const auto sourceFormat = AVPixelFormat(frame->format);
  const AVPixelFormat targetFormat = PixelFormatOf(format_);
  const int flags = frame->width == width_ && frame->height == height_ ? SWS_BILINEAR : SWS_BICUBIC;
  // Reuses the context while nothing changed; frees it itself when it has to make a new one.
  scaler_.reset(sws_getCachedContext(scaler_.release(), frame->width, frame->height, sourceFormat, width_, height_,
                                     targetFormat, flags, nullptr, nullptr, nullptr));
  if (!scaler_) {
    if (warned_) return false;
    warned_ = true;
    kLog.printf("cannot convert %dx%d %s pictures to format %d at %dx%d", frame->width, frame->height,
                av_get_pix_fmt_name(sourceFormat), format_, width_, height_);
    return false;
  }
  std::uint8_t* planes[4] = {};
  int strides[4] = {};
  if (format_ == kIYUV || format_ == kYV12) {
    const PlanarOffsets offsets = PlaneOffsets(format_, width_, height_);
    planes[0] = frame_.data() + offsets.y;
    planes[1] = frame_.data() + offsets.u;
    planes[2] = frame_.data() + offsets.v;
    strides[0] = width_;
    strides[1] = strides[2] = int(ChromaWidth(width_));
  } else {
    const std::size_t rowBytes = RowBytes(format_, width_);
    if (IsBottomUp(format_)) {
      topDown_.resize(frame_.size());
      planes[0] = topDown_.data();
    } else {
      planes[0] = frame_.data();
    }
    strides[0] = int(rowBytes);
  }
  const int rows = sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
  if (rows <= 0) {
    if (!warned_) kLog.printf("converting a %dx%d picture failed", frame->width, frame->height);
    warned_ = true;
    return false;
  }
  if (IsBottomUp(format_)) {
    const std::size_t rowBytes = RowBytes(format_, width_);
    for (int row = 0; row < height_; ++row)
      std::memcpy(frame_.data() + std::size_t(height_ - 1 - row) * rowBytes, topDown_.data() + row * rowBytes,
                  rowBytes);
  }
  return true;
}

}  // namespace brisklet::decode
