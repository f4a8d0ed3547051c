// The conversion queue: its list and the changes to it, targets in the output folder, the run
// loop, its stop and its clock.
#include "app/ConversionQueue.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/ConvertJob.h"
#include "engine/OutputFiles.h"
#include "engine/OutputJournal.h"
#include "engine/VideoProfile.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "win32/Clock.h"
#include "win32/Messages.h"
#include "win32/Paths.h"
#include "win32/Utf8.h"

namespace fs = std::filesystem;

namespace tarnwick {

namespace {

TTrimSpan SpanOf(const TConvertJob& job) { return job.Settings.TrimSpan(job.Source.GetDuration()); }

// The file name without its last extension.
std::string BaseName(const std::string& path) {
  const std::string name = ExtractFileName(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::uint64_t Now() { return platform::CurrentClock().NowMs(); }

// Makes `folder` with its missing parents; the reason when it cannot be made.
std::optional<std::string> MakeFolder(const std::string& folder) {
  if (folder.empty()) return std::string("no output folder is set");
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return "the output folder " + folder + " cannot be made: " + FolderFault(error);
  if (!fs::is_directory(folder, error)) return "the output folder " + folder + " is not a folder";
  return std::nullopt;
}

// The program is closing: the run ends with the job it is on. A quit posted as that job ended
// never reached its message wait, and would otherwise stop only the next job, after it had
// started and left a partial file.
bool Closing() {
  MSG quit;
  return (Application && Application->Terminated()) || PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
}

}  // namespace

bool LooksEmpty(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const platform::utf8::Decoded decoded = platform::utf8::DecodeAt(text, at);
    const char32_t c = decoded.codePoint;
    const bool blank = c == ' ' || (c >= '\t' && c <= '\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
                       (c >= 0x2000 && c <= 0x200D) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
                       c == 0x205F || c == 0x2060 || c == 0x3000 || c == 0xFEFF;
    if (!blank) return false;
    at += decoded.length;
  }
  return true;
}

std::string ResolveOutputFolder(const std::string& typed, const std::string& home) {
  if (LooksEmpty(typed)) return {};
  std::string text = typed;
  if (text == "~" || text.starts_with("~/")) text = home + "/" + text.substr(std::min<size_t>(2, text.size()));
  fs::path path(text);
  if (path.is_relative()) path = fs::path(home) / path;
  std::string folder = path.lexically_normal().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string ResolveOutputFile(const std::string& typed, const std::string& folder, const std::string& home) {
  const std::string name = ExtractFileName(typed);
  if (LooksEmpty(name) || name == "." || name == "..") return {};
  const std::string typedFolder = typed.substr(0, typed.size() - name.size());
  std::string base;
  if (typedFolder.starts_with("/") || typedFolder.starts_with("~/")) {
    base = ResolveOutputFolder(typedFolder, home);
  } else if (!folder.empty()) {
    base = ResolveOutputFolder(folder + typedFolder, home);
  }
  return base.empty() ? std::string() : base + name;
}

TConversionQueue::TConversionQueue() = default;
TConversionQueue::~TConversionQueue() = default;

TConvertJob* TConversionQueue::Job(int index) const {
  return index >= 0 && index < int(jobs_.size()) ? jobs_[size_t(index)].get() : nullptr;
}

void TConversionQueue::Announce(JobsChange change) {
  if (OnJobsChanged) OnJobsChanged(change);
}

int TConversionQueue::Add(JobVector& jobs, const TVideoProfile* profile, JobOptions options) {
  const int first = int(jobs_.size());
  for (auto& job : jobs) {
    job->State = jsQueue;
    if (profile) job->SetProfile(profile->Clone());
    job->Settings.NoAudio = options.disableAudio;
    job->Settings.FixAspectRatio = options.fixAspectRatio;
    job->OutputPath = MakeTargetPath(*job);
    jobs_.push_back(std::move(job));
  }
  jobs.clear();
  if (int(jobs_.size()) > first) Announce({JobsChange::Added, first, int(jobs_.size()) - first});
  return first;
}

void TConversionQueue::AddJob(std::unique_ptr<TConvertJob> job) {
  if (!job) return;
  jobs_.push_back(std::move(job));
  Announce({JobsChange::Added, int(jobs_.size()) - 1, 1});
}

void TConversionQueue::Requeue(const std::vector<int>& rows, const TVideoProfile& profile,
                               std::optional<JobOptions> options) {
  int first = -1, count = 0;
  for (int row : rows) {
    TConvertJob* job = Job(row);
    // A converting job's file is being written with the profile it started with.
    if (!job || job->State == jsProcessing || job->State == jsPaused) continue;
    job->State = jsQueue;
    job->SetProfile(profile.Clone());
    if (options) {
      job->Settings.NoAudio = options->disableAudio;
      job->Settings.FixAspectRatio = options->fixAspectRatio;
    }
    job->OutputPath = ChangeFileExt(job->OutputPath, profile.DefaultExt());
    first = first < 0 ? row : std::min(first, row);
    ++count;
  }
  if (count > 0) Announce({JobsChange::Requeued, first, count});
}

bool TConversionQueue::Remove(const std::vector<int>& rows) {
  if (inRun_) return false;
  std::vector<int> listed;
  for (int row : rows)
    if (Job(row)) listed.push_back(row);
  std::sort(listed.begin(), listed.end());
  listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
  if (listed.empty()) return false;
  if (OnJobRemoving)
    for (int row : listed) OnJobRemoving(*jobs_[size_t(row)]);
  for (int row : listed) jobs_[size_t(row)].reset();
  std::erase(jobs_, nullptr);
  Announce({JobsChange::Removed, listed.back(), int(listed.size())});
  return true;
}

bool TConversionQueue::Move(int from, int to) {
  if (inRun_ || from == to || !Job(from) || !Job(to)) return false;
  const auto at = [this](int row) { return jobs_.begin() + row; };
  if (from < to)
    std::rotate(at(from), at(from + 1), at(to + 1));
  else
    std::rotate(at(to), at(from), at(from + 1));
  Announce({JobsChange::Moved, to, 1});
  return true;
}

bool TConversionQueue::Clear() {
  if (inRun_ || jobs_.empty()) return false;
  if (OnJobRemoving)
    for (const auto& job : jobs_) OnJobRemoving(*job);
  const int count = int(jobs_.size());
  jobs_.clear();
  Announce({JobsChange::Cleared, -1, count});
  return true;
}

void TConversionQueue::SetOutputFolder(const std::string& typed) {
  typedFolder_ = typed;
  folder_ = ResolveOutputFolder(typed, platform::HomeFolder());
  for (auto& job : jobs_) {
    // A converting job's file is renamed into its target when whole: its target stays put.
    if (job->State == jsProcessing || job->State == jsPaused) continue;
    const std::string name = ExtractFileName(job->OutputPath);
    // The name a job has, given in its settings or made from its source, moves with it.
    job->OutputPath = name.empty() ? MakeTargetPath(*job) : folder_ + name;
  }
  if (!jobs_.empty()) Announce({JobsChange::Retargeted, 0, int(jobs_.size())});
}

std::string TConversionQueue::MakeTargetPath(const TConvertJob& job) const {
  const std::string extension = job.GetProfile() ? job.GetProfile()->DefaultExt() : std::string();
  return folder_ + BaseName(job.Source.GetFileName()) + extension;
}

std::optional<std::string> TConversionQueue::MakeOutputFolder() const { return MakeFolder(folder_); }

void TConversionQueue::SetJournal(const std::string& path) { journal_ = std::make_unique<TOutputJournal>(path); }

int TConversionQueue::RemoveAbandonedOutputs() {
  // Only what the journal recorded: a hidden file of the same kind in a shared folder may be
  // another computer's conversion, whose process ids say nothing here.
  return journal_ ? journal_->RemoveAbandoned() : 0;
}

RunEnd TConversionQueue::Run() {
  if (inRun_) return RunEnd::Finished;
  inRun_ = true;
  running_ = true;
  stopping_ = false;
  current_ = -1;
  failures_.clear();
  madeOutputs_ = false;
  progress_ = RunProgress{};
  lastFrameCount_ = 0;
  runStartMs_ = Now();
  pausedMs_ = 0;
  pauseStartMs_.reset();
  RunEnd end = RunEnd::Finished;
  for (size_t i = 0; i < jobs_.size() && running_; ++i) {
    if (Closing()) {
      end = RunEnd::Closing;
      break;
    }
    TConvertJob& job = *jobs_[i];
    if (job.State != jsQueue) continue;
    current_ = int(i);
    job.State = jsProcessing;
    StartJobClock(int(i));
    if (OnJobStarting) OnJobStarting(int(i));
    // The view's event may have stopped the run or removed the job.
    if (!running_ || Job(int(i)) != &job) break;
    // The job makes its folder, or fails saying why.
    job.OnFinishing = [this, i] {
      if (OnJobFinishing) OnJobFinishing(int(i));
    };
    job.Journal = journal_.get();
    job.Convert();
    job.Journal = nullptr;
    job.OnFinishing = nullptr;
    // A quit that reached the job's message wait: the program is closing.
    if ((job.StopRequested && !stopping_) || Closing()) end = RunEnd::Closing;
    // Closing the program stops the job as "Stop Convert" does: it waits in the queue again.
    if (job.State == jsProcessing || job.State == jsPaused) job.State = jsQueue;
    if (job.State == jsFailed) {
      const std::string reason = job.GetFailureReason();
      failures_.push_back({job.Source.GetFileName(), reason.empty() ? std::string("the conversion failed") : reason});
    }
    if (job.State == jsCompleted || !job.PartialPath.empty()) madeOutputs_ = true;
    if (job.State == jsCompleted) {
      progress_.fraction = 1;
      progress_.positionSeconds = SpanOf(job).End;
      progress_.remainMs = 0;
    }
    progress_.usedMs = RunMs();
    progress_.target = job.OutputPath;
    if (OnJobEnded) OnJobEnded(int(i));
    if (end == RunEnd::Closing) break;
  }
  if (stopping_ && end != RunEnd::Closing) end = RunEnd::Stopped;
  running_ = false;
  stopping_ = false;
  inRun_ = false;
  return end;
}

void TConversionQueue::StartJobClock(int index) {
  const TConvertJob& job = *jobs_[size_t(index)];
  jobStartMs_ = Now();
  jobPausedMs_ = 0;
  lastFrameCount_ = 0;
  progress_.jobIndex = index;
  progress_.fraction = 0;
  progress_.positionSeconds = SpanOf(job).Start;
  progress_.lengthSeconds = SpanOf(job).Length();
  progress_.durationSeconds = job.Source.GetDuration();
  progress_.usedMs = RunMs();
  progress_.remainMs.reset();
  progress_.framesSinceLastTick = 0;
  progress_.target = job.OutputPath;
}

std::uint64_t TConversionQueue::RunMs() const {
  const std::uint64_t now = pauseStartMs_ ? *pauseStartMs_ : Now();
  return now - runStartMs_ - pausedMs_;
}

std::uint64_t TConversionQueue::JobMs() const {
  const std::uint64_t now = pauseStartMs_ ? *pauseStartMs_ : Now();
  return now - jobStartMs_ - jobPausedMs_;
}

bool TConversionQueue::ReadsLive(const TConvertJob& job) const {
  return running_ && !stopping_ && !pauseStartMs_ && job.State == jsProcessing;
}

const RunProgress& TConversionQueue::Tick() {
  TConvertJob* job = Job(current_);
  if (!job || !ReadsLive(*job)) return progress_;
  const double fraction = std::clamp(job->GetProgress(), 0.0, 1.0);
  progress_.fraction = fraction;
  progress_.positionSeconds = job->GetPosition();
  progress_.usedMs = RunMs();
  const std::uint64_t jobMs = JobMs();
  if (fraction > 0)
    progress_.remainMs = std::uint64_t(double(jobMs) / fraction - double(jobMs));
  else
    progress_.remainMs.reset();
  const int frames = job->GetFrameCount();
  progress_.framesSinceLastTick = std::max(0, frames - lastFrameCount_);
  lastFrameCount_ = frames;
  progress_.target = job->OutputPath;
  return progress_;
}

bool TConversionQueue::Stop(const std::function<bool()>& confirm) {
  TConvertJob* job = running_ && !stopping_ && !asking_ ? Job(current_) : nullptr;
  if (!job) return false;
  // The reading before the pause is what the line keeps: a paused decoder's position says
  // nothing about how far the output got.
  Tick();
  job->Pause();
  pauseStartMs_ = Now();
  bool yes = false;
  {
    // Cleared however the question ends, a thrown handler's error included.
    struct Asking {
      bool& flag;
      ~Asking() { flag = false; }
    } asking{asking_};
    asking_ = true;
    yes = confirm && confirm();
  }
  const std::uint64_t paused = Now() - *pauseStartMs_;
  pausedMs_ += paused;
  jobPausedMs_ += paused;
  pauseStartMs_.reset();
  if (!yes) {
    job->Resume();
    return false;
  }
  stopping_ = true;
  running_ = false;
  job->Stop();
  // A failure that came meanwhile stays: the job's own end wins over the queue.
  if (job->State != jsFailed) job->State = jsQueue;
  progress_.usedMs = RunMs();
  return true;
}

}  // namespace tarnwick
