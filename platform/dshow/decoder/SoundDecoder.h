// The pipeline's own sound decoders over libavcodec: GStreamer decoder elements for the sound
// formats of the usual sources, so that a conversion decodes its sound with the same codecs as
// the built-in back-end and without loading the framework's FFmpeg plugin. Private to
// platform/dshow.
#pragma once

#include <gst/gst.h>

namespace dshow {

// Registers the decoders into the plugin (DecoderPlugin.h).
bool RegisterSoundDecoders(GstPlugin* plugin);

}  // namespace dshow
