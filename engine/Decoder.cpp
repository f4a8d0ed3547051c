// What every decoder shares: the source path, the decode range and the four callbacks.
#include "engine/Decoder.h"

DecoderBase::DecoderBase(std::string sourcePath) : SourcePath(std::move(sourcePath)) {}

DecoderBase::~DecoderBase() = default;

void DecoderBase::SetCallbacks(DecodeFormatCallback format, VideoFrameCallback video, AudioSamplesCallback audio,
                               DecodeEndCallback end) {
  FormatCallback = format;
  VideoCallback = video;
  AudioCallback = audio;
  EndCallback = end;
}

void DecoderBase::SetRange(double startSeconds, double endSeconds) {
  RangeStart = startSeconds;
  RangeEnd = endSeconds;
}
