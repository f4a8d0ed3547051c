// Filling the media information record from the container's streams.
#include "decode/MediaProbe.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

extern "C" {
#include <libavutil/display.h>
}

#include "win32/Log.h"

namespace brisklet::decode {
namespace {

constexpr platform::Logger kMediaProbeLog("Brisklet");
constexpr int kMaxStreams = 16;

void CopyName(char (&target)[32], const char* name) {
  std::memset(target, 0, sizeof target);
  if (name) std::strncpy(target, name, sizeof target - 1);
}

// Whether a stream gets an entry: it describes itself (lacking is null), has a decoder and fits
// in the record. Each stream left out leaves a line.
bool Admit(const AVCodecParameters* parameters, int index, const char* kind, const char* lacking,
           std::size_t reported) {
  if (lacking) {
    kMediaProbeLog.printf("%s stream %d left out: %s", kind, index, lacking);
    return false;
  }
  if (!avcodec_find_decoder(parameters->codec_id)) {
    kMediaProbeLog.printf("stream %d (%s) left out: no decoder for it", index, avcodec_get_name(parameters->codec_id));
    return false;
  }
  if (reported >= std::size_t(kMaxStreams)) {
    kMediaProbeLog.printf("%s stream %d left out: at most %d %s streams are reported", kind, index, kMaxStreams, kind);
    return false;
  }
  return true;
}

// The length from the file's start (its first time stamp), as every time handed out is counted.
double DurationSeconds(const AVFormatContext* format) {
  if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
    const double duration = double(format->duration) / AV_TIME_BASE;
    // Lengths read from time stamps run from the first one already; those from a header (MP4,
    // Matroska) from zero, in front of a file that starts later (an empty edit, an offset).
    const bool fromStamps = format->duration_estimation_method == AVFMT_DURATION_FROM_PTS;
    const double start = format->start_time != AV_NOPTS_VALUE ? double(format->start_time) / AV_TIME_BASE : 0.0;
    if (fromStamps || start <= 0 || duration <= start) return duration;
    return duration - start;
  }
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

int DisplayRotation(const AVStream* stream) {
  const auto* matrix =
      reinterpret_cast<const std::int32_t*>(av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
  if (!matrix) return 0;
  // The matrix turns counter-clockwise; the picture is shown turned the other way.
  double degrees = -std::round(av_display_rotation_get(matrix));
  if (std::isnan(degrees)) return 0;
  degrees -= 360 * std::floor(degrees / 360 + 0.9 / 360);
  for (int quarter : {0, 90, 180, 270, 360}) {
    if (std::fabs(degrees - quarter) < 1) return quarter % 360;
  }
  kMediaProbeLog.printf("a rotation of %.0f degrees is not applied", degrees);
  return 0;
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
      const bool sized = parameters->width > 0 && parameters->height > 0;
      if (!Admit(parameters, index, "video", sized ? nullptr : "no frame size", probed.videoStreams.size())) continue;
      BriskletVideoStreamEntry& entry = info.videoStreams[probed.videoStreams.size()];
      CopyName(entry.name, avcodec_get_name(parameters->codec_id));
      entry.width = parameters->width;
      entry.height = parameters->height;
      DisplayAspect(parameters->width, parameters->height, av_guess_sample_aspect_ratio(format, stream, nullptr),
                    &entry.aspectNumerator, &entry.aspectDenominator);
      const int rotation = DisplayRotation(stream);
      if (rotation == 90 || rotation == 270) {  // shown on its side: the displayed size
        std::swap(entry.width, entry.height);
        if (entry.aspectNumerator > 0) std::swap(entry.aspectNumerator, entry.aspectDenominator);
      }
      probed.videoRotations.push_back(rotation);
      const AVRational rate = av_guess_frame_rate(format, stream, nullptr);
      entry.framesPerSecond = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
      probed.videoStreams.push_back(index);
    } else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO) {
      const bool described = parameters->sample_rate > 0 && parameters->ch_layout.nb_channels > 0;
      if (!Admit(parameters, index, "audio", described ? nullptr : "no sample rate or channels",
                 probed.audioStreams.size()))
        continue;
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
