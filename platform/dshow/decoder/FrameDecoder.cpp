// Video decoder elements over libavcodec whose output buffers are the codec's own pictures.
// The framework's FFmpeg decoders copy every picture into a buffer of their own and keep that
// copy while the codec holds the picture as a reference; here a buffer wraps each plane of the
// codec's picture with a reference of its own, so nothing is copied and a picture lives exactly
// as long as the codec or a buffer downstream needs it. Downstream that cannot read pictures by
// their strides (no video meta in the allocation answer) gets a copy into its pool instead.
#include "FrameDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

#include <gst/video/gstvideodecoder.h>
#include <gst/video/video.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "BufferHandOver.h"
#include "CodecSession.h"
#include "DecoderElement.h"
#include "DecoderPlugin.h"
#include "common/AvHandles.h"
#include "win32/Log.h"

namespace dshow {

namespace {

constexpr platform::Logger kDecoderLog("dshow");

// MPEG-4 part 2's Studio profiles (10 bits and more, 4:2:2 and 4:4:4), which the stream's caps
// do not tell apart by a field of their own: the visual object sequence's profile and level
// (0xE1 to 0xE8), which the parser names in the caps or the codec data carry.
bool IsMpeg4Studio(const GstCaps* caps) {
  const GstStructure* structure = gst_caps_get_structure(caps, 0);
  if (const gchar* profile = gst_structure_get_string(structure, "profile");
      profile && (std::strcmp(profile, "simple-studio") == 0 || std::strcmp(profile, "core-studio") == 0)) {
    return true;
  }
  const GValue* value = gst_structure_get_value(structure, "codec_data");
  if (!value || !GST_VALUE_HOLDS_BUFFER(value)) return false;
  GstBuffer* data = gst_value_get_buffer(value);
  GstMapInfo map;
  if (!gst_buffer_map(data, &map, GST_MAP_READ)) return false;
  bool studio = false;
  for (gsize at = 0; at + 4 < map.size && !studio; ++at) {
    const guint8* bytes = map.data + at;
    studio = bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 1 && bytes[3] == 0xB0 && bytes[4] >= 0xE1 && bytes[4] <= 0xE8;
  }
  gst_buffer_unmap(data, &map);
  return studio;
}

// One element per codec: a row is a decoder. The caps name only what the codec decodes to a
// picture format of the table below, so that other streams (10-bit H.264, 4:2:2 H.264) go to the
// framework's decoders; where the caps cannot name them, the element refuses them as their
// format arrives, and the decoding bin takes the next decoder. A stream a parser can cut takes
// it first (parsed), so that each buffer holds whole pictures.
struct CodecRow {
  const char* factory;
  const char* longName;
  AVCodecID codec;
  const char* caps;
  const char* replaces[2];  // the framework's FFmpeg decoders of the codec
  bool (*refuses)(const GstCaps* caps) = nullptr;
};
constexpr CodecRow kCodecs[] = {
    {"dshowdec_h264", "H.264 decoder over libavcodec", AV_CODEC_ID_H264,
     "video/x-h264, alignment=(string)au, stream-format=(string){ avc, byte-stream }, "
     "profile=(string){ constrained-baseline, baseline, main, high, progressive-high, constrained-high }",
     {"avdec_h264"}},
    {"dshowdec_mpeg4", "MPEG-4 part 2 decoder over libavcodec", AV_CODEC_ID_MPEG4,
     "video/mpeg, mpegversion=(int)4, systemstream=(boolean)false, parsed=(boolean)true; "
     "video/x-divx, divxversion=(int)[ 4, 5 ]",
     {"avdec_mpeg4"}, &IsMpeg4Studio},
    {"dshowdec_mpeg2video", "MPEG-1 and MPEG-2 video decoder over libavcodec", AV_CODEC_ID_MPEG2VIDEO,
     "video/mpeg, mpegversion=(int)[ 1, 2 ], systemstream=(boolean)false, parsed=(boolean)true",
     {"avdec_mpeg2video", "avdec_mpegvideo"}},
    {"dshowdec_flv", "Flash video decoder over libavcodec", AV_CODEC_ID_FLV1, "video/x-flash-video, flvversion=(int)1",
     {"avdec_flv"}},
    {"dshowdec_h263", "H.263 decoder over libavcodec", AV_CODEC_ID_H263,
     "video/x-h263, variant=(string)itu, parsed=(boolean)true", {"avdec_h263"}},
};

struct PictureFormat {
  AVPixelFormat av;
  GstVideoFormat gst;
  bool fullRange;  // the codec's JPEG formats: full range whatever the stream says
};
constexpr PictureFormat kPictureFormats[] = {
    {AV_PIX_FMT_YUV420P, GST_VIDEO_FORMAT_I420, false},
    {AV_PIX_FMT_YUVJ420P, GST_VIDEO_FORMAT_I420, true},
    {AV_PIX_FMT_YUV422P, GST_VIDEO_FORMAT_Y42B, false},  // MPEG-2's 4:2:2 profile
    {AV_PIX_FMT_YUV444P, GST_VIDEO_FORMAT_Y444, false},
    {AV_PIX_FMT_GRAY8, GST_VIDEO_FORMAT_GRAY8, false},
};

const PictureFormat* PictureFormatOf(int format) {
  for (const PictureFormat& row : kPictureFormats)
    if (row.av == format) return &row;
  return nullptr;
}

// What the element knows, guarded as DecoderElement.h says (a call may negotiate, which asks back
// for the allocation). The application sets threads before the stream starts.
struct DecoderState {
  std::recursive_mutex mutex;
  std::atomic<int> threads{0};
  CodecSession codec;
  GstVideoCodecState* input = nullptr;
  // The output format last set, to see when a picture changes it.
  GstVideoFormat format = GST_VIDEO_FORMAT_UNKNOWN;
  int width = 0;
  int height = 0;
  GstVideoColorRange range = GST_VIDEO_COLOR_RANGE_UNKNOWN;
  bool interlaced = false;
  bool haveOutput = false;
  // Downstream reads pictures through their strides: the codec's own go as they are.
  bool wrapPictures = false;
};

struct FrameDecoder {
  GstVideoDecoder parent;
  DecoderState* state;  // published with release, read with acquire: made on another thread
};
struct FrameDecoderClass {
  GstVideoDecoderClass parent;
  const CodecRow* codec;
};

enum { kPropertyThreads = 1 };

GstVideoDecoderClass* parentClass = nullptr;

DecoderState& StateOf(GstVideoDecoder* decoder) { return element::StateOf<FrameDecoder>(decoder); }
using StateLock = std::lock_guard<std::recursive_mutex>;
const auto& CodecOf(GstVideoDecoder* decoder) { return element::CodecOf<FrameDecoder, FrameDecoderClass>(decoder); }

void FreeBufferRef(gpointer reference) {
  auto* buffer = static_cast<AVBufferRef*>(reference);
  av_buffer_unref(&buffer);
}

// A buffer whose memories are the picture's planes, each holding a reference to the codec buffer
// it lies in; empty when the picture cannot be described so (the caller copies it then).
GstBuffer* WrapPicture(const AVFrame& picture, const GstVideoInfo& info) {
  const guint planes = GST_VIDEO_INFO_N_PLANES(&info);
  gsize offsets[GST_VIDEO_MAX_PLANES] = {};
  gint strides[GST_VIDEO_MAX_PLANES] = {};
  GstBuffer* buffer = gst_buffer_new();
  gsize offset = 0;
  for (guint plane = 0; plane < planes; ++plane) {
    AVBufferRef* owner = av_frame_get_plane_buffer(const_cast<AVFrame*>(&picture), int(plane));
    const int stride = picture.linesize[plane];
    const int rows = GST_VIDEO_INFO_COMP_HEIGHT(&info, plane);
    const gsize rowBytes = gsize(GST_VIDEO_INFO_COMP_WIDTH(&info, plane)) * GST_VIDEO_INFO_COMP_PSTRIDE(&info, plane);
    if (!owner || stride <= 0 || gsize(stride) < rowBytes || rows <= 0) {
      gst_buffer_unref(buffer);
      return nullptr;
    }
    const gsize start = gsize(picture.data[plane] - owner->data);
    const gsize size = gsize(stride) * gsize(rows - 1) + rowBytes;
    if (start + size > gsize(owner->size)) {
      gst_buffer_unref(buffer);
      return nullptr;
    }
    AVBufferRef* reference = av_buffer_ref(owner);
    if (!reference) {
      gst_buffer_unref(buffer);
      return nullptr;
    }
    gst_buffer_append_memory(buffer, gst_memory_new_wrapped(GST_MEMORY_FLAG_READONLY, reference->data,
                                                            gsize(reference->size), start, size, reference,
                                                            &FreeBufferRef));
    offsets[plane] = offset;
    strides[plane] = stride;
    offset += size;
  }
  gst_buffer_add_video_meta_full(buffer, GST_VIDEO_FRAME_FLAG_NONE, GST_VIDEO_INFO_FORMAT(&info),
                                 guint(GST_VIDEO_INFO_WIDTH(&info)), guint(GST_VIDEO_INFO_HEIGHT(&info)), planes,
                                 offsets, strides);
  return buffer;
}

// Copies the picture into the frame's buffer from downstream's pool.
bool CopyPicture(const AVFrame& picture, const GstVideoInfo& info, GstBuffer* buffer) {
  const BufferHandOver handOver;
  GstVideoFrame frame;
  if (!gst_video_frame_map(&frame, &info, buffer, GST_MAP_WRITE)) return false;
  for (guint plane = 0; plane < GST_VIDEO_FRAME_N_PLANES(&frame); ++plane) {
    auto* out = static_cast<std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, plane));
    const int outStride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, plane);
    const std::size_t rowBytes =
        std::size_t(GST_VIDEO_FRAME_COMP_WIDTH(&frame, plane)) * std::size_t(GST_VIDEO_FRAME_COMP_PSTRIDE(&frame, plane));
    const int rows = GST_VIDEO_FRAME_COMP_HEIGHT(&frame, plane);
    for (int row = 0; row < rows; ++row) {
      std::memcpy(out + std::ptrdiff_t(row) * outStride, picture.data[plane] + std::ptrdiff_t(row) * picture.linesize[plane],
                  rowBytes);
    }
  }
  gst_video_frame_unmap(&frame);
  return true;
}

// Sets the output format from the picture when it differs from the last one; false when
// downstream refuses it.
bool UpdateOutput(GstVideoDecoder* decoder, const AVFrame& picture, const PictureFormat& format) {
  DecoderState& state = StateOf(decoder);
  const GstVideoColorRange range = format.fullRange || picture.color_range == AVCOL_RANGE_JPEG
                                       ? GST_VIDEO_COLOR_RANGE_0_255
                                       : GST_VIDEO_COLOR_RANGE_16_235;
  // Once a picture comes as fields, the stream stays mixed: each buffer says whether it is.
  const bool interlaced = state.interlaced || picture.interlaced_frame;
  if (state.haveOutput && state.format == format.gst && state.width == picture.width &&
      state.height == picture.height && state.range == range && state.interlaced == interlaced) {
    return true;
  }
  GstVideoCodecState* output =
      gst_video_decoder_set_output_state(decoder, format.gst, guint(picture.width), guint(picture.height), state.input);
  if (!output) return false;
  GstVideoInfo& info = output->info;
  if (interlaced) GST_VIDEO_INFO_INTERLACE_MODE(&info) = GST_VIDEO_INTERLACE_MODE_MIXED;
  // The stream's own aspect and rate where the container gave none.
  if ((info.par_n == 1 && info.par_d == 1) || info.par_n == 0) {
    if (picture.sample_aspect_ratio.num > 0 && picture.sample_aspect_ratio.den > 0) {
      info.par_n = picture.sample_aspect_ratio.num;
      info.par_d = picture.sample_aspect_ratio.den;
    }
  }
  const AVCodecContext& context = *state.codec.context;
  if (info.fps_n == 0 && context.framerate.num > 0 && context.framerate.den > 0) {
    info.fps_n = context.framerate.num;
    info.fps_d = context.framerate.den;
  }
  GstVideoColorimetry& colours = info.colorimetry;
  colours.range = range;
  if (picture.colorspace != AVCOL_SPC_UNSPECIFIED) {
    const GstVideoColorMatrix matrix = gst_video_color_matrix_from_iso(guint(picture.colorspace));
    if (matrix != GST_VIDEO_COLOR_MATRIX_UNKNOWN) colours.matrix = matrix;
  }
  if (picture.color_primaries != AVCOL_PRI_UNSPECIFIED) {
    const GstVideoColorPrimaries primaries = gst_video_color_primaries_from_iso(guint(picture.color_primaries));
    if (primaries != GST_VIDEO_COLOR_PRIMARIES_UNKNOWN) colours.primaries = primaries;
  }
  if (picture.color_trc != AVCOL_TRC_UNSPECIFIED) {
    const GstVideoTransferFunction transfer = gst_video_transfer_function_from_iso(guint(picture.color_trc));
    if (transfer != GST_VIDEO_TRANSFER_UNKNOWN) colours.transfer = transfer;
  }
  gst_video_codec_state_unref(output);
  if (!gst_video_decoder_negotiate(decoder)) return false;
  state.haveOutput = true;
  state.format = format.gst;
  state.width = picture.width;
  state.height = picture.height;
  state.range = range;
  state.interlaced = interlaced;
  return true;
}

// Pictures come out in presentation order: a frame still waiting with an earlier time will
// never get one (the codec dropped it), so it goes now rather than piling up.
void ReleaseFramesBefore(GstVideoDecoder* decoder, GstClockTime pts) {
  if (!GST_CLOCK_TIME_IS_VALID(pts)) return;
  GList* frames = gst_video_decoder_get_frames(decoder);
  for (GList* each = frames; each; each = each->next) {
    auto* frame = static_cast<GstVideoCodecFrame*>(each->data);
    if (GST_CLOCK_TIME_IS_VALID(frame->pts) && frame->pts < pts) {
      gst_video_decoder_release_frame(decoder, frame);
    } else {
      gst_video_codec_frame_unref(frame);
    }
  }
  g_list_free(frames);
}

// Hands one decoded picture downstream as the frame whose packet carried its number.
GstFlowReturn Output(GstVideoDecoder* decoder, AVFrame& picture) {
  DecoderState& state = StateOf(decoder);
  GstVideoCodecFrame* frame = gst_video_decoder_get_frame(decoder, int(picture.pts));
  if (!frame) return GST_FLOW_OK;  // its frame went with a flush
  const PictureFormat* format = PictureFormatOf(picture.format);
  if (!format) {
    const char* name = av_get_pix_fmt_name(AVPixelFormat(picture.format));
    gst_video_decoder_release_frame(decoder, frame);
    GST_ELEMENT_ERROR(decoder, STREAM, DECODE, ("pictures of the format %s cannot be handed on", name ? name : "?"),
                      (nullptr));
    return GST_FLOW_NOT_NEGOTIATED;
  }
  if (!UpdateOutput(decoder, picture, *format)) {
    gst_video_decoder_release_frame(decoder, frame);
    return element::RefusedOutput(GST_VIDEO_DECODER_SRC_PAD(decoder));
  }
  GstVideoCodecState* output = gst_video_decoder_get_output_state(decoder);
  GstVideoInfo info = output->info;
  gst_video_codec_state_unref(output);
  if (state.wrapPictures) frame->output_buffer = WrapPicture(picture, info);
  if (!frame->output_buffer) {
    const GstFlowReturn allocated = gst_video_decoder_allocate_output_frame(decoder, frame);
    if (allocated != GST_FLOW_OK || !CopyPicture(picture, info, frame->output_buffer)) {
      gst_video_decoder_release_frame(decoder, frame);
      return allocated != GST_FLOW_OK ? allocated : GST_FLOW_ERROR;
    }
  }
  if (picture.interlaced_frame) {
    GST_BUFFER_FLAG_SET(frame->output_buffer, GST_VIDEO_BUFFER_FLAG_INTERLACED);
    if (picture.top_field_first) GST_BUFFER_FLAG_SET(frame->output_buffer, GST_VIDEO_BUFFER_FLAG_TFF);
  }
  const GstClockTime pts = frame->pts;
  const GstFlowReturn result = gst_video_decoder_finish_frame(decoder, frame);
  ReleaseFramesBefore(decoder, pts);
  return result;
}

// Takes every picture the codec has ready; at the end of the stream, until it has none left.
GstFlowReturn ReceivePictures(GstVideoDecoder* decoder) {
  DecoderState& state = StateOf(decoder);
  for (;;) {
    const int received = avcodec_receive_frame(state.codec.context.get(), state.codec.frame.get());
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return GST_FLOW_OK;
    if (received < 0) {
      GstFlowReturn result = GST_FLOW_OK;
      GST_VIDEO_DECODER_ERROR(decoder, 1, STREAM, DECODE, ("a picture could not be decoded"),
                              ("%s", brisklet::AvErrorText(received).c_str()), result);
      if (result != GST_FLOW_OK) return result;
      continue;
    }
    const GstFlowReturn result = Output(decoder, *state.codec.frame);
    av_frame_unref(state.codec.frame.get());
    if (result != GST_FLOW_OK) return result;
  }
}

// Gives the codec one packet (null: the end), taking pictures out while it has no room.
GstFlowReturn SendPacket(GstVideoDecoder* decoder, const AVPacket* packet) {
  DecoderState& state = StateOf(decoder);
  for (;;) {
    const int sent = avcodec_send_packet(state.codec.context.get(), packet);
    if (sent == AVERROR(EAGAIN)) {
      const GstFlowReturn result = ReceivePictures(decoder);
      if (result != GST_FLOW_OK) return result;
      continue;
    }
    if (sent < 0 && sent != AVERROR_EOF) {
      GstFlowReturn result = GST_FLOW_OK;
      GST_VIDEO_DECODER_ERROR(decoder, 1, STREAM, DECODE, ("a packet could not be decoded"),
                              ("%s", brisklet::AvErrorText(sent).c_str()), result);
      if (result != GST_FLOW_OK) return result;
    }
    return ReceivePictures(decoder);
  }
}

// Decodes what the codec still holds and readies it for a new stream.
GstFlowReturn Drain(GstVideoDecoder* decoder) {
  DecoderState& state = StateOf(decoder);
  if (!state.codec.context) return GST_FLOW_OK;
  const GstFlowReturn result = SendPacket(decoder, nullptr);
  avcodec_flush_buffers(state.codec.context.get());
  return result;
}

void CloseCodec(DecoderState& state) {
  state.codec.context.reset();
  if (state.input) gst_video_codec_state_unref(state.input);
  state.input = nullptr;
  state.haveOutput = false;
  state.interlaced = false;
}

gboolean OnSetFormat(GstVideoDecoder* decoder, GstVideoCodecState* input) {
  DecoderState& state = StateOf(decoder);
  const StateLock lock(state.mutex);
  if (state.codec.context) {
    // A new format mid-stream: what the old one holds goes out first.
    Drain(decoder);
    CloseCodec(state);
  }
  if (CodecOf(decoder).refuses && CodecOf(decoder).refuses(input->caps)) {
    kDecoderLog.printf("%s: the stream's pictures are of a format it does not hand on; another decoder takes it",
                       GST_ELEMENT_NAME(decoder));
    return FALSE;
  }
  const bool opened = state.codec.Open(GST_ELEMENT(decoder), CodecOf(decoder).codec, input->caps,
                                       [&](AVCodecContext& context) {
                                         context.width = GST_VIDEO_INFO_WIDTH(&input->info);
                                         context.height = GST_VIDEO_INFO_HEIGHT(&input->info);
                                         context.thread_count = std::max(state.threads.load(), 0);
                                         context.thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
                                       });
  if (!opened) return FALSE;
  state.input = gst_video_codec_state_ref(input);
  return TRUE;
}

GstFlowReturn OnHandleFrame(GstVideoDecoder* decoder, GstVideoCodecFrame* frame) {
  DecoderState& state = StateOf(decoder);
  const StateLock lock(state.mutex);
  if (!state.codec.context) {
    gst_video_decoder_release_frame(decoder, frame);
    return GST_FLOW_NOT_NEGOTIATED;
  }
  GstMapInfo map;
  if (!gst_buffer_map(frame->input_buffer, &map, GST_MAP_READ)) {
    gst_video_decoder_release_frame(decoder, frame);
    return GST_FLOW_ERROR;
  }
  // The packet's bytes are copied by the codec (it holds no reference to them); its time stamp
  // is the frame's number, which the picture brings back out in presentation order.
  AVPacket& packet = *state.codec.packet;
  packet.data = map.data;
  packet.size = int(map.size);
  packet.pts = frame->system_frame_number;
  packet.flags = GST_BUFFER_FLAG_IS_SET(frame->input_buffer, GST_BUFFER_FLAG_DELTA_UNIT) ? 0 : AV_PKT_FLAG_KEY;
  const GstFlowReturn result = SendPacket(decoder, &packet);
  packet.data = nullptr;
  packet.size = 0;
  // The frame may be finished by now; this reference kept its input.
  gst_buffer_unmap(frame->input_buffer, &map);
  gst_video_codec_frame_unref(frame);
  return result;
}

GstFlowReturn OnFinish(GstVideoDecoder* decoder) {
  const StateLock lock(StateOf(decoder).mutex);
  return Drain(decoder);
}
GstFlowReturn OnDrain(GstVideoDecoder* decoder) {
  const StateLock lock(StateOf(decoder).mutex);
  return Drain(decoder);
}

gboolean OnFlush(GstVideoDecoder* decoder) {
  DecoderState& state = StateOf(decoder);
  const StateLock lock(state.mutex);
  if (state.codec.context) avcodec_flush_buffers(state.codec.context.get());
  return TRUE;
}

gboolean OnDecideAllocation(GstVideoDecoder* decoder, GstQuery* query) {
  const StateLock lock(StateOf(decoder).mutex);
  if (!parentClass->decide_allocation(decoder, query)) return FALSE;
  StateOf(decoder).wrapPictures = gst_query_find_allocation_meta(query, GST_VIDEO_META_API_TYPE, nullptr);
  return TRUE;
}

void OnSetProperty(GObject* object, guint id, const GValue* value, GParamSpec* spec) {
  if (id == kPropertyThreads) {
    StateOf(reinterpret_cast<GstVideoDecoder*>(object)).threads = g_value_get_int(value);
  } else {
    G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, spec);
  }
}

void OnGetProperty(GObject* object, guint id, GValue* value, GParamSpec* spec) {
  if (id == kPropertyThreads) {
    g_value_set_int(value, StateOf(reinterpret_cast<GstVideoDecoder*>(object)).threads);
  } else {
    G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, spec);
  }
}

void OnFinalize(GObject* object) { element::Finalize<FrameDecoder>(object, G_OBJECT_CLASS(parentClass)); }

void ClassInit(gpointer klass, gpointer data) {
  const auto* codec = static_cast<const CodecRow*>(data);
  reinterpret_cast<FrameDecoderClass*>(klass)->codec = codec;
  parentClass = static_cast<GstVideoDecoderClass*>(g_type_class_peek_parent(klass));
  GObjectClass* object = G_OBJECT_CLASS(klass);
  object->set_property = &OnSetProperty;
  object->get_property = &OnGetProperty;
  object->finalize = &OnFinalize;
  g_object_class_install_property(
      object, kPropertyThreads,
      g_param_spec_int("max-threads", "Maximum decode threads", "Decoding threads (0: as the codec chooses)", 0,
                       G_MAXINT, 0, GParamFlags(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
  element::Describe(klass, *codec, "video/x-raw, format=(string){ I420, Y42B, Y444, GRAY8 }", "Codec/Decoder/Video");
  GstVideoDecoderClass* decoder = GST_VIDEO_DECODER_CLASS(klass);
  decoder->start = &element::Start<FrameDecoder, GstVideoDecoder>;
  decoder->stop = &element::Stop<FrameDecoder, GstVideoDecoder>;
  decoder->set_format = &OnSetFormat;
  decoder->handle_frame = &OnHandleFrame;
  decoder->finish = &OnFinish;
  decoder->drain = &OnDrain;
  decoder->flush = &OnFlush;
  decoder->decide_allocation = &OnDecideAllocation;
}

void InstanceInit(GTypeInstance* instance, gpointer) {
  element::MakeState<FrameDecoder, DecoderState>(instance);
  auto* decoder = reinterpret_cast<GstVideoDecoder*>(instance);
  gst_video_decoder_set_packetized(decoder, TRUE);
  gst_video_decoder_set_use_default_pad_acceptcaps(decoder, TRUE);
  element::AcceptTemplateCaps(GST_VIDEO_DECODER_SINK_PAD(decoder));
}

GType TypeOf(const CodecRow& codec) {
  return element::RegisterType<FrameDecoder, FrameDecoderClass>(GST_TYPE_VIDEO_DECODER, codec, &ClassInit, &InstanceInit);
}

}  // namespace

bool RegisterFrameDecoders(GstPlugin* plugin) {
  for (const CodecRow& codec : kCodecs) {
    if (!avcodec_find_decoder(codec.codec)) continue;
    if (!RegisterRanked(plugin, codec.factory, TypeOf(codec), codec.replaces)) return false;
  }
  return true;
}

bool IsFrameDecoder(GstElement* element) {
  GstElementFactory* factory = gst_element_get_factory(element);
  if (!factory) return false;
  const gchar* name = gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory));
  return std::any_of(std::begin(kCodecs), std::end(kCodecs),
                     [&](const CodecRow& codec) { return std::strcmp(codec.factory, name) == 0; });
}

}  // namespace dshow
