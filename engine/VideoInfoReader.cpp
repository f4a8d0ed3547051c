// Probing a source through the codec engine (and, once it exists, through DirectShow), in the
// order of the decoder-mode table.
#include "engine/VideoInfoReader.h"

#include <algorithm>
#include <cstring>

#include "engine/CodecEngine.h"
#include "engine/Decoder.h"
#include "engine/DecoderModeMap.h"
#include "vcl/SysUtils.h"
#include "win32/Log.h"

namespace {

constexpr platform::Logger kLog("engine");

template <size_t N>
void CopyName(char (&target)[N], const char* source) {
  std::memcpy(target, source, N);
  target[N - 1] = '\0';
}

std::int32_t ClampCount(std::int32_t count, const char* kind, const std::string& path) {
  const std::int32_t clamped = std::clamp(count, 0, TVideoInfoReader::kMaxStreams);
  if (clamped != count) kLog.printf("%s: %d %s streams reported, %d kept", path.c_str(), count, kind, clamped);
  return clamped;
}

}  // namespace

TVideoInfoReader::TVideoInfoReader(std::string path) : Path(std::move(path)) {}

void TVideoInfoReader::Reset() {
  Valid = false;
  Duration = 0;
  FormatCode = vfRGB32;
  VideoStreamCount = 0;
  AudioStreamCount = 0;
  std::fill(std::begin(VideoStreams), std::end(VideoStreams), VideoStreamInfo{});
  std::fill(std::begin(AudioStreams), std::end(AudioStreams), AudioStreamInfo{});
}

bool TVideoInfoReader::Read() {
  const TDecoderMode mode = GlobalDecoderModeMap.GetDecoderMode(TDecoderModeMap::NormalizeExtension(ExtractFileExt(Path)));
  switch (mode) {
    case dmBuiltInFirst:
      if (ReadByBuiltInDecoder()) {
        DecoderKind = dkBuiltIn;
      } else if (ReadByDirectShow()) {
        DecoderKind = dkDirectShow;
      }
      break;
    case dmDirectShowFirst:
      if (ReadByDirectShow()) {
        DecoderKind = dkDirectShow;
      } else if (ReadByBuiltInDecoder()) {
        DecoderKind = dkBuiltIn;
      }
      break;
    case dmBuiltInOnly:
      if (ReadByBuiltInDecoder()) DecoderKind = dkBuiltIn;
      break;
    case dmDirectShowOnly:
      if (ReadByDirectShow()) DecoderKind = dkDirectShow;
      break;
    default:
      kLog.printf("%s: decoder mode %d names no back-end; nothing probed", Path.c_str(), int(mode));
      break;
  }
  return Valid;
}

bool TVideoInfoReader::ReadWithDecoder(TDecoderKind kind) {
  if (Valid && DecoderKind == kind) return true;
  const bool read = kind == dkDirectShow ? ReadByDirectShow() : ReadByBuiltInDecoder();
  if (read) {
    DecoderKind = kind;
    return true;
  }
  return Read();
}

bool TVideoInfoReader::ReadByDirectShow() {
  Reset();
  // DirectShow decoding arrives with the Brantlowe library; until then it reads nothing.
  kLog.printf("DirectShow cannot read %s: DirectShow decoding is not available", Path.c_str());
  return false;
}

bool TVideoInfoReader::ReadByBuiltInDecoder() {
  Reset();
  BriskletDecoder* decoder = CreateEngineDecoder(Path);
  if (!decoder) return false;
  const BriskletDecodeParams params = EngineDecodeParams(vfIYUV);
  BriskletMediaInfo info{};
  const bool read = decoder->Open(&params) == 0 && decoder->GetMediaInfo(&info) == 0;
  CodecEngine().FreeDecoder(decoder);
  if (!read || !info.valid) {
    kLog.printf("the codec engine cannot read %s", Path.c_str());
    return false;
  }
  Valid = true;
  Duration = info.duration;
  FormatCode = info.formatCode;
  if (info.hasVideo) {
    VideoStreamCount = ClampCount(info.videoStreamCount, "video", Path);
    for (std::int32_t i = 0; i < VideoStreamCount; ++i) {
      const BriskletVideoStreamEntry& entry = info.videoStreams[i];
      VideoStreamInfo& stream = VideoStreams[i];
      CopyName(stream.Name, entry.name);
      stream.Width = entry.width;
      stream.Height = entry.height;
      stream.AspectNumerator = entry.aspectNumerator;
      stream.AspectDenominator = entry.aspectDenominator;
      stream.FramesPerSecond = entry.framesPerSecond;
    }
  }
  if (info.hasAudio) {
    AudioStreamCount = ClampCount(info.audioStreamCount, "audio", Path);
    for (std::int32_t i = 0; i < AudioStreamCount; ++i) {
      const BriskletAudioStreamEntry& entry = info.audioStreams[i];
      AudioStreamInfo& stream = AudioStreams[i];
      CopyName(stream.Name, entry.name);
      stream.SampleRate = entry.sampleRate;
      stream.Channels = entry.channels;
    }
  }
  return true;
}

const VideoStreamInfo* TVideoInfoReader::GetVideoStream(std::int32_t index) const {
  const std::int32_t clamped = std::clamp(index, 0, kMaxStreams - 1);
  if (clamped != index) kLog.printf("video stream entry %d does not exist; entry %d given", index, clamped);
  return &VideoStreams[clamped];
}

const AudioStreamInfo* TVideoInfoReader::GetAudioStream(std::int32_t index) const {
  const std::int32_t clamped = std::clamp(index, 0, kMaxStreams - 1);
  if (clamped != index) kLog.printf("audio stream entry %d does not exist; entry %d given", index, clamped);
  return &AudioStreams[clamped];
}
