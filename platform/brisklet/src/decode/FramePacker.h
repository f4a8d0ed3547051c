// Decoded pictures turned into the one frame layout: the requested format at a fixed size,
// tightly packed, RGB rows bottom to top.
#pragma once

#include <cstdint>
#include <vector>

#include "decode/FfmpegHandles.h"

namespace brisklet::decode {

class FramePacker {
 public:
  // False for an unknown format code or a size below 1.
  bool Setup(int format, int width, int height);

  // Converts one decoded picture (scaled when its size differs); false when it cannot be.
  bool Pack(const AVFrame* frame);

  std::uint8_t* data() { return frame_.data(); }
  std::size_t size() const { return frame_.size(); }

 private:
  bool CopyPlanar(const AVFrame* frame);
  bool Scale(const AVFrame* frame);

  int format_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> frame_;
  std::vector<std::uint8_t> topDown_;  // RGB rows before they are turned bottom to top
  SwsPtr scaler_;
  bool warned_ = false;  // a picture that cannot be converted is logged once, not per frame
};

}  // namespace brisklet::decode
