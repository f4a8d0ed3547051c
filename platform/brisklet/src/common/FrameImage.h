// Frames of the one layout (framelayout/FrameLayout.h) described for libswscale: plane pointers in
// picture order with signed strides, so bottom-up RGB rows need no copy.
#pragma once

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <cstdint>

namespace brisklet {

// RGB32 is read as B G R X but written as B G R A with an opaque alpha.
enum class PixelRole { Read, Write };

AVPixelFormat PixelFormatOf(int frameFormat, PixelRole role);

struct FrameImage {
  std::uint8_t* planes[4] = {};  // first picture row (the top) of each plane
  int strides[4] = {};           // bytes from one picture row to the next; negative for bottom-up rows
  AVPixelFormat format = AV_PIX_FMT_NONE;
  int width = 0;
  int height = 0;
};

// Describes a tightly packed frame of the layout; format NONE for an unknown format or a size
// below 1. A frame described for reading is only read, whatever its pointer type says.
FrameImage DescribeFrame(int frameFormat, int width, int height, std::uint8_t* buffer, PixelRole role);
FrameImage DescribeSourceFrame(int frameFormat, int width, int height, const std::uint8_t* buffer);

// Moves the picture's origin to (left, top) and makes it width x height. Chroma planes move by
// whole chroma samples; callers keep left and top on the format's chroma grid where it matters.
void CropImage(FrameImage& image, int left, int top, int width, int height);

}  // namespace brisklet
