// The one layout of uncompressed frames between decoders, the job and encoders.
//
// Frames are tightly packed: no row padding anywhere. Each format is one descriptor row:
//  - 1 YUY2: packed 4:2:2, Y0 U Y1 V, 2 bytes per pixel (width rounded up to even), rows top to bottom.
//  - 2 RGB24: B G R per pixel, rows bottom to top (the last picture row first, as a DIB).
//  - 3 RGB32: B G R X per pixel, rows bottom to top.
//  - 4 YV12: planar 4:2:0, Y plane then V then U, rows top to bottom.
//  - 5 IYUV: planar 4:2:0, Y plane then U then V, rows top to bottom.
// The chroma planes of 4:2:0 frames are ceil(w/2) x ceil(h/2).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace framelayout {

enum FrameFormat : int { kYUY2 = 1, kRGB24 = 2, kRGB32 = 3, kYV12 = 4, kIYUV = 5 };

// How the samples of a format lie in memory.
enum class Planes { Packed, YUV, YVU };

struct FrameFormatDescriptor {
  FrameFormat code;
  std::string_view name;
  int bitsPerPixel;    // average, as an uncompressed bitmap header states it
  Planes planes;       // packed, or three 4:2:0 planes in this storage order
  int pixelsPerGroup;  // packed formats: pixels sharing one group of bytes (YUY2's pairs)
  int bytesPerGroup;   // packed formats: bytes of one group; planar ones: bytes of one luma sample
  bool bottomUp;       // rows stored bottom to top
};

// One row per format, in code order.
inline constexpr FrameFormatDescriptor kFrameFormats[] = {
    {kYUY2, "YUY2", 16, Planes::Packed, 2, 4, false},
    {kRGB24, "RGB24", 24, Planes::Packed, 1, 3, true},
    {kRGB32, "RGB32", 32, Planes::Packed, 1, 4, true},
    {kYV12, "YV12", 12, Planes::YVU, 1, 1, false},
    {kIYUV, "IYUV", 12, Planes::YUV, 1, 1, false},
};

inline constexpr bool RowsFollowCodes() {
  int expected = kYUY2;
  for (const FrameFormatDescriptor& row : kFrameFormats)
    if (row.code != expected++) return false;
  return true;
}
static_assert(RowsFollowCodes(), "the descriptor rows follow the format codes from 1");

// The row of a format code; null for a code outside the table.
inline constexpr const FrameFormatDescriptor* FindFrameFormat(int format) {
  const int index = format - kYUY2;
  if (index < 0 || index >= int(std::size(kFrameFormats))) return nullptr;
  return &kFrameFormats[index];
}

inline constexpr bool IsKnownFrameFormat(int format) { return FindFrameFormat(format) != nullptr; }

inline constexpr bool IsPlanar(int format) {
  const FrameFormatDescriptor* row = FindFrameFormat(format);
  return row && row->planes != Planes::Packed;
}

// True when the format stores its rows bottom to top.
inline constexpr bool IsBottomUp(int format) {
  const FrameFormatDescriptor* row = FindFrameFormat(format);
  return row && row->bottomUp;
}

inline constexpr std::size_t ChromaWidth(int width) { return std::size_t(width + 1) / 2; }
inline constexpr std::size_t ChromaHeight(int height) { return std::size_t(height + 1) / 2; }

// Bytes of one row of the packed formats; of the Y plane for the planar ones; 0 when unknown.
inline constexpr std::size_t RowBytes(int format, int width) {
  const FrameFormatDescriptor* row = FindFrameFormat(format);
  if (!row || width < 0) return 0;
  const std::size_t groups = (std::size_t(width) + std::size_t(row->pixelsPerGroup) - 1) / std::size_t(row->pixelsPerGroup);
  return groups * std::size_t(row->bytesPerGroup);
}

// Bytes of a whole frame; 0 for an unknown format or a size below 1.
inline constexpr std::size_t FrameBytes(int format, int width, int height) {
  if (width < 1 || height < 1) return 0;
  if (IsPlanar(format)) return std::size_t(width) * height + 2 * ChromaWidth(width) * ChromaHeight(height);
  return RowBytes(format, width) * std::size_t(height);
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
  const FrameFormatDescriptor* row = FindFrameFormat(format);
  if (row && row->planes == Planes::YVU) return {0, luma + chroma, luma};
  return {0, luma, luma + chroma};
}

}  // namespace framelayout
