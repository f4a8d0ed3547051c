// Converting, resampling and downmixing decoded audio into 16-bit interleaved blocks.
#include "decode/AudioPacker.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include "win32/Log.h"

namespace brisklet::decode {
namespace {

// Turns decoded frames into 16-bit interleaved blocks through one libswresample context. Setup
// fixes the output rate and channel count and must come before Pack, which builds the context from
// the first frame and again whenever the input's layout, format or rate changes. Pack and Drain
// both end in Convert, which overwrites the shared block, so a caller uses up the data before the
// next call.
constexpr platform::Logger kAudioPackerLog("Brisklet");

}  // namespace

void AudioPacker::Setup(int rate, int channels) {
  rate_ = rate;
  channels_ = channels;
  resampler_.reset();
  av_channel_layout_uninit(&inputLayout_);
  inputFormat_ = -1;
  inputRate_ = 0;
  samples_ = 0;
}

AudioPacker::~AudioPacker() { av_channel_layout_uninit(&inputLayout_); }

void AudioPacker::Reset() {
  // Initialising again keeps the configured formats, so the next Pack need not build a new
  // context.
  if (resampler_) swr_init(resampler_.get());  // drops what it buffered
  samples_ = 0;
}

bool AudioPacker::Pack(const AVFrame* frame) {
  samples_ = 0;
  AVChannelLayout layout{};
  // Without a usable layout only the channel count is known, so the default for that count stands
  // in: 2 channels become stereo.
  if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&frame->ch_layout) == 0) {
    av_channel_layout_default(&layout, frame->ch_layout.nb_channels);
  } else if (av_channel_layout_copy(&layout, &frame->ch_layout) < 0) {
    return false;
  }
  const bool changed = !resampler_ || av_channel_layout_compare(&layout, &inputLayout_) != 0 ||
                       frame->format != inputFormat_ || frame->sample_rate != inputRate_;
  if (changed) {
    AVChannelLayout outputLayout{};
    av_channel_layout_default(&outputLayout, channels_);
    SwrContext* context = nullptr;
    int result = swr_alloc_set_opts2(&context, &outputLayout, AV_SAMPLE_FMT_S16, rate_, &layout,
                                     AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
    resampler_.reset(context);
    if (result >= 0) result = swr_init(resampler_.get());
    av_channel_layout_uninit(&outputLayout);
    if (result < 0) {
      kAudioPackerLog.printf("cannot convert %d-channel %s audio at %d Hz: %s", layout.nb_channels,
                  av_get_sample_fmt_name(AVSampleFormat(frame->format)), frame->sample_rate,
                  AvErrorText(result).c_str());
      // Without a context the next Pack counts as changed and tries the setup afresh.
      resampler_.reset();
      av_channel_layout_uninit(&layout);
      return false;
    }
    // The layout comparison keeps a change of rate or format alone from logging the downmix again.
    if (layout.nb_channels > channels_ && av_channel_layout_compare(&layout, &inputLayout_) != 0)
      kAudioPackerLog.printf("%d audio channels downmixed to %d", layout.nb_channels, channels_);
    av_channel_layout_uninit(&inputLayout_);
    inputLayout_ = layout;  // takes over what the layout owns
    // Cleared because the uninit below would otherwise free a channel map that inputLayout_ now
    // owns.
    layout = AVChannelLayout{};
    inputFormat_ = frame->format;
    inputRate_ = frame->sample_rate;
  }
  av_channel_layout_uninit(&layout);
  return Convert(const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
}

bool AudioPacker::Drain() {
  samples_ = 0;
  // Nothing converted yet or nothing delayed is a success with samples() at 0.
  if (!resampler_ || swr_get_delay(resampler_.get(), rate_) <= 0) return true;
  return Convert(nullptr, 0);
}

bool AudioPacker::Convert(const std::uint8_t** input, int inputSamples) {
  const int capacity = swr_get_out_samples(resampler_.get(), inputSamples);
  if (capacity < 0) return false;
  // Two bytes per sample and channel: a capacity of 1024 in stereo takes 1025 * 2 * 2 = 4100
  // bytes. The extra sample keeps the block from being empty at capacity 0.
  block_.resize(std::size_t(capacity + 1) * channels_ * 2);
  std::uint8_t* output = block_.data();
  // Null input with a count of 0, as Drain passes, makes swr_convert flush what it holds.
  const int converted = swr_convert(resampler_.get(), &output, capacity + 1, input, inputSamples);
  if (converted < 0) {
    kAudioPackerLog.printf("audio conversion failed: %s", AvErrorText(converted).c_str());
    return false;
  }
  samples_ = converted;
  return true;
}

}  // namespace brisklet::decode
