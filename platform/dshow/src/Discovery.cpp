// Discovery of a file's streams: one preroll of the file through the framework's decoders.
#include "Discovery.h"

#include <gst/gst.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "DecoderPlugin.h"
#include "FrameDecoder.h"
#include "win32/Log.h"

namespace dshow {

namespace {

constexpr platform::Logger kDiscoveryLog("dshow");
constexpr GstClockTime kDiscoverTimeout = 15 * GST_SECOND;
constexpr GstClockTime kStartTimeout = 5 * GST_SECOND;

}  // namespace

void EnsureGstreamer() {
  static std::once_flag once;
  std::call_once(once, [] {
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
      kDiscoveryLog.printf("GStreamer cannot start: %s", error ? error->message : "unknown error");
      if (error) g_error_free(error);
      return;
    }
    RegisterDecoders();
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

namespace {

// One preroll of the file: uridecodebin with a sink on every decoded pad. The streaming threads
// are GStreamer's, whose synchronisation the thread sanitizer cannot see; calls carries the
// ordering from them back to the thread that reads the result and frees the pipeline.
struct Preroll;
// One decoded pad, in the order the pads appeared.
struct Slot {
  GstPad* pad = nullptr;    // the sink pad it is read from
  DiscoveredStream stream;  // guarded by Preroll::mutex
  GstClockTime first = GST_CLOCK_TIME_NONE;  // stream time of the first buffer; guarded too
  bool onItsSide = false;  // the picture is shown turned by a quarter: width and height swap
  bool turned = false;     // shown turned or mirrored at all
};
struct Preroll {
  std::mutex mutex;  // guards slots and their streams
  std::vector<std::unique_ptr<Slot>> slots;
  std::atomic<unsigned> calls{0};
  GstElement* pipeline = nullptr;
  std::string undecodable;  // caps of a video or audio stream without a decoder; guarded by mutex
};

void ReadCaps(GstCaps* caps, DiscoveredStream& stream) {
  const GstStructure* structure = gst_caps_get_structure(caps, 0);
  const gchar* name = gst_structure_get_name(structure);
  stream.codec = name;
  stream.decoded = g_str_has_suffix(name, "/x-raw");
  gint value = 0;
  if (g_str_has_prefix(name, "video/")) {
    stream.major = MajorType::Video;
    if (gst_structure_get_int(structure, "width", &value)) stream.width = value;
    if (gst_structure_get_int(structure, "height", &value)) stream.height = value;
    gint num = 0;
    gint den = 1;
    if (gst_structure_get_fraction(structure, "framerate", &num, &den) && den > 0) {
      stream.framesPerSecond = double(num) / den;
    }
    // Without a pixel aspect the pixels are square.
    gint parN = 1;
    gint parD = 1;
    if (!gst_structure_get_fraction(structure, "pixel-aspect-ratio", &parN, &parD) || parN <= 0 || parD <= 0) {
      parN = parD = 1;
    }
    if (stream.width > 0 && stream.height > 0) {
      gint x = 0;
      gint y = 0;
      if (gst_util_fraction_multiply(stream.width, stream.height, parN, parD, &x, &y) && x > 0 && y > 0) {
        stream.aspectX = x;
        stream.aspectY = y;
      }
    }
  } else if (g_str_has_prefix(name, "audio/")) {
    stream.major = MajorType::Audio;
    if (gst_structure_get_int(structure, "channels", &value)) stream.channels = std::uint32_t(value);
    if (gst_structure_get_int(structure, "rate", &value)) stream.sampleRate = std::uint32_t(value);
  }
}

GstPadProbeReturn OnPrerollCaps(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
  auto* preroll = static_cast<Preroll*>(data);
  preroll->calls.load(std::memory_order_acquire);
  GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
  if (GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
    GstCaps* caps = nullptr;
    gst_event_parse_caps(event, &caps);
    DiscoveredStream stream;
    if (caps && !gst_caps_is_empty(caps)) ReadCaps(caps, stream);
    std::lock_guard lock(preroll->mutex);
    for (const auto& slot : preroll->slots) {
      if (slot->pad == pad) slot->stream = stream;
    }
  } else if (GST_EVENT_TYPE(event) == GST_EVENT_TAG) {
    GstTagList* tags = nullptr;
    gst_event_parse_tag(event, &tags);
    gchar* orientation = nullptr;
    if (tags && gst_tag_list_get_string(tags, GST_TAG_IMAGE_ORIENTATION, &orientation)) {
      const bool side = g_str_has_suffix(orientation, "-90") || g_str_has_suffix(orientation, "-270");
      const bool turned = !g_str_equal(orientation, "rotate-0");
      std::lock_guard lock(preroll->mutex);
      for (const auto& slot : preroll->slots) {
        if (slot->pad != pad) continue;
        slot->onItsSide = side;
        slot->turned = turned;
      }
      g_free(orientation);
    }
  }
  preroll->calls.fetch_add(1, std::memory_order_acq_rel);
  return GST_PAD_PROBE_OK;
}

// The stream time of the first buffer that reaches a sink: where the stream starts in the file.
GstPadProbeReturn OnPrerollBuffer(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
  auto* preroll = static_cast<Preroll*>(data);
  preroll->calls.load(std::memory_order_acquire);
  GstClockTime time = GST_CLOCK_TIME_NONE;
  const GstClockTime pts = GST_BUFFER_PTS(GST_PAD_PROBE_INFO_BUFFER(info));
  if (GstEvent* event = gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0)) {
    const GstSegment* segment = nullptr;
    gst_event_parse_segment(event, &segment);
    if (segment && segment->format == GST_FORMAT_TIME && GST_CLOCK_TIME_IS_VALID(pts))
      time = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, pts);
    gst_event_unref(event);
  }
  {
    std::lock_guard lock(preroll->mutex);
    for (const auto& slot : preroll->slots) {
      if (slot->pad == pad && !GST_CLOCK_TIME_IS_VALID(slot->first)) slot->first = time;
    }
  }
  preroll->calls.fetch_add(1, std::memory_order_acq_rel);
  return GST_CLOCK_TIME_IS_VALID(time) ? GST_PAD_PROBE_REMOVE : GST_PAD_PROBE_OK;
}

// A stream that no decoder takes: a picture or sound that would be lost.
void OnUnknownType(GstElement*, GstPad*, GstCaps* caps, gpointer data) {
  auto* preroll = static_cast<Preroll*>(data);
  preroll->calls.load(std::memory_order_acquire);
  const gchar* name = caps && !gst_caps_is_empty(caps) ? gst_structure_get_name(gst_caps_get_structure(caps, 0)) : "";
  if (g_str_has_prefix(name, "video/") || g_str_has_prefix(name, "audio/")) {
    std::lock_guard lock(preroll->mutex);
    if (preroll->undecodable.empty()) preroll->undecodable = name;
  }
  preroll->calls.fetch_add(1, std::memory_order_acq_rel);
}

// Whether the pipeline's demuxer is one of these.
bool HasDemuxer(GstElement* pipeline, std::initializer_list<const char*> names) {
  bool found = false;
  GstIterator* elements = gst_bin_iterate_recurse(GST_BIN(pipeline));
  GValue item = G_VALUE_INIT;
  while (!found && gst_iterator_next(elements, &item) == GST_ITERATOR_OK) {
    GstElementFactory* factory = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&item)));
    const gchar* name = factory ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : nullptr;
    for (const char* each : names) found = found || (name && g_str_equal(name, each));
    g_value_reset(&item);
  }
  g_value_unset(&item);
  gst_iterator_free(elements);
  return found;
}

// Whether every decoded stream has shown the stream time of its first buffer.
bool AllStarted(Preroll& preroll) {
  std::lock_guard lock(preroll.mutex);
  for (const auto& slot : preroll.slots) {
    if (slot->stream.major != MajorType::None && !GST_CLOCK_TIME_IS_VALID(slot->first)) return false;
  }
  return true;
}

void OnPrerollPad(GstElement*, GstPad* pad, gpointer data) {
  auto* preroll = static_cast<Preroll*>(data);
  preroll->calls.load(std::memory_order_acquire);
  if (GstElement* sink = gst_element_factory_make("fakesink", nullptr)) {
    g_object_set(sink, "sync", FALSE, "enable-last-sample", FALSE, nullptr);
    gst_bin_add(GST_BIN(preroll->pipeline), sink);
    GstPad* sinkPad = gst_element_get_static_pad(sink, "sink");
    {
      std::lock_guard lock(preroll->mutex);
      preroll->slots.push_back(std::make_unique<Slot>());
      preroll->slots.back()->pad = sinkPad;
    }
    gst_pad_add_probe(sinkPad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &OnPrerollCaps, preroll, nullptr);
    gst_pad_add_probe(sinkPad, GST_PAD_PROBE_TYPE_BUFFER, &OnPrerollBuffer, preroll, nullptr);
    gst_pad_link(pad, sinkPad);
    gst_object_unref(sinkPad);
    gst_element_sync_state_with_parent(sink);
  }
  preroll->calls.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace

namespace {

bool IsThreadedDecoder(GstElement* element) {
  GstElementFactory* factory = gst_element_get_factory(element);
  const gchar* name = factory ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : nullptr;
  return IsFrameDecoder(element) || (name && g_str_has_prefix(name, "avdec_") &&
                                     g_object_class_find_property(G_OBJECT_GET_CLASS(element), "max-threads"));
}

}  // namespace

void UseOneDecoderThread(GstBin*, GstBin*, GstElement* element, gpointer) {
  if (IsThreadedDecoder(element)) g_object_set(element, "max-threads", 1, nullptr);
}

DecoderThreads DecoderThreadsFor(std::int32_t width, std::int32_t height, unsigned cores) {
  constexpr std::int64_t kPixelsPerThread = 2 * 1920 * 1088;
  // What the handing decoders' threads may hold between them below 4K: four 1080p pictures. A
  // fourth thread at 1080p costs 9 MB and brings a decode-bound conversion (FLV) 5 % sooner.
  constexpr std::int64_t kSharedPixels = 4 * 1920 * 1088;
  const std::int64_t pixels = std::max<std::int64_t>(std::int64_t(std::max(width, 0)) * std::max(height, 0), 1);
  const std::int64_t large = (pixels + kPixelsPerThread - 1) / kPixelsPerThread;
  const std::int64_t most = std::max(cores, 1u);
  DecoderThreads threads;
  threads.handing = int(std::min(std::max(std::clamp<std::int64_t>(kSharedPixels / pixels, 2, 4), large), most));
  threads.copying = int(std::min(std::max<std::int64_t>(2, large), most));
  return threads;
}

void UseDecoderThreads(GstBin*, GstBin*, GstElement* element, gpointer data) {
  if (!IsThreadedDecoder(element)) return;
#if defined(__SANITIZE_THREAD__)
  (void)data;
  const int count = 1;
#else
  const auto& threads = *static_cast<const DecoderThreads*>(data);
  const int count = IsFrameDecoder(element) ? threads.handing : threads.copying;
#endif
  g_object_set(element, "max-threads", count, nullptr);
  if (g_object_class_find_property(G_OBJECT_GET_CLASS(element), "direct-rendering")) {
    g_object_set(element, "direct-rendering", FALSE, nullptr);
  }
}

namespace {

// Discover's own work, after it has started the framework.
Discovery DiscoverNow(const std::string& path) {
  Discovery found;
  const std::string uri = FileUri(path);
  if (path.empty() || uri.empty()) {
    found.error = "no file name";
    return found;
  }
  Preroll preroll;
  preroll.pipeline = gst_pipeline_new(nullptr);
  GstElement* source = gst_element_factory_make("uridecodebin", nullptr);
  if (!preroll.pipeline || !source) {
    found.error = "the GStreamer element uridecodebin is missing";
    if (source) gst_object_unref(source);
    if (preroll.pipeline) gst_object_unref(preroll.pipeline);
    return found;
  }
  g_object_set(source, "uri", uri.c_str(), nullptr);
  gst_bin_add(GST_BIN(preroll.pipeline), source);
  g_signal_connect(preroll.pipeline, "deep-element-added", G_CALLBACK(&UseOneDecoderThread), nullptr);
  g_signal_connect(source, "pad-added", G_CALLBACK(&OnPrerollPad), &preroll);
  g_signal_connect(source, "unknown-type", G_CALLBACK(&OnUnknownType), &preroll);
  preroll.calls.fetch_add(1, std::memory_order_acq_rel);

  GstStateChangeReturn state = gst_element_set_state(preroll.pipeline, GST_STATE_PAUSED);
  if (state == GST_STATE_CHANGE_ASYNC) state = gst_element_get_state(preroll.pipeline, nullptr, nullptr, kDiscoverTimeout);
  if (state == GST_STATE_CHANGE_SUCCESS || state == GST_STATE_CHANGE_NO_PREROLL) {
    gint64 duration = -1;
    if (gst_element_query_duration(preroll.pipeline, GST_FORMAT_TIME, &duration) && duration > 0) {
      found.duration = REFERENCE_TIME(duration / 100);
    }
  } else {
    // The first error on the bus says why.
    GstBus* bus = gst_element_get_bus(preroll.pipeline);
    if (GstMessage* message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
      GError* error = nullptr;
      gst_message_parse_error(message, &error, nullptr);
      found.error = error ? error->message : "";
      if (error) g_error_free(error);
      gst_message_unref(message);
    }
    gst_object_unref(bus);
    if (found.error.empty()) found.error = state == GST_STATE_CHANGE_ASYNC ? "no preroll in time" : "not media";
  }
  const bool prerolled = state == GST_STATE_CHANGE_SUCCESS || state == GST_STATE_CHANGE_NO_PREROLL;
  // MP4 and Matroska read their length from a header, counted from zero in front of a start
  // above it, rather than from the time stamps (transport, program streams).
  const bool headerTimeline = HasDemuxer(preroll.pipeline, {"qtdemux", "matroskademux"});
  // The program-stream demuxer finds a position by its clock references, which land well after
  // the time asked for in a file whose time stamps start late.
  found.seeksAccurately = !HasDemuxer(preroll.pipeline, {"mpegpsdemux"});
  // A stream behind an empty edit prerolls on a gap, before its first picture or sound: run on
  // until every stream has shown where it starts (or the file ends).
  if (prerolled && !AllStarted(preroll)) {
    gst_element_set_state(preroll.pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(preroll.pipeline);
    const gint64 deadline = g_get_monotonic_time() + gint64(kStartTimeout / GST_USECOND);
    while (!AllStarted(preroll) && g_get_monotonic_time() < deadline) {
      if (GstMessage* message =
              gst_bus_timed_pop_filtered(bus, 20 * GST_MSECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR))) {
        gst_message_unref(message);
        break;
      }
    }
    gst_object_unref(bus);
  }
  gst_element_set_state(preroll.pipeline, GST_STATE_NULL);
  preroll.calls.load(std::memory_order_acquire);
  {
    std::lock_guard lock(preroll.mutex);
    GstClockTime start = GST_CLOCK_TIME_NONE;
    for (const auto& slot : preroll.slots) {
      if (!prerolled || slot->stream.major == MajorType::None) continue;
      found.streams.push_back(slot->stream);
      found.streams.back().turned = slot->turned && slot->stream.major == MajorType::Video;
      // The branch turns such pictures upright: they are delivered at the displayed size.
      if (slot->onItsSide && slot->stream.major == MajorType::Video) {
        DiscoveredStream& shown = found.streams.back();
        std::swap(shown.width, shown.height);
        std::swap(shown.aspectX, shown.aspectY);
      }
      if (GST_CLOCK_TIME_IS_VALID(slot->first) && (!GST_CLOCK_TIME_IS_VALID(start) || slot->first < start))
        start = slot->first;
    }
    if (GST_CLOCK_TIME_IS_VALID(start)) found.start = REFERENCE_TIME(start / 100);
    // A container timeline (an edit list) counts its length from zero, in front of the start;
    // time stamps of a stream (transport, program) count it from the start already.
    if (headerTimeline && found.duration > found.start) found.duration -= found.start;
    if (!preroll.undecodable.empty()) {
      DiscoveredStream lost;
      lost.decoded = false;
      lost.codec = preroll.undecodable;
      found.streams.push_back(lost);
    }
  }
  gst_object_unref(preroll.pipeline);
  // A stream the framework cannot decode would come out black or silent: such a file is not
  // read here, so that the other back-end gets it.
  for (const DiscoveredStream& stream : found.streams) {
    if (stream.decoded) continue;
    found.error = "no decoder for the stream " + stream.codec;
    found.readable = false;
    return found;
  }
  found.readable = prerolled && !found.streams.empty();
  if (prerolled && found.streams.empty()) found.error = "no video or audio stream";
  return found;
}

// A file as it is on disk now: the same name, length and time of writing are taken for the same
// contents.
struct FileStamp {
  std::string uri;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type written;
  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(const std::string& path, const std::string& uri) {
  std::error_code error;
  FileStamp stamp;
  stamp.uri = uri;
  stamp.size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  stamp.written = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  return stamp;
}

// The last file found readable. A conversion reads the file's media information and then opens
// it again to decode it: the second preroll, decoders and all, would find the same.
struct LastFound {
  std::mutex mutex;
  std::optional<FileStamp> stamp;  // guarded by mutex
  Discovery found;                 // guarded by mutex
};

LastFound& Last() {
  static LastFound last;
  return last;
}

}  // namespace

Discovery Discover(const std::string& path) {
  EnsureGstreamer();
  const std::string uri = path.empty() ? std::string() : FileUri(path);
  const std::optional<FileStamp> stamp = uri.empty() ? std::nullopt : StampOf(path, uri);
  LastFound& last = Last();
  if (stamp) {
    std::lock_guard lock(last.mutex);
    if (last.stamp == stamp) return last.found;
  }
  Discovery found = DiscoverNow(path);
  // The preroll's pictures were freed into the memory arenas of its threads, which are gone and
  // which the conversion that follows does not use: their pages go back to the system.
  malloc_trim(0);
  // Read again after the preroll: a file written meanwhile is not taken for what was found.
  if (stamp && found.readable && StampOf(path, uri) == stamp) {
    std::lock_guard lock(last.mutex);
    last.stamp = stamp;
    last.found = found;
  }
  return found;
}

}  // namespace dshow
