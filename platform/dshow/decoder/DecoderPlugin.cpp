// The static plugin of the pipeline's own decoders: its registration and their rank.
#include "DecoderPlugin.h"

#include <algorithm>
#include <mutex>

#include "FrameDecoder.h"
#include "SoundDecoder.h"
#include "win32/Log.h"

namespace dshow {

namespace {

constexpr platform::Logger kPluginLog("dshow");

// The rank of the framework's FFmpeg decoders, whose decoder of the codec then steps one below.
// The parsers rank just above both, so the decoding bin still puts them first and a stream
// reaches the decoder in whole pictures or frames with its format known. Looking a feature up
// and ranking it reads the registry only: the replaced decoders' plugin stays unloaded.
constexpr guint kRank = GST_RANK_PRIMARY;

gboolean PluginInit(GstPlugin* plugin) { return RegisterFrameDecoders(plugin) && RegisterSoundDecoders(plugin); }

}  // namespace

bool RegisterRanked(GstPlugin* plugin, const char* factory, GType type, std::span<const char* const> replaced) {
  if (!gst_element_register(plugin, factory, kRank, type)) return false;
  for (const char* name : replaced) {
    GstPluginFeature* feature = name ? gst_registry_lookup_feature(gst_registry_get(), name) : nullptr;
    if (!feature) continue;
    gst_plugin_feature_set_rank(feature, std::min(gst_plugin_feature_get_rank(feature), kRank - 1));
    gst_object_unref(feature);
  }
  return true;
}

void RegisterDecoders() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!gst_plugin_register_static(GST_VERSION_MAJOR, GST_VERSION_MINOR, "dshowdecoders",
                                    "Decoders handing on the codec's own pictures and sound", &PluginInit, "1.0",
                                    "Proprietary", "tarnwick", "Tarnwick", "")) {
      kPluginLog("the pipeline's own decoders could not be registered");
    }
  });
}

}  // namespace dshow
