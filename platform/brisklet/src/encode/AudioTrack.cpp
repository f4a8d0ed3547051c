// Audio encoder set-up with its snaps and clamps, and the sample loop.
#include "encode/AudioTrack.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "win32/Log.h"

namespace brisklet::encode {
namespace {

// Turns interleaved 16-bit source samples into encoded audio in a muxed output. Create settles the
// rate, channel count and bit rate, opens the encoder, adds the stream and builds a resampler and
// a sample FIFO. Each block given to Encode is placed by the clock, padded with silence or
// trimmed, resampled into the FIFO and taken out in frames of the encoder's size. Timestamps count
// the samples sent, not the callers' start times, so gaps have to be filled with real silence.
// Flush comes last, because it drains the resampler, the FIFO and the encoder.
constexpr platform::Logger kAudioTrackLog("Brisklet");
constexpr int kPcmFrameSamples = 1024;  // codecs without a frame size get blocks of this many samples
constexpr int kSilenceChunk = 4096;

// The rates that the encoder, the codec's own limits and the container all take; empty: any.
std::vector<int> AllowedRates(const AVCodec* encoder, std::span<const int> codecRates,
                              std::span<const int> containerRates) {
  // The first list that is not empty starts the set and later ones strike from it: an encoder with
  // 32000, 44100 and 48000 in a container limited to 48000 leaves 48000.
  std::vector<int> rates;
  if (encoder->supported_samplerates != nullptr) {
    for (const int* rate = encoder->supported_samplerates; *rate != 0; ++rate) rates.push_back(*rate);
  }
  for (std::span<const int> limit : {codecRates, containerRates}) {
    if (limit.empty()) continue;
    if (rates.empty()) {
      rates.assign(limit.begin(), limit.end());
    } else {
      std::erase_if(rates, [&](int rate) { return std::find(limit.begin(), limit.end(), rate) == limit.end(); });
    }
  }
  return rates;
}

int ChooseRate(const AVCodec* encoder, const AudioCodecDescriptor& codec, std::span<const int> containerRates,
               const char* container, int wanted) {
  const std::vector<int> rates = AllowedRates(encoder, codec.sampleRates, containerRates);
  if (rates.empty() || std::find(rates.begin(), rates.end(), wanted) != rates.end()) return wanted;
  const int rate = NearestOf(rates, wanted);
  kAudioTrackLog.printf("sample rate %d Hz snapped to %d Hz for %s in %s", wanted, rate, encoder->name, container);
  return rate;
}

// A channel count fixed by the codec wins. Otherwise an exact match in the encoder's layouts is
// taken, or else the closest count, the earlier one on a tie: 3 wanted with 2 and then 4 on offer
// gives 2. Without a layout list the wanted count stands.
int ChooseChannels(const AVCodec* encoder, const AudioCodecDescriptor& codec, int wanted) {
  int best = wanted;
  if (codec.channels != 0) {
    best = codec.channels;
  } else if (encoder->ch_layouts != nullptr) {
    best = 0;
    for (const AVChannelLayout* layout = encoder->ch_layouts; layout->nb_channels != 0; ++layout) {
      if (layout->nb_channels == wanted) return wanted;
      if (best == 0 || std::abs(layout->nb_channels - wanted) < std::abs(best - wanted)) best = layout->nb_channels;
    }
  }
  if (best != wanted) kAudioTrackLog.printf("%d audio channels changed to %d for %s", wanted, best, encoder->name);
  return best;
}

// A result of 0 means that no bit rate is set, which lets openAt use the codec's default quality
// if it has one.
int ChooseBitrate(const AudioCodecDescriptor& codec, int rate, int wanted) {
  if (codec.legalBitrates == nullptr) return 0;  // the codec's size follows from its samples
  const std::span<const int> legal = codec.legalBitrates(rate);
  if (legal.empty() || wanted <= 0 || std::find(legal.begin(), legal.end(), wanted) != legal.end()) return wanted;
  const int bitrate = NearestOf(legal, wanted);
  kAudioTrackLog.printf("audio bitrate %d clamped to %d for %s at %d Hz", wanted, bitrate, codec.encoder, rate);
  return bitrate;
}

}  // namespace

std::unique_ptr<AudioTrack> AudioTrack::Create(const AudioCodecDescriptor& codec, const AudioRequest& request,
                                               const SessionOptions& options, MuxedOutput& output) {
  const char* container = output.format()->name;
  const ContainerAudioRule* rule = FindContainerAudioRule(container, codec.name);
  const char* encoderName = codec.encoder;
  if (rule != nullptr && rule->encoder != nullptr) {
    encoderName = rule->encoder;
    kAudioTrackLog(rule->note);
  }
  const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName);
  if (encoder == nullptr) {
    kAudioTrackLog.printf("this FFmpeg has no %s encoder", encoderName);
    return nullptr;
  }
  // FFmpeg answers 0 for a codec the container cannot store and a negative value when it does not
  // know; the unknown case is let through.
  if (avformat_query_codec(output.format(), encoder->id, FF_COMPLIANCE_NORMAL) == 0) {
    kAudioTrackLog.printf("the %s container cannot hold %s audio", container, encoderName);
    return nullptr;
  }
  const int rate = ChooseRate(encoder, codec, rule != nullptr ? rule->sampleRates : std::span<const int>(),
                              container, request.outRate);
  const int channels = ChooseChannels(encoder, codec, request.outChannels);
  const int bitrate = ChooseBitrate(codec, rate, request.bitrate);

  auto openAt = [&](int bitsPerSecond, AvCodecContextPtr& context) {
    context.reset(avcodec_alloc_context3(encoder));
    if (!context) return AVERROR(ENOMEM);
    context->sample_fmt = encoder->sample_fmts != nullptr ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    context->sample_rate = rate;
    av_channel_layout_default(&context->ch_layout, channels);
    context->bit_rate = bitsPerSecond;
    if (bitsPerSecond == 0 && codec.defaultQuality > 0) {
      context->flags |= AV_CODEC_FLAG_QSCALE;
      context->global_quality = codec.defaultQuality;
    }
    context->time_base = AVRational{1, rate};
    if (options.bitexact) context->flags |= AV_CODEC_FLAG_BITEXACT;
    // Has to be set before the encoder is opened, since that is when it writes its headers into
    // the extradata.
    if (output.needsGlobalHeaders()) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return OpenEncoder(context.get(), options.audioEncoder);
  };
  AvCodecContextPtr context;
  int error = openAt(bitrate, context);
  // Some pairs of rate and bit rate are refused only on opening. The second try passes 0 to switch
  // to quality mode, and openAt starts it on a fresh context instead of the one that failed.
  if (error < 0 && bitrate > 0 && codec.defaultQuality > 0) {
    kAudioTrackLog.printf("%s takes no %d bits per second at %d Hz, %d channels: written at its default quality", encoderName,
                bitrate, rate, channels);
    error = openAt(0, context);
  }
  if (error < 0) {
    kAudioTrackLog.printf("cannot open the %s encoder at %d Hz, %d channels, %d bits per second: %s", encoderName, rate,
                channels, bitrate, AvErrorText(error).c_str());
    return nullptr;
  }
  AVStream* stream = output.AddStream(context.get());
  if (stream == nullptr) return nullptr;

  AVChannelLayout sourceLayout{};
  av_channel_layout_default(&sourceLayout, request.sourceChannels);
  SwrContext* resampler = nullptr;
  int swrError = swr_alloc_set_opts2(&resampler, &context->ch_layout, context->sample_fmt, rate, &sourceLayout,
                                     AV_SAMPLE_FMT_S16, request.sourceRate, 0, nullptr);
  av_channel_layout_uninit(&sourceLayout);
  // Takes ownership before the errors are checked, so the returns below free the resampler.
  SwrContextPtr resamplerOwner(resampler);
  if (swrError >= 0) swrError = swr_init(resampler);
  if (swrError < 0) {
    kAudioTrackLog.printf("no resampler from %d Hz, %d channels to %d Hz, %d channels: %s", request.sourceRate,
                request.sourceChannels, rate, channels, AvErrorText(swrError).c_str());
    return nullptr;
  }
  AvAudioFifoPtr fifo(av_audio_fifo_alloc(context->sample_fmt, channels, 1 << 14));
  if (!fifo) return nullptr;
  return std::unique_ptr<AudioTrack>(
      new AudioTrack(std::move(context), stream, std::move(resamplerOwner), std::move(fifo), request));
}

AudioTrack::AudioTrack(AvCodecContextPtr encoder, AVStream* stream, SwrContextPtr resampler, AvAudioFifoPtr fifo,
                       const AudioRequest& request)
    : encoder_(std::move(encoder)), stream_(stream), resampler_(std::move(resampler)), fifo_(std::move(fifo)),
      frame_(av_frame_alloc()), clock_(request.sourceRate), sourceChannels_(request.sourceChannels) {
  if (!frame_) throw std::bad_alloc();
  // An encoder that takes any size, or names none, is fed blocks of 1024 samples. Otherwise its
  // own size is binding, and fixedFrameSize_ records that even the last frame must be full.
  const bool anySize = (encoder_->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) != 0;
  frameSize_ = encoder_->frame_size > 0 && !anySize ? encoder_->frame_size : kPcmFrameSamples;
  fixedFrameSize_ = encoder_->frame_size > 0 && !anySize &&
                    !(encoder_->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME);
}

// Converts count samples per channel and appends the result to the FIFO; null samples drain what
// the resampler holds. The capacity is an upper bound that includes held samples, and producing
// nothing is a success, because a short block may stay inside the resampler.
bool AudioTrack::Resample(const std::uint8_t* samples, int count) {
  const int capacity = swr_get_out_samples(resampler_.get(), count);
  if (capacity < 0) return false;
  const int channels = encoder_->ch_layout.nb_channels;
  // The size function rejects zero samples, so at least one is asked for even when no output is
  // expected.
  const int bytes = av_samples_get_buffer_size(nullptr, channels, std::max(capacity, 1), encoder_->sample_fmt, 1);
  if (bytes < 0) return false;
  if (converted_.size() < std::size_t(bytes)) converted_.resize(std::size_t(bytes));
  std::uint8_t* planes[AV_NUM_DATA_POINTERS] = {};
  if (av_samples_fill_arrays(planes, nullptr, converted_.data(), channels, std::max(capacity, 1), encoder_->sample_fmt,
                             1) < 0)
    return false;
  const std::uint8_t* input[1] = {samples};
  const int produced = swr_convert(resampler_.get(), planes, capacity, samples != nullptr ? input : nullptr, count);
  if (produced < 0) {
    kAudioTrackLog.printf("resampling failed: %s", AvErrorText(produced).c_str());
    return false;
  }
  return produced == 0 || av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(planes), produced) == produced;
}

// The count is in source samples, as the silence goes through the resampler like real audio. 10000
// samples go in as 4096, 4096 and 1808.
bool AudioTrack::ResampleSilence(std::int64_t count) {
  const std::vector<std::uint8_t> silence(std::size_t(kSilenceChunk) * sourceChannels_ * 2, 0);
  while (count > 0) {
    const int chunk = int(std::min<std::int64_t>(count, kSilenceChunk));
    if (!Resample(silence.data(), chunk)) return false;
    count -= chunk;
  }
  return true;
}

// With frames of 1024 and 2500 samples waiting, two frames go out and 452 samples stay for the
// next call. If final is set they go out too, either as a short frame or filled up with 572
// samples of silence.
bool AudioTrack::SendFrames(MuxedOutput& output, bool final) {
  bool sent = true;
  while (av_audio_fifo_size(fifo_.get()) >= frameSize_ || (final && av_audio_fifo_size(fifo_.get()) > 0)) {
    const int available = av_audio_fifo_size(fifo_.get());
    const int samples = std::min(available, frameSize_);
    // The encoder may still hold a reference to the last frame's buffer; writing into it would
    // change audio already handed over, so a new buffer is made then.
    if (frame_->buf[0] == nullptr || !av_frame_is_writable(frame_.get()) || frame_->nb_samples != frameSize_) {
      av_frame_unref(frame_.get());
      frame_->format = encoder_->sample_fmt;
      frame_->sample_rate = encoder_->sample_rate;
      frame_->nb_samples = frameSize_;
      if (av_channel_layout_copy(&frame_->ch_layout, &encoder_->ch_layout) < 0 ||
          av_frame_get_buffer(frame_.get(), 0) < 0)
        return false;
    }
    frame_->nb_samples = frameSize_;
    if (av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(frame_->data), samples) != samples) return false;
    if (samples < frameSize_) {
      if (fixedFrameSize_) {  // the encoder takes only whole frames: the last one ends in silence
        av_samples_set_silence(frame_->data, samples, frameSize_ - samples, encoder_->ch_layout.nb_channels,
                               encoder_->sample_fmt);
      } else {
        frame_->nb_samples = samples;
      }
    }
    frame_->pts = nextPts_;
    nextPts_ += frame_->nb_samples;
    // Encode stands first in the condition so that later frames are still sent after one has
    // failed.
    sent = output.Encode(encoder_.get(), frame_.get(), stream_) && sent;
  }
  return sent;
}

// For two channels a sample is 4 bytes, so 4098 bytes give 1024 samples and 2 bytes are dropped;
// this is logged once per track. Silence goes in before the block to keep the order of time. A
// block skipped whole adds nothing but is no failure.
bool AudioTrack::Encode(const std::uint8_t* data, int byteLength, double startSeconds, MuxedOutput& output) {
  const int sampleBytes = 2 * sourceChannels_;
  if (byteLength % sampleBytes != 0 && !partialLogged_) {
    kAudioTrackLog.printf("audio block of %d bytes is not whole %d-channel samples: the rest is dropped", byteLength,
                sourceChannels_);
    partialLogged_ = true;
  }
  const std::int64_t samples = byteLength / sampleBytes;
  const AudioClock::Placement placement = clock_.Place(startSeconds, samples);
  if (placement.silence > 0 && !ResampleSilence(placement.silence)) return false;
  const std::int64_t kept = samples - placement.skip;
  if (kept > 0 && !Resample(data + placement.skip * sampleBytes, int(kept))) return false;
  return SendFrames(output, false);
}

// The order matters: the resampler's rest must reach the FIFO before its last partial frame is
// sent, and the null frame, FFmpeg's sign to drain, must follow all samples. A failure in one step
// does not keep the later ones from running.
bool AudioTrack::Flush(MuxedOutput& output) {
  bool flushed = Resample(nullptr, 0);  // what the resampler still holds
  flushed = SendFrames(output, true) && flushed;
  return output.Encode(encoder_.get(), nullptr, stream_) && flushed;
}

}  // namespace brisklet::encode
