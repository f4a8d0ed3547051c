// The options of an encoder session: the named ones with their own meaning, and the rest kept
// for the video encoder, the audio encoder or the muxer that knows them.
#pragma once

extern "C" {
#include <libavutil/rational.h>
}

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brisklet::encode {

struct RateControl {
  std::optional<std::int64_t> maxRate;
  std::optional<std::int64_t> minRate;
  std::optional<std::int64_t> bufferSize;
  std::optional<std::int64_t> tolerance;
};

using OptionList = std::vector<std::pair<std::string, std::string>>;

struct SessionOptions {
  bool bitexact = false;           // encoder and muxer bit-exact: two runs give the same bytes
  bool fixAspect = false;          // keep the cropped picture's aspect, pad black
  std::uint32_t videoTag = 0;      // fourcc for the video stream where the container takes it
  RateControl rateControl;
  AVRational displayAspect{0, 1};  // 0/1: square pixels
  OptionList metadata;             // container tags; empty texts are never stored
  OptionList videoEncoder;
  OptionList audioEncoder;
  OptionList muxer;
};

enum class NamedOption {
  Applied,   // a named option, stored
  Rejected,  // a named option with a value it cannot take (logged)
  NotNamed,  // not one of the named options
};

NamedOption ApplyNamedOption(SessionOptions& options, std::string_view name, std::string_view value);

// Sets or replaces a value in a list.
void SetListValue(OptionList& list, std::string_view name, std::string_view value);

}  // namespace brisklet::encode
