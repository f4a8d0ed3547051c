// The named options as one table: each row parses its value into the session's options.
#include "encode/SessionOptions.h"

extern "C" {
#include <libavutil/macros.h>
#include <libavutil/parseutils.h>
}

#include <charconv>
#include <string>

#include "win32/Log.h"

namespace brisklet::encode {
namespace {

// Turns an option given as two texts into a field of SessionOptions. ApplyNamedOption looks the
// name up in one table, whose row points to the setter that parses the value and stores it; a
// setter returns false, with the field untouched, when the value does not fit. A name outside the
// table is reported back without a log line, so the caller can place it elsewhere.
constexpr platform::Logger kSessionOptionsLog("Brisklet");

// An empty value switches the flag off, while a text such as "yes" is refused.
bool ParseFlag(std::string_view value, bool& flag) {
  if (value == "1" || value == "true") {
    flag = true;
  } else if (value == "0" || value == "false" || value.empty()) {
    flag = false;
  } else {
    return false;
  }
  return true;
}

// The field is a template argument, so each instance has the plain signature that a table row
// stores.
template <bool SessionOptions::*Flag>
bool SetFlag(SessionOptions& options, std::string_view, std::string_view value) {
  return ParseFlag(value, options.*Flag);
}

template <std::optional<std::int64_t> RateControl::*Field>
bool SetRate(SessionOptions& options, std::string_view, std::string_view value) {
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // The whole text must be a number from 0 to 2147483647: "8000k" stops at the k and is refused,
  // as are "-1" and an empty text.
  if (error != std::errc() || end != value.data() + value.size() || number < 0 || number > INT32_MAX) return false;
  options.rateControl.*Field = number;
  return true;
}

bool SetVideoTag(SessionOptions& options, std::string_view, std::string_view value) {
  if (value.empty()) {
    options.videoTag = 0;
    return true;
  }
  if (value.size() != 4) return false;
  // The first character lands in the lowest byte: "XVID" becomes 0x44495658.
  options.videoTag = MKTAG(value[0], value[1], value[2], value[3]);
  return true;
}

bool SetDisplayAspect(SessionOptions& options, std::string_view, std::string_view value) {
  if (value.empty()) {  // automatic
    options.displayAspect = {0, 1};
    return true;
  }
  AVRational ratio{0, 1};
  // The copy gives the parser a terminated string, which a string_view does not promise.
  if (av_parse_ratio(&ratio, std::string(value).c_str(), 10000, 0, nullptr) < 0) return false;
  // 0/1 stands for automatic, which is asked for by an empty value; "0:1" is refused.
  if (ratio.num <= 0 || ratio.den <= 0) return false;
  options.displayAspect = ratio;
  return true;
}

struct TagName {
  std::string_view option;
  const char* key;  // the container tag it sets
};

constexpr TagName kTags[] = {
    {"str_title", "title"},         {"str_author", "artist"},  {"str_copyright", "copyright"},
    {"str_comment", "comment"},     {"rec_timestamp", "date"},
};

// Returns true even when no entry of kTags matches, so a tag option needs a row in both tables:
// with none in kTags it would count as applied and store nothing.
bool SetTag(SessionOptions& options, std::string_view name, std::string_view value) {
  for (const TagName& tag : kTags) {
    if (tag.option != name) continue;
    if (value.empty()) {  // an empty tag is not written at all
      std::erase_if(options.metadata, [&](const auto& entry) { return entry.first == tag.key; });
    } else {
      SetListValue(options.metadata, tag.key, value);
    }
  }
  return true;
}

struct NamedOptionRow {
  std::string_view name;
  bool (*apply)(SessionOptions& options, std::string_view name, std::string_view value);
  const char* accepts;  // for the log line of a rejected value
};

constexpr NamedOptionRow kNamedOptions[] = {
    {"bitexact", SetFlag<&SessionOptions::bitexact>, "0 or 1"},
    {"fix_aspect_ratio", SetFlag<&SessionOptions::fixAspect>, "0 or 1"},
    {"vcodecTag", SetVideoTag, "four characters"},
    {"video_rc_max_rate", SetRate<&RateControl::maxRate>, "a bitrate in bits per second"},
    {"video_rc_min_rate", SetRate<&RateControl::minRate>, "a bitrate in bits per second"},
    {"video_rc_buffer_size", SetRate<&RateControl::bufferSize>, "a size in bits"},
    {"video_bit_rate_tolerance", SetRate<&RateControl::tolerance>, "a bitrate in bits per second"},
    {"str_title", SetTag, "any text"},
    {"str_author", SetTag, "any text"},
    {"str_copyright", SetTag, "any text"},
    {"str_comment", SetTag, "any text"},
    {"rec_timestamp", SetTag, "any text"},
    {"frame_aspect_ratio", SetDisplayAspect, "a display aspect such as 16:9"},
};

}  // namespace

// Replacing in place keeps the entry's position, and a list filled only through here holds each
// name once.
void SetListValue(OptionList& list, std::string_view name, std::string_view value) {
  for (auto& entry : list) {
    if (entry.first == name) {
      entry.second = value;
      return;
    }
  }
  list.emplace_back(name, value);
}

NamedOption ApplyNamedOption(SessionOptions& options, std::string_view name, std::string_view value) {
  for (const NamedOptionRow& row : kNamedOptions) {
    if (row.name != name) continue;
    if (row.apply(options, name, value)) return NamedOption::Applied;
    // The views need not end in a zero byte, so their lengths are passed along.
    kSessionOptionsLog.printf("option \"%.*s\" rejects the value \"%.*s\": it takes %s", int(name.size()), name.data(),
                int(value.size()), value.data(), row.accepts);
    return NamedOption::Rejected;
  }
  return NamedOption::NotNamed;
}

}  // namespace brisklet::encode
