// Audio encoding of the input's 16-bit blocks: AC-3 for the music codecs, RealAudio 1.0 for the
// voice codec, resampled and remixed to what the codec takes, with the gain prefilter applied.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "EncodePlan.h"
#include "FfmpegTypes.h"

namespace realsdk::standin {

class AudioEncoder {
 public:
  static std::unique_ptr<AudioEncoder> Open(const AudioPlan& plan, bool globalHeader, std::string* error);
  ~AudioEncoder();
  AudioEncoder(const AudioEncoder&) = delete;
  AudioEncoder& operator=(const AudioEncoder&) = delete;

  // Interleaved signed 16-bit samples in the input's layout; the gain is applied in place.
  // Audio runs on without gaps: the blocks' times are not read. False on an encoder failure.
  bool encode(std::uint8_t* pcm, std::size_t bytes, const PacketSink& sink);
  // Flushes the resampler, pads the last frame with silence and drains the encoder.
  bool finish(const PacketSink& sink);

  const AVCodecContext* context() const { return codec_; }

 private:
  AudioEncoder() = default;
  bool convert(const std::uint8_t* input, int samples);
  bool sendFrames(bool includePartial, const PacketSink& sink);
  bool drain(const PacketSink& sink);

  AudioPlan plan_;
  AVCodecContext* codec_ = nullptr;
  SwrContext* resampler_ = nullptr;
  AVAudioFifo* fifo_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  std::vector<std::uint8_t*> converted_;  // planes of the conversion buffer
  int convertedCapacity_ = 0;             // samples per channel it holds
  std::int64_t nextPts_ = 0;
};

// Multiplies interleaved 16-bit samples by 10^(gainDb / 20), clipping at full scale.
void ApplyGain(std::int16_t* samples, std::size_t count, double gainDb);

}  // namespace realsdk::standin
