// Decoded audio turned into the one block layout: interleaved signed 16-bit samples at a fixed
// rate with one or two channels (more are downmixed).
#pragma once

#include <cstdint>
#include <vector>

#include "decode/FfmpegHandles.h"

namespace brisklet::decode {

class AudioPacker {
 public:
  AudioPacker() = default;
  ~AudioPacker();
  AudioPacker(const AudioPacker&) = delete;
  AudioPacker& operator=(const AudioPacker&) = delete;

  void Setup(int rate, int channels);

  // Converts one decoded frame; the result is in data() / samples(). False when the frame
  // cannot be converted.
  bool Pack(const AVFrame* frame);
  // Hands out what the resampler still holds (after the last frame).
  bool Drain();
  // Forgets what the resampler holds (after a seek).
  void Reset();

  std::uint8_t* data() { return block_.data(); }
  int samples() const { return samples_; }
  int bytes() const { return samples_ * channels_ * 2; }
  int rate() const { return rate_; }
  int channels() const { return channels_; }

 private:
  bool Convert(const std::uint8_t** input, int inputSamples);

  int rate_ = 0;
  int channels_ = 0;
  SwrPtr resampler_;
  AVChannelLayout inputLayout_{};
  int inputFormat_ = -1;
  int inputRate_ = 0;
  std::vector<std::uint8_t> block_;
  int samples_ = 0;
};

}  // namespace brisklet::decode
