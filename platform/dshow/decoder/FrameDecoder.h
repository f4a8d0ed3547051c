// The pipeline's own video decoders over libavcodec: GStreamer decoder elements that hand the
// codec's pictures downstream as they are, each buffer holding a reference to the codec's
// picture that goes when the buffer goes. Private to platform/dshow.
#pragma once

#include <gst/gst.h>

namespace dshow {

// Registers the decoders into the plugin (DecoderPlugin.h).
bool RegisterFrameDecoders(GstPlugin* plugin);

// Whether the element is one of these decoders. They take "max-threads" (0: one per core, as
// FFmpeg chooses) like the framework's FFmpeg decoders; it is read when the stream's format
// arrives.
bool IsFrameDecoder(GstElement* element);

}  // namespace dshow
