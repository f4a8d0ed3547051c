// The pipeline's own decoders (H.264, MPEG-4 part 2, MPEG-1 and 2, Flash video, H.263): the
// framework's decoding bin picks the one of the stream, and every picture it hands on, as the
// codec's own planes or copied for a downstream that wants tight buffers, on one thread or
// several, is ffmpeg's picture, still readable after the pipeline has gone; a stream of pictures
// it does not hand on is refused as its format arrives.
#include <gtest/gtest.h>

#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "DecodingRun.h"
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

  dshowtest::DecodingOptions options;
  options.stridesRead = c.stridesRead;
#if defined(__SANITIZE_THREAD__)
  // The codec's threads hand pictures over through atomics of an uninstrumented library.
  options.threads = 1;
#else
  options.threads = c.threads;
#endif
  dshowtest::DecodingRun run;
  dshowtest::Decode(path, options, run);
  ASSERT_TRUE(run.reachedEnd) << run.error;

  EXPECT_NE(std::find(run.factories.begin(), run.factories.end(), c.decoder), run.factories.end())
      << ::testing::PrintToString(run.factories);
  GstVideoInfo info;
  ASSERT_TRUE(run.caps && gst_video_info_from_caps(&info, run.caps));
  EXPECT_EQ(GST_VIDEO_INFO_FORMAT(&info), c.format);
  ASSERT_EQ(run.buffers.size(), decoded.output.size() / pictureBytes);
  for (size_t i = 0; i < run.buffers.size(); ++i) {
    // The codec's planes, one memory each, or one tight copy.
    EXPECT_EQ(gst_buffer_n_memory(run.buffers[i]), c.stridesRead ? 3u : 1u) << "picture " << i;
    EXPECT_TRUE(TightPicture(run.buffers[i], info) == decoded.output.substr(i * pictureBytes, pictureBytes))
        << "picture " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameDecoder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// MPEG-4 part 2's Studio profiles decode to 10-bit pictures, which the element does not hand on:
// it refuses such a stream as its format arrives, so that the decoding bin takes the next
// decoder, whether the parser named the profile in the caps or only the codec data carry it.
// ffmpeg cannot write such a stream, so the format is made up here.
struct StudioCase {
  const char* name;
  const char* caps;
  std::vector<guint8> codecData;  // none when empty
  bool taken;
};

void PrintTo(const StudioCase& each, std::ostream* out) { *out << each.name; }

constexpr const char* kParsedMpeg4 = "video/mpeg, mpegversion=(int)4, systemstream=(boolean)false, parsed=(boolean)true";

const StudioCase kStudioCases[] = {
    {"advanced_simple_named", "profile=(string)advanced-simple", {}, true},
    {"simple_studio_named", "profile=(string)simple-studio", {}, false},
    {"core_studio_named", "profile=(string)core-studio", {}, false},
    {"simple_in_codec_data", nullptr, {0, 0, 1, 0xB0, 0x01, 0, 0, 1, 0xB5}, true},
    {"studio_in_codec_data", nullptr, {0, 0, 1, 0xB0, 0xE2, 0, 0, 1, 0xB5}, false},
    {"nothing_said", nullptr, {}, true},
};

class Mpeg4Studio : public ::testing::TestWithParam<StudioCase> {
 protected:
  static void SetUpTestSuite() { dshow::FilterGraph graph; }  // starts GStreamer and our decoders
};

TEST_P(Mpeg4Studio, IsRefusedAsItsFormatArrives) {
  const StudioCase& c = GetParam();
  GstElement* decoder = gst_element_factory_make("dshowdec_mpeg4", nullptr);
  ASSERT_NE(decoder, nullptr);
  ASSERT_NE(gst_element_set_state(decoder, GST_STATE_PAUSED), GST_STATE_CHANGE_FAILURE);
  std::string text = std::string(kParsedMpeg4) + ", width=(int)128, height=(int)96";
  if (c.caps) text += std::string(", ") + c.caps;
  GstCaps* caps = gst_caps_from_string(text.c_str());
  ASSERT_NE(caps, nullptr);
  if (!c.codecData.empty()) {
    GstBuffer* data = gst_buffer_new_memdup(c.codecData.data(), c.codecData.size());
    gst_caps_set_simple(caps, "codec_data", GST_TYPE_BUFFER, data, nullptr);
    gst_buffer_unref(data);
  }
  GstPad* sink = gst_element_get_static_pad(decoder, "sink");
  EXPECT_TRUE(gst_pad_send_event(sink, gst_event_new_stream_start("studio")));
  EXPECT_EQ(bool(gst_pad_send_event(sink, gst_event_new_caps(caps))), c.taken);
  gst_caps_unref(caps);
  gst_object_unref(sink);
  gst_element_set_state(decoder, GST_STATE_NULL);
  gst_object_unref(decoder);
}

INSTANTIATE_TEST_SUITE_P(Cases, Mpeg4Studio, ::testing::ValuesIn(kStudioCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
