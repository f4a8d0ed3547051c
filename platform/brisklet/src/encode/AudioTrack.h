// The audio side of a session: one resampling into the encoder's format, the encoder's frame
// sizes, its stream, and timing by sample count.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "common/AvHandles.h"
#include "encode/CodecTable.h"
#include "encode/MediaClock.h"
#include "encode/MuxedOutput.h"
#include "encode/SessionOptions.h"

namespace brisklet::encode {

struct AudioRequest {
  int outRate = 0;
  int outChannels = 0;
  int bitrate = 0;
  int sourceRate = 0;
  int sourceChannels = 0;
};

class AudioTrack {
 public:
  // Opens the encoder (the container's rule may replace it or limit its rates) and adds its
  // stream; null with the reason logged.
  static std::unique_ptr<AudioTrack> Create(const AudioCodecDescriptor& codec, const AudioRequest& request,
                                            const SessionOptions& options, MuxedOutput& output);

  // One block of interleaved signed 16-bit samples at the source rate and channels.
  bool Encode(const std::uint8_t* data, int byteLength, double startSeconds, MuxedOutput& output);
  bool Flush(MuxedOutput& output);

 private:
  AudioTrack(AvCodecContextPtr encoder, AVStream* stream, SwrContextPtr resampler, AvAudioFifoPtr fifo,
             const AudioRequest& request);
  bool Resample(const std::uint8_t* samples, int count);
  bool ResampleSilence(std::int64_t count);
  bool SendFrames(MuxedOutput& output, bool final);

  AvCodecContextPtr encoder_;
  AVStream* stream_;
  SwrContextPtr resampler_;
  AvAudioFifoPtr fifo_;
  AvFramePtr frame_;
  AudioClock clock_;
  int sourceChannels_;
  int frameSize_;          // samples per encoder frame
  bool fixedFrameSize_;    // every frame, the last one too, must be frameSize_ long
  std::int64_t nextPts_ = 0;
  std::vector<std::uint8_t> converted_;  // resampler output before it enters the queue
  bool partialLogged_ = false;
};

}  // namespace brisklet::encode
