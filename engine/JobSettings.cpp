// The job's settings: the trim span and the encoder request of a run.
#include "engine/JobSettings.h"

#include <numeric>

namespace {

// The display aspect of the part of a picture that a crop keeps, as "N:D"; empty when the
// stream's aspect is unknown or the crop keeps nothing.
std::string KeptAspect(const TRunSource& video, const TJobSettings& crop) {
  const std::int64_t keptWidth = std::int64_t(video.Width) - crop.CropLeft - crop.CropRight;
  const std::int64_t keptHeight = std::int64_t(video.Height) - crop.CropTop - crop.CropBottom;
  if (video.AspectNumerator <= 0 || video.AspectDenominator <= 0 || keptWidth <= 0 || keptHeight <= 0 ||
      video.Width <= 0 || video.Height <= 0)
    return {};
  std::int64_t numerator = std::int64_t(video.AspectNumerator) * keptWidth * video.Height;
  std::int64_t denominator = std::int64_t(video.AspectDenominator) * keptHeight * video.Width;
  const std::int64_t divisor = std::gcd(numerator, denominator);
  numerator /= divisor;
  denominator /= divisor;
  // Keep the text short for odd crops: the nearest ratio with terms below 10000.
  while (numerator >= 10000 || denominator >= 10000) {
    numerator = (numerator + 5) / 10;
    denominator = (denominator + 5) / 10;
  }
  if (numerator <= 0 || denominator <= 0) return {};
  return std::to_string(numerator) + ":" + std::to_string(denominator);
}

}  // namespace

TTrimSpan TJobSettings::TrimSpan(double duration) const {
  return TTrimSpan{HasTrimStart() ? TrimStart : 0, HasTrimEnd() ? TrimEnd : duration};
}

TEncoderRequest MakeEncoderRequest(const TJobSettings& settings, const TRunSource& source) {
  TEncoderRequest request;
  request.SourceWidth = source.Width;
  request.SourceHeight = source.Height;
  request.SourceFormat = source.FormatCode;
  request.SourceFrameRate = source.FramesPerSecond;
  request.SourceSampleRate = source.SampleRate;
  request.SourceChannels = source.Channels;
  request.NoAudio = settings.NoAudio || !source.HasAudio;
  request.CropLeft = settings.CropLeft;
  request.CropRight = settings.CropRight;
  request.CropTop = settings.CropTop;
  request.CropBottom = settings.CropBottom;
  request.FixAspect = settings.FixAspectRatio;
  if (!settings.AspectRatio.empty()) {
    request.FrameAspect = settings.AspectRatio;
  } else if (settings.FixAspectRatio && source.HasVideo) {
    request.FrameAspect = "";
  } else if (source.HasVideo) {
    if (std::string kept = KeptAspect(source, settings); !kept.empty()) request.FrameAspect = std::move(kept);
  }
  request.Tags = settings.Tags;
  return request;
}
