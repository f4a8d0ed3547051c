// The video half of an encode: input frames scaled to the output size, timed on the output frame
// rate's grid and encoded into the file's video stream.
#pragma once

#include <cstdint>
#include <memory>

#include "Ffmpeg.h"
#include "SetUp.h"
#include "common/PictureWorker.h"

namespace gossamel {

class VideoStream {
 public:
  // Opens the encoder and adds the stream to the muxer; null (logged) when that fails.
  static std::unique_ptr<VideoStream> Create(const Plan& plan, int inputFormat, AVFormatContext* muxer);

  // One whole input frame starting at start seconds, in two halves for an encoder on a thread of
  // its own: the caller's frame copied (or scaled) into `picture`, which gets buffers of its own
  // unless the encoder has let go of those it has; then the picture encoded. A frame that falls
  // on the grid slot of the previous one is dropped (the output rate is lower than the input's):
  // that is not a failure. Prepare calls come in the frames' order, and so do EncodePicture calls.
  brisklet::PictureWorker::Prepared Prepare(const std::uint8_t* frame, double start, AVFrame& picture);
  bool EncodePicture(const AVFrame& picture, PacketSink& sink);
  // Hands out what the encoder still holds.
  bool Flush(PacketSink& sink);

  int droppedFrames() const { return dropped_; }
  int64_t framesIn() const { return framesIn_; }
  double frameRate() const { return frameRate_; }

 private:
  VideoStream() = default;

  CodecContextPtr codec_;
  AVStream* stream_ = nullptr;
  ScalerPtr scaler_;  // null when the input already has the output's size and layout
  PacketPtr packet_;
  int inputFormat_ = 0;
  int inputWidth_ = 0;
  int inputHeight_ = 0;
  double frameRate_ = 0;
  int64_t lastPts_ = -1;
  int64_t framesIn_ = 0;
  int dropped_ = 0;
};

}  // namespace gossamel
