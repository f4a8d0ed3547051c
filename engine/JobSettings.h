// What the user asked of one job, as one value (the trim, crop, aspect, audio switch, stream choice
// and tags), and the encoder request it makes for one run over a source.
#pragma once

#include <cstdint>
#include <string>

#include "engine/EncoderObject.h"

// A trim resolved against its source: the part from Start to End, in seconds.
struct TTrimSpan {
  double Start = 0;
  double End = 0;
  double Length() const { return End - Start; }
};

struct TJobSettings {
  // A trim end that is not set: the start or the end of the file.
  static constexpr double kNotSet = -1.0;

  double TrimStart = kNotSet;
  double TrimEnd = kNotSet;
  bool FixAspectRatio = false;  // the picture keeps its shape in the output frame, with bars
  bool NoAudio = false;         // the output gets no sound
  std::int32_t CropLeft = 0;
  std::int32_t CropRight = 0;
  std::int32_t CropTop = 0;
  std::int32_t CropBottom = 0;
  TMediaTags Tags;
  std::int32_t VideoStreamIndex = 0;  // of the job's source
  std::int32_t AudioStreamIndex = 0;
  std::string AspectRatio;  // forced display aspect such as "16:9"; empty = automatic

  bool HasTrimStart() const { return TrimStart >= 0; }
  bool HasTrimEnd() const { return TrimEnd >= 0; }
  bool IsTrimmed() const { return HasTrimStart() || HasTrimEnd(); }
  // The part of a source of `duration` seconds that the trim keeps: an end not set is the file's.
  TTrimSpan TrimSpan(double duration) const;
};

// What a run decodes of its source: the chosen streams as the decoder delivers them, or the blank
// picture and sound that the job makes up for a stream the source lacks.
struct TRunSource {
  bool HasVideo = false;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t FormatCode = 0;  // TVideoFormatCode
  double FramesPerSecond = 0;
  // The video stream's display aspect; 0 when unknown.
  std::int32_t AspectNumerator = 0;
  std::int32_t AspectDenominator = 0;
  bool HasAudio = false;
  std::int32_t SampleRate = 0;
  std::int32_t Channels = 0;  // as delivered: at most 2
};

// The request for the encoder object of one run, without its output file: what the decoder
// delivers, the crop, the aspect flag and the tags. A source without audio gets no audio stream.
// The output is flagged with the aspect of what its frames show: the user's text, else square
// pixels for a letterboxed or pillarboxed frame, else the source's aspect of the kept area (none
// when that is unknown).
TEncoderRequest MakeEncoderRequest(const TJobSettings& settings, const TRunSource& source);
