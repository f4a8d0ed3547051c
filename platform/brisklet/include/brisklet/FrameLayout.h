// The one layout of uncompressed frames between decoders, the job and encoders.
//
// Frames are tightly packed: no row padding anywhere.
//  - 1 YUY2: packed 4:2:2, Y0 U Y1 V, 2 bytes per pixel (width rounded up to even), rows top to bottom.
//  - 2 RGB24: B G R per pixel, rows bottom to top (the last picture row first, as a DIB).
//  - 3 RGB32: B G R X per pixel, rows bottom to top.
//  - 4 YV12: planar 4:2:0, Y plane then V then U, rows top to bottom.
//  - 5 IYUV: planar 4:2:0, Y plane then U then V, rows top to bottom.
// The chroma planes of 4:2:0 frames are ceil(w/2) x ceil(h/2).
#pragma once

#include <cstddef>
#include <cstdint>

namespace brisklet {

enum FrameFormat : int { kYUY2 = 1, kRGB24 = 2, kRGB32 = 3, kYV12 = 4, kIYUV = 5 };

inline constexpr bool IsKnownFrameFormat(int format) { return format >= kYUY2 && format <= kIYUV; }

inline constexpr std::size_t ChromaWidth(int width) { return std::size_t(width + 1) / 2; }
inline constexpr std::size_t ChromaHeight(int height) { return std::size_t(height + 1) / 2; }

// Bytes of one row of the packed formats; of the Y plane for the planar ones.
inline constexpr std::size_t RowBytes(int format, int width) {
  switch (format) {
    case kYUY2: return ChromaWidth(width) * 4;
    case kRGB24: return std::size_t(width) * 3;
    case kRGB32: return std::size_t(width) * 4;
    case kYV12:
    case kIYUV: return std::size_t(width);
    default: return 0;
  }
}

// Bytes of a whole frame; 0 for an unknown format or a size below 1.
inline constexpr std::size_t FrameBytes(int format, int width, int height) {
  if (width < 1 || height < 1) return 0;
  switch (format) {
    case kYV12:
    case kIYUV: return std::size_t(width) * height + 2 * ChromaWidth(width) * ChromaHeight(height);
    default: return RowBytes(format, width) * std::size_t(height);
  }
}

// Offsets of the planes of a 4:2:0 frame, in Y U V order whatever the format's storage order.
struct PlanarOffsets {
  std::size_t y = 0;
  std::size_t u = 0;
  std::size_t v = 0;
};

inline constexpr PlanarOffsets PlaneOffsets(int format, int width, int height) {
  const std::size_t luma = std::size_t(width) * height;
  const std::size_t chroma = ChromaWidth(width) * ChromaHeight(height);
  if (format == kYV12) return {0, luma + chroma, luma};
  return {0, luma, luma + chroma};
}

// True when the format stores its rows bottom to top.
inline constexpr bool IsBottomUp(int format) { return format == kRGB24 || format == kRGB32; }

}  // namespace brisklet
