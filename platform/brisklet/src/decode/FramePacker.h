// Decoded pictures turned into the one frame layout: the requested format at a fixed size,
// tightly packed, RGB rows bottom to top.
#pragma once

#include <cstdint>
#include <vector>

#include "common/AvHandles.h"
#include "common/FrameImage.h"

namespace brisklet::decode {

class FramePacker {
 public:
  // False for an unknown format code or a size below 1. The size is the displayed one; pictures
  // are turned clockwise by `rotation` degrees (0, 90, 180, 270) to show them upright.
  bool Setup(int format, int width, int height, int rotation = 0);

  // Converts one decoded picture (scaled when its size differs); false when it cannot be.
  bool Pack(const AVFrame* frame);

  std::uint8_t* data() { return frame_.data(); }
  std::size_t size() const { return frame_.size(); }

 private:
  bool Scale(const AVFrame* frame, const FrameImage& target);
  // Stored size in I420 first, then turned into the target (through I420 for other formats).
  bool PackTurned(const AVFrame* frame, const FrameImage& target);

  int format_ = 0;
  int width_ = 0;
  int height_ = 0;
  int rotation_ = 0;
  std::vector<std::uint8_t> frame_;
  std::vector<std::uint8_t> stored_;  // the picture as stored, I420, before it is turned
  std::vector<std::uint8_t> turned_;  // turned I420, for targets of other formats
  SwsContextPtr turnedScaler_;
  SwsContextPtr scaler_;
  bool warned_ = false;  // a picture that cannot be converted is logged once, not per frame
};

}  // namespace brisklet::decode
