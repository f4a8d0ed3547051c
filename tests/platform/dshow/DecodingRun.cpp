// The decoder tests' pipeline: uridecodebin into fakesinks.
#include "DecodingRun.h"

#include <gst/video/video.h>

#include <atomic>
#include <mutex>
#include <initializer_list>

#include "FrameDecoder.h"

namespace dshowtest {

namespace {

// What the streaming threads see. GStreamer starts its threads through GLib, whose ordering the
// thread sanitizer cannot see: ready publishes the run to the handlers, calls hands what they did
// back to the test's thread.
struct Shared {
  std::atomic<bool> ready{false};
  std::atomic<unsigned> calls{0};
  // Guards the run's lists and caps, which the handlers fill from streaming threads while the
  // pipeline plays.
  std::mutex mutex;
  // Options and run belong to Decode's caller and are only borrowed here.
  const DecodingOptions* options = nullptr;
  DecodingRun* run = nullptr;
  // Set for the decoding bin alone, where OnPadAdded needs it to add further sinks; borrowed,
  // Decode releases it.
  GstElement* pipeline = nullptr;
  GstElement* sink = nullptr;  // where the kept streams go
};

// Runs for elements added at any depth, so it sees the decoders that the bin creates inside
// itself. The thread count is set here, as the element joins, before it has a stream to decode. A
// negative count leaves the element's own setting.
void OnElementAdded(GstBin*, GstBin*, GstElement* element, gpointer data) {
  auto& shared = *static_cast<Shared*>(data);
  shared.ready.load(std::memory_order_acquire);
  GstElementFactory* factory = gst_element_get_factory(element);
  {
    std::lock_guard lock(shared.mutex);
    if (factory) shared.run->factories.emplace_back(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)));
    if (shared.options->threads >= 0 && dshow::IsFrameDecoder(element))
      g_object_set(element, "max-threads", shared.options->threads, nullptr);
  }
  shared.calls.fetch_add(1, std::memory_order_acq_rel);
}

// Takes a reference to each buffer, so that it outlives the pipeline; DecodingRun's destructor
// gives them back. The caps are pushed even when null, which keeps bufferCaps and buffers in step
// index by index.
void OnHandoff(GstElement*, GstBuffer* buffer, GstPad* pad, gpointer data) {
  auto& shared = *static_cast<Shared*>(data);
  shared.ready.load(std::memory_order_acquire);
  {
    std::lock_guard lock(shared.mutex);
    shared.run->bufferCaps.push_back(gst_pad_get_current_caps(pad));
    // The run's caps are the first that are not null, with a reference of their own beside the one
    // in the list.
    if (!shared.run->caps && shared.run->bufferCaps.back()) shared.run->caps = gst_caps_ref(shared.run->bufferCaps.back());
    shared.run->buffers.push_back(gst_buffer_ref(buffer));
  }
  shared.calls.fetch_add(1, std::memory_order_acq_rel);
}

// Answers the allocation query in the sink's place, saying that video meta is understood, so
// upstream may hand on planes with their own strides. Other queries pass through to the sink.
GstPadProbeReturn AnswerStrides(GstPad*, GstPadProbeInfo* info, gpointer) {
  GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
  if (GST_QUERY_TYPE(query) != GST_QUERY_ALLOCATION) return GST_PAD_PROBE_OK;
  gst_query_add_allocation_meta(query, GST_VIDEO_META_API_TYPE, nullptr);
  return GST_PAD_PROBE_HANDLED;
}

// Links a new stream of the decoding bin. The first one of the wanted kind goes to the kept sink;
// a stream of another kind, without caps, or after that sink is taken gets a fakesink of its own,
// because data pushed into an unlinked pad can end the pipeline with an error.
void OnPadAdded(GstElement*, GstPad* pad, gpointer data) {
  auto& shared = *static_cast<Shared*>(data);
  shared.ready.load(std::memory_order_acquire);
  GstCaps* caps = gst_pad_get_current_caps(pad);
  const bool kept = caps && g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps, 0)), shared.options->kind);
  if (caps) gst_caps_unref(caps);
  GstElement* sink = shared.sink;
  GstPad* sinkPad = gst_element_get_static_pad(sink, "sink");
  if (!kept || gst_pad_is_linked(sinkPad)) {
    gst_object_unref(sinkPad);
    sink = gst_element_factory_make("fakesink", nullptr);
    // A sink that joins late must not make the pipeline wait for its preroll, hence async off;
    // sync off lets buffers through without waiting for the clock.
    g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
    gst_bin_add(GST_BIN(shared.pipeline), sink);
    // The pipeline is already changing state, and an added element does not follow by itself.
    gst_element_sync_state_with_parent(sink);
    sinkPad = gst_element_get_static_pad(sink, "sink");
  }
  gst_pad_link(pad, sinkPad);
  gst_object_unref(sinkPad);
  shared.calls.fetch_add(1, std::memory_order_acq_rel);
}

// The pipeline the options describe, its sink's handoffs connected; null when it cannot be made.
GstElement* MakePipeline(const std::string& path, const DecodingOptions& options, Shared& shared) {
  // A chain is built as written: kind, sinkCaps, stridesRead and threads play no part in it.
  if (options.chain) {
    std::string description = options.chain;
    // The description must contain "%s", or replace throws. The quotes keep a path with spaces in
    // one piece for the parser.
    description.replace(description.find("%s"), 2, "\"" + path + "\"");
    GstElement* pipeline = gst_parse_launch(description.c_str(), nullptr);
    GstElement* sink = pipeline ? gst_bin_get_by_name(GST_BIN(pipeline), "sink") : nullptr;
    if (!sink) {
      if (pipeline) gst_object_unref(pipeline);
      return nullptr;
    }
    g_object_set(sink, "sync", FALSE, "signal-handoffs", TRUE, nullptr);
    g_signal_connect(sink, "handoff", G_CALLBACK(&OnHandoff), &shared);
    gst_object_unref(sink);
    // The parser has already added the elements, too early for a signal to report them, so their
    // factories are listed here. The walk covers the top level of the pipeline.
    GstIterator* elements = gst_bin_iterate_elements(GST_BIN(pipeline));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(elements, &item) == GST_ITERATOR_OK) {
      if (GstElementFactory* factory = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&item))))
        shared.run->factories.emplace_back(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)));
      // Drops the value's reference to the element before the next one is stored.
      g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(elements);
    return pipeline;
  }
  GstElement* pipeline = gst_pipeline_new(nullptr);
  GstElement* source = gst_element_factory_make("uridecodebin", nullptr);
  GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
  GstElement* sink = gst_element_factory_make("fakesink", nullptr);
  if (!pipeline || !source || !filter || !sink) {
    // Nothing is in the pipeline yet, so each element that was made has to be released singly.
    // After gst_bin_add_many the pipeline owns them.
    for (GstElement* element : {pipeline, source, filter, sink}) {
      if (element) gst_object_unref(element);
    }
    return nullptr;
  }
  gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
  g_object_set(source, "uri", uri, nullptr);
  g_free(uri);
  g_object_set(sink, "sync", FALSE, "signal-handoffs", TRUE, nullptr);
  if (options.sinkCaps) {
    GstCaps* caps = gst_caps_from_string(options.sinkCaps);
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
  }
  gst_bin_add_many(GST_BIN(pipeline), source, filter, sink, nullptr);
  // Source and filter cannot be linked yet: the source has no pads until it knows the streams, and
  // OnPadAdded links them then.
  gst_element_link(filter, sink);
  if (options.stridesRead) {
    GstPad* pad = gst_element_get_static_pad(sink, "sink");
    // The push flag catches the query on its way in, before the sink has answered it.
    gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM | GST_PAD_PROBE_TYPE_PUSH),
                      &AnswerStrides, nullptr, nullptr);
    gst_object_unref(pad);
  }
  shared.pipeline = pipeline;
  // The kept streams enter at the filter, so the caps asked for hold before the fakesink.
  shared.sink = filter;
  // Connected after the three elements were added, so factories lists what comes later and not
  // these.
  g_signal_connect(pipeline, "deep-element-added", G_CALLBACK(&OnElementAdded), &shared);
  g_signal_connect(source, "pad-added", G_CALLBACK(&OnPadAdded), &shared);
  g_signal_connect(sink, "handoff", G_CALLBACK(&OnHandoff), &shared);
  return pipeline;
}

}  // namespace

DecodingRun::~DecodingRun() {
  for (GstBuffer* buffer : buffers) gst_buffer_unref(buffer);
  for (GstCaps* each : bufferCaps) {
    if (each) gst_caps_unref(each);
  }
  if (caps) gst_caps_unref(caps);
}

// The handlers hold a pointer to the local Shared, so the pipeline must be stopped before this
// function returns.
void Decode(const std::string& path, const DecodingOptions& options, DecodingRun& run) {
  Shared shared;
  shared.options = &options;
  shared.run = &run;
  GstElement* pipeline = MakePipeline(path, options, shared);
  if (!pipeline) {
    run.error = "the pipeline cannot be made";
    return;
  }
  shared.ready.store(true, std::memory_order_release);
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* end =
      gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  // After a minute without either message end is null: reachedEnd stays false and error stays
  // empty.
  run.reachedEnd = end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
  if (end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_ERROR) {
    GError* error = nullptr;
    gchar* details = nullptr;
    gst_message_parse_error(end, &error, &details);
    run.error = std::string(error ? error->message : "") + " (" + (details ? details : "") + ")";
    if (error) g_error_free(error);
    g_free(details);
  }
  if (end) gst_message_unref(end);
  gst_object_unref(bus);
  // Going to NULL stops the streaming threads, after which no handler touches shared or run and
  // the caller may read the run without the mutex.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  shared.calls.load(std::memory_order_acquire);  // the streaming threads are joined
  gst_object_unref(pipeline);
}

}  // namespace dshowtest
