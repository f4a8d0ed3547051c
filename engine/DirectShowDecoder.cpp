// Driving a Brantlowe session for conversions and previews.
#include "engine/DirectShowDecoder.h"

#include <algorithm>
#include <iterator>

#include "engine/LateLibraries.h"
#include "vcl/SysUtils.h"
#include "win32/Log.h"

std::atomic<DirectShowDecoder*> ActiveDirectShowDecoder{nullptr};

namespace {

constexpr platform::Logger kDirectShowDecoderLog("engine");

// The frame formats asked for, most wanted first: a conversion takes the encoders' own format
// first, a preview what the preview converter reads.
constexpr TVideoFormatCode kConversionFormats[] = {vfIYUV, vfYV12, vfYUY2, vfRGB32};
constexpr TVideoFormatCode kPreviewFormats[] = {vfYUY2, vfRGB32};

DecodeParams SourceParams(const std::string& path, std::span<const TVideoFormatCode> formats) {
  DecodeParams params{};
  params.sourceKind = 1;
  params.path = path.c_str();
  params.deliverVideo = 1;
  params.deliverAudio = 1;
  static_assert(std::size(kConversionFormats) <= sizeof(DecodeParams::preferredFormats) / sizeof(std::int32_t));
  std::copy(formats.begin(), formats.end(), std::begin(params.preferredFormats));
  params.formatCount = std::int32_t(formats.size());
  return params;
}

}  // namespace

DecodeParams ConversionDecodeParams(const std::string& path) { return SourceParams(path, kConversionFormats); }

DirectShowDecoder::DirectShowDecoder(std::string sourcePath) : DecoderBase(std::move(sourcePath)) {}

DirectShowDecoder::~DirectShowDecoder() {
  CloseSession();
  DirectShowDecoder* self = this;
  ActiveDirectShowDecoder.compare_exchange_strong(self, nullptr);
}

void DirectShowDecoder::CloseSession() {
  if (!Session) return;
  late::DS_FreeBrantloweHandle(Session);
  Session = nullptr;
  Previewing = false;
}

bool DirectShowDecoder::SetVideoStream(std::int32_t) { return true; }

bool DirectShowDecoder::SetAudioStream(std::int32_t) { return true; }

DecodeParams DirectShowDecoder::BaseParams(std::span<const TVideoFormatCode> formats) const {
  DecodeParams params = SourceParams(SourcePath, formats);
  params.lock = 1;
  params.startCallback = FormatCallback ? &DirectShowDecoder::OnFormatThunk : nullptr;
  params.videoCallback = VideoCallback ? &DirectShowDecoder::OnVideoThunk : nullptr;
  params.stopCallback = EndCallback ? &DirectShowDecoder::OnStopThunk : nullptr;
  return params;
}

bool DirectShowDecoder::StartDecode() {
  if (!FileExists(SourcePath)) {
    kDirectShowDecoderLog.printf("cannot decode %s: the file does not exist", SourcePath.c_str());
    return false;
  }
  if (Session) {
    const std::int32_t state = late::DS_GetState(Session);
    if (state == DS_STATE_RUNNING) return true;
    if (state == DS_STATE_PAUSED) {
      late::DS_StartDecode(Session);
      return true;
    }
  }
  CloseSession();
  Session = late::DS_CreateBrantloweHandle();
  if (!Session) return false;
  late::DS_SetDisplayWindow(Session, nullptr);
  late::DS_SetDecodeRange(Session, RangeStart, RangeEnd);
  DecodeParams params = BaseParams(kConversionFormats);
  params.freeRunning = 1;
  params.audioCallback = AudioCallback ? &DirectShowDecoder::OnAudioThunk : nullptr;
  ActiveDirectShowDecoder = this;
  if (!late::DS_SetBrantloweParameters(Session, &params)) {
    kDirectShowDecoderLog.printf("DirectShow cannot decode %s", SourcePath.c_str());
    CloseSession();
    return false;
  }
  Previewing = false;
  return late::DS_StartDecode(Session);
}

bool DirectShowDecoder::StartPreview(void*) {
  if (!FileExists(SourcePath)) {
    kDirectShowDecoderLog.printf("cannot preview %s: the file does not exist", SourcePath.c_str());
    return false;
  }
  if (!Session) {
    Session = late::DS_CreateBrantloweHandle();
    if (!Session) return false;
    DecodeParams params = BaseParams(kPreviewFormats);
    params.keepAudioRenderer = 1;  // the sound plays
    ActiveDirectShowDecoder = this;
    // The caller tells the user, once for every way a preview fails.
    if (!late::DS_SetBrantloweParameters(Session, &params)) {
      CloseSession();
      return false;
    }
  }
  const bool started = late::DS_StartDecode(Session);
  if (started) Previewing = true;
  return started;
}

bool DirectShowDecoder::Pause() {
  return Session && late::DS_GetState(Session) == DS_STATE_RUNNING && late::DS_Pause(Session);
}

bool DirectShowDecoder::Stop() {
  if (!Session) return false;
  const std::int32_t state = late::DS_GetState(Session);
  if (state != DS_STATE_RUNNING && state != DS_STATE_PAUSED) return false;
  CloseSession();
  return true;
}

bool DirectShowDecoder::GetPosition(double& seconds) {
  return Session && late::DS_GetCurrentPosition(Session, &seconds);
}

bool DirectShowDecoder::SetPosition(double seconds) { return Session && late::DS_SetCurrentPosition(Session, seconds); }

TDecoderState DirectShowDecoder::GetState() {
  if (!Session) return dsStopped;
  switch (late::DS_GetState(Session)) {
    case DS_STATE_RUNNING: return Previewing ? dsPreviewing : dsDecoding;
    case DS_STATE_STOPPED: return dsStopped;
    case DS_STATE_PAUSED: return dsPaused;
    case DS_STATE_FAILED: return dsFailed;
    default: return dsIdle;
  }
}

void DirectShowDecoder::OnFormatThunk(DecodeMediaInfo* info) {
  DirectShowDecoder* decoder = ActiveDirectShowDecoder;
  if (!decoder || !decoder->FormatCallback || !info) return;
  SourceFormatInfo format;
  format.Duration = info->duration;
  format.HasVideo = info->hasVideo;
  format.Width = std::int32_t(info->width);
  format.Height = std::int32_t(info->height);
  format.FramesPerSecond = info->framesPerSecond;
  format.FormatCode = info->formatCode;
  format.HasAudio = info->hasAudio;
  format.BitsPerSample = std::int32_t(info->bitsPerSample);
  format.SampleRate = std::int32_t(info->sampleRate);
  format.Channels = std::int32_t(info->channels);
  decoder->FormatCallback(&format);
}

bool DirectShowDecoder::OnVideoThunk(double start, double stop, std::uint8_t* data, std::int32_t) {
  DirectShowDecoder* decoder = ActiveDirectShowDecoder;
  return !decoder || !decoder->VideoCallback || decoder->VideoCallback(start, stop, data);
}

bool DirectShowDecoder::OnAudioThunk(double start, double stop, std::uint8_t* data, std::int32_t length) {
  DirectShowDecoder* decoder = ActiveDirectShowDecoder;
  return !decoder || !decoder->AudioCallback || decoder->AudioCallback(start, stop, data, length);
}

void DirectShowDecoder::OnStopThunk() {
  DirectShowDecoder* decoder = ActiveDirectShowDecoder;
  if (decoder && decoder->EndCallback) decoder->EndCallback();
}
