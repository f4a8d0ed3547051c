// The program as a process: start to the first painted frame of the main window (headless host and
// X11), where that time goes, wake-ups of the idle program over 10 s, resident memory idle and
// after one and ten runs, and a run through the window against the conversion core alone on the
// same clip, as `jobrun` runs it: each a fresh process, the run alone timed inside it (wall and CPU
// time of all its threads), in alternating turns.
//
// The parent starts copies of itself (`--child`), each the program's own start-up on the chosen
// host, reporting its milestones on a pipe with the system-wide monotonic clock; the parent reads
// the child's threads and memory from /proc. Narrowed by environment variables: PROGRAM_BENCH_STARTS
// (pairs of starts, default 5), PROGRAM_BENCH_IDLE_SECONDS (10), PROGRAM_BENCH_RUNS (0 skips the
// runs; default 10), PROGRAM_BENCH_CLIP_SECONDS (the clip's length, default 5), PROGRAM_BENCH_TURNS
// (turns of the run comparison, default 5); PROGRAM_BENCH_VERBOSE=1 keeps the children's log.
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainFrm.h"
#include "app/StartUp.h"
#include "engine/ConvertJob.h"
#include "engine/DecoderModeMap.h"
#include "engine/EncoderLibraries.h"
#include "engine/ProfileManager.h"
#include "host/Start.h"
#include "host/X11Host.h"
#include "vcl/ActnList.h"
#include "vcl/Forms.h"
#include "win32/LauncherService.h"
#include "win32/MessageLoop.h"
#include "win32/Paths.h"
#include "win32/Service.h"
#include "win32/Services.h"
#include "win32/Windows.h"

extern char** environ;

namespace {

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

const char* const kProfile = "AVI MPEG-4 320x240.pf";

// CPU time of all the process's threads so far, ended ones included, in microseconds.
std::int64_t ProcessCpuMicros() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto micros = [](const timeval& t) { return std::int64_t(t.tv_sec) * 1000000 + t.tv_usec; };
  return micros(usage.ru_utime) + micros(usage.ru_stime);
}

// One run's report line: "run N WALL_US CPU_US STATE".
std::string RunLine(int run, std::int64_t wallMicros, std::int64_t cpuMicros, int state) {
  return "run " + std::to_string(run) + " " + std::to_string(wallMicros) + " " + std::to_string(cpuMicros) + " " +
         std::to_string(state);
}

// --- the child: the program's start-up, milestones on the report descriptor --------------------

struct Reporter {
  int fd;
  void operator()(const std::string& line) const {
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t written = write(fd, text.data(), text.size());
  }
  void At(const char* milestone) const { (*this)(std::string(milestone) + " " + std::to_string(NowNs())); }
};

int RunChild(const std::string& hostName, int reportFd, const std::string& clip, int runs) {
  const Reporter report{reportFd};
  report.At("main");
  mallopt(M_ARENA_MAX, 2);  // as the program's main does
  platform::StartOptions options;
  options.host = hostName == "x11" ? platform::HostChoice::X11 : platform::HostChoice::Headless;
  options.clock = platform::ClockChoice::Real;
  auto session = platform::Start(options);
  if (!session) return 1;
  report.At("session");
  platform::InstallSystemServices();
  // The end of a run opens the output folder: here nobody would look at it.
  platform::ScopedService<platform::RecordingLauncher> launcher;
  auto* x11 = dynamic_cast<platform::host::X11Host*>(&session->host());
  tarnwick::StartUpHooks hooks;
  hooks.holderCreated = [&](tarnwick::TResourceForm&) { report.At("holder"); };
  hooks.loopStarting = [&](tarnwick::TMainForm& form) {
    report.At("window");
    // What the loop does first: the main window shown, painted and handed to the display.
    form.Show();
    UpdateWindow(form.Handle());
    platform::PresentWindows();
    if (x11) x11->Sync();
    report.At("painted");
    if (!clip.empty()) {
      auto profile = LoadProfileFile(platform::ProgramFolder() + "Profiles/" + kProfile);
      for (int run = 1; run <= runs && profile.profile; ++run) {
        form.ConversionQueue().Clear();
        auto job = std::make_unique<TConvertJob>(clip);
        if (!job->AnalyseSource()) break;
        job->SetProfile(profile.profile->Clone());
        job->OutputPath = form.ConversionQueue().MakeTargetPath(*job);
        form.ConversionQueue().AddJob(std::move(job));
        form.RefreshFileList();
        form.UpdateControls();
        const std::int64_t start = NowNs(), cpu = ProcessCpuMicros();
        form.actGo->Execute();
        report(RunLine(run, (NowNs() - start) / 1000, ProcessCpuMicros() - cpu, int(form.Jobs()[0]->State.load())));
      }
    }
    platform::ProcessMessages();
    report("idle");
  };
  return tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks);
}

// The conversion core alone, as `jobrun` runs a job: no window, the job converted on this thread;
// the run timed as the program's is, from the job's start to its end.
int RunCoreChild(int reportFd, const std::string& clip, const std::string& output) {
  const Reporter report{reportFd};
  mallopt(M_ARENA_MAX, 2);
  GlobalDecoderModeMap.LoadFromFile(DecoderModeFileName());
  ProfileFile profile = LoadProfileFile(platform::ProgramFolder() + "Profiles/" + kProfile);
  if (profile.status != ProfileFileStatus::Loaded) return 1;
  CreateEncoderLibraries();
  TConvertJob job(clip);
  job.SetProfile(std::move(profile.profile));
  job.OutputPath = output;
  if (!job.AnalyseSource()) return 1;
  job.State = jsProcessing;
  const std::int64_t start = NowNs(), cpu = ProcessCpuMicros();
  job.Convert();
  report(RunLine(1, (NowNs() - start) / 1000, ProcessCpuMicros() - cpu, int(job.State.load())));
  FreeEncoderLibraries();
  report("idle");
  return 0;
}

// --- the parent ----------------------------------------------------------------------------------

struct Folder {
  std::string path;
  Folder() {
    char name[] = "/tmp/tarnwick-program-bench-XXXXXX";
    if (mkdtemp(name)) path = name;
  }
  ~Folder() {
    std::error_code error;
    if (!path.empty()) std::filesystem::remove_all(path, error);
  }
};

struct Child {
  std::shared_ptr<Folder> data;  // the child's data folder, removed after it ended
  pid_t pid = -1;
  int fd = -1;
  std::string pending;

  // The next line the child reports, or nothing when it ended or `timeoutMs` passed.
  std::optional<std::string> Line(int timeoutMs = 300000) {
    const std::int64_t deadline = NowNs() + std::int64_t(timeoutMs) * 1000000;
    for (;;) {
      if (auto end = pending.find('\n'); end != std::string::npos) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        return line;
      }
      if (NowNs() > deadline) return std::nullopt;
      char buffer[256];
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got <= 0) return std::nullopt;
      pending.append(buffer, std::size_t(got));
    }
  }
  // The child's reported time of `milestone`, reading on until it comes.
  std::optional<std::int64_t> Milestone(const std::string& milestone, std::map<std::string, std::int64_t>& seen) {
    while (!seen.count(milestone)) {
      auto line = Line();
      if (!line) return std::nullopt;
      std::istringstream words(*line);
      std::string name;
      std::int64_t at = 0;
      words >> name >> at;
      seen[name] = at;
    }
    return seen[milestone];
  }
  void End() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      int status = 0;
      waitpid(pid, &status, 0);
    }
    if (fd >= 0) close(fd);
    pid = -1;
    fd = -1;
    data.reset();
  }
};

std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

Child Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment, int* writeFd) {
  Child child;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return child;
  fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
  std::vector<std::string> environment;
  for (const auto& extra : extraEnvironment) environment.push_back(extra);
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const bool replaced = std::any_of(extraEnvironment.begin(), extraEnvironment.end(), [&](const std::string& extra) {
      return text.compare(0, text.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
    });
    if (!replaced) environment.push_back(text);
  }
  std::vector<char*> argv, envp;
  std::vector<std::string> args = arguments;
  for (auto& argument : args) {
    if (argument == "{fd}") argument = std::to_string(pipeFds[1]);
  }
  for (auto& argument : args) argv.push_back(argument.data());
  argv.push_back(nullptr);
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (EnvInt("PROGRAM_BENCH_VERBOSE", 0) == 0) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (writeFd) *writeFd = pipeFds[1];
  if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  child.fd = pipeFds[0];
  return child;
}

// Voluntary context switches of each of the process's threads: each is one sleep, so one wake-up.
std::map<std::string, long> WakeUps(pid_t pid) {
  std::map<std::string, long> counts;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) counts[task.path().filename()] = std::atol(line.c_str() + 24);
    }
  }
  return counts;
}

// The wake-ups between two counts: a thread that ended in between (the media libraries' loading
// thread) takes its own out, and one that started counts whole.
long WakeUpsBetween(const std::map<std::string, long>& before, const std::map<std::string, long>& after) {
  long total = 0;
  for (const auto& [thread, count] : after) {
    const auto earlier = before.find(thread);
    total += count - (earlier == before.end() ? 0 : earlier->second);
  }
  return total;
}

// Resident memory: the whole, and its anonymous part (the heap and the threads' stacks, what the
// program itself keeps) apart from the pages of mapped files (the libraries' code and data).
struct Resident {
  double totalMb = 0;
  double anonymousMb = 0;
  double fileMb = 0;
};

Resident ResidentOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  Resident resident;
  auto field = [&](const char* name, double& into) {
    if (line.rfind(name, 0) == 0) into = std::atof(line.c_str() + std::strlen(name)) / 1024.0;
  };
  while (std::getline(status, line)) {
    field("VmRSS:", resident.totalMb);
    field("RssAnon:", resident.anonymousMb);
    field("RssFile:", resident.fileMb);
  }
  return resident;
}


struct Start {
  std::map<std::string, std::int64_t> milestones;
  std::int64_t spawned = 0;
  double Ms(const std::string& from, const std::string& to) const {
    const std::int64_t a = from == "spawn" ? spawned : milestones.at(from);
    return double(milestones.at(to) - a) / 1e6;
  }
};

// One start of the program on `host` with a fresh data folder; the child ends after `painted`
// unless `keep`, when it is handed back alive.
std::optional<Start> StartOnce(const std::string& host, const std::string& clip, int runs, bool preview,
                               Child* keep) {
  auto data = std::make_shared<Folder>();
  const std::string output = data->path + "/out";
  std::filesystem::create_directories(output);
  std::ofstream(data->path + "/LastSettings.ini") << "[LastSettings]\nOutputFolder=" << output
                                                   << "/\nPreviewMovie=" << (preview ? 1 : 0) << "\n";
  Start start;
  std::vector<std::string> arguments = {SelfPath(), "--child", host, "{fd}"};
  if (!clip.empty()) {
    arguments.push_back(clip);
    arguments.push_back(std::to_string(runs));
  }
  std::vector<std::string> environment = {"TARNWICK_DATA_DIR=" + data->path, "HOME=" + data->path};
  start.spawned = NowNs();
  Child child = Spawn(arguments, environment, nullptr);
  child.data = data;
  if (child.pid < 0 || !child.Milestone("painted", start.milestones)) {
    child.End();
    return std::nullopt;
  }
  if (keep) {
    *keep = std::move(child);
    return start;
  }
  child.End();
  return start;
}

void PrintLoad() {
  std::ifstream load("/proc/loadavg");
  std::string one, five, fifteen;
  load >> one >> five >> fifteen;
  std::printf("load average: %s %s %s (%ld processors)\n", one.c_str(), five.c_str(), fifteen.c_str(),
              sysconf(_SC_NPROCESSORS_ONLN));
}

bool MakeClip(const std::string& path, int seconds) {
  const std::string command = "ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=1280x720:rate=25 -f lavfi -i "
                              "sine=frequency=440:sample_rate=44100 -t " +
                              std::to_string(seconds) + " -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac '" +
                              path + "' </dev/null";
  return std::system(command.c_str()) == 0 && std::filesystem::exists(path);
}

struct RunFigures {
  double wallMs = 0;
  double cpuMs = 0;
};

// The runs a child reports, until it says it is idle or ends.
std::vector<RunFigures> ReadRuns(Child& child) {
  std::vector<RunFigures> runs;
  for (;;) {
    auto line = child.Line();
    if (!line || *line == "idle") break;
    if (line->rfind("run ", 0) != 0) continue;
    int number = 0, state = 0;
    long long wall = 0, cpu = 0;
    std::sscanf(line->c_str(), "run %d %lld %lld %d", &number, &wall, &cpu, &state);
    if (state != jsCompleted) std::fprintf(stderr, "program_bench: run %d ended in state %d\n", number, state);
    runs.push_back(RunFigures{double(wall) / 1000.0, double(cpu) / 1000.0});
  }
  return runs;
}

std::optional<RunFigures> WindowRun(const std::string& host, const std::string& clip, bool preview) {
  Child child;
  if (!StartOnce(host, clip, 1, preview, &child)) return std::nullopt;
  const std::vector<RunFigures> runs = ReadRuns(child);
  child.End();
  if (runs.empty()) return std::nullopt;
  return runs.front();
}

std::optional<RunFigures> CoreRun(const std::string& clip) {
  auto data = std::make_shared<Folder>();
  Child child = Spawn({SelfPath(), "--core", "{fd}", clip, data->path + "/out.avi"},
                      {"TARNWICK_DATA_DIR=" + data->path, "HOME=" + data->path}, nullptr);
  child.data = data;
  if (child.pid < 0) return std::nullopt;
  const std::vector<RunFigures> runs = ReadRuns(child);
  child.End();
  if (runs.empty()) return std::nullopt;
  return runs.front();
}

int RunParent() {
  const bool x11 = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
  std::vector<std::string> hosts = {"headless"};
  if (x11) hosts.push_back("x11");
  PrintLoad();

  // Start-up: alternating starts on each host, medians.
  const int pairs = std::max(EnvInt("PROGRAM_BENCH_STARTS", 5), 1);
  const char* const kSpans[][3] = {{"spawn", "main", "process start to main (loading and relocating libraries)"},
                                   {"main", "session", "display host"},
                                   {"session", "holder", "class library, splash"},
                                   {"holder", "window", "skins, profiles, main window"},
                                   {"window", "painted", "first paint of the main window"},
                                   {"spawn", "painted", "start to first painted frame"}};
  std::map<std::string, std::vector<std::vector<double>>> spans;
  for (int pair = 0; pair < pairs; ++pair) {
    for (const auto& host : hosts) {
      auto start = StartOnce(host, "", 0, false, nullptr);
      if (!start) {
        std::fprintf(stderr, "program_bench: the program did not start on %s\n", host.c_str());
        return 1;
      }
      auto& rows = spans[host];
      rows.resize(std::size(kSpans));
      for (std::size_t i = 0; i < std::size(kSpans); ++i) rows[i].push_back(start->Ms(kSpans[i][0], kSpans[i][1]));
    }
  }
  std::printf("\nstart-up, median of %d starts (ms)%s\n", pairs, x11 ? "" : "; DISPLAY unset: no X11 column");
  std::printf("%-58s", "");
  for (const auto& host : hosts) std::printf(" %10s", host.c_str());
  std::printf("\n");
  for (std::size_t i = 0; i < std::size(kSpans); ++i) {
    std::printf("%-58s", kSpans[i][2]);
    for (const auto& host : hosts) std::printf(" %10.1f", Median(spans[host][i]));
    std::printf("\n");
  }
  std::printf("%-58s", "ratio to the goal of 300 ms");
  for (const auto& host : hosts) std::printf(" %10.2f", Median(spans[host].back()) / 300.0);
  std::printf("\n");

  // Idle: wake-ups and resident memory, then the same after runs.
  const int idleSeconds = std::max(EnvInt("PROGRAM_BENCH_IDLE_SECONDS", 10), 1);
  const int runs = EnvInt("PROGRAM_BENCH_RUNS", 10);
  Folder clips;
  std::string clip;
  if (runs > 0) {
    clip = clips.path + "/clip 720p.mp4";
    if (!MakeClip(clip, std::max(EnvInt("PROGRAM_BENCH_CLIP_SECONDS", 5), 1))) {
      std::fprintf(stderr, "program_bench: the ffmpeg command line made no clip; runs skipped\n");
      clip.clear();
    }
  }
  const std::string idleHost = x11 ? "x11" : "headless";
  std::printf("\nthe idle program on %s, %d s after start-up settled\n", idleHost.c_str(), idleSeconds);
  std::printf("%-34s %10s %12s %10s %10s %14s\n", "", "wake-ups", "resident MB", "anon MB", "file MB",
              "run wall ms");
  struct Case {
    const char* name;
    int runs;
    bool preview;
  };
  std::vector<Case> cases = {{"idle after start-up", 0, false}};
  if (!clip.empty()) {
    cases.push_back({"after one run (live picture)", 1, true});
    cases.push_back({"after ten runs (live picture)", runs, true});
    cases.push_back({"after one run (no live picture)", 1, false});
  }
  for (const Case& c : cases) {
    Child child;
    auto start = StartOnce(idleHost, c.runs ? clip : "", c.runs, c.preview, &child);
    if (!start) {
      std::fprintf(stderr, "program_bench: the program did not start\n");
      return 1;
    }
    std::vector<double> walls;
    for (const RunFigures& run : ReadRuns(child)) walls.push_back(run.wallMs);
    // Settle: what start-up or the run left to do (a deferred free, the last repaint).
    usleep(500000);
    const auto before = WakeUps(child.pid);
    sleep(unsigned(idleSeconds));
    const long wakes = WakeUpsBetween(before, WakeUps(child.pid));
    const Resident resident = ResidentOf(child.pid);
    child.End();
    const double wall = Median(walls);
    std::printf("%-34s %10ld %12.1f %10.1f %10.1f", c.name, wakes, resident.totalMb, resident.anonymousMb,
                resident.fileMb);
    if (walls.empty()) std::printf(" %14s\n", "-");
    else std::printf(" %14.0f\n", wall);
  }

  // The same run through the window and through the conversion core alone, each in a fresh
  // process, in turns, so that a drift of the machine's speed falls on all three alike.
  if (!clip.empty()) {
    const int turns = std::max(EnvInt("PROGRAM_BENCH_TURNS", 5), 1);
    const char* const kKinds[] = {"conversion core alone (as jobrun runs it)", "through the window, live picture",
                                  "through the window, no live picture"};
    std::vector<RunFigures> figures[3];
    for (int turn = 0; turn < turns; ++turn) {
      for (int kind = 0; kind < 3; ++kind) {
        std::optional<RunFigures> run = kind == 0 ? CoreRun(clip) : WindowRun(idleHost, clip, kind == 1);
        if (!run) {
          std::fprintf(stderr, "program_bench: a run of the clip did not finish\n");
          return 1;
        }
        figures[kind].push_back(*run);
      }
    }
    std::printf("\na run of the clip on %s, %d turns (ms, median; ratios to the core alone, median of the turns' ratios)\n",
                idleHost.c_str(), turns);
    std::printf("%-44s %8s %8s %10s %10s\n", "", "wall", "CPU", "wall ratio", "CPU ratio");
    for (int kind = 0; kind < 3; ++kind) {
      std::vector<double> walls, cpus, wallRatios, cpuRatios;
      for (int turn = 0; turn < turns; ++turn) {
        const RunFigures& run = figures[kind][std::size_t(turn)];
        const RunFigures& core = figures[0][std::size_t(turn)];
        walls.push_back(run.wallMs);
        cpus.push_back(run.cpuMs);
        wallRatios.push_back(run.wallMs / core.wallMs);
        cpuRatios.push_back(run.cpuMs / core.cpuMs);
      }
      std::printf("%-44s %8.0f %8.0f %10.2f %10.2f\n", kKinds[kind], Median(walls), Median(cpus), Median(wallRatios),
                  Median(cpuRatios));
    }
  }
  PrintLoad();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--core") == 0) return RunCoreChild(std::atoi(argv[2]), argv[3], argv[4]);
  if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
    const std::string clip = argc >= 6 ? argv[4] : "";
    const int runs = argc >= 6 ? std::atoi(argv[5]) : 0;
    return RunChild(argv[2], std::atoi(argv[3]), clip, runs);
  }
  return RunParent();
}
