// What a job encodes, resolved from its objects when it starts: the input's formats, the
// audience's rates and codecs, the prefilters, the destination and the metadata.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "AudioCodecs.h"

namespace realsdk::standin {

enum class RateMode { kConstant, kVariableBitrate, kVariableQuality };

struct VideoPlan {
  int inputWidth = 0;
  int inputHeight = 0;
  std::uint32_t pixelFormat = 0;   // PixelFormat
  double inputFrameRate = 0;
  int width = 0;                   // written size: the input size rounded down to multiples of 4
  int height = 0;
  double frameRate = 0;            // written rate: the input rate, capped by "maxFrameRate"
  std::string codecName;           // as asked: "rv8", "rv9" or "rv10"
  RateMode rateMode = RateMode::kConstant;
  std::int64_t bitrate = 0;        // bits per second
  std::int64_t maxBitrate = 0;
  int quality = 0;                 // 0 to 100 with kVariableQuality
  double keyFrameSeconds = 10;
  int complexity = 2;              // 0 low, 1 medium, 2 high
};

struct AudioPlan {
  int inputRate = 0;
  int inputChannels = 0;
  std::uint32_t channelMask = 0;
  const AudioCodecDescriptor* codec = nullptr;
  double gainDb = 0;               // from the audio gain prefilter; 0 without it
};

struct Metadata {
  std::string title;
  std::string author;
  std::string copyright;
  std::string description;
  std::string keywords;
};

struct EncodePlan {
  std::optional<VideoPlan> video;
  std::optional<AudioPlan> audio;
  std::string filename;
  std::string tempDir;             // may be empty
  Metadata metadata;
  bool twoPass = false;
  std::string audienceName;
};

class InputPlugin;
class OutputProfile;
class MediaProfile;
class PropertyStore;

// Resolves the plan; kInvalidArgument (with the reason in error) when the set-up is incomplete
// or names something the SDK does not know.
Result BuildEncodePlan(InputPlugin& input, OutputProfile* output, MediaProfile& media, const PropertyStore& metadata,
                       const PropertyStore& jobProperties, EncodePlan* plan, std::string* error);

// Bytes of one input video frame; 0 for an unknown pixel format.
std::size_t VideoFrameBytes(std::uint32_t pixelFormat, int width, int height);

}  // namespace realsdk::standin
