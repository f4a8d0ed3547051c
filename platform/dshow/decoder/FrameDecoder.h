// The pipeline's own video decoders over libavcodec: GStreamer decoder elements that hand the
// codec's pictures downstream as they are, each buffer holding a reference to the codec's
// picture that goes when the buffer goes. Private to platform/dshow.
#pragma once

#include <gst/gst.h>

namespace dshow {

// Registers the decoders with GStreamer, once per process, after gst_init, ranked above the
// framework's own FFmpeg decoders (which step below them) so that its decoding bin picks them for
// the streams they take.
void RegisterFrameDecoders();

// Whether the element is one of these decoders. They take "max-threads" (0: one per core, as
// FFmpeg chooses) like the framework's FFmpeg decoders; it is read when the stream's format
// arrives.
bool IsFrameDecoder(GstElement* element);

}  // namespace dshow
