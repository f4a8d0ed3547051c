// Owners for the FFmpeg objects of one encode, and the sink that streams hand packets to.
#pragma once

#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace gossamel {

struct CodecContextFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScalerFree {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct ResamplerFree {
  void operator()(SwrContext* s) const { swr_free(&s); }
};
struct FifoFree {
  void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFree>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFree>;
using FifoPtr = std::unique_ptr<AVAudioFifo, FifoFree>;

// Receives encoded packets whose stream index and times are already in the stream's terms.
class PacketSink {
 public:
  virtual ~PacketSink() = default;
  virtual bool WritePacket(AVPacket* packet) = 0;
};

// FFmpeg's text for an error code.
std::string ErrorText(int code);

// Sends one frame (null: end of stream) and hands every packet the encoder has ready to the sink.
// False on an encoder or sink failure.
bool EncodeAndDrain(AVCodecContext* codec, const AVFrame* frame, AVPacket* packet, AVStream* stream,
                    PacketSink& sink);

}  // namespace gossamel
