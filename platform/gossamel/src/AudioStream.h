// The audio half of an encode: interleaved 16-bit blocks resampled to the chosen format, cut into
// the encoder's frame size and encoded into the file's audio stream.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Ffmpeg.h"
#include "SetUp.h"

namespace gossamel {

class AudioStream {
 public:
  // Opens the encoder and the resampler and adds the stream to the muxer; null (logged) on failure.
  static std::unique_ptr<AudioStream> Create(const Plan& plan, AVFormatContext* muxer);
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  // A block of any byte length; a partial sample at its end waits for the next block. The first
  // block's start places the stream; later blocks follow on without gaps.
  bool Encode(const std::uint8_t* data, int bytes, double start, PacketSink& sink);
  // Resampler tail, the last (padded) frame and what the encoder still holds.
  bool Flush(PacketSink& sink);

  // Input samples (per channel) taken so far, and their rate.
  int64_t samplesIn() const { return samplesIn_; }
  int inputRate() const { return inputRate_; }

 private:
  AudioStream() = default;
  bool Convert(const std::uint8_t* data, int samples);
  bool EncodeFrames(PacketSink& sink, bool final);

  CodecContextPtr codec_;
  AVStream* stream_ = nullptr;
  ResamplerPtr resampler_;
  FifoPtr fifo_;
  FramePtr frame_;
  PacketPtr packet_;
  std::vector<std::uint8_t> partial_;         // bytes of an incomplete input sample
  std::vector<std::uint8_t*> convertPlanes_;  // resampler output, reused
  int convertCapacity_ = 0;
  int inputRate_ = 0;
  int inputChannels_ = 0;
  int frameSize_ = 0;
  int64_t nextPts_ = -1;  // -1 until the first block
  int64_t samplesIn_ = 0;
};

}  // namespace gossamel
