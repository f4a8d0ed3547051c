// Prints what a conversion costs through jobrun against the ffmpeg command line doing the same
// work (same clip, codecs, size, rates and bitrates): wall time, CPU time and peak memory of
// each child process, and their ratios, measured side by side in one run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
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

constexpr int kRuns = 3;  // of each case and tool; the median is reported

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

struct Case {
  const char* name;
  const char* extension;
  const char* profile;  // the [format section] and its keys
  std::vector<std::string> ffmpegCodecs;
};

void WriteText(const std::string& path, const std::string& text) {
  if (FILE* file = std::fopen(path.c_str(), "w")) {
    std::fputs(text.c_str(), file);
    std::fclose(file);
  }
}

}  // namespace

int main() {
  const std::string jobrun = platform::ProgramFolder() + "jobrun";
  char pattern[] = "/tmp/tarnwick-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::string folder = std::string(pattern) + "/";
  setenv("TARNWICK_DATA_DIR", folder.c_str(), 1);

  const std::string clip = folder + "clip.mp4";
  const Cost made = Measure({"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                             "testsrc2=size=640x480:rate=25:duration=20", "-f", "lavfi", "-i",
                             "sine=frequency=440:sample_rate=44100:duration=20", "-ac", "2", "-c:v", "mpeg4", "-q:v",
                             "2", "-c:a", "aac", "-b:a", "192k", clip});
  if (!made.ok) {
    std::fprintf(stderr, "conversion_bench: ffmpeg could not make the clip\n");
    return 1;
  }

  // Both tools: 640x480, 25 fps, 1.5 Mbit/s with the rate held by max, min and buffer, bit-exact
  // encoders and muxer; 128 kbit/s stereo at 44.1 kHz.
  const std::vector<std::string> sharedVideo = {"-s", "640x480", "-r", "25", "-b:v", "1500k", "-maxrate", "1500k",
                                                "-minrate", "1500k", "-bufsize", "1500k", "-flags", "+bitexact"};
  const std::vector<std::string> sharedAudio = {"-b:a", "128k", "-ar", "44100", "-ac", "2", "-fflags", "+bitexact"};
  const std::vector<Case> cases = {
      {"MPEG-4/MP3 in AVI", ".avi",
       "VideoFormat=AVI\n[AVIProfile]\nAVIVideoCodec=0\nAVIAudioCodec=0\n", {"-c:v", "mpeg4", "-c:a", "libmp3lame"}},
      {"H.264/AAC in MP4", ".mp4",
       "VideoFormat=MP4\n[MP4Profile]\nMP4VideoCodec=3\n", {"-c:v", "libx264", "-c:a", "aac"}},
  };

  std::printf("conversion: 640x480, 25 fps, 20 s, stereo 44.1 kHz; median of %d runs of each\n", kRuns);
  std::printf("%-20s %-18s %8s %8s %9s\n", "case", "tool", "wall s", "cpu s", "peak MB");
  int failures = 0;
  for (const Case& each : cases) {
    const std::string profile = folder + "bench.pf";
    WriteText(profile, std::string("[ProfileCommon]\nProfileName=bench\n") + each.profile +
                           "Width=640\nHeight=480\nFrameRate=25\nVideoBitrate=1500000\nUseVBR=0\n"
                           "AudioFrequency=44100\nAudioChannels=2\nAudioBitrate=128000\n");
    const std::string jobrunOut = folder + "jobrun" + each.extension;
    const std::string ffmpegOut = folder + "ffmpeg" + each.extension;
    std::vector<std::string> ffmpeg = {"ffmpeg", "-nostdin", "-y", "-v", "error", "-i", clip};
    ffmpeg.insert(ffmpeg.end(), each.ffmpegCodecs.begin(), each.ffmpegCodecs.end());
    ffmpeg.insert(ffmpeg.end(), sharedVideo.begin(), sharedVideo.end());
    ffmpeg.insert(ffmpeg.end(), sharedAudio.begin(), sharedAudio.end());
    ffmpeg.push_back(ffmpegOut);

    // Each decoder back-end against the same ffmpeg runs, alternating so that all meet the same
    // machine.
    const char* const backEnds[] = {"builtin", "directshow"};
    std::vector<Cost> ours[2], theirs;
    for (int run = 0; run < kRuns; ++run) {
      for (int backEnd = 0; backEnd < 2; ++backEnd) {
        fs::remove(jobrunOut);
        ours[backEnd].push_back(Measure({jobrun, "--decoder", backEnds[backEnd], profile, clip, jobrunOut}));
      }
      theirs.push_back(Measure(ffmpeg));
    }
    const Cost b = Median(theirs);
    std::printf("%-20s %-18s %8.2f %8.2f %9.1f%s\n", each.name, "ffmpeg", b.wall, b.cpu, b.peakMb, b.ok ? "" : "  FAILED");
    for (int backEnd = 0; backEnd < 2; ++backEnd) {
      const Cost a = Median(ours[backEnd]);
      const std::string tool = std::string("jobrun, ") + backEnds[backEnd];
      std::printf("%-20s %-18s %8.2f %8.2f %9.1f%s\n", "", tool.c_str(), a.wall, a.cpu, a.peakMb, a.ok ? "" : "  FAILED");
      std::printf("%-20s %-18s %8.2f %8.2f %9.2f\n", "", "  ratio", a.wall / b.wall, a.cpu / b.cpu, a.peakMb / b.peakMb);
      failures += !a.ok;
    }
    std::printf("%-20s %-18s %.1f kB jobrun (last), %.1f kB ffmpeg\n", "", "size",
                double(fs::file_size(jobrunOut)) / 1024, double(fs::file_size(ffmpegOut)) / 1024);
    failures += !b.ok;
  }
  fs::remove_all(folder);
  return failures == 0 ? 0 : 1;
}
