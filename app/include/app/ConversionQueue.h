// The conversion queue: the jobs in list order, their targets in the output folder, and the run
// over the queued ones with its progress, its clock and its stop. It shows no window: the main
// window holds one, observes it through its events and commands it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TConvertJob;
class TOutputJournal;
class TVideoProfile;

namespace tarnwick {

// Text that looks empty: nothing, or only blanks (spaces, tabs, line breaks and the Unicode
// spaces, the no-break and zero-width ones included).
bool LooksEmpty(std::string_view text);

// The folder that targets are made in, from what the user typed: "~" and "~/..." start at the
// home folder, a relative folder lies under the home folder (never under whatever folder the
// program was started from), "." and ".." are resolved, and the result ends in one "/". Text that
// looks empty gives an empty folder: a box of blanks is as unset as an empty one.
std::string ResolveOutputFolder(const std::string& typed, const std::string& home);

// The target a file name typed for one job stands for: a name without a folder, or under a
// relative one, lies in `folder` (the output folder); "~/..." starts at the home folder; an
// absolute path stays, "." and ".." resolved. Empty when it stands for no file: a name that looks
// empty, or one without an absolute folder while no output folder is set.
std::string ResolveOutputFile(const std::string& typed, const std::string& folder, const std::string& home);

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

// What the user chose for jobs beside their profile.
struct JobOptions {
  bool disableAudio = false;
  bool fixAspectRatio = true;
};

// One change of the list, announced once the queue is consistent again.
struct JobsChange {
  enum Kind { Added, Removed, Moved, Cleared, Requeued, Retargeted };
  Kind kind = Added;
  // Added: the first new row; Removed: the highest row that went (in the old numbering); Moved:
  // the job's new row; Requeued: the first row changed; Retargeted (a new output folder): 0;
  // Cleared: -1.
  int row = -1;
  // The rows added, removed, requeued or retargeted; 1 for a move.
  int count = 0;
};

class ConversionQueueTestPeer;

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

  // The jobs; row i of the list shows job i. The list changes only through the calls below, on
  // the GUI thread, each announced by OnJobsChanged.
  const JobVector& Jobs() const { return jobs_; }
  TConvertJob* Job(int index) const;

  // Appends `jobs` in their order, emptying the batch: each waits in the queue ("Queue") with its
  // own copy of `profile` (null: the profile it was made with), `options`, and a target in the
  // output folder from its source's name. Returns the first new row.
  int Add(JobVector& jobs, const TVideoProfile* profile, JobOptions options);
  // Appends one job as it was made: its state, profile, options and target stay.
  void AddJob(std::unique_ptr<TConvertJob> job);
  // The jobs of `rows` (any order; rows outside the list are passed over) wait in the queue again
  // with their own copy of `profile`, their target's extension the profile's, and `options` when
  // given. A converting job is left alone.
  void Requeue(const std::vector<int>& rows, const TVideoProfile& profile, std::optional<JobOptions> options);
  // While a run is on the stack the list only grows: Run holds its job and counts its rows, so
  // removing, moving and clearing refuse then (false, nothing announced).
  // Removes the jobs of `rows`; false when none of them was in the list.
  bool Remove(const std::vector<int>& rows);
  // Moves the job at `from` to row `to`, the rows between closing up; false when either is outside
  // the list or they are the same.
  bool Move(int from, int to);
  // Removes every job; false when the list was empty.
  bool Clear();
  // Fired before a job leaves the list (removed or cleared), while it is still there, so that
  // whatever refers to it lets go.
  std::function<void(const TConvertJob& job)> OnJobRemoving;
  // Fired after each change of the list, and after a new output folder moved the targets, on the
  // GUI thread.
  std::function<void(const JobsChange& change)> OnJobsChanged;

  // The output folder: the typed text is kept as typed, targets use it resolved. Every job's
  // target moves into it under the file name it has (one given in the job's settings is kept);
  // a job without a target gets one from its source's name. A converting job's target stays.
  // Announced as Retargeted when there are jobs.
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
  // At start-up: removes what killed runs on this machine left, as the journal recorded it,
  // wherever it lies; returns how many files went. Nothing the journal does not name is touched.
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
  // Marks a run without converting, for the view's tests.
  friend class ConversionQueueTestPeer;
  void SetRunning(bool running) { running_ = running; }
  void Announce(JobsChange change);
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
