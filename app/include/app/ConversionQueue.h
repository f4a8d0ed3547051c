// The conversion queue: the jobs in list order, their targets in the output folder, and the run
// over the queued ones with its progress, its clock and its stop. It shows no window: the main
// window holds one, observes it through its events and commands it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TConvertJob;
class TOutputJournal;

namespace tarnwick {

// The folder that targets are made in, from what the user typed: "~" and "~/..." start at the
// home folder, a relative folder lies under the home folder (never under whatever folder the
// program was started from), "." and ".." are resolved, and the result ends in one "/". Empty
// text gives an empty folder.
std::string ResolveOutputFolder(const std::string& typed, const std::string& home);

// One reading of the run, for the progress line.
struct RunProgress {
  int jobIndex = -1;
  double fraction = 0;         // of the job's span, within 0..1
  double positionSeconds = 0;  // in the source
  double lengthSeconds = 0;    // of the job's span (its trim, or the whole source)
  double durationSeconds = 0;  // of the source
  // Wall-clock time of the whole run, without the time the stop question was open.
  std::uint64_t usedMs = 0;
  // The current job's time left, from its own time so far; none before it has made progress.
  std::optional<std::uint64_t> remainMs;
  int framesSinceLastTick = 0;
  std::string target;
};

// How a run ended.
enum class RunEnd { Finished, Stopped, Closing };

class TConversionQueue {
 public:
  using JobVector = std::vector<std::unique_ptr<TConvertJob>>;
  struct Failure {
    std::string source;
    std::string reason;
  };

  TConversionQueue();
  ~TConversionQueue();
  TConversionQueue(const TConversionQueue&) = delete;
  TConversionQueue& operator=(const TConversionQueue&) = delete;

  // The jobs; row i of the list shows job i. Changed on the GUI thread only.
  JobVector& Jobs() { return jobs_; }
  const JobVector& Jobs() const { return jobs_; }
  TConvertJob* Job(int index) const;

  // The output folder: the typed text is kept as typed, targets use it resolved. Every job's
  // target moves into it under the file name it has (one given in the job's settings is kept);
  // a job without a target gets one from its source's name. A converting job's target stays.
  void SetOutputFolder(const std::string& typed);
  const std::string& TypedOutputFolder() const { return typedFolder_; }
  const std::string& OutputFolder() const { return folder_; }
  // The folder, the source's file name without its last extension, the profile's extension.
  std::string MakeTargetPath(const TConvertJob& job) const;
  // Makes the output folder with its missing parents; the reason when it cannot be made.
  std::optional<std::string> MakeOutputFolder() const;

  // The journal of temporary outputs (`path`, in the data folder) that each run's jobs note their
  // hidden files in; none until set.
  void SetJournal(const std::string& path);
  // At start-up: removes what killed runs left, the journal's records wherever they lie and the
  // temporary outputs of dead processes in the output folder; returns how many files went.
  int RemoveAbandonedOutputs();

  // Events for the view, fired on the GUI thread with the queue consistent: a job is about to
  // convert (its state is "Processing"), a job is finishing its file (which can take a while),
  // a job's conversion ended.
  std::function<void(int index)> OnJobStarting;
  std::function<void(int index)> OnJobFinishing;
  std::function<void(int index)> OnJobEnded;

  // Converts every queued job in list order, one after another, re-reading the count before each
  // (jobs added meanwhile convert too); returns when the list is exhausted, after a confirmed stop
  // or when the program closes. A job whose folder cannot be made fails with the reason. Runs on
  // the GUI thread, pumping its messages; a nested call returns Finished at once.
  RunEnd Run();
  bool IsRunning() const { return running_; }
  // Run is on the stack: a run that was stopped may still be ending its job.
  bool IsBusy() const { return inRun_; }
  // For the view's tests: marks a run without converting.
  void SetRunning(bool running) { running_ = running; }
  // The job converting now (or last), -1 before the first.
  int CurrentIndex() const { return current_; }
  // Why jobs failed in the last run, in list order.
  const std::vector<Failure>& Failures() const { return failures_; }
  // The last run left a file: a completed output or a stopped job's partial one.
  bool MadeOutputs() const { return madeOutputs_; }

  // Pauses the running job and its clock, asks `confirm`; on true the run stops (the job back in
  // the queue, its partial file kept under its partial name), on false it goes on. False when no
  // run goes on.
  bool Stop(const std::function<bool()>& confirm);
  // The question of Stop is open; a second Stop meanwhile asks nothing and returns false.
  bool IsAsking() const { return asking_; }

  // Reads the running job: its progress, the run's clock and the frames since the last tick.
  // While the job is paused, stopped or ended, the reading taken last stays, its clock frozen.
  const RunProgress& Tick();
  const RunProgress& Progress() const { return progress_; }

 private:
  void StartJobClock(int index);
  std::uint64_t RunMs() const;
  std::uint64_t JobMs() const;
  bool ReadsLive(const TConvertJob& job) const;

  JobVector jobs_;
  std::unique_ptr<TOutputJournal> journal_;
  std::string typedFolder_;
  std::string folder_;
  bool running_ = false;
  bool inRun_ = false;  // Run is on the stack (a stopped run is still tearing its job down)
  bool stopping_ = false;
  bool asking_ = false;
  bool madeOutputs_ = false;
  int current_ = -1;
  std::vector<Failure> failures_;
  RunProgress progress_;
  int lastFrameCount_ = 0;
  // The clock: the run's and the job's start, the time paused so far, the start of a pause.
  std::uint64_t runStartMs_ = 0;
  std::uint64_t jobStartMs_ = 0;
  std::uint64_t pausedMs_ = 0;
  std::uint64_t jobPausedMs_ = 0;
  std::optional<std::uint64_t> pauseStartMs_;
};

}  // namespace tarnwick
