// Discovery of a file's streams through GstDiscoverer.
#include "Discovery.h"

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>

#include <mutex>

#include "win32/Log.h"

namespace dshow {

namespace {

constexpr platform::Logger kLog("dshow");
constexpr GstClockTime kDiscoverTimeout = 15 * GST_SECOND;

}  // namespace

void EnsureGstreamer() {
  static std::once_flag once;
  std::call_once(once, [] {
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
      kLog.printf("GStreamer cannot start: %s", error ? error->message : "unknown error");
      if (error) g_error_free(error);
    }
  });
}

std::string FileUri(const std::string& path) {
  GError* error = nullptr;
  gchar* uri = gst_filename_to_uri(path.c_str(), &error);
  if (!uri) {
    if (error) g_error_free(error);
    return {};
  }
  std::string result = uri;
  g_free(uri);
  return result;
}

Discovery Discover(const std::string& path) {
  EnsureGstreamer();
  Discovery found;
  const std::string uri = FileUri(path);
  if (path.empty() || uri.empty()) {
    found.error = "no file name";
    return found;
  }
  GError* error = nullptr;
  GstDiscoverer* discoverer = gst_discoverer_new(kDiscoverTimeout, &error);
  if (!discoverer) {
    found.error = error ? error->message : "no discoverer";
    if (error) g_error_free(error);
    return found;
  }
  GstDiscovererInfo* info = gst_discoverer_discover_uri(discoverer, uri.c_str(), &error);
  if (error) {
    found.error = error->message;
    g_error_free(error);
  }
  if (info && gst_discoverer_info_get_result(info) == GST_DISCOVERER_OK) {
    const GstClockTime duration = gst_discoverer_info_get_duration(info);
    if (GST_CLOCK_TIME_IS_VALID(duration) && duration > 0) found.duration = REFERENCE_TIME(duration / 100);
    GList* streams = gst_discoverer_info_get_stream_list(info);
    for (GList* item = streams; item; item = item->next) {
      auto* stream = static_cast<GstDiscovererStreamInfo*>(item->data);
      DiscoveredStream entry;
      if (GST_IS_DISCOVERER_VIDEO_INFO(stream)) {
        auto* video = GST_DISCOVERER_VIDEO_INFO(stream);
        if (gst_discoverer_video_info_is_image(video)) continue;
        entry.major = MajorType::Video;
        entry.width = std::int32_t(gst_discoverer_video_info_get_width(video));
        entry.height = std::int32_t(gst_discoverer_video_info_get_height(video));
        const guint num = gst_discoverer_video_info_get_framerate_num(video);
        const guint den = gst_discoverer_video_info_get_framerate_denom(video);
        entry.framesPerSecond = den ? double(num) / den : 0;
      } else if (GST_IS_DISCOVERER_AUDIO_INFO(stream)) {
        auto* audio = GST_DISCOVERER_AUDIO_INFO(stream);
        entry.major = MajorType::Audio;
        entry.channels = gst_discoverer_audio_info_get_channels(audio);
        entry.sampleRate = gst_discoverer_audio_info_get_sample_rate(audio);
      } else {
        continue;
      }
      found.streams.push_back(entry);
    }
    gst_discoverer_stream_info_list_free(streams);
    found.readable = !found.streams.empty();
    if (!found.readable) found.error = "no video or audio stream";
  } else if (found.error.empty()) {
    found.error = info ? "the framework cannot decode it" : "not media";
  }
  if (info) gst_discoverer_info_unref(info);
  g_object_unref(discoverer);
  return found;
}

}  // namespace dshow
