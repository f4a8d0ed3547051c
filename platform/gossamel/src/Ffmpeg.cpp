// FFmpeg helpers shared by the two streams of an encode.
#include "Ffmpeg.h"

#include "win32/Log.h"

namespace gossamel {

// Feeds frames to an FFmpeg encoder and passes each finished packet to a PacketSink, logging
// failures with FFmpeg's own text.
std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

bool EncodeAndDrain(AVCodecContext* codec, const AVFrame* frame, AVPacket* packet, AVStream* stream,
                    PacketSink& sink) {
  int result = avcodec_send_frame(codec, frame);
  // A repeated flush is answered with AVERROR_EOF, so for a null frame that counts as already
  // drained, not as a failure.
  if (result < 0 && !(frame == nullptr && result == AVERROR_EOF)) {
    platform::Logf("gossamel", "%s encoder refused a frame: %s", codec->codec->name, ErrorText(result).c_str());
    return false;
  }
  for (;;) {
    result = avcodec_receive_packet(codec, packet);
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
    if (result < 0) {
      platform::Logf("gossamel", "%s encoder failed: %s", codec->codec->name, ErrorText(result).c_str());
      return false;
    }
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    const bool written = sink.WritePacket(packet);
    // Released before the result is tested, so the reused packet is empty on the failure path too.
    av_packet_unref(packet);
    if (!written) return false;
  }
}

}  // namespace gossamel
