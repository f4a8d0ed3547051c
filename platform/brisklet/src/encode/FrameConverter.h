// The frame converter: crops and scales source frames of the layout into planar YUV 4:2:0
// (IYUV) at an output size, for encoders outside the engine.
#pragma once

#include <vector>

#include "brisklet/Brisklet.h"
#include "encode/PictureScaler.h"

namespace brisklet::encode {

class FrameConverter final : public BriskletFrameConverter {
 public:
  BriskletResult Setup(int outWidth, int outHeight, int sourceWidth, int sourceHeight, int sourceFormat,
                       std::uint8_t fixAspect, int cropLeft, int cropRight, int cropTop, int cropBottom, int reserved1,
                       int reserved2, int reserved3, int reserved4) override;
  int Convert(const std::uint8_t* frame) override;
  // Null until a frame was converted; valid until the next Convert or Setup.
  const std::uint8_t* GetOutput() override;

 private:
  int outWidth_ = 0;
  int outHeight_ = 0;
  PictureScaler scaler_;
  std::vector<std::uint8_t> output_;
  bool ready_ = false;
};

}  // namespace brisklet::encode
