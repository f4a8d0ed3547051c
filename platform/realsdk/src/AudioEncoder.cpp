// Audio blocks resampled into the codec's format, framed through a FIFO and encoded.
#include "AudioEncoder.h"

#include <algorithm>
#include <cmath>

#include "win32/Log.h"

namespace realsdk::standin {
namespace {

// Turns interleaved 16-bit PCM blocks into AC-3 or RealAudio 1.0 packets. Open settles the output
// layout, rate and sample format, then builds the encoder, resampler, FIFO and one reusable frame
// to match. Each block passes through the gain and convert into the FIFO, sendFrames cuts that
// into frames of the codec's size, and drain hands the resulting packets to the sink. finish
// pushes what is left down the same path and must come last, because it puts the encoder into its
// flushing state.
constexpr platform::Logger kAudioEncoderLog("realsdk");

bool SupportsLayout(const AVCodec* codec, const AVChannelLayout& layout) {
  // A null list means the codec states no restriction; otherwise the list ends at an entry with
  // zero channels.
  if (!codec->ch_layouts) return true;
  for (const AVChannelLayout* entry = codec->ch_layouts; entry->nb_channels; ++entry)
    if (av_channel_layout_compare(entry, &layout) == 0) return true;
  return false;
}

bool SupportsRate(const AVCodec* codec, int rate) {
  if (!codec->supported_samplerates) return true;
  // The rate list ends with a 0 entry, which is what stops the loop.
  for (const int* entry = codec->supported_samplerates; *entry; ++entry)
    if (*entry == rate) return true;
  return false;
}

// The layout the codec writes: the input's when the codec carries it, else the codec's
// default for as many channels as both carry, else stereo or mono.
AVChannelLayout OutputLayout(const AVCodec* codec, const AudioPlan& plan) {
  AVChannelLayout layout{};
  if (plan.codec->encoding == AudioEncoding::kRealAudio144) {
    av_channel_layout_default(&layout, 1);
    return layout;
  }
  // With six input channels and a two-channel codec this gives 2, so the input's own mask is
  // skipped and the default stereo layout is tried.
  const int channels = std::min(plan.inputChannels, plan.codec->channels);
  if (channels == plan.inputChannels) {
    av_channel_layout_from_mask(&layout, plan.channelMask);
    if (SupportsLayout(codec, layout)) return layout;
    av_channel_layout_uninit(&layout);
  }
  av_channel_layout_default(&layout, channels);
  if (SupportsLayout(codec, layout)) return layout;
  av_channel_layout_uninit(&layout);
  av_channel_layout_default(&layout, channels == 1 ? 1 : 2);
  return layout;
}

}  // namespace

void ApplyGain(std::int16_t* samples, std::size_t count, double gainDb) {
  // Gain is an amplitude ratio in decibels: -6 dB gives about 0.501, so 10000 becomes 5012, while
  // +6 dB would take 20000 to 39905, which is clamped to 32767.
  const double factor = std::pow(10.0, gainDb / 20.0);
  for (std::size_t i = 0; i < count; ++i) {
    const long value = std::lround(samples[i] * factor);
    samples[i] = std::int16_t(std::clamp<long>(value, INT16_MIN, INT16_MAX));
  }
}

std::unique_ptr<AudioEncoder> AudioEncoder::Open(const AudioPlan& plan, bool globalHeader, std::string* error) {
  // The pointer owns the half-built object, so each early return below runs the destructor, which
  // frees whatever was allocated so far; the handles still null are accepted by the FFmpeg free
  // functions.
  std::unique_ptr<AudioEncoder> encoder(new AudioEncoder);
  encoder->plan_ = plan;
  const bool voice = plan.codec->encoding == AudioEncoding::kRealAudio144;
  const AVCodec* codec = avcodec_find_encoder(voice ? AV_CODEC_ID_RA_144 : AV_CODEC_ID_AC3);
  if (!codec) {
    *error = voice ? "no RealAudio 1.0 encoder" : "no AC-3 encoder";
    return nullptr;
  }
  kAudioEncoderLog.printf("audio codec \"%s\" is written as %s at %d kbps", plan.codec->longName,
              voice ? "RealAudio 1.0 (14.4K)" : "AC-3", plan.codec->bitrate / 1000);
  AVCodecContext* context = encoder->codec_ = avcodec_alloc_context3(codec);
  encoder->frame_ = av_frame_alloc();
  encoder->packet_ = av_packet_alloc();
  if (!context || !encoder->frame_ || !encoder->packet_) {
    *error = "out of memory";
    return nullptr;
  }
  AVChannelLayout layout = OutputLayout(codec, plan);
  av_channel_layout_copy(&context->ch_layout, &layout);
  av_channel_layout_uninit(&layout);
  // Voice is fixed at 8000 Hz. Otherwise the input rate is kept if the codec lists it, and 48000
  // is used if not: AC-3 keeps 44100 but writes 22050 at 48000.
  context->sample_rate = voice ? 8000 : SupportsRate(codec, plan.inputRate) ? plan.inputRate : 48000;
  context->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
  context->bit_rate = plan.codec->bitrate;
  // One tick per sample, so a timestamp is simply a count of samples; nextPts_ in sendFrames
  // depends on this.
  context->time_base = AVRational{1, context->sample_rate};
  if (globalHeader) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (context->sample_rate != plan.inputRate || context->ch_layout.nb_channels != plan.inputChannels)
    kAudioEncoderLog.printf("audio of %d Hz, %d channels is written at %d Hz, %d channels", plan.inputRate, plan.inputChannels,
                context->sample_rate, context->ch_layout.nb_channels);
  // Opening comes before the FIFO and frame are set up because it is what fills in frame_size,
  // which both are sized from.
  if (int result = avcodec_open2(context, codec, nullptr); result < 0) {
    *error = std::string("cannot open the audio encoder: ") + FfmpegError(result);
    return nullptr;
  }

  AVChannelLayout inputLayout{};
  av_channel_layout_from_mask(&inputLayout, plan.channelMask);
  // The resampler's output side copies the encoder's layout, format and rate, so converted samples
  // can go into the FIFO and the frame unchanged.
  const int made = swr_alloc_set_opts2(&encoder->resampler_, &context->ch_layout, context->sample_fmt,
                                       context->sample_rate, &inputLayout, AV_SAMPLE_FMT_S16, plan.inputRate, 0,
                                       nullptr);
  av_channel_layout_uninit(&inputLayout);
  if (made < 0 || swr_init(encoder->resampler_) < 0) {
    *error = "cannot convert the input audio";
    return nullptr;
  }
  // One frame is only the starting capacity; the FIFO grows by itself when a write needs more.
  encoder->fifo_ = av_audio_fifo_alloc(context->sample_fmt, context->ch_layout.nb_channels, context->frame_size);
  encoder->frame_->nb_samples = context->frame_size;
  encoder->frame_->format = context->sample_fmt;
  encoder->frame_->sample_rate = context->sample_rate;
  av_channel_layout_copy(&encoder->frame_->ch_layout, &context->ch_layout);
  // A frame size of zero has to be refused here, since the loop in sendFrames would then never
  // end.
  if (!encoder->fifo_ || context->frame_size <= 0 || av_frame_get_buffer(encoder->frame_, 0) < 0) {
    *error = "out of memory";
    return nullptr;
  }
  return encoder;
}

AudioEncoder::~AudioEncoder() {
  // All planes lie in one allocation that starts at the first pointer, so freeing that one
  // releases them all.
  if (!converted_.empty()) av_freep(&converted_[0]);
  av_audio_fifo_free(fifo_);
  swr_free(&resampler_);
  av_frame_free(&frame_);
  av_packet_free(&packet_);
  avcodec_free_context(&codec_);
}

// Resamples one block into the FIFO. A null input with 0 samples flushes what the resampler still
// holds back.
bool AudioEncoder::convert(const std::uint8_t* input, int samples) {
  // This is an upper bound that includes samples buffered from earlier blocks, so the buffer can
  // hold all the output of this call.
  const int needed = swr_get_out_samples(resampler_, samples);
  if (needed < 0) return false;
  if (needed > convertedCapacity_) {
    if (!converted_.empty()) av_freep(&converted_[0]);
    // There is one pointer per channel, as planar formats need; a packed format uses only the
    // first.
    converted_.assign(std::size_t(std::max(codec_->ch_layout.nb_channels, 1)), nullptr);
    if (av_samples_alloc(converted_.data(), nullptr, codec_->ch_layout.nb_channels, needed, codec_->sample_fmt, 0) <
        0) {
      converted_.clear();
      convertedCapacity_ = 0;
      return false;
    }
    convertedCapacity_ = needed;
  }
  const std::uint8_t* in[1] = {input};
  const int made = swr_convert(resampler_, converted_.data(), convertedCapacity_, input ? in : nullptr, samples);
  if (made < 0) return false;
  // No output is a normal result, as the resampler may keep a short block for later. A partial
  // write counts as a failure.
  return made == 0 || av_audio_fifo_write(fifo_, reinterpret_cast<void**>(converted_.data()), made) == made;
}

bool AudioEncoder::encode(std::uint8_t* pcm, std::size_t bytes, const PacketSink& sink) {
  const std::size_t frameBytes = std::size_t(plan_.inputChannels) * 2;
  // The division drops an incomplete trailing sample: 4099 bytes of stereo, at 4 bytes each, give
  // 1024 samples per channel.
  const std::size_t samples = bytes / frameBytes;
  if (samples == 0) return true;
  if (plan_.gainDb != 0) ApplyGain(reinterpret_cast<std::int16_t*>(pcm), samples * std::size_t(plan_.inputChannels),
                                   plan_.gainDb);
  if (!convert(pcm, int(samples))) {
    kAudioEncoderLog("audio conversion failed");
    return false;
  }
  return sendFrames(false, sink);
}

bool AudioEncoder::finish(const PacketSink& sink) {
  // The resampler's tail must reach the FIFO before the partial frame is cut, and the null frame
  // that starts flushing goes last because the encoder takes no audio after it.
  if (!convert(nullptr, 0)) return false;
  if (!sendFrames(true, sink)) return false;
  if (int result = avcodec_send_frame(codec_, nullptr); result < 0 && result != AVERROR_EOF) return false;
  return drain(sink);
}

bool AudioEncoder::sendFrames(bool includePartial, const PacketSink& sink) {
  const int frameSize = codec_->frame_size;
  // With AC-3's 1536-sample frames, a FIFO of 4000 gives two frames and keeps 928 for the next
  // block. With includePartial set, those 928 go out as well, followed by 608 samples of silence.
  while (av_audio_fifo_size(fifo_) >= frameSize || (includePartial && av_audio_fifo_size(fifo_) > 0)) {
    // The encoder may still hold a reference to the buffer of the previous frame, so it must not
    // be overwritten in place.
    if (av_frame_make_writable(frame_) < 0) return false;
    const int read = av_audio_fifo_read(fifo_, reinterpret_cast<void**>(frame_->data), frameSize);
    if (read < 0) return false;
    if (read < frameSize)
      av_samples_set_silence(frame_->data, read, frameSize - read, codec_->ch_layout.nb_channels, codec_->sample_fmt);
    frame_->pts = nextPts_;
    nextPts_ += frameSize;
    if (int result = avcodec_send_frame(codec_, frame_); result < 0) {
      kAudioEncoderLog.printf("audio encoder refused a frame: %s", FfmpegError(result).c_str());
      return false;
    }
    if (!drain(sink)) return false;
  }
  return true;
}

bool AudioEncoder::drain(const PacketSink& sink) {
  for (;;) {
    const int result = avcodec_receive_packet(codec_, packet_);
    // Neither code is an error: the first means the encoder wants more input, the second that it
    // is completely flushed.
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
    if (result < 0) {
      kAudioEncoderLog.printf("audio encoding failed: %s", FfmpegError(result).c_str());
      return false;
    }
    const bool taken = !sink || sink(packet_, codec_->time_base);
    // Released before the sink's answer is looked at, so the packet is freed when the sink refuses
    // it too.
    av_packet_unref(packet_);
    if (!taken) return false;
  }
}

}  // namespace realsdk::standin
