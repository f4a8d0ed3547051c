// The session's life: loading, job creation, stored settings, samples, the two-pass turn, the
// end, and the output size.
#include "RealEncodeSession.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "SdkLists.h"
#include "framelayout/FrameLayout.h"
#include "win32/Log.h"

namespace quaverlin {
namespace {

// Carries one encode from loading the SDK to the finished file. Loading yields a factory, the
// factory a job, and the job reports through an event sink; setters store values, and samples are
// accepted only while encoding_ is set. Audio and video are written as timed samples, closed by
// end-of-stream marks that the SDK answers with events. mutex_ serialises samples, the pass change
// and the end, even during long waits. outputMutex_ guards only what the output size needs, so the
// size can be read meanwhile; where both are held, mutex_ is taken first.
constexpr platform::Logger kRealEncodeSessionLog("quaverlin");

using realsdk::Failed;
using realsdk::Succeeded;

// Seconds as whole milliseconds, truncated toward zero; not-a-number and overflow as 0.
std::int64_t Milliseconds(double seconds) {
  const double ms = seconds * 1000.0;
  // 9.2e18 lies just below the largest 64-bit value, and converting a double beyond that range is
  // undefined. 1.2345 seconds gives 1234.
  if (!std::isfinite(ms) || std::fabs(ms) >= 9.2e18) return 0;
  return std::int64_t(ms);
}

}  // namespace

RealEncodeSession::RealEncodeSession() = default;

RealEncodeSession::~RealEncodeSession() {
  std::lock_guard lock(mutex_);
  // Ending writes the end marks and waits for the SDK, so destruction can take as long as
  // EndEncoding. Otherwise only the SDK objects are let go.
  if (encoding_) {
    kRealEncodeSessionLog("session freed without ending: the encode is ended now");
    endLocked();
  } else {
    releaseSdk();
  }
}

Result RealEncodeSession::LoadSdk() {
  // Lets go of an earlier load first, with its job and temporary folder, so that the new module
  // and factory do not overwrite live ones.
  if (factory_ || module_) releaseSdk();
  return quaverlin::LoadSdk(folderList_, &module_, &factory_);
}

Result RealEncodeSession::CreateJob() {
  if (!factory_) return realsdk::kFail;
  Result r = factory_->CreateInstance(realsdk::kIidEncodingJob, job_.putVoid());
  if (Failed(r)) {
    kRealEncodeSessionLog.printf("the SDK made no encoding job (0x%08x)", unsigned(r));
    return r;
  }
  // The new sink already carries its creator's reference, so it is adopted. The member and this
  // local then share it.
  Ref<JobEventSink> sink = Ref<JobEventSink>::Adopt(new JobEventSink);
  {
    std::lock_guard lock(outputMutex_);
    eventSink_ = sink;
  }
  Ref<realsdk::IEventManager> events;
  if (Failed(r = job_->GetEventManager(events.put()))) return r;
  // If this or the step before fails, the job and sink stay in the members until releaseSdk clears
  // them.
  r = events->Subscribe(sink.get());
  if (Failed(r)) kRealEncodeSessionLog.printf("the job refused the event sink (0x%08x)", unsigned(r));
  return r;
}

Result RealEncodeSession::InitOptionalSdkObjects(bool create) {
  // Without the request this succeeds even when no factory is loaded. With it, each step runs only
  // if the one before succeeded, and the first failure is returned.
  if (!create) return realsdk::kOk;
  if (!factory_) return realsdk::kFail;
  Result r = factory_->CreateInstance(realsdk::kIidToolsFolder, toolsFolder_.putVoid());
  if (Succeeded(r)) r = toolsFolder_->SetFolder("./tools");
  if (Succeeded(r)) r = factory_->CreateInstance(realsdk::kIidEncodeContext, encodeContext_.putVoid());
  if (Succeeded(r)) r = encodeContext_->Open(0);
  return r;
}

// Returns the session to its unloaded state, so LoadSdk and CreateJob must run again before the
// next encode. Input format, destination, modes and tags are kept.
void RealEncodeSession::ResetForNextFile() {
  std::lock_guard lock(mutex_);
  if (encoding_) {
    kRealEncodeSessionLog("a new file begins before the last one ended: the last one is ended now");
    endLocked();
  } else {
    releaseSdk();
  }
  paramsMode_.reset();
  manual_.reset();
  audienceIndexes_.fill(0);
  audienceCount_ = 1;
  twoPasses_ = secondPassStarted_ = false;
  videoFrames_ = audioSamples_ = 0;
  lastVideoStart_ = lastAudioStart_ = 0;
  // Comes after the release, which locks outputMutex_ itself and stores the old job's file name.
  // Clearing earlier would let GetOutputSize report the previous file.
  std::lock_guard outputLock(outputMutex_);
  finishedFile_.clear();
}

int RealEncodeSession::SetInputParms(bool hasVideo, bool hasAudio, int width, int height, double frameRate,
                                     int frameFormat, int sampleRate, int channels) {
  // An unknown format is still stored and the call still returns 0; bitsPerPixel_ keeps its former
  // value.
  if (const framelayout::FrameFormatDescriptor* format = framelayout::FindFrameFormat(frameFormat))
    bitsPerPixel_ = format->bitsPerPixel;
  else
    kRealEncodeSessionLog.printf("unknown frame format %d: beginning will fail with video", frameFormat);
  hasVideo_ = hasVideo;
  hasAudio_ = hasAudio;
  width_ = width;
  height_ = height;
  frameRate_ = frameRate;
  frameFormat_ = frameFormat;
  sampleRate_ = sampleRate;
  channels_ = channels;
  return 0;
}

void RealEncodeSession::SetDestination(const char* path) { outputPath_ = path ? path : ""; }

void RealEncodeSession::SetModes(int videoMode, int audioMode) {
  videoMode_ = videoMode;
  audioMode_ = audioMode;
}

void RealEncodeSession::SetUse2Pass(bool twoPasses) { twoPasses_ = twoPasses; }

bool RealEncodeSession::SetAudiences(const int* indexes, int count) {
  // Checked before copying because the target array has a fixed size.
  if (count < 1 || count > kRealMaxAudiences || !indexes) {
    kRealEncodeSessionLog.printf("%d audience indexes refused: 1 to %d are taken", count, kRealMaxAudiences);
    return false;
  }
  std::copy(indexes, indexes + count, audienceIndexes_.begin());
  audienceCount_ = count;
  return true;
}

void RealEncodeSession::SetTags(const char* title, const char* author, const char* copyright,
                                const char* description, const char* keywords) {
  title_ = title ? title : "";
  author_ = author ? author : "";
  copyright_ = copyright ? copyright : "";
  description_ = description ? description : "";
  keywords_ = keywords ? keywords : "";
}

void RealEncodeSession::SetParamsMode(std::uint8_t mode) { paramsMode_ = mode; }

void RealEncodeSession::SetManualSettings(const RealManualSettings& settings) { manual_ = settings; }

std::size_t RealEncodeSession::videoFrameBytes() const {
  return framelayout::FrameBytes(frameFormat_, width_, height_);
}

double RealEncodeSession::declaredFrameRate() const {
  // Manual settings count only in mode 1 and once given; otherwise the input rate applies, with 24
  // in place of 0.
  if (paramsMode_ == 1 && manual_) return manual_->MaxFrameRate;
  return frameRate_ == 0.0 ? 24.0 : frameRate_;
}

Result RealEncodeSession::writeSample(realsdk::ISampleSink* sink, const void* data, std::size_t bytes, double start,
                                      double end, std::uint32_t flags) {
  if (!sink || !factory_) return realsdk::kFail;
  Result r = realsdk::kOk;
  // The allocator is made on the first sample and kept for the next ones; endLocked drops it
  // before waiting for the finish.
  if (!allocator_ && Failed(r = factory_->CreateInstance(realsdk::kIidSampleAllocator, allocator_.putVoid()))) return r;
  Ref<realsdk::IMediaSample> sample;
  if (Failed(r = allocator_->CreateSample(bytes, sample.put()))) return r;
  // End marks come with null data and 0 bytes, and memcpy must not be given a null pointer even
  // for 0 bytes.
  if (bytes > 0) std::memcpy(sample->Data(), data, bytes);
  if (Failed(r = sample->SetLength(bytes))) return r;
  if (Failed(r = sample->SetTimes(Milliseconds(start), Milliseconds(end)))) return r;
  if (flags && Failed(r = sample->SetFlags(flags))) return r;
  return sink->WriteSample(sample.get());
}

Result RealEncodeSession::writeEndOfStream(realsdk::ISampleSink* sink, double time) {
  return writeSample(sink, nullptr, 0, time, time, realsdk::kSampleEndOfStream);
}

Result RealEncodeSession::EncodeVideoSample(const void* frame, double start, double end) {
  std::lock_guard lock(mutex_);
  if (!encoding_) return realsdk::kFail;
  if (!hasVideo_) return realsdk::kOk;
  if (!frame) {
    kRealEncodeSessionLog("video sample without a frame refused");
    return realsdk::kPointer;
  }
  // Counts dropped frames too. StartDo2Pass divides this count by the frame rate when there is no
  // audio time.
  ++videoFrames_;
  // Only a start before the last one is late; an equal start is written.
  if (start < lastVideoStart_) return realsdk::kOk;  // late frame: dropped
  const Result r = writeSample(videoSink_.get(), frame, videoFrameBytes(), start, end, 0);
  lastVideoStart_ = start;
  return r;
}

Result RealEncodeSession::EncodeAudioSample(const void* data, int bytes, double start, double end) {
  std::lock_guard lock(mutex_);
  if (!encoding_) return realsdk::kFail;
  if (!hasAudio_) return realsdk::kOk;  // audio off: dropped
  if (bytes < 0 || (!data && bytes > 0)) {
    kRealEncodeSessionLog.printf("audio sample of %d bytes without data refused", bytes);
    return realsdk::kInvalidArgument;
  }
  // 16-bit samples per channel: 4608 bytes in 2 channels are 1152 samples.
  const std::uint64_t samples = std::uint64_t(bytes) / 2 / std::uint64_t(channels_);
  if (start < lastAudioStart_) {  // late block: placed right after the audio already sent
    // With 44100 samples sent at 44100 Hz, a late block of 4410 is moved to 1.0 to 1.1 seconds.
    // The count must therefore grow only after this step.
    start = double(audioSamples_) / sampleRate_;
    end = double(audioSamples_ + samples) / sampleRate_;
  }
  audioSamples_ += samples;
  const Result r = writeSample(audioSink_.get(), data, std::size_t(bytes), start, end, 0);
  lastAudioStart_ = start;
  return r;
}

Result RealEncodeSession::EncodeSample(const void* videoFrame, const void* audioData, int audioBytes) {
  std::lock_guard lock(mutex_);
  if (!encoding_) return realsdk::kFail;
  if (audioBytes < 0 || (!audioData && audioBytes > 0)) {
    kRealEncodeSessionLog.printf("audio block of %d bytes without data refused", audioBytes);
    return realsdk::kInvalidArgument;
  }
  const std::uint64_t samples = hasAudio_ ? std::uint64_t(audioBytes) / 2 / std::uint64_t(channels_) : 0;
  // The block's place follows from the audio count: after 48000 samples at 48000 Hz, a block of
  // 4800 runs from 1.0 to 1.1 seconds. Without audio both times are 0.
  const double start = hasAudio_ ? double(audioSamples_) / sampleRate_ : 0.0;
  const double end = hasAudio_ ? double(audioSamples_ + samples) / sampleRate_ : 0.0;
  Result r = realsdk::kOk;
  if (hasAudio_ && audioData) {
    r = writeSample(audioSink_.get(), audioData, std::size_t(audioBytes), start, end, 0);
    audioSamples_ += samples;
  }
  // The frame shares the audio block's times and is skipped when the audio write failed.
  if (hasVideo_ && videoFrame && Succeeded(r)) {
    r = writeSample(videoSink_.get(), videoFrame, videoFrameBytes(), start, end, 0);
    ++videoFrames_;
  }
  // Keeps the late checks of the separate sample calls in step when callers mix both styles.
  lastAudioStart_ = lastVideoStart_ = start;
  return r;
}

// Closes the analysis pass and waits for the SDK, holding mutex_, so samples from other threads
// wait until the second pass can begin.
Result RealEncodeSession::StartDo2Pass() {
  std::lock_guard lock(mutex_);
  if (!encoding_ || !twoPasses_ || secondPassStarted_) {
    kRealEncodeSessionLog("the analysis pass can only end once, in a running two-pass encode");
    return realsdk::kFail;
  }
  double time = hasAudio_ ? double(audioSamples_) / sampleRate_ : 0.0;
  Result r = realsdk::kOk;
  if (hasAudio_) r = writeEndOfStream(audioSink_.get(), time);
  if (hasVideo_ && Succeeded(r)) {
    // Without audio the end time comes from the frames: 48 frames at 24 per second end at 2.0
    // seconds.
    if (time == 0) time = double(videoFrames_) / declaredFrameRate();
    r = writeEndOfStream(videoSink_.get(), time);
  }
  // The second pass starts from time 0 again.
  videoFrames_ = audioSamples_ = 0;
  lastVideoStart_ = lastAudioStart_ = 0;
  if (Succeeded(r) && !eventSink_->waitFor(JobEventSink::Flag::kAnalysisDone, CurrentWaitLimits().analysisDone)) {
    kRealEncodeSessionLog("the SDK did not finish the analysis pass in time");
    r = realsdk::kFail;
  }
  // Set on failure too, so this step cannot be repeated and endLocked sends only the second pass's
  // end marks.
  secondPassStarted_ = true;
  return r;
}

Result RealEncodeSession::EndEncoding() {
  std::lock_guard lock(mutex_);
  return endLocked();
}

// The caller must hold mutex_. Whatever fails, the SDK is released and encoding_ cleared, so the
// session cannot encode again without a new load and job.
Result RealEncodeSession::endLocked() {
  bool ok = encoding_;
  if (!ok) kRealEncodeSessionLog("ending a session that is not encoding: nothing is finished");
  // A two-pass encode whose StartDo2Pass was never called still owes the end of both passes: round
  // 0 closes the analysis, round 1 the second pass.
  const int rounds = twoPasses_ && !secondPassStarted_ ? 2 : 1;
  for (int round = 0; round < rounds && ok; ++round) {
    const double time = std::max(lastAudioStart_, lastVideoStart_);
    if (hasAudio_) ok = Succeeded(writeEndOfStream(audioSink_.get(), time));
    if (hasVideo_ && ok) ok = Succeeded(writeEndOfStream(videoSink_.get(), time == 0 ? lastVideoStart_ : time));
    if (round == 0 && rounds == 2 && ok) {
      ok = eventSink_->waitFor(JobEventSink::Flag::kAnalysisDone, CurrentWaitLimits().analysisDone);
      if (!ok) kRealEncodeSessionLog("the SDK did not finish the analysis pass in time");
      // Round 1 then sends its end marks at time 0, as no samples were written for the second
      // pass.
      videoFrames_ = audioSamples_ = 0;
      lastVideoStart_ = lastAudioStart_ = 0;
    }
  }
  allocator_.reset();
  if (ok) {
    ok = eventSink_->waitFor(JobEventSink::Flag::kFinished, CurrentWaitLimits().finished);
    if (!ok) kRealEncodeSessionLog("the SDK did not finish the file in time");
  }
  // The finished flag is also set when the job gave up, so a successful wait is not enough. This
  // must be read before releaseSdk takes the sink away.
  if (ok && eventSink_->jobFailed()) {
    kRealEncodeSessionLog("the SDK could not finish the file");
    ok = false;
  }
  releaseSdk();
  encoding_ = false;
  return ok ? realsdk::kOk : realsdk::kFail;
}

// Safe to call with nothing loaded, as each object is tested or simply reset. The order matters:
// unsubscribe while the job lives, drop every SDK object, then unload the library whose code they
// run.
void RealEncodeSession::releaseSdk() {
  Ref<JobEventSink> sink;
  {
    std::lock_guard lock(outputMutex_);
    sink = std::move(eventSink_);
    // Keeps the job's file name, so GetOutputSize can still answer once the sink is gone.
    if (sink && !sink->fileName().empty()) finishedFile_ = sink->fileName();
  }
  if (job_ && sink) {
    Ref<realsdk::IEventManager> events;
    if (Succeeded(job_->GetEventManager(events.put()))) events->Unsubscribe(sink.get());
  }
  allocator_.reset();
  sink.reset();
  if (encodeContext_) encodeContext_->Close();
  encodeContext_.reset();
  job_.reset();
  audioSink_.reset();
  videoSink_.reset();
  if (toolsFolder_) toolsFolder_->Close();
  toolsFolder_.reset();
  factory_.reset();
  UnloadSdk(module_);
  std::string folder;
  {
    std::lock_guard lock(outputMutex_);
    folder = std::exchange(tempFolder_, {});
  }
  if (!folder.empty()) {
    std::error_code ignored;
    // The folder goes only after the job and library are released. With the error code, a failed
    // deletion is ignored instead of throwing, which matters as the destructor comes through here.
    std::filesystem::remove_all(folder, ignored);
  }
}

// Looks for the file in three places: the name the running job reported, the name kept from the
// last job, then the temporary folder. Names are copied under the lock and the disk is read after
// it.
std::uint32_t RealEncodeSession::GetOutputSize() {
  std::string name;
  std::string folder;
  {
    std::lock_guard lock(outputMutex_);
    name = eventSink_ ? eventSink_->fileName() : std::string();
    if (name.empty()) name = finishedFile_;
    folder = tempFolder_;
  }
  namespace fs = std::filesystem;
  std::error_code error;
  if (name.empty() && !folder.empty()) {
    std::vector<fs::path> candidates;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      const std::string file = entry.path().filename().string();
      // Eight characters is the shortest match, "Temp.tmp"; the length test also keeps the substr
      // position valid.
      if (file.size() >= 8 && file.rfind("Temp", 0) == 0 && file.substr(file.size() - 4) == ".tmp")
        candidates.push_back(entry.path());
    }
    // Directory order is unspecified, so sorting makes the choice repeatable when several files
    // match.
    std::sort(candidates.begin(), candidates.end());
    if (!candidates.empty()) name = candidates.front().string();
  }
  if (name.empty()) return 0;
  const std::uintmax_t size = fs::file_size(name, error);
  // Keeps the low 32 bits: a 5 GiB file reports 1073741824, which is 1 GiB. A file that cannot be
  // measured gives 0.
  return error ? 0 : std::uint32_t(size & 0xFFFFFFFFu);
}

}  // namespace quaverlin
