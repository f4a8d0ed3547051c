// Sound decoder elements over libavcodec. The framework's FFmpeg plugin, loaded for nothing but
// the sound of most sources once the pictures have decoders of our own, brings a dozen megabytes
// of libraries with it; these elements decode the usual sound formats with the codecs the
// built-in back-end opens (the same float decoders), so that both back-ends give the same
// samples. The codec's sound goes on interleaved unless downstream takes only planar sound, in
// the framework's channel order; the base class stamps it by counting samples from the stream's
// times.
#include "SoundDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

#include <gst/audio/audio.h>
#include <gst/audio/gstaudiodecoder.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

#include "BufferHandOver.h"
#include "CodecSession.h"
#include "DecoderElement.h"
#include "DecoderPlugin.h"
#include "common/AvHandles.h"

// A namespace of its own: in a unity build this file shares its unit with the picture decoders'.
namespace dshow::sound {

namespace {

// One element per codec, as the picture decoders. The caps take what the framework's parsers
// hand on (whole frames), so that the decoding bin puts a parser first.
struct SoundRow {
  const char* factory;
  const char* longName;
  AVCodecID codec;
  const char* caps;
  const char* replaces[2];  // the framework's FFmpeg decoders of the codec
};
constexpr SoundRow kSoundCodecs[] = {
    {"dshowdec_aac", "AAC decoder over libavcodec", AV_CODEC_ID_AAC,
     "audio/mpeg, mpegversion=(int){ 2, 4 }, stream-format=(string){ raw, adts }", {"avdec_aac", "avdec_aac_fixed"}},
    {"dshowdec_mp3", "MP3 decoder over libavcodec", AV_CODEC_ID_MP3,
     "audio/mpeg, mpegversion=(int)1, layer=(int)3, parsed=(boolean)true", {"avdec_mp3float", "avdec_mp3"}},
    {"dshowdec_mp2", "MPEG audio layer 2 decoder over libavcodec", AV_CODEC_ID_MP2,
     "audio/mpeg, mpegversion=(int)1, layer=(int)2, parsed=(boolean)true", {"avdec_mp2float"}},
    {"dshowdec_mp1", "MPEG audio layer 1 decoder over libavcodec", AV_CODEC_ID_MP1,
     "audio/mpeg, mpegversion=(int)1, layer=(int)1, parsed=(boolean)true", {"avdec_mp1float"}},
    {"dshowdec_ac3", "AC-3 decoder over libavcodec", AV_CODEC_ID_AC3,
     "audio/x-ac3, framed=(boolean)true, alignment=(string)frame", {"avdec_ac3", "avdec_ac3_fixed"}},
    {"dshowdec_eac3", "E-AC-3 decoder over libavcodec", AV_CODEC_ID_EAC3,
     "audio/x-eac3, framed=(boolean)true, alignment=(string)frame", {"avdec_eac3"}},
};

// The codec's sample formats, by their interleaved form.
struct SampleFormatRow {
  AVSampleFormat packed;
  GstAudioFormat gst;
};
constexpr SampleFormatRow kSampleFormats[] = {
    {AV_SAMPLE_FMT_FLT, GST_AUDIO_FORMAT_F32}, {AV_SAMPLE_FMT_S16, GST_AUDIO_FORMAT_S16},
    {AV_SAMPLE_FMT_S32, GST_AUDIO_FORMAT_S32}, {AV_SAMPLE_FMT_DBL, GST_AUDIO_FORMAT_F64},
    {AV_SAMPLE_FMT_U8, GST_AUDIO_FORMAT_U8},
};

const SampleFormatRow* SampleFormatOf(int format) {
  const AVSampleFormat packed = av_get_packed_sample_fmt(AVSampleFormat(format));
  for (const SampleFormatRow& row : kSampleFormats)
    if (row.packed == packed) return &row;
  return nullptr;
}

struct ChannelRow {
  AVChannel av;
  GstAudioChannelPosition gst;
};
constexpr ChannelRow kChannels[] = {
    {AV_CHAN_FRONT_LEFT, GST_AUDIO_CHANNEL_POSITION_FRONT_LEFT},
    {AV_CHAN_FRONT_RIGHT, GST_AUDIO_CHANNEL_POSITION_FRONT_RIGHT},
    {AV_CHAN_FRONT_CENTER, GST_AUDIO_CHANNEL_POSITION_FRONT_CENTER},
    {AV_CHAN_LOW_FREQUENCY, GST_AUDIO_CHANNEL_POSITION_LFE1},
    {AV_CHAN_BACK_LEFT, GST_AUDIO_CHANNEL_POSITION_REAR_LEFT},
    {AV_CHAN_BACK_RIGHT, GST_AUDIO_CHANNEL_POSITION_REAR_RIGHT},
    {AV_CHAN_FRONT_LEFT_OF_CENTER, GST_AUDIO_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER},
    {AV_CHAN_FRONT_RIGHT_OF_CENTER, GST_AUDIO_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER},
    {AV_CHAN_BACK_CENTER, GST_AUDIO_CHANNEL_POSITION_REAR_CENTER},
    {AV_CHAN_SIDE_LEFT, GST_AUDIO_CHANNEL_POSITION_SIDE_LEFT},
    {AV_CHAN_SIDE_RIGHT, GST_AUDIO_CHANNEL_POSITION_SIDE_RIGHT},
    {AV_CHAN_TOP_CENTER, GST_AUDIO_CHANNEL_POSITION_TOP_CENTER},
    {AV_CHAN_TOP_FRONT_LEFT, GST_AUDIO_CHANNEL_POSITION_TOP_FRONT_LEFT},
    {AV_CHAN_TOP_FRONT_CENTER, GST_AUDIO_CHANNEL_POSITION_TOP_FRONT_CENTER},
    {AV_CHAN_TOP_FRONT_RIGHT, GST_AUDIO_CHANNEL_POSITION_TOP_FRONT_RIGHT},
    {AV_CHAN_TOP_BACK_LEFT, GST_AUDIO_CHANNEL_POSITION_TOP_REAR_LEFT},
    {AV_CHAN_TOP_BACK_CENTER, GST_AUDIO_CHANNEL_POSITION_TOP_REAR_CENTER},
    {AV_CHAN_TOP_BACK_RIGHT, GST_AUDIO_CHANNEL_POSITION_TOP_REAR_RIGHT},
    {AV_CHAN_WIDE_LEFT, GST_AUDIO_CHANNEL_POSITION_WIDE_LEFT},
    {AV_CHAN_WIDE_RIGHT, GST_AUDIO_CHANNEL_POSITION_WIDE_RIGHT},
    {AV_CHAN_LOW_FREQUENCY_2, GST_AUDIO_CHANNEL_POSITION_LFE2},
};

constexpr GstClockTime kRecount = 20 * GST_MSECOND;

// Sound goes on in blocks of at least this length, a few codec frames each: every buffer costs
// the branch a hand-over between threads and the job a call, whatever its length.
constexpr GstClockTime kBlock = 100 * GST_MSECOND;

// The framework's positions never name more channels than this.
constexpr int kMostChannels = 64;

// The framework's position of each of the codec's channels, in the framework's order, and where
// each codec channel goes in it; unpositioned where a channel has no position there (as the
// built-in back-end, an unordered layout is taken for the usual one of its channel count).
struct ChannelOrder {
  std::array<GstAudioChannelPosition, kMostChannels> positions{};
  std::array<gint, kMostChannels> outputOf{};  // the output channel of each codec channel
};

bool OrderChannels(const AVChannelLayout& codecLayout, ChannelOrder& order) {
  const int channels = codecLayout.nb_channels;
  if (channels <= 0 || channels > kMostChannels) return false;
  AVChannelLayout layout{};
  if (codecLayout.order == AV_CHANNEL_ORDER_NATIVE || codecLayout.order == AV_CHANNEL_ORDER_CUSTOM) {
    if (av_channel_layout_copy(&layout, &codecLayout) < 0) return false;
  } else {
    av_channel_layout_default(&layout, channels);
  }
  std::array<GstAudioChannelPosition, kMostChannels> codecPositions{};
  bool positioned = true;
  for (int channel = 0; channel < channels; ++channel) {
    const AVChannel each = av_channel_layout_channel_from_index(&layout, unsigned(channel));
    const auto row = std::find_if(std::begin(kChannels), std::end(kChannels),
                                  [&](const ChannelRow& known) { return known.av == each; });
    positioned = positioned && row != std::end(kChannels);
    codecPositions[size_t(channel)] = row != std::end(kChannels) ? row->gst : GST_AUDIO_CHANNEL_POSITION_NONE;
  }
  av_channel_layout_uninit(&layout);
  if (channels == 1) {
    codecPositions[0] = GST_AUDIO_CHANNEL_POSITION_MONO;
  } else if (!positioned || !gst_audio_check_valid_channel_positions(codecPositions.data(), channels, FALSE)) {
    std::fill_n(codecPositions.begin(), channels, GST_AUDIO_CHANNEL_POSITION_NONE);
  }
  order.positions = codecPositions;
  if (codecPositions[0] != GST_AUDIO_CHANNEL_POSITION_NONE &&
      !gst_audio_channel_positions_to_valid_order(order.positions.data(), channels)) {
    return false;
  }
  if (codecPositions[0] == GST_AUDIO_CHANNEL_POSITION_NONE || channels == 1) {
    for (int channel = 0; channel < channels; ++channel) order.outputOf[size_t(channel)] = channel;
    return true;
  }
  return gst_audio_get_channel_reorder_map(channels, codecPositions.data(), order.positions.data(),
                                           order.outputOf.data());
}

// What the element knows, guarded as DecoderElement.h says.
struct SoundState {
  std::recursive_mutex mutex;
  CodecSession codec;
  // The output last set, to see when the codec's sound changes it.
  bool haveOutput = false;
  // Downstream asked to negotiate again (a new link): set by the thread that linked. The base
  // class answers such a request itself before it hands on a buffer, in the format last set,
  // and clears the pad's own flag.
  std::atomic<bool> asked{false};
  int sampleFormat = -1;
  int rate = 0;
  AVChannelLayout layout{};
  GstAudioInfo info{};
  ChannelOrder order;
  ~SoundState() { av_channel_layout_uninit(&layout); }
};

struct SoundDecoder {
  GstAudioDecoder parent;
  SoundState* state;  // published with release, read with acquire: made on another thread
};
struct SoundDecoderClass {
  GstAudioDecoderClass parent;
  const SoundRow* codec;
};

GstAudioDecoderClass* parentClass = nullptr;

SoundState& StateOf(GstAudioDecoder* decoder) { return element::StateOf<SoundDecoder>(decoder); }
using StateLock = std::lock_guard<std::recursive_mutex>;
const auto& CodecOf(GstAudioDecoder* decoder) { return element::CodecOf<SoundDecoder, SoundDecoderClass>(decoder); }

// Sets the output from the codec's sound when it changed or downstream asks again: interleaved
// where downstream takes it, planar otherwise. False when downstream takes neither. Interleaved
// first, because the framework's converter rounds planar floats to 16 bits differently from
// interleaved ones (a quarter of the samples a step away from the built-in back-end's), and
// because the decoding bin links the decoder only after its first buffer, made while an
// unlinked pad answers that it takes anything; the link asks again.
bool UpdateOutput(GstAudioDecoder* decoder, const AVFrame& sound, const SampleFormatRow& format) {
  SoundState& state = StateOf(decoder);
  GstPad* source = GST_AUDIO_DECODER_SRC_PAD(decoder);
  const bool asked = state.asked.exchange(false);
  if (state.haveOutput && !asked && state.sampleFormat == sound.format && state.rate == sound.sample_rate &&
      av_channel_layout_compare(&state.layout, &sound.ch_layout) == 0) {
    return true;
  }
  ChannelOrder order;
  if (sound.sample_rate <= 0 || !OrderChannels(sound.ch_layout, order)) return false;
  GstAudioInfo info;
  gst_audio_info_set_format(&info, format.gst, sound.sample_rate, sound.ch_layout.nb_channels, order.positions.data());
  for (const GstAudioLayout layout : {GST_AUDIO_LAYOUT_INTERLEAVED, GST_AUDIO_LAYOUT_NON_INTERLEAVED}) {
    GST_AUDIO_INFO_LAYOUT(&info) = layout;
    GstCaps* wanted = gst_audio_info_to_caps(&info);
    GstCaps* taken = gst_pad_peer_query_caps(source, wanted);
    const bool takes = !gst_caps_is_empty(taken);
    gst_caps_unref(taken);
    gst_caps_unref(wanted);
    if (!takes) continue;
    if (gst_audio_decoder_set_output_format(decoder, &info) && gst_audio_decoder_negotiate(decoder)) {
      state.haveOutput = true;
      state.sampleFormat = sound.format;
      state.rate = sound.sample_rate;
      av_channel_layout_uninit(&state.layout);
      if (av_channel_layout_copy(&state.layout, &sound.ch_layout) < 0) state.haveOutput = false;
      state.info = info;
      state.order = order;
      return true;
    }
  }
  // Downstream's request stands until an output is set.
  if (asked) state.asked = true;
  return false;
}

// Copies one channel, sample by sample where either side interleaves.
template <size_t kBytes>
void CopyChannel(const std::uint8_t* in, size_t inStep, std::uint8_t* out, size_t outStep, size_t samples) {
  if (inStep == kBytes && outStep == kBytes) {
    std::memcpy(out, in, samples * kBytes);
    return;
  }
  for (size_t sample = 0; sample < samples; ++sample) std::memcpy(out + sample * outStep, in + sample * inStep, kBytes);
}

using ChannelCopy = void (*)(const std::uint8_t*, size_t, std::uint8_t*, size_t, size_t);

ChannelCopy CopyFor(size_t bytes) {
  switch (bytes) {
    case 1:
      return &CopyChannel<1>;
    case 2:
      return &CopyChannel<2>;
    case 4:
      return &CopyChannel<4>;
    case 8:
      return &CopyChannel<8>;
    default:
      return nullptr;
  }
}

// Hands the codec's sound downstream in the negotiated layout and order.
GstFlowReturn Output(GstAudioDecoder* decoder, const AVFrame& sound) {
  SoundState& state = StateOf(decoder);
  const SampleFormatRow* format = SampleFormatOf(sound.format);
  if (!format) {
    const char* name = av_get_sample_fmt_name(AVSampleFormat(sound.format));
    GST_ELEMENT_ERROR(decoder, STREAM, DECODE, ("sound of the format %s cannot be handed on", name ? name : "?"),
                      (nullptr));
    return GST_FLOW_NOT_NEGOTIATED;
  }
  if (sound.nb_samples <= 0) return GST_FLOW_OK;
  if (!UpdateOutput(decoder, sound, *format)) return element::RefusedOutput(GST_AUDIO_DECODER_SRC_PAD(decoder));
  const GstAudioInfo& info = state.info;
  const size_t bytes = size_t(GST_AUDIO_INFO_WIDTH(&info)) / 8;
  const size_t channels = size_t(GST_AUDIO_INFO_CHANNELS(&info));
  const size_t samples = size_t(sound.nb_samples);
  const ChannelCopy copy = CopyFor(bytes);
  if (!copy) return GST_FLOW_NOT_NEGOTIATED;
  const bool planarOut = GST_AUDIO_INFO_LAYOUT(&info) == GST_AUDIO_LAYOUT_NON_INTERLEAVED;
  GstBuffer* buffer = gst_audio_decoder_allocate_output_buffer(decoder, samples * channels * bytes);
  if (!buffer) return GST_FLOW_ERROR;
  {
    const BufferHandOver handOver;  // read on another streaming thread, after a queue
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
      gst_buffer_unref(buffer);
      return GST_FLOW_ERROR;
    }
    const bool planarIn = av_sample_fmt_is_planar(AVSampleFormat(sound.format));
    for (size_t channel = 0; channel < channels; ++channel) {
      const std::uint8_t* in = planarIn ? sound.extended_data[channel] : sound.extended_data[0] + channel * bytes;
      const size_t output = size_t(state.order.outputOf[channel]);
      std::uint8_t* out = planarOut ? map.data + output * samples * bytes : map.data + output * bytes;
      copy(in, planarIn ? bytes : channels * bytes, out, planarOut ? bytes : channels * bytes, samples);
    }
    gst_buffer_unmap(buffer, &map);
  }
  if (planarOut) gst_buffer_add_audio_meta(buffer, &info, samples, nullptr);
  return gst_audio_decoder_finish_subframe(decoder, buffer);
}

// Gives the codec one packet (null: the end) and hands on all it has ready.
GstFlowReturn Decode(GstAudioDecoder* decoder, const AVPacket* packet) {
  SoundState& state = StateOf(decoder);
  const int sent = avcodec_send_packet(state.codec.context.get(), packet);
  if (sent < 0 && sent != AVERROR_EOF) {
    GstFlowReturn result = GST_FLOW_OK;
    GST_AUDIO_DECODER_ERROR(decoder, 1, STREAM, DECODE, ("a sound packet could not be decoded"),
                            ("%s", brisklet::AvErrorText(sent).c_str()), result);
    return result;
  }
  for (;;) {
    const int received = avcodec_receive_frame(state.codec.context.get(), state.codec.frame.get());
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return GST_FLOW_OK;
    if (received < 0) {
      GstFlowReturn result = GST_FLOW_OK;
      GST_AUDIO_DECODER_ERROR(decoder, 1, STREAM, DECODE, ("sound could not be decoded"),
                              ("%s", brisklet::AvErrorText(received).c_str()), result);
      if (result != GST_FLOW_OK) return result;
      continue;
    }
    const GstFlowReturn result = Output(decoder, *state.codec.frame);
    av_frame_unref(state.codec.frame.get());
    if (result != GST_FLOW_OK) return result;
  }
}

void CloseCodec(SoundState& state) {
  state.codec.context.reset();
  state.haveOutput = false;
}

gboolean OnSetFormat(GstAudioDecoder* decoder, GstCaps* caps) {
  SoundState& state = StateOf(decoder);
  const StateLock lock(state.mutex);
  if (state.codec.context) {
    // A new format mid-stream: what the old one holds goes out first.
    Decode(decoder, nullptr);
    CloseCodec(state);
  }
  const GstStructure* structure = gst_caps_get_structure(caps, 0);
  return state.codec.Open(GST_ELEMENT(decoder), CodecOf(decoder).codec, caps, [&](AVCodecContext& context) {
    gint value = 0;
    if (gst_structure_get_int(structure, "rate", &value) && value > 0) context.sample_rate = value;
    if (gst_structure_get_int(structure, "channels", &value) && value > 0) {
      av_channel_layout_uninit(&context.ch_layout);
      av_channel_layout_default(&context.ch_layout, value);
    }
  });
}

GstFlowReturn OnHandleFrame(GstAudioDecoder* decoder, GstBuffer* buffer) {
  SoundState& state = StateOf(decoder);
  const StateLock lock(state.mutex);
  if (!state.codec.context) return GST_FLOW_NOT_NEGOTIATED;
  if (!buffer) {  // drain: what the codec still holds, then ready for more
    const GstFlowReturn result = Decode(decoder, nullptr);
    avcodec_flush_buffers(state.codec.context.get());
    return result;
  }
  GstMapInfo map;
  if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return GST_FLOW_ERROR;
  // The codec copies the packet's bytes; the base class times the sound by its samples.
  AVPacket& packet = *state.codec.packet;
  packet.data = map.data;
  packet.size = int(map.size);
  GstFlowReturn result = Decode(decoder, &packet);
  packet.data = nullptr;
  packet.size = 0;
  gst_buffer_unmap(buffer, &map);
  // The packet is done with, whether it gave sound or not.
  const GstFlowReturn finished = gst_audio_decoder_finish_frame(decoder, nullptr, 1);
  if (result == GST_FLOW_OK) result = finished;
  return result;
}

void OnFlush(GstAudioDecoder* decoder, gboolean) {
  SoundState& state = StateOf(decoder);
  const StateLock lock(state.mutex);
  if (state.codec.context) avcodec_flush_buffers(state.codec.context.get());
}

gboolean OnSourceEvent(GstAudioDecoder* decoder, GstEvent* event) {
  if (GST_EVENT_TYPE(event) == GST_EVENT_RECONFIGURE) StateOf(decoder).asked = true;
  return parentClass->src_event(decoder, event);
}

void OnFinalize(GObject* object) { element::Finalize<SoundDecoder>(object, G_OBJECT_CLASS(parentClass)); }

void ClassInit(gpointer klass, gpointer data) {
  const auto* codec = static_cast<const SoundRow*>(data);
  reinterpret_cast<SoundDecoderClass*>(klass)->codec = codec;
  parentClass = static_cast<GstAudioDecoderClass*>(g_type_class_peek_parent(klass));
  G_OBJECT_CLASS(klass)->finalize = &OnFinalize;
  element::Describe(klass, *codec,
                    "audio/x-raw, format=(string){ F32LE, S16LE, S32LE, F64LE, U8 }, "
                    "layout=(string){ interleaved, non-interleaved }",
                    "Codec/Decoder/Audio");
  GstAudioDecoderClass* decoder = GST_AUDIO_DECODER_CLASS(klass);
  decoder->start = &element::Start<SoundDecoder, GstAudioDecoder>;
  decoder->stop = &element::Stop<SoundDecoder, GstAudioDecoder>;
  decoder->set_format = &OnSetFormat;
  decoder->handle_frame = &OnHandleFrame;
  decoder->flush = &OnFlush;
  decoder->src_event = &OnSourceEvent;
}

void InstanceInit(GTypeInstance* instance, gpointer) {
  element::MakeState<SoundDecoder, SoundState>(instance);
  auto* decoder = reinterpret_cast<GstAudioDecoder*>(instance);
  gst_audio_decoder_set_drainable(decoder, TRUE);
  gst_audio_decoder_set_needs_format(decoder, TRUE);
  // Sound is stamped by counting its samples from where the stream starts, not by each packet's
  // stamp, which a container may round to the millisecond: the sound's buffers then follow one
  // another without a gap. Only a jump beyond half a picture at 25 per second starts the count
  // again.
  gst_audio_decoder_set_tolerance(decoder, kRecount);
  gst_audio_decoder_set_min_latency(decoder, kBlock);
  gst_audio_decoder_set_use_default_pad_acceptcaps(decoder, TRUE);
  element::AcceptTemplateCaps(GST_AUDIO_DECODER_SINK_PAD(decoder));
}

GType TypeOf(const SoundRow& codec) {
  return element::RegisterType<SoundDecoder, SoundDecoderClass>(GST_TYPE_AUDIO_DECODER, codec, &ClassInit, &InstanceInit);
}

}  // namespace

}  // namespace dshow::sound

namespace dshow {

bool RegisterSoundDecoders(GstPlugin* plugin) {
  for (const sound::SoundRow& codec : sound::kSoundCodecs) {
    if (!avcodec_find_decoder(codec.codec)) continue;
    if (!RegisterRanked(plugin, codec.factory, sound::TypeOf(codec), codec.replaces)) return false;
  }
  return true;
}

}  // namespace dshow
