// Prints what a conversion costs through jobrun against the ffmpeg command line doing the same
// work (same clip, codecs, size, rates and bitrates): wall time, CPU time and peak memory of
// each child process, and their ratios, measured side by side in one run. Each of the eight
// formats' default profiles, at the source's size (3GP at its own), from H.264/AAC sources (or
// others) of 640x480, 1280x720 and 1920x1080, on both decoder back-ends.
// TARNWICK_BENCH_RUNS (pairs, at least 5 by default), TARNWICK_BENCH_SIZES ("480,720,1080"),
// TARNWICK_BENCH_FORMATS (profile names' beginnings, as "MP4,AVI"), TARNWICK_BENCH_DECODERS
// ("builtin,directshow") and TARNWICK_BENCH_SCALE (a fraction of the sources' lengths) narrow a
// run. TARNWICK_BENCH_SOURCE ("h264" by default, "mpeg4", "mpeg2", "flv") makes the sources
// in another codec, to measure the back-ends' decoders of it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "win32/Paths.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;


struct Cost {
  double wall = 0;      // seconds
  double cpu = 0;       // user + system seconds
  double peakMb = 0;    // largest resident set
  bool ok = false;
};

// Runs argv to its end with its output discarded; the child's own resource use from wait4.
Cost Measure(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  for (const std::string& word : argv) pointers.push_back(const_cast<char*>(word.c_str()));
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Cost cost;
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawnp(&child, pointers[0], &actions, nullptr, pointers.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) == child) {
      cost.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      cost.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
      cost.peakMb = double(usage.ru_maxrss) / 1024.0;
      cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  return cost;
}

Cost Median(std::vector<Cost> costs) {
  auto middle = [&](double Cost::*field) {
    std::vector<double> values;
    for (const Cost& cost : costs) values.push_back(cost.*field);
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  Cost median;
  median.wall = middle(&Cost::wall);
  median.cpu = middle(&Cost::cpu);
  median.peakMb = middle(&Cost::peakMb);
  median.ok = std::all_of(costs.begin(), costs.end(), [](const Cost& cost) { return cost.ok; });
  return median;
}

// One format: its default profile and what the ffmpeg command line is told for the same work.
struct Format {
  const char* profile;                 // the shipped profile's file name
  const char* extension;
  std::vector<std::string> ffmpeg;     // codecs, rates and bitrates; the size is added
  bool keepsItsSize = false;           // 3GP: H.263 has only a few legal sizes
};

// How the sources are made: the codec's ffmpeg options and the container.
struct SourceCodec {
  const char* name;
  std::vector<std::string> options;
  const char* extension;
};

struct Source {
  int width, height;
  double seconds;
  std::string path;
};

void WriteText(const std::string& path, const std::string& text) {
  if (FILE* file = std::fopen(path.c_str(), "w")) {
    std::fputs(text.c_str(), file);
    std::fclose(file);
  }
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shipped profile with its size set to the source's.
std::string SizedProfile(const std::string& text, int width, int height) {
  std::stringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Width=", 0) == 0) line = "Width=" + std::to_string(width);
    if (line.rfind("Height=", 0) == 0) line = "Height=" + std::to_string(height);
    out += line + "\n";
  }
  return out;
}

std::vector<std::string> Split(const char* text) {
  std::vector<std::string> parts;
  std::stringstream in(text ? text : "");
  for (std::string part; std::getline(in, part, ',');)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace

int main() {
  const std::string jobrun = platform::ProgramFolder() + "jobrun";
  const std::string profiles = platform::ProgramFolder() + "Profiles/";
  char pattern[] = "/tmp/tarnwick-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::string folder = std::string(pattern) + "/";
  setenv("TARNWICK_DATA_DIR", folder.c_str(), 1);

  const char* runsText = std::getenv("TARNWICK_BENCH_RUNS");
  const int runs = runsText ? std::max(1, std::atoi(runsText)) : 5;
  const char* scaleText = std::getenv("TARNWICK_BENCH_SCALE");
  const double scale = scaleText && std::atof(scaleText) > 0 ? std::atof(scaleText) : 1.0;
  std::vector<std::string> sizes = Split(std::getenv("TARNWICK_BENCH_SIZES"));
  if (sizes.empty()) sizes = {"480", "720", "1080"};
  const std::vector<std::string> formatsWanted = Split(std::getenv("TARNWICK_BENCH_FORMATS"));
  std::vector<std::string> backEnds = Split(std::getenv("TARNWICK_BENCH_DECODERS"));
  if (backEnds.empty()) backEnds = {"builtin", "directshow"};
  const std::vector<SourceCodec> sourceCodecs = {
      {"h264", {"-c:v", "libx264", "-preset", "veryfast", "-crf", "20", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a",
                "160k"}, ".mp4"},
      {"mpeg4", {"-c:v", "mpeg4", "-q:v", "3", "-bf", "2", "-c:a", "aac", "-b:a", "160k"}, ".mp4"},
      {"mpeg2", {"-c:v", "mpeg2video", "-q:v", "3", "-bf", "2", "-c:a", "mp2", "-b:a", "224k"}, ".mpg"},
      {"flv", {"-c:v", "flv", "-q:v", "3", "-c:a", "libmp3lame", "-b:a", "128k", "-ar", "44100"}, ".flv"},
  };
  const char* sourceText = std::getenv("TARNWICK_BENCH_SOURCE");
  const std::string sourceName = sourceText && *sourceText ? sourceText : "h264";
  const auto sourceCodec = std::find_if(sourceCodecs.begin(), sourceCodecs.end(),
                                        [&](const SourceCodec& codec) { return sourceName == codec.name; });
  if (sourceCodec == sourceCodecs.end()) {
    std::fprintf(stderr, "conversion_bench: no source codec %s\n", sourceName.c_str());
    return 1;
  }

  // What each default profile asks for, told to ffmpeg the same way. A profile at a constant rate
  // bounds it on both sides, as the encoder objects set it.
  const std::vector<Format> formats = {
      {"MP4 MPEG-4 320x240.pf", ".mp4",
       {"-c:v", "mpeg4", "-r", "23.97", "-b:v", "1500k", "-maxrate", "1500k", "-minrate", "1500k", "-bufsize",
        "1500k", "-c:a", "aac", "-b:a", "128k", "-ar", "48000", "-ac", "2"}},
      {"AVI MPEG-4 320x240.pf", ".avi",
       {"-c:v", "mpeg4", "-r", "23.97", "-b:v", "1500k", "-maxrate", "1500k", "-minrate", "1500k", "-bufsize",
        "1500k", "-c:a", "libmp3lame", "-b:a", "128k", "-ar", "44100", "-ac", "2"}},
      {"MOV MPEG-4 320x240.pf", ".mov",
       {"-c:v", "mpeg4", "-r", "23.97", "-b:v", "1500k", "-c:a", "aac", "-b:a", "128k", "-ar", "48000", "-ac", "2"}},
      {"MPEG-2 320x240.pf", ".mpg",
       {"-c:v", "mpeg2video", "-r", "23.97", "-b:v", "1500k", "-maxrate", "1500k", "-minrate", "1500k", "-bufsize",
        "1500k", "-c:a", "mp2", "-b:a", "224k", "-ar", "44100", "-ac", "2", "-f", "dvd"}},
      {"FLV Web Video 320x240.pf", ".flv",
       {"-c:v", "flv", "-r", "10", "-b:v", "1500k", "-c:a", "libmp3lame", "-b:a", "128k", "-ar", "44100", "-ac", "2"}},
      {"3GP Phone H.263 176x144.pf", ".3gp",
       {"-s", "176x144", "-c:v", "h263", "-r", "15", "-b:v", "80k", "-bt", "60k", "-c:a", "libopencore_amrnb", "-b:a",
        "12.2k", "-ar", "8000", "-ac", "1"},
       true},
      // Windows Media at a constant rate: a ten-second buffer and a key picture every eight seconds.
      {"WMV 8 320x240.pf", ".wmv",
       {"-c:v", "wmv2", "-r", "23.97", "-b:v", "768k", "-maxrate", "768k", "-bufsize", "7680k", "-g", "192", "-c:a",
        "wmav2", "-b:a", "64k", "-ar", "44100", "-ac", "2"}},
      // RealMedia: a key picture every ten seconds, each picture within one packet of the container.
      {"RealMedia 8 320x240.pf", ".rm",
       {"-c:v", "rv20", "-r", "11", "-b:v", "768k", "-maxrate", "5280k", "-bufsize", "480k", "-g", "110", "-c:a",
        "ac3", "-b:a", "64k", "-ar", "44100", "-ac", "2"}},
  };
  std::vector<Source> sources;
  for (const std::string& size : sizes) {
    if (size == "480") sources.push_back({640, 480, 60, ""});
    if (size == "720") sources.push_back({1280, 720, 60, ""});
    if (size == "1080") sources.push_back({1920, 1080, 30, ""});
  }
  for (Source& source : sources) {
    source.seconds *= scale;
    source.path = folder + "source" + std::to_string(source.height) + sourceCodec->extension;
    const std::string size = std::to_string(source.width) + "x" + std::to_string(source.height);
    const std::string seconds = std::to_string(source.seconds);
    std::vector<std::string> make = {"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                                     "testsrc2=size=" + size + ":rate=25:duration=" + seconds, "-f", "lavfi", "-i",
                                     "sine=frequency=440:sample_rate=48000:duration=" + seconds, "-ac", "2"};
    make.insert(make.end(), sourceCodec->options.begin(), sourceCodec->options.end());
    make.push_back(source.path);
    const Cost made = Measure(make);
    if (!made.ok) {
      std::fprintf(stderr, "conversion_bench: ffmpeg could not make the %s source\n", size.c_str());
      return 1;
    }
  }

  std::printf("conversion: %s sources, default profiles at the source's size; median of %d alternating "
              "runs of each; %u cores\n",
              sourceCodec->name, runs, std::thread::hardware_concurrency());
  // One row per case: the command line's median, ours and their ratios (ours / the command line's).
  std::printf("%-20s %-10s | %-22s | %-22s | %s\n", "", "", "ffmpeg", "jobrun", "ratio");
  std::printf("%-20s %-10s | %s | %s | %s\n", "case", "decoder", "wall s  cpu s  peak MB", "wall s  cpu s  peak MB",
              " wall   cpu   mem");
  int failures = 0;
  for (const Source& source : sources) {
    for (const Format& format : formats) {
      const std::string name = format.profile;
      if (!formatsWanted.empty() && std::none_of(formatsWanted.begin(), formatsWanted.end(),
                                                 [&](const std::string& w) { return name.rfind(w, 0) == 0; }))
        continue;
      const std::string text = ReadText(profiles + format.profile);
      if (text.empty()) {
        std::fprintf(stderr, "conversion_bench: no profile %s\n", format.profile);
        ++failures;
        continue;
      }
      const std::string profile = folder + "bench.pf";
      WriteText(profile, format.keepsItsSize ? text : SizedProfile(text, source.width, source.height));
      const std::string jobrunOut = folder + "jobrun" + format.extension;
      const std::string ffmpegOut = folder + "ffmpeg" + format.extension;
      std::vector<std::string> ffmpeg = {"ffmpeg", "-nostdin", "-y", "-v", "error", "-i", source.path};
      if (!format.keepsItsSize) {
        ffmpeg.insert(ffmpeg.end(), {"-s", std::to_string(source.width) + "x" + std::to_string(source.height)});
      }
      ffmpeg.insert(ffmpeg.end(), format.ffmpeg.begin(), format.ffmpeg.end());
      ffmpeg.push_back(ffmpegOut);

      // Each decoder back-end against the same ffmpeg runs, alternating so that all meet the
      // same machine.
      std::vector<std::vector<Cost>> ours(backEnds.size());
      std::vector<Cost> theirs;
      for (int run = 0; run < runs; ++run) {
        for (size_t backEnd = 0; backEnd < backEnds.size(); ++backEnd) {
          fs::remove(jobrunOut);
          ours[backEnd].push_back(Measure({jobrun, "--decoder", backEnds[backEnd], profile, source.path, jobrunOut}));
        }
        fs::remove(ffmpegOut);
        theirs.push_back(Measure(ffmpeg));
      }
      char label[64];
      std::snprintf(label, sizeof label, "%dp %.*s", source.height,
                    int(name.find(' ') == std::string::npos ? name.size() : name.find(' ')), name.c_str());
      const Cost b = Median(theirs);
      for (size_t backEnd = 0; backEnd < backEnds.size(); ++backEnd) {
        const Cost a = Median(ours[backEnd]);
        std::printf("%-20s %-10s | %6.2f %6.2f %8.1f | %6.2f %6.2f %8.1f | %5.2f %5.2f %5.2f%s%s\n", label,
                    backEnds[backEnd].c_str(), b.wall, b.cpu, b.peakMb, a.wall, a.cpu, a.peakMb, a.wall / b.wall,
                    a.cpu / b.cpu, a.peakMb / b.peakMb, b.ok ? "" : "  ffmpeg FAILED", a.ok ? "" : "  jobrun FAILED");
        failures += !a.ok;
      }
      std::fflush(stdout);
      failures += !b.ok;
    }
  }
  fs::remove_all(folder);
  return failures == 0 ? 0 : 1;
}
