// FFmpeg's headers for the stand-in's encoders and writer, and the callback that carries packets.
#pragma once

#include <functional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace realsdk::standin {

// Receives each encoded packet with the encoder's time base; false stops the encode.
using PacketSink = std::function<bool(AVPacket* packet, AVRational timeBase)>;

// FFmpeg's text for an error code.
inline std::string FfmpegError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace realsdk::standin
