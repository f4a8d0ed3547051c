// jobrun's command line: the job's settings, the back-end to probe with and the three paths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

enum class ProbeChoice { Auto, BuiltIn, DirectShow };

struct JobRunOptions {
  ProbeChoice decoder = ProbeChoice::Auto;
  double trimStart = -1.0;
  double trimEnd = -1.0;
  std::int32_t cropLeft = 0;
  std::int32_t cropRight = 0;
  std::int32_t cropTop = 0;
  std::int32_t cropBottom = 0;
  std::string aspect;
  bool fixAspect = false;
  bool noAudio = false;
  std::optional<std::int32_t> videoStream;
  std::optional<std::int32_t> audioStream;
  std::optional<std::string> title;  // absent: the source's file name
  std::string author;
  std::string copyright;
  std::string comment;
  std::string year;
  std::string profile;
  std::string source;
  std::string output;
};

inline constexpr const char* kJobRunUsage =
    "jobrun [--decoder auto|builtin|directshow] [--trim START END] [--crop L R T B] [--aspect TEXT] "
    "[--fix-aspect] [--no-audio] [--video-stream N] [--audio-stream N] [--title T] [--author T] "
    "[--copyright T] [--comment T] [--year T] PROFILE.pf SOURCE OUTPUT";

// The options of argv[1..]; nullopt with a one-line reason in `error` for anything else.
std::optional<JobRunOptions> ParseJobRunOptions(int argc, const char* const* argv, std::string& error);
