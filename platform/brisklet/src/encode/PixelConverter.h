// The pixel converter of the live preview: frames of one layout format into another at the same
// size, RGB32 rows last row first like every RGB frame.
#pragma once

#include "brisklet/Brisklet.h"
#include "common/AvHandles.h"

namespace brisklet::encode {

class PixelConverter final : public BriskletPixelConverter {
 public:
  int Init(int width, int height, int sourceFormat, int targetFormat) override;
  int GetOutputSize() override;
  int Convert(const std::uint8_t* source, std::uint8_t* target) override;

 private:
  int width_ = 0;
  int height_ = 0;
  int sourceFormat_ = 0;
  int targetFormat_ = 0;
  SwsContextPtr context_;
};

}  // namespace brisklet::encode
