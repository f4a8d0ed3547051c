// The video side of a session: the picture conversion, the encoder and its stream, and the
// constant frame-rate grid the frames are placed on.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "common/AvHandles.h"
#include "encode/CodecTable.h"
#include "encode/MediaClock.h"
#include "encode/MuxedOutput.h"
#include "encode/PictureScaler.h"
#include "encode/SessionOptions.h"

namespace brisklet::encode {

struct VideoRequest {
  int outWidth = 0;
  int outHeight = 0;
  int bitrate = 0;
  double framesPerSecond = 0;
  int sourceWidth = 0;
  int sourceHeight = 0;
  int sourceFormat = 0;
  CropMargins crop;
};

class VideoTrack {
 public:
  // Opens the encoder and adds its stream; null with the reason logged.
  static std::unique_ptr<VideoTrack> Create(const VideoCodecDescriptor& codec, const VideoRequest& request,
                                            const SessionOptions& options, MuxedOutput& output);

  bool Encode(const std::uint8_t* frame, double startSeconds, MuxedOutput& output);
  bool Flush(MuxedOutput& output);

 private:
  VideoTrack(AvCodecContextPtr encoder, AVStream* stream, AVRational frameRate);
  bool PrepareWritable(AvFramePtr& frame);
  bool Send(AVFrame* frame, std::int64_t slot, MuxedOutput& output);

  AvCodecContextPtr encoder_;
  AVStream* stream_;
  FrameClock clock_;
  PictureScaler scaler_;
  AvFramePtr current_;
  AvFramePtr previous_;  // the last picture sent, repeated into gaps
};

}  // namespace brisklet::encode
