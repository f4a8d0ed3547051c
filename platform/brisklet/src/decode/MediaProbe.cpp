// Filling the media information record from the container's streams.
#include "decode/MediaProbe.h"

#include <algorithm>
#include <cstring>

#include "win32/Log.h"

namespace brisklet::decode {
namespace {

constexpr platform::Logger kLog("Brisklet");
constexpr int kMaxStreams = 16;

void CopyName(char (&target)[32], const char* name) {
  std::memset(target, 0, sizeof target);
  if (name) std::strncpy(target, name, sizeof target - 1);
}

bool HasDecoder(const AVCodecParameters* parameters, int index) {
  if (avcodec_find_decoder(parameters->codec_id)) return true;
  kLog.printf("stream %d (%s) left out: no decoder for it", index, avcodec_get_name(parameters->codec_id));
  return false;
}

double DurationSeconds(const AVFormatContext* format) {
  if (format->duration != AV_NOPTS_VALUE && format->duration > 0) return double(format->duration) / AV_TIME_BASE;
  double longest = 0;
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVStream* stream = format->streams[i];
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
      longest = std::max(longest, double(stream->duration) * av_q2d(stream->time_base));
  }
  return longest;
}

}  // namespace

void DisplayAspect(int width, int height, AVRational pixelAspect, int* numerator, int* denominator) {
  *numerator = 0;
  *denominator = 1;
  if (width <= 0 || height <= 0 || pixelAspect.num <= 0 || pixelAspect.den <= 0) return;
  av_reduce(numerator, denominator, std::int64_t(width) * pixelAspect.num, std::int64_t(height) * pixelAspect.den,
            1 << 30);
}

ProbedMedia ProbeMedia(const MediaInput& input, int formatCode) {
  ProbedMedia probed;  // value-initialised: a probe never keeps anything of an earlier one
  BriskletMediaInfo& info = probed.info;
  AVFormatContext* format = input.format();
  if (!format) return probed;

  for (unsigned i = 0; i < format->nb_streams; ++i) {
    AVStream* stream = format->streams[i];
    const AVCodecParameters* parameters = stream->codecpar;
    const int index = int(i);
    if (parameters->codec_type == AVMEDIA_TYPE_VIDEO) {
      if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) continue;  // cover art, not a video
      if (parameters->width <= 0 || parameters->height <= 0) {
        kLog.printf("video stream %d left out: no frame size", index);
        continue;
      }
      if (!HasDecoder(parameters, index)) continue;
      if (probed.videoStreams.size() == kMaxStreams) {
        kLog.printf("video stream %d left out: at most %d video streams are reported", index, kMaxStreams);
        continue;
      }
      BriskletVideoStreamEntry& entry = info.videoStreams[probed.videoStreams.size()];
      CopyName(entry.name, avcodec_get_name(parameters->codec_id));
      entry.width = parameters->width;
      entry.height = parameters->height;
      DisplayAspect(parameters->width, parameters->height, av_guess_sample_aspect_ratio(format, stream, nullptr),
                    &entry.aspectNumerator, &entry.aspectDenominator);
      const AVRational rate = av_guess_frame_rate(format, stream, nullptr);
      entry.framesPerSecond = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
      probed.videoStreams.push_back(index);
    } else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO) {
      if (parameters->sample_rate <= 0 || parameters->ch_layout.nb_channels <= 0) {
        kLog.printf("audio stream %d left out: no sample rate or channels", index);
        continue;
      }
      if (!HasDecoder(parameters, index)) continue;
      if (probed.audioStreams.size() == kMaxStreams) {
        kLog.printf("audio stream %d left out: at most %d audio streams are reported", index, kMaxStreams);
        continue;
      }
      BriskletAudioStreamEntry& entry = info.audioStreams[probed.audioStreams.size()];
      CopyName(entry.name, avcodec_get_name(parameters->codec_id));
      entry.sampleRate = parameters->sample_rate;
      entry.channels = parameters->ch_layout.nb_channels;
      probed.audioStreams.push_back(index);
    }
  }
  info.videoStreamCount = int(probed.videoStreams.size());
  info.audioStreamCount = int(probed.audioStreams.size());
  info.hasVideo = info.videoStreamCount > 0;
  info.hasAudio = info.audioStreamCount > 0;
  info.formatCode = std::uint8_t(formatCode);
  info.duration = DurationSeconds(format);
  info.valid = info.hasVideo || info.hasAudio;
  return probed;
}

}  // namespace brisklet::decode
