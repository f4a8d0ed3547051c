// Parsing jobrun's command line: one table of options, strict numbers.
#include "JobRunOptions.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

namespace {

// Turns the argument words into a JobRunOptions, or into an error text at the first word that does
// not fit. ParseJobRunOptions walks the words once, looks up each option in the table from
// Options, lets its apply function check and store the words that follow, and gathers the rest as
// paths. The number parsers accept a text only when all of it is a number, so "12px" fails, and
// ParseNumber also refuses infinities and NaN.
bool ParseNumber(std::string_view text, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// A value outside 32 bits, such as 3000000000, is an error and not cut down. from_chars also takes
// no leading space or plus sign.
bool ParseInteger(std::string_view text, std::int32_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

struct Option {
  std::string_view name;
  int values;  // words that follow the option
  // Stores the values; false when they are not what the option takes.
  std::function<bool(JobRunOptions&, const std::vector<std::string_view>&)> apply;
  // Ends the error text after the option's name, as in "--trim takes a start and a later end in
  // seconds".
  const char* takes;
};

// Parses one word into each listed field. The fold runs from left to right, so the first word goes
// to the first field, and it stops at the first bad word. There must be at least as many values as
// fields.
template <std::int32_t JobRunOptions::*... Fields>
bool Integers(JobRunOptions& options, const std::vector<std::string_view>& values) {
  size_t i = 0;
  return (ParseInteger(values[i++], options.*Fields) && ...);
}

// Sets the optional only for a valid index, so an empty one means that no stream was named.
bool Stream(std::optional<std::int32_t>& stream, std::string_view text) {
  std::int32_t index = 0;
  if (!ParseInteger(text, index) || index < 0) return false;
  stream = index;
  return true;
}

const std::vector<Option>& Options() {
  static const std::vector<Option> options = {
      {"--decoder", 1,
       [](JobRunOptions& o, const auto& v) {
         if (v[0] == "auto") o.decoder = ProbeChoice::Auto;
         else if (v[0] == "builtin") o.decoder = ProbeChoice::BuiltIn;
         else if (v[0] == "directshow") o.decoder = ProbeChoice::DirectShow;
         else return false;
         return true;
       },
       "auto, builtin or directshow"},
      {"--trim", 2,
       [](JobRunOptions& o, const auto& v) {
         // The end must lie after the start: "0 5" passes, "5 5" does not. Values stored before a
         // refusal do no harm, since the parser then returns nullopt.
         return ParseNumber(v[0], o.trimStart) && ParseNumber(v[1], o.trimEnd) && o.trimStart >= 0 &&
                o.trimEnd > o.trimStart;
       },
       "a start and a later end in seconds"},
      {"--crop", 4,
       [](JobRunOptions& o, const auto& v) {
         return Integers<&JobRunOptions::cropLeft, &JobRunOptions::cropRight, &JobRunOptions::cropTop,
                         &JobRunOptions::cropBottom>(o, v) &&
                o.cropLeft >= 0 && o.cropRight >= 0 && o.cropTop >= 0 && o.cropBottom >= 0;
       },
       "four pixel counts: left right top bottom"},
      {"--aspect", 1, [](JobRunOptions& o, const auto& v) { return !(o.aspect = v[0]).empty(); }, "a text such as 16:9"},
      {"--fix-aspect", 0, [](JobRunOptions& o, const auto&) { return o.fixAspect = true; }, ""},
      {"--no-audio", 0, [](JobRunOptions& o, const auto&) { return o.noAudio = true; }, ""},
      {"--video-stream", 1, [](JobRunOptions& o, const auto& v) { return Stream(o.videoStream, v[0]); },
       "a stream number from 0"},
      {"--audio-stream", 1, [](JobRunOptions& o, const auto& v) { return Stream(o.audioStream, v[0]); },
       "a stream number from 0"},
      {"--title", 1, [](JobRunOptions& o, const auto& v) { return (o.title = std::string(v[0])), true; }, ""},
      {"--author", 1, [](JobRunOptions& o, const auto& v) { return (o.author = v[0]), true; }, ""},
      {"--copyright", 1, [](JobRunOptions& o, const auto& v) { return (o.copyright = v[0]), true; }, ""},
      {"--comment", 1, [](JobRunOptions& o, const auto& v) { return (o.comment = v[0]), true; }, ""},
      {"--year", 1, [](JobRunOptions& o, const auto& v) { return (o.year = v[0]), true; }, ""},
  };
  return options;
}

}  // namespace

std::optional<JobRunOptions> ParseJobRunOptions(int argc, const char* const* argv, std::string& error) {
  JobRunOptions options;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    // Words with a single dash, and a bare "--", count as paths.
    if (word.size() < 3 || word.substr(0, 2) != "--") {
      paths.emplace_back(word);
      continue;
    }
    const Option* option = nullptr;
    for (const Option& each : Options())
      if (each.name == word) option = &each;
    if (!option) {
      error = "unknown option " + std::string(word);
      return std::nullopt;
    }
    // The last value would be at i + values. With argc 5 and --trim at 3 that is 5, one past the
    // end, so the option is refused.
    if (i + option->values >= argc) {
      error = std::string(word) + " takes " + option->takes;
      return std::nullopt;
    }
    std::vector<std::string_view> values(argv + i + 1, argv + i + 1 + option->values);
    if (!option->apply(options, values)) {
      error = std::string(word) + " takes " + option->takes;
      return std::nullopt;
    }
    // Steps over the values, so a title that starts with "--" is not read as an option.
    i += option->values;
  }
  // Counted only now, because options may stand before, between or after the paths.
  if (paths.size() != 3) {
    error = "expected PROFILE.pf SOURCE OUTPUT";
    return std::nullopt;
  }
  options.profile = paths[0];
  options.source = paths[1];
  options.output = paths[2];
  return options;
}
