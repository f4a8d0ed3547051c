// The abstract encoder object: what a profile creates to write one output file. The format
// classes and their engine sessions are built on this base.
#pragma once

#include <cstdint>
#include <string>

class TEncoderObject {
 public:
  TEncoderObject(std::string outputFile, std::int32_t sourceWidth, std::int32_t sourceHeight, std::int32_t sourceFormat,
                 double sourceFrameRate, std::int32_t sourceSampleRate, std::int32_t sourceChannels,
                 std::uint8_t fixAspect, std::uint8_t noAudio, std::int32_t cropLeft, std::int32_t cropRight,
                 std::int32_t cropTop, std::int32_t cropBottom, std::int32_t extra1, std::int32_t extra2,
                 std::int32_t extra3, std::int32_t extra4)
      : OutputFile(std::move(outputFile)),
        SourceWidth(sourceWidth),
        SourceHeight(sourceHeight),
        SourceFormat(sourceFormat),
        SourceFrameRate(sourceFrameRate),
        SourceSampleRate(sourceSampleRate),
        SourceChannels(sourceChannels),
        FixAspect(fixAspect != 0),
        NoAudio(noAudio != 0),
        CropLeft(cropLeft),
        CropTop(cropTop),
        CropRight(cropRight),
        CropBottom(cropBottom),
        Extra1(extra1),
        Extra2(extra2),
        Extra3(extra3),
        Extra4(extra4) {}
  virtual ~TEncoderObject() = default;
  TEncoderObject(const TEncoderObject&) = delete;
  TEncoderObject& operator=(const TEncoderObject&) = delete;

  virtual bool Open() = 0;
  virtual bool Close() = 0;
  virtual bool EncodeVideo(const void* frame, double startTime, double endTime) = 0;
  virtual bool EncodeAudio(const void* data, std::int32_t length, double startTime, double endTime) = 0;
  virtual std::int64_t OutputSize() = 0;

  std::string OutputFile;
  std::int32_t SourceWidth;
  std::int32_t SourceHeight;
  std::int32_t SourceFormat;
  double SourceFrameRate;
  std::int32_t SourceSampleRate;
  std::int32_t SourceChannels;
  bool FixAspect;
  bool NoAudio;
  std::int32_t CropLeft;
  std::int32_t CropTop;
  std::int32_t CropRight;
  std::int32_t CropBottom;
  std::int32_t Extra1;
  std::int32_t Extra2;
  std::int32_t Extra3;
  std::int32_t Extra4;
  std::string Title;
  std::string Author;
  std::string Copyright;
  std::string Comment;
  std::string Year;
};
