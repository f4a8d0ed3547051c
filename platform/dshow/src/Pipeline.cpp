// Turning the graph model into a GStreamer pipeline, and the pipeline's streaming-side work:
// bus messages to graph events, decoded pads to branches, samples to in-place transforms.
#include "Pipeline.h"

#include <gst/audio/audio.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "BufferHandOver.h"
#include "Discovery.h"
#include "SourceFilter.h"
#include "win32/Log.h"
#include "win32/Threads.h"

namespace dshow {

namespace {

constexpr platform::Logger kPipelineLog("dshow");
constexpr GstClockTime kStateTimeout = 20 * GST_SECOND;
constexpr guint64 kStreamLead = 1 * GST_SECOND;

GstElement* Make(const char* factory) {
  GstElement* element = gst_element_factory_make(factory, nullptr);
  if (!element) kPipelineLog.printf("the GStreamer element %s is missing", factory);
  return element;
}

// GStreamer's names for the frame formats of the layout, whose bytes they match.
struct GstFrameFormat {
  framelayout::FrameFormat format;
  GstVideoFormat gstFormat;
  const char* name;
};
constexpr GstFrameFormat kGstFrameFormats[] = {
    {framelayout::kYUY2, GST_VIDEO_FORMAT_YUY2, "YUY2"},
    {framelayout::kRGB24, GST_VIDEO_FORMAT_BGR, "BGR"},    // bytes B, G, R as in a bitmap
    {framelayout::kRGB32, GST_VIDEO_FORMAT_BGRx, "BGRx"},  // bytes B, G, R, unused
    {framelayout::kYV12, GST_VIDEO_FORMAT_YV12, "YV12"},
    {framelayout::kIYUV, GST_VIDEO_FORMAT_I420, "I420"},
};

const char* GstVideoFormatName(SubType subtype) {
  const int format = FrameFormatOf(subtype);
  for (const GstFrameFormat& row : kGstFrameFormats)
    if (row.format == format) return row.name;
  return nullptr;
}

// The layout's format code of a GStreamer format; 0 for one outside the layout.
int FrameFormatOfGst(GstVideoFormat gstFormat) {
  for (const GstFrameFormat& row : kGstFrameFormats)
    if (row.gstFormat == gstFormat) return row.format;
  return 0;
}

// Whether a sound server listens: its client library starts threads as soon as it is asked, so
// it is only asked when its socket is there.
bool SoundServerListens() {
  if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  return runtime && *runtime && std::filesystem::exists(std::string(runtime) + "/pulse/native", error);
}

// One plane of the project's frame layout and where its rows come from.
struct PlaneCopy {
  const std::uint8_t* source;
  int stride;
  int rowBytes;
  int rows;
  enum class Samples { Bytes, Luma, Chroma, LumaChroma } samples = Samples::Bytes;
};

// Full-range (JPEG) codes to the limited range that the frame formats carry, as the built-in
// decoder delivers them: luma 0..255 to 16..235, chroma 0..255 around 128 to 16..240.
struct RangeTables {
  std::uint8_t luma[256];
  std::uint8_t chroma[256];
  RangeTables() {
    for (int code = 0; code < 256; ++code) {
      luma[code] = std::uint8_t(16 + (code * 219 + 127) / 255);
      chroma[code] = std::uint8_t(128 + ((code - 128) * 224 + (code >= 128 ? 127 : -127)) / 255);
    }
  }
};

const RangeTables& LimitedRange() {
  static const RangeTables tables;
  return tables;
}

void CopyRow(std::uint8_t* out, const std::uint8_t* in, int bytes, PlaneCopy::Samples samples) {
  const RangeTables& range = LimitedRange();
  switch (samples) {
    case PlaneCopy::Samples::Bytes: std::memcpy(out, in, size_t(bytes)); break;
    case PlaneCopy::Samples::Luma:
      for (int i = 0; i < bytes; ++i) out[i] = range.luma[in[i]];
      break;
    case PlaneCopy::Samples::Chroma:
      for (int i = 0; i < bytes; ++i) out[i] = range.chroma[in[i]];
      break;
    case PlaneCopy::Samples::LumaChroma:  // YUY2: Y U Y V
      for (int i = 0; i < bytes; ++i) out[i] = (i & 1) ? range.chroma[in[i]] : range.luma[in[i]];
      break;
  }
}

}  // namespace

Pipeline::Pipeline(FilterGraph& graph) : graph_(graph) { EnsureGstreamer(); }

Pipeline::~Pipeline() {
  if (pipeline_) {
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    // The streaming threads are joined; take over what they did before anything is freed.
    for (const auto& tap : taps_) tap->calls.load(std::memory_order_acquire);
    handlerCalls_.load(std::memory_order_acquire);
    std::lock_guard lock(branchMutex_);
    GstBus* bus = gst_element_get_bus(pipeline_);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
  }
  for (Branch& branch : branches_) {
    if (branch.head) gst_object_unref(branch.head);
  }
  for (const StreamQueue& queue : streamQueues_) gst_object_unref(queue.element);
  if (pipeline_) gst_object_unref(pipeline_);
}

HRESULT Pipeline::Build() {
  SourceFilter* source = nullptr;
  for (BaseFilter* filter : graph_.EnumFilters()) {
    if (filter->Role() == FilterRole::Source) source = static_cast<SourceFilter*>(filter);
  }
  if (!source) return VFW_E_NOT_FOUND;
  const std::string uri = FileUri(source->Path());
  pipeline_ = gst_pipeline_new(nullptr);
  source_ = Make("uridecodebin");
  if (!pipeline_ || !source_ || uri.empty()) {
    if (source_) gst_object_unref(source_);
    source_ = nullptr;
    return E_FAIL;
  }
  g_object_set(source_, "uri", uri.c_str(), nullptr);
  gst_bin_add(GST_BIN(pipeline_), source_);
  if (!graph_.HasClock()) gst_pipeline_use_clock(GST_PIPELINE(pipeline_), nullptr);
  GstBus* bus = gst_element_get_bus(pipeline_);
  gst_bus_set_sync_handler(bus, &Pipeline::OnBusMessage, this, nullptr);
  gst_object_unref(bus);

  for (Pin* pin : source->EnumPins()) {
    if (!pin->ConnectedTo()) continue;
    AM_MEDIA_TYPE type;
    pin->ConnectionMediaType(type);
    if (type.majortype == MajorType::Video) {
      decoderThreads_ = DecoderThreadsFor(type.video.width, type.video.height, platform::UsableProcessors());
    }
    const HRESULT result = BuildBranch(*pin, type.majortype);
    if (FAILED(result)) return result;
  }
  g_signal_connect(pipeline_, "deep-element-added", G_CALLBACK(&UseDecoderThreads), &decoderThreads_);
  g_signal_connect(pipeline_, "deep-element-added", G_CALLBACK(&Pipeline::OnElementAdded), this);
  g_signal_connect(source_, "pad-added", G_CALLBACK(&Pipeline::OnPadAdded), this);
  g_signal_connect(source_, "no-more-pads", G_CALLBACK(&Pipeline::OnNoMorePads), this);
  for (const auto& tap : taps_) tap->ready.store(true, std::memory_order_release);
  built_.store(true, std::memory_order_release);
  return S_OK;
}

HRESULT Pipeline::BuildBranch(Pin& sourcePin, MajorType major) {
  std::vector<GstElement*> chain;
  // One picture or sound buffer between the decoder and the rest of the branch: conversion,
  // turning and the transforms (a conversion's encoders) run on a thread of their own while the
  // decoder goes on with the next one. The job queues a few pictures of its own behind the
  // grabber, so more here would only hold more 1080p pictures (3 MB each).
  GstElement* queue = Make("queue");
  if (!queue) return E_FAIL;
  g_object_set(queue, "max-size-buffers", 1u, "max-size-bytes", 0u, "max-size-time", guint64(0), nullptr);
  chain.push_back(queue);
  for (Pin* output = &sourcePin; output && output->ConnectedTo();) {
    Pin* input = output->ConnectedTo();
    AM_MEDIA_TYPE type;
    output->ConnectionMediaType(type);
    // What leaves an in-place transform is what it was given, converted already.
    if (output->Filter().Role() != FilterRole::TransInPlace && !AddConverter(type, chain)) return E_FAIL;
    std::shared_ptr<BaseFilter> filter = graph_.Find(input->Filter());
    if (!filter || !AddFilterElements(filter, major, chain)) return E_FAIL;
    output = nullptr;
    for (Pin* pin : filter->EnumPins()) {
      if (pin->QueryDirection() == PINDIR_OUTPUT) {
        output = pin;
        break;
      }
    }
    // A transform whose output leads nowhere still needs a sink for its data.
    if (output && !output->ConnectedTo()) {
      GstElement* sink = MakeSink(false);
      if (!sink) return E_FAIL;
      chain.push_back(sink);
    }
  }
  if (chain.size() == 1) {  // nothing after the queue
    gst_object_unref(queue);
    return S_OK;
  }
  for (GstElement* element : chain) gst_bin_add(GST_BIN(pipeline_), element);
  for (size_t i = 1; i < chain.size(); ++i) {
    if (!gst_element_link(chain[i - 1], chain[i])) {
      kPipelineLog.printf("%s: a branch of the graph cannot be linked", graph_.SourcePath().c_str());
      return VFW_E_CANNOT_CONNECT;
    }
  }
  Branch branch;
  branch.major = major;
  branch.head = gst_element_get_static_pad(chain.front(), "sink");
  std::lock_guard lock(branchMutex_);
  branches_.push_back(branch);
  return S_OK;
}

bool Pipeline::AddConverter(const AM_MEDIA_TYPE& type, std::vector<GstElement*>& chain) {
  GstCaps* caps = nullptr;
  if (const char* format = GstVideoFormatName(type.subtype)) {
    // Pictures go upright (a phone's rotation tag), converted first into a format the turn takes.
    // Only a tagged file gets the turn: it copies every picture even when it leaves it as it is.
    GstElement* convert = Make("videoconvert");
    if (!convert) return false;
    chain.push_back(convert);
    if (graph_.videoTurned_) {
      GstElement* turn = Make("videoflip");
      GstElement* after = Make("videoconvert");
      if (!turn || !after) {
        for (GstElement* element : {turn, after}) {
          if (element) gst_object_unref(element);
        }
        return false;
      }
      gst_util_set_object_arg(G_OBJECT(turn), "video-direction", "auto");
      chain.insert(chain.end(), {turn, after});
    }
    caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, format, nullptr);
  } else if (type.subtype == SubType::PCM) {
    GstElement* convert = Make("audioconvert");
    GstElement* resample = Make("audioresample");
    if (!convert || !resample) return false;
    // Rounded as the built-in back-end rounds, without the noise the converter adds by default:
    // both back-ends hand on the same samples.
    gst_util_set_object_arg(G_OBJECT(convert), "dithering", "none");
    chain.push_back(convert);
    chain.push_back(resample);
    caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING,
                               "interleaved", nullptr);
    if (type.audio.channels) gst_caps_set_simple(caps, "channels", G_TYPE_INT, int(type.audio.channels), nullptr);
    if (type.audio.samplesPerSec) {
      gst_caps_set_simple(caps, "rate", G_TYPE_INT, int(type.audio.samplesPerSec), nullptr);
    }
  } else {
    return true;  // the decoder's own type passes as it is
  }
  GstElement* filter = Make("capsfilter");
  if (!filter) {
    gst_caps_unref(caps);
    return false;
  }
  g_object_set(filter, "caps", caps, nullptr);
  gst_caps_unref(caps);
  chain.push_back(filter);
  return true;
}

GstElement* Pipeline::MakeSink(bool paced) {
  GstElement* sink = Make("fakesink");
  if (sink) g_object_set(sink, "sync", paced && graph_.HasClock() ? TRUE : FALSE, "enable-last-sample", FALSE, nullptr);
  return sink;
}

GstElement* Pipeline::MakeAudioSink() {
  if (graph_.HasClock()) {
    // The first sound output that opens; without any, a sink that keeps real time all the same.
    for (const char* factory : {"pulsesink", "alsasink"}) {
      if (std::strcmp(factory, "pulsesink") == 0 && !SoundServerListens()) continue;
      GstElement* sink = gst_element_factory_make(factory, nullptr);
      if (!sink) continue;
      if (gst_element_set_state(sink, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS) {
        gst_element_set_state(sink, GST_STATE_NULL);
        return sink;
      }
      gst_element_set_state(sink, GST_STATE_NULL);
      gst_object_unref(sink);
    }
    kPipelineLog("no sound output opens: the audio renderer only keeps time");
  }
  return MakeSink(true);
}

bool Pipeline::AddFilterElements(const std::shared_ptr<BaseFilter>& filter, MajorType major,
                                 std::vector<GstElement*>& chain) {
  switch (filter->Role()) {
    case FilterRole::Source:
      return false;
    case FilterRole::VideoRenderer:
    case FilterRole::NullRenderer: {
      GstElement* sink = MakeSink(true);
      if (!sink) return false;
      chain.push_back(sink);
      return true;
    }
    case FilterRole::AudioRenderer: {
      GstElement* convert = Make("audioconvert");
      GstElement* resample = Make("audioresample");
      GstElement* sink = MakeAudioSink();
      if (!convert || !resample || !sink) return false;
      chain.insert(chain.end(), {convert, resample, sink});
      return true;
    }
    case FilterRole::TransInPlace: {
      GstElement* element = Make("identity");
      if (!element) return false;
      g_object_set(element, "silent", TRUE, nullptr);
      auto tap = std::make_unique<Tap>();
      tap->owner = this;
      tap->keep = filter;
      tap->filter = static_cast<TransInPlaceFilter*>(filter.get());
      tap->element = element;
      tap->video = major == MajorType::Video;
      gst_segment_init(&tap->segment, GST_FORMAT_TIME);
      gst_video_info_init(&tap->info);
      GstPad* pad = gst_element_get_static_pad(element, "sink");
      gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                        &Pipeline::OnProbe, tap.get(), nullptr);
      if (tap->video) {
        gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM | GST_PAD_PROBE_TYPE_PUSH),
                          &Pipeline::OnAllocationQuery, nullptr, nullptr);
      }
      gst_object_unref(pad);
      taps_.push_back(std::move(tap));
      chain.push_back(element);
      return true;
    }
  }
  return false;
}

HRESULT Pipeline::SetState(FILTER_STATE state) {
  const GstState target = state == State_Running ? GST_STATE_PLAYING
                          : state == State_Paused ? GST_STATE_PAUSED
                                                  : GST_STATE_NULL;
  BoundStreamLead(state == State_Running && !graph_.HasClock());
  GstStateChangeReturn result = gst_element_set_state(pipeline_, target);
  if (result == GST_STATE_CHANGE_ASYNC && state == State_Paused) {
    result = gst_element_get_state(pipeline_, nullptr, nullptr, kStateTimeout);
    if (result == GST_STATE_CHANGE_ASYNC) {
      kPipelineLog.printf("%s: the pipeline did not preroll in time", graph_.SourcePath().c_str());
      return VFW_E_TIMEOUT;
    }
  }
  return result == GST_STATE_CHANGE_FAILURE ? E_FAIL : S_OK;
}

HRESULT Pipeline::Seek(REFERENCE_TIME start, REFERENCE_TIME stop) {
  // Accurate: the decoders drop what lies before the start, so a range begins where it was
  // asked to, as with the built-in decoder.
  const auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
  const REFERENCE_TIME origin = graph_.origin_;
  Keep(start, stop);
  if (!gst_element_seek(pipeline_, 1.0, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, gint64(start + origin) * 100,
                        stop >= 0 ? GST_SEEK_TYPE_SET : GST_SEEK_TYPE_NONE, stop >= 0 ? gint64(stop + origin) * 100 : -1)) {
    kPipelineLog.printf("%s: the pipeline refused a seek", graph_.SourcePath().c_str());
    return E_FAIL;
  }
  GstState current = GST_STATE_NULL;
  if (gst_element_get_state(pipeline_, &current, nullptr, kStateTimeout) == GST_STATE_CHANGE_FAILURE) return E_FAIL;
  return S_OK;
}

bool Pipeline::Position(REFERENCE_TIME& position) const {
  gint64 nanoseconds = 0;
  if (!gst_element_query_position(pipeline_, GST_FORMAT_TIME, &nanoseconds) || nanoseconds < 0) return false;
  position = std::max<REFERENCE_TIME>(REFERENCE_TIME(nanoseconds / 100) - graph_.origin_, 0);
  return true;
}

GstBusSyncReply Pipeline::OnBusMessage(GstBus*, GstMessage* message, gpointer data) {
  auto* self = static_cast<Pipeline*>(data);
  self->built_.load(std::memory_order_acquire);
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
      self->graph_.NotifyEvent(EC_COMPLETE);
      break;
    case GST_MESSAGE_ERROR: {
      GError* error = nullptr;
      gchar* debug = nullptr;
      gst_message_parse_error(message, &error, &debug);
      const bool fromSink = GST_IS_ELEMENT(GST_MESSAGE_SRC(message)) &&
                            GST_OBJECT_FLAG_IS_SET(GST_MESSAGE_SRC(message), GST_ELEMENT_FLAG_SINK);
      const bool deviceLost = fromSink && error && error->domain == GST_RESOURCE_ERROR;
      kPipelineLog.printf("%s: %s", self->graph_.SourcePath().c_str(), error ? error->message : "pipeline error");
      if (error) g_error_free(error);
      g_free(debug);
      if (!self->errorReported_.exchange(true)) self->graph_.NotifyEvent(deviceLost ? EC_DEVICE_LOST : EC_ERRORABORT);
      break;
    }
    default:
      break;
  }
  self->handlerCalls_.fetch_add(1, std::memory_order_acq_rel);
  return GST_BUS_DROP;
}

void Pipeline::OnPadAdded(GstElement*, GstPad* pad, gpointer data) {
  auto* self = static_cast<Pipeline*>(data);
  self->built_.load(std::memory_order_acquire);
  GstCaps* caps = gst_pad_get_current_caps(pad);
  if (!caps) caps = gst_pad_query_caps(pad, nullptr);
  const gchar* name = caps && !gst_caps_is_empty(caps) ? gst_structure_get_name(gst_caps_get_structure(caps, 0)) : "";
  const MajorType major = g_str_has_prefix(name, "video/")   ? MajorType::Video
                          : g_str_has_prefix(name, "audio/") ? MajorType::Audio
                                                             : MajorType::None;
  if (caps) gst_caps_unref(caps);
  {
    std::lock_guard lock(self->branchMutex_);
    for (Branch& branch : self->branches_) {
      if (branch.major != major || branch.linked) continue;
      branch.linked = true;
      if (gst_pad_link(pad, branch.head) != GST_PAD_LINK_OK) {
        kPipelineLog.printf("%s: a decoded stream cannot reach its branch", self->graph_.SourcePath().c_str());
      }
      self->handlerCalls_.fetch_add(1, std::memory_order_acq_rel);
      return;
    }
  }
  // Streams the graph does not render are decoded into nothing, so that they do not stall.
  if (GstElement* sink = gst_element_factory_make("fakesink", nullptr)) {
    g_object_set(sink, "sync", FALSE, "async", FALSE, "enable-last-sample", FALSE, nullptr);
    gst_bin_add(GST_BIN(self->pipeline_), sink);
    gst_element_sync_state_with_parent(sink);
    GstPad* sinkPad = gst_element_get_static_pad(sink, "sink");
    gst_pad_link(pad, sinkPad);
    gst_object_unref(sinkPad);
  }
  self->handlerCalls_.fetch_add(1, std::memory_order_acq_rel);
}

void Pipeline::OnNoMorePads(GstElement*, gpointer data) {
  auto* self = static_cast<Pipeline*>(data);
  self->built_.load(std::memory_order_acquire);
  std::lock_guard lock(self->branchMutex_);
  for (Branch& branch : self->branches_) {
    if (branch.linked) continue;
    // A branch that no stream reaches ends at once, so that preroll and end of stream still come.
    branch.linked = true;
    gst_pad_send_event(branch.head, gst_event_new_stream_start("unused"));
    GstSegment segment;
    gst_segment_init(&segment, GST_FORMAT_TIME);
    gst_pad_send_event(branch.head, gst_event_new_segment(&segment));
    gst_pad_send_event(branch.head, gst_event_new_eos());
  }
  self->handlerCalls_.fetch_add(1, std::memory_order_acq_rel);
}

void Pipeline::OnElementAdded(GstBin*, GstBin*, GstElement* element, gpointer data) {
  auto* self = static_cast<Pipeline*>(data);
  self->built_.load(std::memory_order_acquire);
  GstElementFactory* factory = gst_element_get_factory(element);
  if (factory && g_str_equal(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "multiqueue")) {
    std::lock_guard lock(self->branchMutex_);
    self->streamQueues_.push_back({GST_ELEMENT(gst_object_ref(element)), 0});
  }
  self->handlerCalls_.fetch_add(1, std::memory_order_acq_rel);
}

void Pipeline::BoundStreamLead(bool bounded) {
  // The decoding bin lets the queue of a slower stream (pictures) grow without end while a faster
  // one (sound) runs empty: a conversion then decodes sound ten seconds ahead, and that sound,
  // the pictures queued meanwhile and what the muxer holds back to interleave them take memory.
  // The bound only holds while a conversion runs, where nothing waits for the other stream:
  // a preroll or a paced preview of a file that stores one stream far ahead of the other needs
  // the queues to grow.
  std::lock_guard lock(branchMutex_);
  if (bounded == leadBounded_) return;
  leadBounded_ = bounded;
  for (StreamQueue& queue : streamQueues_) {
    if (bounded) g_object_get(queue.element, "max-size-time", &queue.ownLimit, nullptr);
    const guint64 limit = bounded && (queue.ownLimit == 0 || queue.ownLimit > kStreamLead) ? kStreamLead : queue.ownLimit;
    g_object_set(queue.element, "max-size-time", limit, nullptr);
  }
}

GstPadProbeReturn Pipeline::OnAllocationQuery(GstPad*, GstPadProbeInfo* info, gpointer) {
  GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
  if (GST_QUERY_TYPE(query) != GST_QUERY_ALLOCATION) return GST_PAD_PROBE_OK;
  // The tap reads pictures through their strides, so a decoder may hand over the pictures it
  // decoded into, padding and all, instead of copying each one into a tight buffer first.
  gst_query_add_allocation_meta(query, GST_VIDEO_META_API_TYPE, nullptr);
  return GST_PAD_PROBE_HANDLED;
}

GstPadProbeReturn Pipeline::OnProbe(GstPad*, GstPadProbeInfo* info, gpointer data) {
  Tap& tap = *static_cast<Tap*>(data);
  if (!tap.ready.load(std::memory_order_acquire)) return GST_PAD_PROBE_OK;
  tap.calls.load(std::memory_order_acquire);  // what an earlier call on another thread left
  GstPadProbeReturn result = GST_PAD_PROBE_OK;
  if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
      gst_event_copy_segment(event, &tap.segment);
    } else if (GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
      GstCaps* caps = nullptr;
      gst_event_parse_caps(event, &caps);
      if (tap.video) {
        tap.haveInfo = caps && gst_video_info_from_caps(&tap.info, caps);
      } else {
        GstAudioInfo audio;
        tap.bytesPerFrame = caps && gst_audio_info_from_caps(&audio, caps) ? GST_AUDIO_INFO_BPF(&audio) : 0;
      }
    }
  } else if (tap.failed) {
    result = GST_PAD_PROBE_DROP;
  } else if (tap.owner->armed_) {
    result = Deliver(tap, GST_PAD_PROBE_INFO_BUFFER(info));
  }
  tap.calls.fetch_add(1, std::memory_order_acq_rel);
  return result;
}

GstPadProbeReturn Pipeline::Deliver(Tap& tap, GstBuffer* buffer) {
  // Times are the position in the file: the stream time of each time stamp.
  bool hasTime = false;
  REFERENCE_TIME cutStop = -1;  // sound that runs past the range ends here
  REFERENCE_TIME start = 0;
  REFERENCE_TIME stop = 0;
  const GstClockTime pts = GST_BUFFER_PTS(buffer);
  if (GST_CLOCK_TIME_IS_VALID(pts) && tap.segment.format == GST_FORMAT_TIME) {
    const guint64 streamStart = gst_segment_to_stream_time(&tap.segment, GST_FORMAT_TIME, pts);
    if (!GST_CLOCK_TIME_IS_VALID(streamStart)) return GST_PAD_PROBE_OK;  // outside the segment
    GstClockTime duration = GST_BUFFER_DURATION(buffer);
    if (!GST_CLOCK_TIME_IS_VALID(duration) && tap.video && tap.haveInfo && GST_VIDEO_INFO_FPS_N(&tap.info) > 0) {
      duration = gst_util_uint64_scale(GST_SECOND, GST_VIDEO_INFO_FPS_D(&tap.info), GST_VIDEO_INFO_FPS_N(&tap.info));
    }
    hasTime = true;
    // Counted from the file's first time stamp, as the position in the file.
    start = REFERENCE_TIME(streamStart / 100) - tap.owner->graph_.origin_;
    stop = GST_CLOCK_TIME_IS_VALID(duration) ? start + REFERENCE_TIME(duration / 100) : start;
    // A decoder clips the picture that a range starts in to the range: it keeps its own start,
    // so that it is not taken for the next picture.
    if (tap.video && tap.haveInfo && GST_VIDEO_INFO_FPS_N(&tap.info) > 0 && pts == tap.segment.start) {
      const REFERENCE_TIME whole = REFERENCE_TIME(
          gst_util_uint64_scale(kUnitsPerSecond, GST_VIDEO_INFO_FPS_D(&tap.info), GST_VIDEO_INFO_FPS_N(&tap.info)));
      if (stop > start && stop - start < whole) start = stop - whole;
    }
    const REFERENCE_TIME keepStart = tap.owner->keepStart_;
    const REFERENCE_TIME keepStop = tap.owner->keepStop_;
    if (stop > start ? stop <= keepStart : start < keepStart) return GST_PAD_PROBE_OK;  // before the range
    if (keepStop >= 0 && start >= keepStop) return GST_PAD_PROBE_OK;  // after it
    if (keepStop >= 0 && stop > keepStop && !tap.video) cutStop = keepStop;
  }

  HRESULT result = S_OK;
  if (tap.video) {
    if (!tap.haveInfo) return GST_PAD_PROBE_OK;
    const BufferHandOver handOver;  // until the filter has read the picture
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &tap.info, buffer, GST_MAP_READ)) return GST_PAD_PROBE_OK;
    const int width = GST_VIDEO_FRAME_WIDTH(&frame);
    const int height = GST_VIDEO_FRAME_HEIGHT(&frame);
    const GstVideoFormat format = GST_VIDEO_FRAME_FORMAT(&frame);
    const auto plane = [&](int index) { return static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, index)); };
    const auto stride = [&](int index) { return GST_VIDEO_FRAME_PLANE_STRIDE(&frame, index); };
    std::vector<PlaneCopy> planes;
    const int layoutFormat = FrameFormatOfGst(format);
    const bool bottomUp = framelayout::IsBottomUp(layoutFormat);
    const int rowBytes = int(framelayout::RowBytes(layoutFormat, width));
    if (framelayout::IsPlanar(layoutFormat)) {
      // GStreamer numbers the planes in memory order, which is the layout's storage order.
      const int chromaWidth = int(framelayout::ChromaWidth(width));
      const int chromaHeight = int(framelayout::ChromaHeight(height));
      planes = {{plane(0), stride(0), rowBytes, height},
                {plane(1), stride(1), chromaWidth, chromaHeight},
                {plane(2), stride(2), chromaWidth, chromaHeight}};
    } else if (layoutFormat != 0) {
      planes = {{plane(0), stride(0), rowBytes, height}};
    } else {
      planes = {{plane(0), stride(0), int(GST_VIDEO_FRAME_SIZE(&frame)), 1}};
    }
    // YUV in full range is brought to the limited range on the way.
    const bool fullRange = GST_VIDEO_INFO_IS_YUV(&tap.info) &&
                           GST_VIDEO_INFO_COLORIMETRY(&tap.info).range == GST_VIDEO_COLOR_RANGE_0_255;
    if (fullRange && format == GST_VIDEO_FORMAT_YUY2) {
      planes[0].samples = PlaneCopy::Samples::LumaChroma;
    } else if (fullRange && planes.size() == 3) {
      planes[0].samples = PlaneCopy::Samples::Luma;
      planes[1].samples = planes[2].samples = PlaneCopy::Samples::Chroma;
    }
    // Tight and in order already: the frame goes as it is; otherwise it is repacked.
    bool tight = !bottomUp && !(fullRange && planes.front().samples != PlaneCopy::Samples::Bytes);
    size_t total = 0;
    for (const PlaneCopy& each : planes) {
      tight = tight && (each.stride == each.rowBytes || each.rows == 1) && each.source == planes[0].source + total;
      total += size_t(each.rowBytes) * size_t(each.rows);
    }
    std::uint8_t* data = nullptr;
    if (tight) {
      data = const_cast<std::uint8_t*>(planes[0].source);
    } else {
      tap.scratch.resize(total);
      std::uint8_t* out = tap.scratch.data();
      for (const PlaneCopy& each : planes) {
        for (int row = 0; row < each.rows; ++row) {
          const int from = bottomUp ? each.rows - 1 - row : row;
          CopyRow(out, each.source + size_t(from) * size_t(each.stride), each.rowBytes, each.samples);
          out += each.rowBytes;
        }
      }
      data = tap.scratch.data();
    }
    MediaSample sample(data, std::int32_t(total), start, stop, hasTime);
    result = tap.filter->Receive(sample);
    gst_video_frame_unmap(&frame);
  } else {
    const BufferHandOver handOver;  // until the filter has read the sound
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return GST_PAD_PROBE_OK;
    std::int32_t length = std::int32_t(map.size);
    if (cutStop >= 0 && tap.bytesPerFrame > 0) {
      const std::int64_t frames = std::int64_t(map.size) / tap.bytesPerFrame;
      const std::int64_t kept = frames * (cutStop - start) / (stop - start);
      length = std::int32_t(kept * tap.bytesPerFrame);
      stop = cutStop;
    }
    MediaSample sample(map.data, length, start, stop, hasTime);
    result = length > 0 ? tap.filter->Receive(sample) : S_OK;
    gst_buffer_unmap(buffer, &map);
  }
  if (SUCCEEDED(result)) return GST_PAD_PROBE_OK;
  // A refused sample ends the run: the error reaches the graph's events through the bus.
  tap.failed = true;
  GST_ELEMENT_ERROR(tap.element, STREAM, FAILED, ("a sample was refused by %s", tap.filter->ObjectName().c_str()),
                    (nullptr));
  return GST_PAD_PROBE_DROP;
}

}  // namespace dshow
