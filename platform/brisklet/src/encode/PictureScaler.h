// One conversion of a source frame of the layout into an encoder's picture: crop by four
// margins, scale to the output size (inside black margins when the aspect is kept) and convert
// the pixel format, all in one libswscale call.
#pragma once

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <cstdint>

#include "common/AvHandles.h"
#include "common/FrameImage.h"

namespace brisklet::encode {

struct CropMargins {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

struct ScalerSetup {
  int sourceFormat = 0;  // TVideoFormatCode of the incoming frames
  int sourceWidth = 0;
  int sourceHeight = 0;
  CropMargins crop;
  int outWidth = 0;
  int outHeight = 0;
  AVPixelFormat outFormat = AV_PIX_FMT_NONE;
  bool keepAspect = false;  // fit the cropped picture inside the output, black margins around it
};

struct PictureRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Where a cropped picture of this size goes inside an output of that size when its aspect is
// kept: the excess split in two, the first margin rounded down to an even number of pixels.
PictureRect FitKeepingAspect(int pictureWidth, int pictureHeight, int outWidth, int outHeight);

class PictureScaler {
 public:
  // False, with the reason logged, for sizes, margins or formats that cannot work.
  bool Setup(const ScalerSetup& setup);

  // Writes one picture into the target planes (outWidth x outHeight of outFormat).
  bool Scale(const std::uint8_t* frame, std::uint8_t* const planes[4], const int strides[4]);

  const PictureRect& picture() const { return picture_; }
  // Whether a picture is only the (cropped) frame's planes copied: same pixel format, nothing
  // scaled, no margins. libswscale would copy them too, at the cost of a second pass over them.
  bool copiesOnly() const { return copiesOnly_; }

 private:
  ScalerSetup setup_;
  CropMargins crop_;  // as applied: a packed 4:2:2 source starts on an even column
  PictureRect picture_;
  bool padded_ = false;
  bool copiesOnly_ = false;
  SwsContextPtr context_;  // none when the picture is only copied
};

}  // namespace brisklet::encode
