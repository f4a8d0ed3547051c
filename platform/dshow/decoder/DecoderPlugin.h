// The static plugin that holds the pipeline's own decoder elements over libavcodec, pictures and
// sound. Private to platform/dshow.
#pragma once

#include <gst/gst.h>

#include <span>

namespace dshow {

// Registers the decoders with GStreamer, once per process, after gst_init, ranked above the
// framework's own FFmpeg decoders (which step below them) so that its decoding bin picks them for
// the streams they take, and the framework's FFmpeg plugin is not even loaded for those.
void RegisterDecoders();

// Registers one element of the plugin at the decoders' rank; the framework's decoders named in
// replaced step below it, so that they are only taken for what it refuses.
bool RegisterRanked(GstPlugin* plugin, const char* factory, GType type, std::span<const char* const> replaced);

}  // namespace dshow
