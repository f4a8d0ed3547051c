// The pipeline's own decoders (H.264, MPEG-4 part 2, MPEG-1 and 2, Flash video, H.263): the
// framework's decoding bin picks the one of the stream, and every picture it hands on, as the codec's own planes or copied for a downstream that wants tight buffers, on one
// thread or several, is ffmpeg's picture, still readable after the pipeline has gone.
#include <gtest/gtest.h>

#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "FrameDecoder.h"
#include "dshow/FilterGraph.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/Process.h"

namespace {

using testsupport::MediaFixture;

struct DecoderCase {
  const char* name;
  MediaFixture source;
  const char* decoder;  // the factory the bin should pick
  bool stridesRead;     // downstream reads pictures by their strides (video meta)
  int threads;
  GstVideoFormat format = GST_VIDEO_FORMAT_I420;  // of the pictures handed on
};

void PrintTo(const DecoderCase& each, std::ostream* out) { *out << each.name; }

const DecoderCase kCases[] = {
    {"b_frames_by_strides_one_thread", MediaFixture::kMkv, "dshowdec_h264", true, 1},
    {"b_frames_by_strides_three_threads", MediaFixture::kMkv, "dshowdec_h264", true, 3},
    {"b_frames_copied_three_threads", MediaFixture::kMkv, "dshowdec_h264", false, 3},
    {"transport_stream_by_strides_two_threads", MediaFixture::kTsKeyEverySecond, "dshowdec_h264", true, 2},
    {"transport_stream_copied_one_thread", MediaFixture::kTsKeyEverySecond, "dshowdec_h264", false, 1},
    {"mpeg4_avi_by_strides_three_threads", MediaFixture::kAvi, "dshowdec_mpeg4", true, 3},
    {"mpeg4_mp4_copied_two_threads", MediaFixture::kMp4, "dshowdec_mpeg4", false, 2},
    {"mpeg1_program_stream_by_strides", MediaFixture::kMpeg, "dshowdec_mpeg2video", true, 2},
    {"mpeg2_program_stream_copied", MediaFixture::kPsAt10, "dshowdec_mpeg2video", false, 2},
    {"flash_video_by_strides", MediaFixture::kFlv, "dshowdec_flv", true, 1},
    {"h263_copied", MediaFixture::k3gp, "dshowdec_h263", false, 1},
    {"mpeg2_chroma_422_by_strides", MediaFixture::kPsChroma422, "dshowdec_mpeg2video", true, 2, GST_VIDEO_FORMAT_Y42B},
};

// What the sink saw, from the streaming threads; read after the pipeline is gone. GStreamer
// starts its threads through GLib, whose ordering the thread sanitizer cannot see: ready
// publishes the run to the handlers, calls hands what they did back to the test's thread.
struct DecoderRun {
  std::atomic<bool> ready{false};
  std::atomic<unsigned> calls{0};
  std::mutex mutex;
  std::vector<GstBuffer*> buffers;
  GstVideoInfo info;
  bool haveInfo = false;
  std::vector<std::string> factories;
  int threads = 0;
  GstElement* pipeline = nullptr;
  GstElement* sink = nullptr;  // the pictures' sink
  ~DecoderRun() {
    for (GstBuffer* buffer : buffers) gst_buffer_unref(buffer);
  }
};

void OnElementAdded(GstBin*, GstBin*, GstElement* element, gpointer data) {
  auto& run = *static_cast<DecoderRun*>(data);
  run.ready.load(std::memory_order_acquire);
  GstElementFactory* factory = gst_element_get_factory(element);
  {
    std::lock_guard lock(run.mutex);
    if (factory) run.factories.emplace_back(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)));
    if (dshow::IsFrameDecoder(element)) g_object_set(element, "max-threads", run.threads, nullptr);
  }
  run.calls.fetch_add(1, std::memory_order_acq_rel);
}

void OnHandoff(GstElement*, GstBuffer* buffer, GstPad* pad, gpointer data) {
  auto& run = *static_cast<DecoderRun*>(data);
  run.ready.load(std::memory_order_acquire);
  {
    std::lock_guard lock(run.mutex);
    if (!run.haveInfo) {
      if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
        run.haveInfo = gst_video_info_from_caps(&run.info, caps);
        gst_caps_unref(caps);
      }
    }
    run.buffers.push_back(gst_buffer_ref(buffer));
  }
  run.calls.fetch_add(1, std::memory_order_acq_rel);
}

GstPadProbeReturn AnswerStrides(GstPad*, GstPadProbeInfo* info, gpointer) {
  GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
  if (GST_QUERY_TYPE(query) != GST_QUERY_ALLOCATION) return GST_PAD_PROBE_OK;
  gst_query_add_allocation_meta(query, GST_VIDEO_META_API_TYPE, nullptr);
  return GST_PAD_PROBE_HANDLED;
}

// Pictures to the sink; sound into a sink of its own, so that it does not stall.
void OnPadAdded(GstElement*, GstPad* pad, gpointer data) {
  auto& run = *static_cast<DecoderRun*>(data);
  run.ready.load(std::memory_order_acquire);
  GstCaps* caps = gst_pad_get_current_caps(pad);
  const bool video = caps && g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps, 0)), "video/");
  if (caps) gst_caps_unref(caps);
  GstElement* sink = run.sink;
  if (!video) {
    sink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
    gst_bin_add(GST_BIN(run.pipeline), sink);
    gst_element_sync_state_with_parent(sink);
  }
  GstPad* sinkPad = gst_element_get_static_pad(sink, "sink");
  gst_pad_link(pad, sinkPad);
  gst_object_unref(sinkPad);
  run.calls.fetch_add(1, std::memory_order_acq_rel);
}

// The picture a tight reading of each buffer's planes gives.
std::string TightPicture(GstBuffer* buffer, const GstVideoInfo& info) {
  GstVideoFrame frame;
  if (!gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ)) return {};
  std::string bytes;
  for (guint plane = 0; plane < GST_VIDEO_FRAME_N_PLANES(&frame); ++plane) {
    const auto* data = static_cast<const char*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, plane));
    for (int row = 0; row < GST_VIDEO_FRAME_COMP_HEIGHT(&frame, plane); ++row) {
      bytes.append(data + std::ptrdiff_t(row) * GST_VIDEO_FRAME_PLANE_STRIDE(&frame, plane),
                   size_t(GST_VIDEO_FRAME_COMP_WIDTH(&frame, plane)));
    }
  }
  gst_video_frame_unmap(&frame);
  return bytes;
}

class FrameDecoder : public ::testing::TestWithParam<DecoderCase> {
 protected:
  static void SetUpTestSuite() { dshow::FilterGraph graph; }  // starts GStreamer and our decoders
};

TEST_P(FrameDecoder, PicksItAndHandsOnFfmpegsPicturesThatOutliveThePipeline) {
  const DecoderCase& c = GetParam();
  const std::string path = testsupport::Fixture(c.source);
  ASSERT_FALSE(path.empty());
  const auto decoded = testsupport::RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:v:0",
                                                "-vsync", "passthrough", "-f", "rawvideo", "-pix_fmt",
                                                c.format == GST_VIDEO_FORMAT_Y42B ? "yuv422p" : "yuv420p", "-"});
  ASSERT_EQ(decoded.exitCode, 0) << decoded.errors;
  const testsupport::FixtureVideoStream& stream = testsupport::DescribeFixture(c.source).video.front();
  GstVideoInfo expected;
  ASSERT_TRUE(gst_video_info_set_format(&expected, c.format, guint(stream.width), guint(stream.height)));
  size_t pictureBytes = 0;  // ffmpeg's raw pictures are tight
  for (guint plane = 0; plane < GST_VIDEO_INFO_N_PLANES(&expected); ++plane)
    pictureBytes += size_t(GST_VIDEO_INFO_COMP_WIDTH(&expected, plane)) * size_t(GST_VIDEO_INFO_COMP_HEIGHT(&expected, plane));
  ASSERT_GT(decoded.output.size(), 0u);

  DecoderRun run;
#if defined(__SANITIZE_THREAD__)
  // The codec's threads hand pictures over through atomics of an uninstrumented library.
  run.threads = 1;
#else
  run.threads = c.threads;
#endif
  {
    GstElement* pipeline = gst_pipeline_new(nullptr);
    GstElement* source = gst_element_factory_make("uridecodebin", nullptr);
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    ASSERT_TRUE(pipeline && source && sink);
    gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
    g_object_set(source, "uri", uri, nullptr);
    g_free(uri);
    g_object_set(sink, "sync", FALSE, "signal-handoffs", TRUE, nullptr);
    gst_bin_add_many(GST_BIN(pipeline), source, sink, nullptr);
    if (c.stridesRead) {
      GstPad* pad = gst_element_get_static_pad(sink, "sink");
      gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM | GST_PAD_PROBE_TYPE_PUSH),
                        &AnswerStrides, nullptr, nullptr);
      gst_object_unref(pad);
    }
    g_signal_connect(pipeline, "deep-element-added", G_CALLBACK(&OnElementAdded), &run);
    run.pipeline = pipeline;
    run.sink = sink;
    g_signal_connect(source, "pad-added", G_CALLBACK(&OnPadAdded), &run);
    g_signal_connect(sink, "handoff", G_CALLBACK(&OnHandoff), &run);
    run.ready.store(true, std::memory_order_release);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* end = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND,
                                                 GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool reachedEnd = end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
    if (end) gst_message_unref(end);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    run.calls.load(std::memory_order_acquire);  // the streaming threads are joined
    gst_object_unref(pipeline);
    ASSERT_TRUE(reachedEnd);
  }

  std::lock_guard lock(run.mutex);
  EXPECT_NE(std::find(run.factories.begin(), run.factories.end(), c.decoder), run.factories.end())
      << ::testing::PrintToString(run.factories);
  ASSERT_TRUE(run.haveInfo);
  EXPECT_EQ(GST_VIDEO_INFO_FORMAT(&run.info), c.format);
  ASSERT_EQ(run.buffers.size(), decoded.output.size() / pictureBytes);
  for (size_t i = 0; i < run.buffers.size(); ++i) {
    // The codec's planes, one memory each, or one tight copy.
    EXPECT_EQ(gst_buffer_n_memory(run.buffers[i]), c.stridesRead ? 3u : 1u) << "picture " << i;
    EXPECT_TRUE(TightPicture(run.buffers[i], run.info) == decoded.output.substr(i * pictureBytes, pictureBytes))
        << "picture " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameDecoder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
