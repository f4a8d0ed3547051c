// A decoder sink over four plain functions, for tests whose recorders are plain functions over a
// fixture's state; a null function is a call that the sink does not take.
#pragma once

#include <cstdint>

#include "engine/Decoder.h"

namespace enginetest {

class FunctionSink final : public DecoderSink {
 public:
  using Open = bool (*)(SourceFormatInfo* info);
  using Video = bool (*)(double startSeconds, double stopSeconds, std::uint8_t* frame);
  using Audio = bool (*)(double startSeconds, double stopSeconds, std::uint8_t* data, std::int32_t byteLength);
  using End = bool (*)();

  FunctionSink(Open open, Video video, Audio audio, End end) : open_(open), video_(video), audio_(audio), end_(end) {}
  ~FunctionSink() = default;

  Calls TakenCalls() const override {
    Calls calls;
    calls.open = open_ != nullptr;
    calls.video = video_ != nullptr;
    calls.audio = audio_ != nullptr;
    calls.end = end_ != nullptr;
    return calls;
  }
  bool OnDecodeOpen(SourceFormatInfo* info) override { return !open_ || open_(info); }
  bool OnVideoFrame(double start, double stop, std::uint8_t* frame) override {
    return !video_ || video_(start, stop, frame);
  }
  bool OnAudioSamples(double start, double stop, std::uint8_t* data, std::int32_t byteLength) override {
    return !audio_ || audio_(start, stop, data, byteLength);
  }
  bool OnDecodeEnd() override { return !end_ || end_(); }

 private:
  Open open_;
  Video video_;
  Audio audio_;
  End end_;
};

}  // namespace enginetest
