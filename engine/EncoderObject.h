// The abstract encoder object: what a profile creates to write one output file. The format
// classes (CodecEngineEncoders.h and the Windows Media and RealMedia objects) build on this base.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

// The five tags written into an output; a format without a place for one leaves it out.
struct TMediaTags {
  std::string Title;
  std::string Author;
  std::string Copyright;
  std::string Comment;
  std::string Year;
};

// What a job asks of its profile's encoder object for one conversion: where to write, what the
// decoder delivers, what to cut off, how the output's frame is flagged, whether it has audio and
// its tags. Everything of this one conversion travels here, so the profile stays as chosen.
struct TEncoderRequest {
  std::string OutputFile;
  // The decoded frames.
  std::int32_t SourceWidth = 0;
  std::int32_t SourceHeight = 0;
  std::int32_t SourceFormat = 0;  // TVideoFormatCode
  double SourceFrameRate = 0;
  // The decoded audio blocks, at most 2 channels.
  std::int32_t SourceSampleRate = 0;
  std::int32_t SourceChannels = 0;
  bool NoAudio = false;  // the output gets no audio stream
  // Pixels cut off each side of the source picture.
  std::int32_t CropLeft = 0;
  std::int32_t CropRight = 0;
  std::int32_t CropTop = 0;
  std::int32_t CropBottom = 0;
  bool FixAspect = false;  // the picture keeps its shape inside the output frame, with bars
  // The display aspect the output is flagged with ("16:9"; empty: square pixels), in place of
  // one the profile's extra options name; none keeps the profile's own.
  std::optional<std::string> FrameAspect;
  TMediaTags Tags;  // written by Open
};

// Created, configured, opened and closed on the GUI thread; EncodeVideo and EncodeAudio come from
// the decoder's thread, one at a time, only between a successful Open and Close. The caller may
// reuse a frame or audio buffer once the call returns, so an encoder copies what it keeps.
class TEncoderObject {
 public:
  explicit TEncoderObject(TEncoderRequest request) : Request(std::move(request)) {}
  // Destroying an object that was not closed still finishes its file.
  virtual ~TEncoderObject() = default;
  TEncoderObject(const TEncoderObject&) = delete;
  TEncoderObject& operator=(const TEncoderObject&) = delete;

  // Starts writing the file, with the request's tags; false when it cannot be written.
  virtual bool Open() = 0;
  // Finishes the file: the real result of finishing it (a failed trailer or a full disk gives
  // false). A second Close, or one without an open file, returns true.
  virtual bool Close() = 0;
  // One frame in the request's SourceFormat at SourceWidth x SourceHeight; times in seconds from
  // the start of the output.
  virtual bool EncodeVideo(const void* frame, double startTime, double endTime) = 0;
  // One block of interleaved 16-bit PCM of `length` bytes. With the request's NoAudio, true
  // without encoding.
  virtual bool EncodeAudio(const void* data, std::int32_t length, double startTime, double endTime) = 0;
  // Bytes written so far.
  virtual std::int64_t OutputSize() = 0;

  // What this object was made for; fixed for its life.
  const TEncoderRequest Request;
};
