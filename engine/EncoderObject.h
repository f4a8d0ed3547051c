// The abstract encoder object: what a profile creates to write one output file. The format
// classes (CodecEngineEncoders.h and the Windows Media and RealMedia objects) build on this base.
#pragma once

#include <cstdint>
#include <string>

// The creation values that the job hands to TVideoProfile::CreateEncoderObject, in that order.
struct TEncoderSetup {
  std::string OutputFile;
  std::int32_t SourceWidth = 0;
  std::int32_t SourceHeight = 0;
  std::int32_t SourceFormat = 0;  // TVideoFormatCode of the decoded frames
  double SourceFrameRate = 0;
  std::int32_t SourceSampleRate = 0;
  std::int32_t SourceChannels = 0;
  std::uint8_t FixAspect = 0;
  std::uint8_t NoAudio = 0;
  std::int32_t CropLeft = 0;
  std::int32_t CropRight = 0;
  std::int32_t CropTop = 0;
  std::int32_t CropBottom = 0;
  std::int32_t Extra1 = 0;
  std::int32_t Extra2 = 0;
  std::int32_t Extra3 = 0;
  std::int32_t Extra4 = 0;
};

// Created, configured, opened and closed on the GUI thread; EncodeVideo and EncodeAudio come from
// the decoder's thread, one at a time, only between a successful Open and Close. The frame and
// audio buffers belong to the caller and are read only during the call.
class TEncoderObject {
 public:
  explicit TEncoderObject(const TEncoderSetup& setup)
      : OutputFile(setup.OutputFile),
        SourceWidth(setup.SourceWidth),
        SourceHeight(setup.SourceHeight),
        SourceFormat(setup.SourceFormat),
        SourceFrameRate(setup.SourceFrameRate),
        SourceSampleRate(setup.SourceSampleRate),
        SourceChannels(setup.SourceChannels),
        FixAspect(setup.FixAspect != 0),
        NoAudio(setup.NoAudio != 0),
        CropLeft(setup.CropLeft),
        CropTop(setup.CropTop),
        CropRight(setup.CropRight),
        CropBottom(setup.CropBottom),
        Extra1(setup.Extra1),
        Extra2(setup.Extra2),
        Extra3(setup.Extra3),
        Extra4(setup.Extra4) {}
  // Destroying an object that was not closed still finishes its file.
  virtual ~TEncoderObject() = default;
  TEncoderObject(const TEncoderObject&) = delete;
  TEncoderObject& operator=(const TEncoderObject&) = delete;

  // Starts writing the file, with the five tags; false when it cannot be written.
  virtual bool Open() = 0;
  // Finishes the file: the real result of finishing it (a failed trailer or a full disk gives
  // false). A second Close, or one without an open file, returns true.
  virtual bool Close() = 0;
  // One frame in SourceFormat at SourceWidth x SourceHeight; times in seconds from the start of
  // the output.
  virtual bool EncodeVideo(const void* frame, double startTime, double endTime) = 0;
  // One block of interleaved 16-bit PCM of `length` bytes. With NoAudio, true without encoding.
  virtual bool EncodeAudio(const void* data, std::int32_t length, double startTime, double endTime) = 0;
  // Bytes written so far.
  virtual std::int64_t OutputSize() = 0;

  std::string OutputFile;
  std::int32_t SourceWidth;
  std::int32_t SourceHeight;
  std::int32_t SourceFormat;
  double SourceFrameRate;
  std::int32_t SourceSampleRate;
  std::int32_t SourceChannels;
  bool FixAspect;
  bool NoAudio;  // the output has no audio track
  std::int32_t CropLeft;
  std::int32_t CropTop;
  std::int32_t CropRight;
  std::int32_t CropBottom;
  std::int32_t Extra1;
  std::int32_t Extra2;
  std::int32_t Extra3;
  std::int32_t Extra4;
  // Written into the output by Open; empty after construction.
  std::string Title;
  std::string Author;
  std::string Copyright;
  std::string Comment;
  std::string Year;
};
