// Plane pointers and strides for frames of the one layout.
#include "common/FrameImage.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include "framelayout/FrameLayout.h"

namespace brisklet {

// Describes a packed frame buffer to libswscale: DescribeFrame picks the pixel format here and
// sets a pointer and stride per plane, and CropImage later shifts those pointers without copying
// pixels. An unknown frame format gives AV_PIX_FMT_NONE. The image borrows the buffer, which must
// outlive it.
AVPixelFormat PixelFormatOf(int frameFormat, PixelRole role) {
  switch (frameFormat) {
    case framelayout::kYUY2: return AV_PIX_FMT_YUYV422;
    case framelayout::kRGB24: return AV_PIX_FMT_BGR24;
    case framelayout::kRGB32: return role == PixelRole::Read ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_BGRA;
    case framelayout::kYV12:
    // YV12 and IYUV differ in the order of their chroma planes; the offsets in DescribeFrame carry
    // that, so one format serves both.
    case framelayout::kIYUV: return AV_PIX_FMT_YUV420P;
    default: return AV_PIX_FMT_NONE;
  }
}

FrameImage DescribeFrame(int frameFormat, int width, int height, std::uint8_t* buffer, PixelRole role) {
  FrameImage image;
  if (!framelayout::IsKnownFrameFormat(frameFormat) || framelayout::FrameBytes(frameFormat, width, height) == 0 || buffer == nullptr)
    return image;
  image.format = PixelFormatOf(frameFormat, role);
  image.width = width;
  image.height = height;
  const int rowBytes = int(framelayout::RowBytes(frameFormat, width));
  if (framelayout::IsPlanar(frameFormat)) {
    const framelayout::PlanarOffsets offsets = framelayout::PlaneOffsets(frameFormat, width, height);
    const int chromaRow = int(framelayout::ChromaWidth(width));
    image.planes[0] = buffer + offsets.y;
    image.planes[1] = buffer + offsets.u;
    image.planes[2] = buffer + offsets.v;
    image.strides[0] = rowBytes;
    image.strides[1] = chromaRow;
    image.strides[2] = chromaRow;
  } else if (framelayout::IsBottomUp(frameFormat)) {
    // With 4 rows of 12 bytes the top starts at byte 36, and the stride of -12 leads down to byte
    // 0.
    image.planes[0] = buffer + std::size_t(height - 1) * rowBytes;  // the picture's top is the last row
    image.strides[0] = -rowBytes;
  } else {
    image.planes[0] = buffer;
    image.strides[0] = rowBytes;
  }
  return image;
}

FrameImage DescribeSourceFrame(int frameFormat, int width, int height, const std::uint8_t* buffer) {
  // libswscale takes sources through const pointers; the cast only fits the shared struct.
  return DescribeFrame(frameFormat, width, height, const_cast<std::uint8_t*>(buffer), PixelRole::Read);
}

void CropImage(FrameImage& image, int left, int top, int width, int height) {
  const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(image.format);
  if (descriptor == nullptr) return;
  for (int plane = 0; plane < 4 && image.planes[plane] != nullptr; ++plane) {
    const bool chroma = plane == 1 || plane == 2;
    // In 4:2:0 a left of 6 moves luma by 6 samples and chroma by 3; an odd left rounds down for
    // chroma.
    const int x = chroma ? left >> descriptor->log2_chroma_w : left;
    const int y = chroma ? top >> descriptor->log2_chroma_h : top;
    int step = 1;
    // The first component stored in this plane gives the bytes from one sample to the next: 3 for
    // BGR24, 2 for YUYV422.
    for (int component = 0; component < descriptor->nb_components; ++component) {
      if (descriptor->comp[component].plane == plane) {
        step = descriptor->comp[component].step;
        break;
      }
    }
    // Signed arithmetic, because with a negative stride a larger top moves the pointer to a lower
    // address.
    image.planes[plane] += std::ptrdiff_t(y) * image.strides[plane] + std::ptrdiff_t(x) * step;
  }
  image.width = width;
  image.height = height;
}

}  // namespace brisklet
