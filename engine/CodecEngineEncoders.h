// The six encoder objects that write through an encoder session of the codec engine: MPEG, AVI,
// 3GP, MP4, MOV and FLV. They share opening, encoding and closing and differ only in how they
// configure the session.
#pragma once

#include <cstdint>
#include <string>

#include "brisklet/Brisklet.h"
#include "engine/CodecEngine.h"
#include "engine/EncoderObject.h"
#include "engine/Forward.h"

// Output sizes that a codec needs on a grid.
enum class SizeRounding { None, Even, Sixteen };
enum class RateControlOptions { None, Bounds, Tolerance };

// Everything one profile asks of a session, in the terms of the configuration steps.
struct SessionPlan {
  std::string Container;
  bool VideoCodecFirst = false;  // MPEG names its codec right after the container
  bool BitExact = true;
  SizeRounding Rounding = SizeRounding::Even;
  std::string VideoCodec;
  bool DivXTag = false;  // "xvid" written with the DIVX four-character code
  RateControlOptions RateControl = RateControlOptions::None;
  bool UseVBR = false;
  std::int32_t VBRMaxBitrate = 0;
  std::int32_t VBRMinBitrate = 0;
  std::int32_t BitrateTolerance = 0;
  std::string AudioCodec;
  std::int32_t Width = 0;   // the profile's; 0 = the cropped source's
  std::int32_t Height = 0;
  std::int32_t VideoBitrate = 0;
  double FrameRate = 0;
  std::int32_t AudioFrequency = 0;
  std::int32_t AudioChannels = 0;
  std::int32_t AudioBitrate = 0;
};

class TCodecEngineEncoderObject : public TEncoderObject {
 public:
  // Creates the engine's session for OutputFile; none when the engine gives none.
  explicit TCodecEngineEncoderObject(const TEncoderRequest& request);
  // Ends and releases a session still held, which finishes the file.
  ~TCodecEngineEncoderObject() override;

  bool Open() override;
  bool Close() override;
  bool EncodeVideo(const void* frame, double startTime, double endTime) override;
  bool EncodeAudio(const void* data, std::int32_t length, double startTime, double endTime) override;
  std::int64_t OutputSize() override;

  bool HasSession() const { return Session != nullptr; }

  // The output size for a profile size of `profileSize` (0 = the source's minus the crop),
  // rounded by `rounding`.
  static std::int32_t OutputDimension(std::int32_t profileSize, std::int32_t sourceSize, std::int32_t cropBefore,
                                      std::int32_t cropAfter, SizeRounding rounding);

 protected:
  // Runs the configuration steps for `plan` and the profile's extra options; the first refused
  // call releases the session and makes it false.
  bool ConfigureSession(const SessionPlan& plan, const TVideoProfile& profile);

  EngineSessionPtr Session;

 private:
  void ReleaseSession();
};

class TMPEGEncoderObject : public TCodecEngineEncoderObject {
 public:
  using TCodecEngineEncoderObject::TCodecEngineEncoderObject;
  bool Configure(const TMPEGProfile& profile);
};

class TAVIEncoderObject : public TCodecEngineEncoderObject {
 public:
  using TCodecEngineEncoderObject::TCodecEngineEncoderObject;
  bool Configure(const TAVIProfile& profile);
};

class T3GPEncoderObject : public TCodecEngineEncoderObject {
 public:
  using TCodecEngineEncoderObject::TCodecEngineEncoderObject;
  bool Configure(const T3GPProfile& profile);
};

class TMP4EncoderObject : public TCodecEngineEncoderObject {
 public:
  using TCodecEngineEncoderObject::TCodecEngineEncoderObject;
  bool Configure(const TMP4Profile& profile);
};

class TMOVEncoderObject : public TCodecEngineEncoderObject {
 public:
  using TCodecEngineEncoderObject::TCodecEngineEncoderObject;
  bool Configure(const TMOVProfile& profile);
};

class TFLVEncoderObject : public TCodecEngineEncoderObject {
 public:
  using TCodecEngineEncoderObject::TCodecEngineEncoderObject;
  bool Configure(const TFLVProfile& profile);
};
