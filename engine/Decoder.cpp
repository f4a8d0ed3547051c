// DecoderBase: the source path, the decode range and the sink, kept once for both back-ends.
#include "engine/Decoder.h"

DecoderBase::DecoderBase(std::string sourcePath) : SourcePath(std::move(sourcePath)) {}

DecoderBase::~DecoderBase() = default;

void DecoderBase::SetRange(double startSeconds, double endSeconds) {
  RangeStart = startSeconds;
  RangeEnd = endSeconds;
}
