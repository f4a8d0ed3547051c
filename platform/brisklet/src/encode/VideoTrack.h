// The video side of a session: the picture conversion, the encoder and its stream, and the
// constant frame-rate grid the frames are placed on.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/AvHandles.h"
#include "encode/CodecTable.h"
#include "encode/MediaClock.h"
#include "encode/MuxedOutput.h"
#include "encode/PicturePool.h"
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

  // Where a frame starting at `startSeconds` goes on the grid; frames are placed in their order,
  // on the caller's thread, before they are converted.
  FrameClock::Placement Place(double startSeconds) { return clock_.Place(startSeconds); }
  // Scalers for `count` converter threads, set up as the track's own; false when one cannot be.
  bool SetupConverters(int count);
  // Whether a frame's picture is only its planes copied; then the caller's thread makes it, as
  // worker 0, and the session has no converter threads.
  bool CopiesFrames() const { return !scalers_.empty() && scalers_.front().copiesOnly(); }
  // On converter thread `worker`: the encoder's picture made of one source frame, in a buffer of
  // its own.
  bool Convert(int worker, const std::uint8_t* frame, AvFramePtr& picture);
  // On the encoding thread, in the frames' order: sends a converted picture to its placement,
  // filling the gap before it.
  bool EncodePicture(AvFramePtr picture, const FrameClock::Placement& placement, MuxedOutput& output);
  bool Flush(MuxedOutput& output);

 private:
  VideoTrack(AvCodecContextPtr encoder, AVStream* stream, AVRational frameRate);
  bool Send(AVFrame* frame, std::int64_t slot, MuxedOutput& output);

  AvCodecContextPtr encoder_;
  AVStream* stream_;
  FrameClock clock_;  // the callers' side: used by Place only
  ScalerSetup scalerSetup_;
  std::vector<PictureScaler> scalers_;  // one per converter thread
  // The pictures' shape, copied from the encoder so that converter threads never read it.
  AVPixelFormat pictureFormat_;
  int pictureWidth_;
  int pictureHeight_;
  AVColorRange pictureRange_;
  AVRational pictureAspect_;
  AvFramePtr previous_;  // the last picture sent, repeated into gaps
  std::unique_ptr<PicturePool> pictures_;  // used again once the encoder lets go of them
};

}  // namespace brisklet::encode
