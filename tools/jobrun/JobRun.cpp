// jobrun: runs one conversion job without any window and reports how it ended. Not a product
// feature: it shows the conversion core at work for tests, benchmarks and checks.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "JobRunOptions.h"
#include "engine/Common.h"
#include "engine/ConvertJob.h"
#include "engine/DecoderModeMap.h"
#include "engine/EncoderLibraries.h"
#include "engine/ProfileManager.h"
#include "win32/Clock.h"
#include "win32/Messages.h"

namespace {

// A job that encodes nothing for this long is stopped and fails.
constexpr DWORD kStallLimitMs = 60000;
constexpr UINT kWatchIntervalMs = 1000;

// The progress watch, checked by a timer that runs inside the job's message wait.
struct Watch {
  TConvertJob* job = nullptr;
  // Starts at -1 so that even a first count of 0 registers as a change and starts the stall clock.
  std::int32_t frames = -1;
  DWORD lastProgress = 0;
  bool stalled = false;
};
// Global because a timer callback receives no pointer of its own. main sets the job before it
// starts the timer and clears it after KillTimer.
Watch gWatch;

// Compares the frame count with the one of the last tick. The unsigned subtraction stays right
// when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it gives 32 ms.
void CheckProgress(HWND, UINT, UINT_PTR, DWORD now) {
  const std::int32_t frames = gWatch.job->GetFrameCount();
  if (frames != gWatch.frames) {
    gWatch.frames = frames;
    gWatch.lastProgress = now;
  } else if (!gWatch.stalled && now - gWatch.lastProgress >= kStallLimitMs) {
    // Set before Stop so that later ticks do not stop the job again; main reads it afterwards to
    // report a stall.
    gWatch.stalled = true;
    gWatch.job->Stop();
  }
}

// A failed job names no output: it left none.
int Finish(const TConvertJob& job, const std::string& written, const std::string& reason) {
  std::printf("state: %s\n", JobStateText(job.State));
  if (job.State == jsCompleted) std::printf("output: %s\n", written.c_str());
  // Flushed so that the state line comes before the error text when both streams go to the same
  // place.
  std::fflush(stdout);
  if (job.State == jsCompleted) {
    if (const std::string warning = job.GetWarning(); !warning.empty())
      std::fprintf(stderr, "jobrun: warning: %s\n", warning.c_str());
    return 0;
  }
  const std::string why = job.GetFailureReason();
  // The job's own reason wins; the caller's text is the fallback.
  std::fprintf(stderr, "jobrun: %s\n", why.empty() ? reason.c_str() : why.c_str());
  return 1;
}

// The stall guard of the probe, which runs before the job's message wait: a probe that does not
// return in time ends the program as a failed job.
class ProbeGuard {
 public:
  // The thread waits for finished_ or for the limit. Unlike CheckProgress it measures total time,
  // because a probe has no frame count to watch.
  ProbeGuard()
      : thread_([this] {
          std::unique_lock lock(mutex_);
          if (done_.wait_for(lock, std::chrono::milliseconds(kStallLimitMs), [this] { return finished_; })) return;
          std::printf("state: %s\n", JobStateText(jsFailed));
          std::fflush(stdout);
          std::fprintf(stderr, "jobrun: no progress for %u s: the source could not be probed\n",
                       unsigned(kStallLimitMs / 1000));
          std::fflush(stderr);
          // The main thread is still inside the probe, so the program ends without running
          // destructors or exit handlers that could pull objects from under it. _Exit need not
          // flush streams either, hence the flushes above.
          std::_Exit(1);
        }) {}
  ~ProbeGuard() {
    {
      std::lock_guard lock(mutex_);
      // Changed under the lock so that the thread cannot miss it between testing the flag and
      // going to sleep.
      finished_ = true;
    }
    done_.notify_all();
    thread_.join();
  }
  ProbeGuard(const ProbeGuard&) = delete;
  ProbeGuard& operator=(const ProbeGuard&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  // Declared last: members are initialised in this order, and the thread uses the three above as
  // soon as it starts.
  std::thread thread_;
};

// Auto would also map to dkBuiltIn, so callers rule it out first.
TDecoderKind KindOf(ProbeChoice choice) { return choice == ProbeChoice::DirectShow ? dkDirectShow : dkBuiltIn; }

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::optional<JobRunOptions> options = ParseJobRunOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "jobrun: %s; usage: %s\n", error.c_str(), kJobRunUsage);
    return 1;
  }
  GlobalDecoderModeMap.LoadFromFile(DecoderModeFileName());
  ProfileFile profile = LoadProfileFile(options->profile);
  if (profile.status != ProfileFileStatus::Loaded) {
    std::fprintf(stderr, "jobrun: cannot load the profile %s: %s\n", options->profile.c_str(), profile.reason.c_str());
    return 1;
  }
  CreateEncoderLibraries();

  TConvertJob job(options->source);
  job.SetProfile(std::move(profile.profile));
  job.OutputPath = options->output;
  job.Settings.TrimStart = options->trimStart;
  job.Settings.TrimEnd = options->trimEnd;
  job.Settings.CropLeft = options->cropLeft;
  job.Settings.CropRight = options->cropRight;
  job.Settings.CropTop = options->cropTop;
  job.Settings.CropBottom = options->cropBottom;
  job.Settings.AspectRatio = options->aspect;
  job.Settings.FixAspectRatio = options->fixAspect;
  job.Settings.NoAudio = options->noAudio;
  if (options->title) job.Settings.Tags.Title = *options->title;
  job.Settings.Tags.Author = options->author;
  job.Settings.Tags.Copyright = options->copyright;
  job.Settings.Tags.Comment = options->comment;
  job.Settings.Tags.Year = options->year;
  bool read = false;
  {
    // The block ends the guard as soon as the probe returns, so its limit does not run on into the
    // conversion.
    ProbeGuard guard;
    read = options->decoder == ProbeChoice::Auto ? job.AnalyseSource()
                                                 : job.AnalyseSourceWithDecoder(KindOf(options->decoder));
  }
  // A named back-end is binding: if the source ends up with the other decoder kind, the job fails
  // even though the probe succeeded.
  const bool forcedOther = options->decoder != ProbeChoice::Auto && job.Source.GetDecoderKind() != KindOf(options->decoder);
  if (!read || forcedOther) {
    job.State = jsFailed;
    std::string why;
    const int result =
        Finish(job, "", "cannot read " + options->source + (IsRegularSourceFile(options->source, &why) ? "" : ": " + why));
    FreeEncoderLibraries();
    return result;
  }
  // Streams named on the command line are the user's choice, as in the per-job settings.
  if (options->videoStream) job.Settings.VideoStreamIndex = *options->videoStream;
  if (options->audioStream) job.Settings.AudioStreamIndex = *options->audioStream;

  job.State = jsProcessing;
  gWatch.job = &job;
  gWatch.lastProgress = GetTickCount();
  // Without a window the timer belongs to this thread, and its callback runs when the thread
  // dispatches messages, so gWatch needs no lock. The returned id is what KillTimer needs.
  const UINT_PTR timer = SetTimer(nullptr, 0, kWatchIntervalMs, CheckProgress);
  job.Convert();
  KillTimer(nullptr, timer);
  gWatch.job = nullptr;
  FreeEncoderLibraries();

  std::error_code missing;
  // The error_code form returns false on an error instead of throwing.
  const bool written = std::filesystem::exists(job.OutputPath, missing);
  std::string reason = "the conversion of " + options->source + " failed";
  // A stall overrides whatever state the stopped job was left in. Any other unfinished state
  // becomes a failure too, so Finish sees either jsCompleted or jsFailed.
  if (gWatch.stalled) {
    job.State = jsFailed;
    reason = "no progress for " + std::to_string(kStallLimitMs / 1000) + " s: the conversion was stopped";
  } else if (job.State != jsCompleted && job.State != jsFailed) {
    job.State = jsFailed;
    reason = "the conversion was stopped";
  }
  return Finish(job, written ? job.OutputPath : "", reason);
}
