// What one of the pipeline's decoder elements holds of its codec, pictures or sound alike.
// Private to platform/dshow.
#pragma once

#include <gst/gst.h>

#include <functional>

#include "common/AvHandles.h"

namespace dshow {

struct CodecSession {
  brisklet::AvCodecContextPtr context;  // while a stream's format is known
  brisklet::AvPacketPtr packet;         // reused for every packet
  brisklet::AvFramePtr frame;           // what the codec hands back, reused too

  // As the element starts: FFmpeg's log goes to ours, the packet and frame are made. False when
  // they cannot be.
  bool Start();
  // As the element stops: everything goes.
  void Stop();
  // Opens the codec for a stream of these caps, whose codec data become the codec's extra data,
  // after configure has set what else the stream's format says. A stream packed so that only
  // codec data carry its configuration ("avc" H.264, "raw" AAC) is refused without them. False,
  // with a log line in the element's name, when the codec does not open.
  bool Open(GstElement* element, AVCodecID codec, const GstCaps* caps,
            const std::function<void(AVCodecContext&)>& configure);
};

}  // namespace dshow
