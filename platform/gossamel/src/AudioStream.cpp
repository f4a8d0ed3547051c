// Audio encoding: libswresample into the encoder's rate, layout and sample format, a FIFO for
// whole encoder frames, wmav2 or 16-bit PCM.
#include "AudioStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include "win32/Log.h"

namespace gossamel {
namespace {
// Turns 16-bit blocks of arbitrary length into encoder frames. Encode joins a block to the bytes
// left over from the one before, Convert resamples the whole samples into the FIFO, and
// EncodeFrames takes them out a frame at a time and passes the packets to the sink. Only the first
// block's start is used for timing; after that nextPts_ moves on by the samples encoded. Flush has
// to follow the last block, or the tail of the sound stays in the buffers.
constexpr platform::Logger kAudioStreamLog("gossamel");
constexpr int kPcmFrameSize = 1024;  // PCM takes any frame size; this one keeps packets small
}

std::unique_ptr<AudioStream> AudioStream::Create(const Plan& plan, AVFormatContext* muxer) {
  const AVCodec* encoder = avcodec_find_encoder_by_name(plan.audioEncoder.c_str());
  if (!encoder || !encoder->sample_fmts) {
    kAudioStreamLog.printf("no %s encoder in this FFmpeg", plan.audioEncoder.c_str());
    return nullptr;
  }
  std::unique_ptr<AudioStream> self(new AudioStream);
  self->inputRate_ = plan.inputSampleRate;
  self->inputChannels_ = plan.inputChannels;
  self->codec_.reset(avcodec_alloc_context3(encoder));
  self->frame_.reset(av_frame_alloc());
  self->packet_.reset(av_packet_alloc());
  if (!self->codec_ || !self->frame_ || !self->packet_) return nullptr;

  AVCodecContext* c = self->codec_.get();
  c->sample_rate = plan.sampleRate;
  av_channel_layout_default(&c->ch_layout, plan.channels);
  // The encoder's first listed format is taken, whatever it is, because the resampler below
  // converts to it.
  c->sample_fmt = encoder->sample_fmts[0];
  c->bit_rate = plan.audioBitrate;
  // One tick is one sample per channel: at 44100 Hz a pts of 44100 is one second.
  c->time_base = AVRational{1, plan.sampleRate};
  // Has to be set before avcodec_open2, since the encoder reads the flag as it opens.
  if (muxer->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int result = avcodec_open2(c, encoder, nullptr);
  if (result < 0) {
    kAudioStreamLog.printf("cannot open the %s encoder at %d Hz, %d channels: %s", plan.audioEncoder.c_str(), plan.sampleRate,
                plan.channels, ErrorText(result).c_str());
    return nullptr;
  }
  // PCM encoders report a frame_size of 0, which selects the fixed size.
  self->frameSize_ = c->frame_size > 0 ? c->frame_size : kPcmFrameSize;

  self->stream_ = avformat_new_stream(muxer, nullptr);
  if (!self->stream_) return nullptr;
  // Only a hint: avformat_write_header may choose another time base, so the stream's and the
  // codec's can differ once packets flow.
  self->stream_->time_base = c->time_base;
  avcodec_parameters_from_context(self->stream_->codecpar, c);
  if (!plan.language.empty()) av_dict_set(&self->stream_->metadata, "language", plan.language.c_str(), 0);

  AVChannelLayout inputLayout{};
  av_channel_layout_default(&inputLayout, plan.inputChannels);
  SwrContext* resampler = nullptr;
  result = swr_alloc_set_opts2(&resampler, &c->ch_layout, c->sample_fmt, c->sample_rate, &inputLayout,
                               AV_SAMPLE_FMT_S16, plan.inputSampleRate, 0, nullptr);
  av_channel_layout_uninit(&inputLayout);
  // Ownership is taken before the result is checked, so a resampler that fails to initialise is
  // freed too.
  self->resampler_.reset(resampler);
  if (result < 0 || swr_init(resampler) < 0) {
    kAudioStreamLog.printf("cannot convert audio of %d Hz, %d channels to %d Hz, %d channels", plan.inputSampleRate,
                plan.inputChannels, plan.sampleRate, plan.channels);
    return nullptr;
  }
  if (plan.inputSampleRate != plan.sampleRate || plan.inputChannels != plan.channels)
    kAudioStreamLog.printf("audio of %d Hz, %d channels is resampled to %d Hz, %d channels", plan.inputSampleRate,
                plan.inputChannels, plan.sampleRate, plan.channels);

  // Four frames is a starting size; av_audio_fifo_write enlarges the FIFO when a block needs more.
  self->fifo_.reset(av_audio_fifo_alloc(c->sample_fmt, plan.channels, self->frameSize_ * 4));
  if (!self->fifo_) return nullptr;
  self->convertPlanes_.assign(std::size_t(plan.channels), nullptr);
  return self;
}

AudioStream::~AudioStream() {
  // av_samples_alloc puts all planes into one allocation that starts at plane 0, so freeing that
  // one frees them all.
  if (convertCapacity_ > 0) av_freep(&convertPlanes_[0]);
}

// Null data with 0 samples draws out what the resampler still holds. The capacity is an upper
// bound, so fewer samples may come out, and none at all is still success.
bool AudioStream::Convert(const std::uint8_t* data, int samples) {
  const int capacity = swr_get_out_samples(resampler_.get(), samples);
  if (capacity < 0) return false;
  if (capacity == 0) return true;
  if (capacity > convertCapacity_) {
    if (convertCapacity_ > 0) av_freep(&convertPlanes_[0]);
    if (av_samples_alloc(convertPlanes_.data(), nullptr, codec_->ch_layout.nb_channels, capacity, codec_->sample_fmt,
                         0) < 0) {
      // With the capacity back at 0, neither the next call nor the destructor tries to free planes
      // that are gone.
      convertCapacity_ = 0;
      return false;
    }
    convertCapacity_ = capacity;
  }
  const std::uint8_t* input[1] = {data};
  const int converted = swr_convert(resampler_.get(), convertPlanes_.data(), capacity, data ? input : nullptr, samples);
  if (converted < 0) return false;
  return converted == 0 ||
         av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(convertPlanes_.data()), converted) == converted;
}

bool AudioStream::Encode(const std::uint8_t* data, int bytes, double start, PacketSink& sink) {
  // The start is in seconds: 0.5 at 44100 Hz gives pts 22050. A negative, infinite or NaN start
  // counts as 0.
  if (nextPts_ < 0) {
    const double position = std::isfinite(start) && start > 0 ? start : 0.0;
    nextPts_ = std::llround(position * codec_->sample_rate);
  }
  const int sampleBytes = 2 * inputChannels_;
  const std::uint8_t* block = data;
  std::size_t available = std::size_t(bytes);
  std::vector<std::uint8_t> joined;
  if (!partial_.empty()) {
    joined = partial_;
    joined.insert(joined.end(), data, data + bytes);
    block = joined.data();
    available = joined.size();
  }
  // For stereo a sample is 4 bytes: 3 bytes kept from before and a block of 10 make 13, so 3
  // samples are converted and 1 byte waits.
  const int samples = int(available / std::size_t(sampleBytes));
  const std::size_t used = std::size_t(samples) * std::size_t(sampleBytes);
  // The remainder is copied because block points into the caller's memory or into joined, and
  // neither outlasts this call.
  std::vector<std::uint8_t> rest(block + used, block + available);
  if (samples > 0 && !Convert(block, samples)) {
    kAudioStreamLog("audio conversion failed");
    return false;
  }
  partial_ = std::move(rest);
  samplesIn_ += samples;
  return EncodeFrames(sink, false);
}

// With 2500 samples queued and a frame size of 2048, one frame is encoded and 452 samples stay.
// When final is set, those 452 go out as well, followed by 1596 of silence.
bool AudioStream::EncodeFrames(PacketSink& sink, bool final) {
  AVFrame* f = frame_.get();
  for (;;) {
    const int queued = av_audio_fifo_size(fifo_.get());
    if (queued == 0 || (queued < frameSize_ && !final)) return true;
    // The encoder may still hold a reference to the previous buffer, so each frame gets a new one
    // instead of being overwritten.
    av_frame_unref(f);
    f->nb_samples = frameSize_;
    f->format = codec_->sample_fmt;
    f->sample_rate = codec_->sample_rate;
    if (av_channel_layout_copy(&f->ch_layout, &codec_->ch_layout) < 0 || av_frame_get_buffer(f, 0) < 0) return false;
    const int take = std::min(queued, frameSize_);
    if (av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(f->data), take) != take) return false;
    if (take < frameSize_) {
      // The encoder takes whole frames only: the last one is padded with silence.
      av_samples_set_silence(f->data, take, frameSize_ - take, codec_->ch_layout.nb_channels, codec_->sample_fmt);
    }
    f->pts = nextPts_;
    nextPts_ += take;
    if (!EncodeAndDrain(codec_.get(), f, packet_.get(), stream_, sink)) return false;
  }
}

// The order follows the data: the resampler's tail goes into the FIFO, the FIFO is emptied into
// the encoder, and the null frame then tells the encoder to give up what it holds. Without any
// block before, pts begins at 0.
bool AudioStream::Flush(PacketSink& sink) {
  if (nextPts_ < 0) nextPts_ = 0;
  if (!Convert(nullptr, 0)) return false;
  if (!EncodeFrames(sink, true)) return false;
  return EncodeAndDrain(codec_.get(), nullptr, packet_.get(), stream_, sink);
}

}  // namespace gossamel
