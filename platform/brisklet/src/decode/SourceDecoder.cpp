// The decoder object's control: open, prepare, the decode loop with pause, stop, seek and
// preview pacing, and the threads it owns.
#include "decode/SourceDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <utility>

#include "framelayout/FrameLayout.h"
#include "common/FfmpegLog.h"
#include "win32/Log.h"

namespace brisklet::decode {
namespace {

// Runs one decode loop at a time over an opened source, on the thread that called Run or on a
// preview thread. While a loop runs, the controlling calls set request flags under mutex_ and wake
// it; the loop acts on them between steps in HandleControls and before each item in Gate. Open
// must succeed first. Open, Prepare and BeginLoop need activity_ to be Idle, which FinishLoop
// restores; BeginLoop prepares a session if none is ready, and a session serves one loop at most.
// Callbacks are made with mutex_ released, so they can call back into the object without blocking
// on it.
constexpr platform::Logger kSourceDecoderLog("Brisklet");

constexpr char kCannotPrepare[] = "the decoder for the source's streams cannot be opened";

}  // namespace

SourceDecoder::SourceDecoder(std::string path) : path_(std::move(path)) {}

SourceDecoder::~SourceDecoder() = default;

// Deleting here on the loop's own thread would destroy the object under the running loop, so that
// case leaves two flags and the end of Run or of the preview thread does the delete. The lock has
// its own scope because Stop takes the same non-recursive mutex.
void SourceDecoder::Release() {
  {
    std::lock_guard lock(mutex_);
    if (activity_ == Activity::Looping && OnLoopThread()) {
      releaseWhenDone_ = true;
      stopRequested_ = true;
      return;
    }
  }
  Stop();
  JoinPreviewThread();
  delete this;
}

bool SourceDecoder::OnLoopThread() const { return loopThread_ == std::this_thread::get_id(); }

// A loop that is making its end callback still counts as Looping; a call from another thread waits
// for it here instead of being refused. The loop thread would be waiting for itself, so it goes on
// and finds the decoder busy.
void SourceDecoder::AwaitEndingLoop(std::unique_lock<std::mutex>& lock) {
  if (activity_ == Activity::Looping && ending_ && !OnLoopThread())
    changed_.wait(lock, [&] { return activity_ != Activity::Looping; });
}

void SourceDecoder::JoinPreviewThread() {
  if (previewThread_.joinable() && previewThread_.get_id() != std::this_thread::get_id()) previewThread_.join();
}

// The loop can be asleep on changed_ while paused, or in the clock while a preview item is not yet
// due. The caller cannot tell which, so both are woken; a needless wake makes Gate check its flags
// once more.
void SourceDecoder::WakeLoop() {
  changed_.notify_all();
  clock_.Wake();
}

// Claims the object by setting Configuring under the lock, reads the file unlocked so that calls
// such as GetLastError need not wait for slow input, then locks again to publish the result. Once
// past the busy check, even a failed attempt replaces the earlier source's info, range and stream
// choice.
BriskletResult SourceDecoder::Open(const BriskletDecodeParams* params) {
  if (!params) {
    kSourceDecoderLog("decoder open refused: no parameters");
    return 1;
  }
  {
    std::unique_lock lock(mutex_);
    AwaitEndingLoop(lock);
    if (activity_ != Activity::Idle) {
      kSourceDecoderLog("decoder open refused: the decoder is busy");
      return 1;
    }
    activity_ = Activity::Configuring;
  }
  JoinPreviewThread();  // a preview that ended by itself
  const int format = params->requestedFormat;
  ProbedMedia media;
  bool opened = false;
  std::string reason;
  session_.reset();
  input_.Close();
  if (!framelayout::IsKnownFrameFormat(format)) {
    kSourceDecoderLog.printf("decoder open refused: unknown frame format %d", format);
    reason = "the decoder was asked for an unknown frame format";
  } else if (!input_.Open(path_)) {
    kSourceDecoderLog.printf("cannot read \"%s\": %s", path_.c_str(), input_.error().c_str());
    reason = input_.error();
  } else {
    try {
      media = ProbeMedia(input_, format);
    } catch (const std::exception& error) {
      kSourceDecoderLog.printf("probing \"%s\" failed: %s", path_.c_str(), error.what());
      reason = std::string("the streams cannot be read (") + error.what() + ")";
      media = ProbedMedia{};
    }
    opened = media.info.valid != 0;
    if (!opened) {
      kSourceDecoderLog.printf("cannot read \"%s\": no video or audio stream that can be decoded", path_.c_str());
      if (reason.empty()) reason = "no media stream found";
      input_.Close();
    }
  }
  media.info.formatCode = std::uint8_t(framelayout::IsKnownFrameFormat(format) ? format : 0);

  std::lock_guard lock(mutex_);
  media_ = std::move(media);
  params_ = *params;
  opened_ = opened;
  SetLastError(std::move(reason));
  prepared_ = false;
  inputUsed_ = false;
  videoEntry_ = audioEntry_ = 0;
  rangeStart_ = rangeEnd_ = -1.0;
  startAt_.reset();
  state_ = kStopped;
  position_ = 0.0;
  activity_ = Activity::Idle;
  return opened ? 0 : 1;
}

// Returns the full length of the reason even when the copy was cut, so a caller can ask with a
// null text first and then bring length + 1 bytes. A reason of 20 bytes with capacity 8 gives 7
// bytes, a terminator and the result 20.
int SourceDecoder::GetLastError(char* text, int capacity) {
  std::lock_guard lock(mutex_);
  if (text && capacity > 0) {
    const std::size_t copied = std::min(lastError_.size(), std::size_t(capacity - 1));
    std::memcpy(text, lastError_.data(), copied);
    text[copied] = '\0';
  }
  return int(lastError_.size());
}

BriskletResult SourceDecoder::GetMediaInfo(BriskletMediaInfo* info) {
  if (!info) return 1;
  std::lock_guard lock(mutex_);
  *info = media_.info;
  return opened_ ? 0 : 1;
}

// A negative bound leaves that side open and is stored as -1. With both given, the end must lie
// after the start: 5 to 5 is refused, 5 to -1 is taken. NaN needs its own test because comparisons
// with it are false, so it would pass the second one.
BriskletResult SourceDecoder::SetRange(double startSeconds, double endSeconds) {
  if (std::isnan(startSeconds) || std::isnan(endSeconds) ||
      (startSeconds >= 0 && endSeconds >= 0 && endSeconds <= startSeconds)) {
    kSourceDecoderLog.printf("decode range %.3f to %.3f s refused: it holds nothing", startSeconds, endSeconds);
    return 1;
  }
  std::lock_guard lock(mutex_);
  rangeStart_ = startSeconds >= 0 ? startSeconds : -1.0;
  rangeEnd_ = endSeconds >= 0 ? endSeconds : -1.0;
  if (LoopRunning()) {
    kSourceDecoderLog("decode range takes effect at the next start");
  } else {
    prepared_ = false;
  }
  return 0;
}

BriskletResult SourceDecoder::SelectVideoStream(int index) { return SelectStream(index, true); }
BriskletResult SourceDecoder::SelectAudioStream(int index) { return SelectStream(index, false); }

BriskletResult SourceDecoder::SelectStream(int index, bool video) {
  const char* kind = video ? "video" : "audio";
  std::lock_guard lock(mutex_);
  const int count = video ? media_.info.videoStreamCount : media_.info.audioStreamCount;
  if (!opened_ || index < 0 || index >= count) {
    if (opened_ && !(count == 0 && index == 0))
      kSourceDecoderLog.printf("%s stream %d refused: the source has %d", kind, index, count);
    return 1;
  }
  int& entry = video ? videoEntry_ : audioEntry_;
  if (entry == index) return 0;
  entry = index;
  // With no loop running, the prepared session is dropped because it was set up for the old
  // stream. A preview switches in HandleControls; a conversion keeps its streams to the end.
  if (!LoopRunning()) {
    prepared_ = false;
  } else if (mode_ == Mode::Preview) {
    streamsChanged_ = true;
    WakeLoop();
  } else {
    kSourceDecoderLog.printf("%s stream %d takes effect at the next start", kind, index);
  }
  return 0;
}

// Builds session_ from the current streams, range and start position; after a failure session_
// stays null and startAt_ is kept. The range start wins over an earlier position: with a range
// from 5 s, a position of 3 s begins at 5, while one of 8 s seeks to 8.
bool SourceDecoder::PrepareSession() {
  const bool hasVideo = videoEntry_ < media_.info.videoStreamCount;
  const bool hasAudio = audioEntry_ < media_.info.audioStreamCount;
  // Decode what the callbacks want; with nothing wanted, one stream still keeps the time.
  const bool decodeVideo = hasVideo && (params_.videoCallback || !(hasAudio && params_.audioCallback));
  // With an audio callback alone and both kinds present, only audio is decoded. If the source has
  // no audio, the same caller gets video decoded with no callback to take it.
  const bool decodeAudio = hasAudio && (params_.audioCallback || !decodeVideo);
  SessionSetup setup;
  setup.formatCode = params_.requestedFormat;
  setup.videoEntry = decodeVideo ? videoEntry_ : -1;
  setup.audioEntry = decodeAudio ? audioEntry_ : -1;
  setup.rangeStart = rangeStart_;
  setup.rangeEnd = rangeEnd_;
  // Read before the flag is raised below, so the first session after Open gets false and later
  // ones learn that the input was already given to a session.
  setup.inputUsed = inputUsed_;
  session_.reset();
  auto session = std::make_unique<DecodeSession>();
  inputUsed_ = true;
  if (!session->Open(input_, media_, setup)) return false;
  const double start = rangeStart_ > 0 ? rangeStart_ : 0.0;
  if (startAt_ && *startAt_ > start) session->SeekTo(*startAt_);
  position_ = startAt_ ? std::max(*startAt_, start) : start;
  startAt_.reset();
  session_ = std::move(session);
  videoDecoded_ = decodeVideo;
  return true;
}

BriskletResult SourceDecoder::Prepare() {
  std::unique_lock lock(mutex_);
  AwaitEndingLoop(lock);
  if (!opened_ || activity_ != Activity::Idle) {
    kSourceDecoderLog(opened_ ? "decoder prepare refused: the decoder is busy" : "decoder prepare refused: no source open");
    return 1;
  }
  try {
    prepared_ = PrepareSession();
  } catch (const std::exception& error) {
    kSourceDecoderLog.printf("decoder prepare failed: %s", error.what());
    prepared_ = false;
  }
  if (!prepared_) kSourceDecoderLog.printf("cannot prepare the decoding of \"%s\"", path_.c_str());
  SetLastError(prepared_ ? std::string() : std::string(kCannotPrepare));
  return prepared_ ? 0 : 1;
}

bool SourceDecoder::BeginLoop(Mode mode, std::unique_lock<std::mutex>& lock) {
  if (!opened_ || activity_ != Activity::Idle) {
    kSourceDecoderLog(opened_ ? "decoding refused: the decoder is busy" : "decoding refused: no source open");
    return false;
  }
  if (!prepared_) {
    bool ok = false;
    try {
      ok = PrepareSession();
    } catch (const std::exception& error) {
      kSourceDecoderLog.printf("decoder prepare failed: %s", error.what());
    }
    if (!ok) {
      kSourceDecoderLog.printf("cannot prepare the decoding of \"%s\"", path_.c_str());
      SetLastError(kCannotPrepare);
      return false;
    }
  }
  SetLastError({});
  prepared_ = false;  // a session serves one loop
  activity_ = Activity::Looping;
  mode_ = mode;
  stopRequested_ = pauseRequested_ = streamsChanged_ = false;
  seekRequest_.reset();
  // A preview with video owes its first picture, so one that is paused right at the start still
  // shows it.
  showOneWhilePaused_ = mode == Mode::Preview && videoDecoded_;
  endSeekRedone_ = false;
  rebase_ = true;
  state_ = mode == Mode::Preview ? kPreviewing : kDecoding;
  return true;
}

BriskletResult SourceDecoder::Run() {
  {
    std::unique_lock lock(mutex_);
    AwaitEndingLoop(lock);
    if (!BeginLoop(Mode::Conversion, lock)) return 1;
    loopThread_ = std::this_thread::get_id();
  }
  const BriskletResult result = RunLoop();
  std::unique_lock lock(mutex_);
  // Copied to a local, like result, because neither may be read from the object after the delete.
  // The unlock comes first since the mutex is part of the object.
  const bool release = releaseWhenDone_;
  FinishLoop();
  lock.unlock();
  if (release) delete this;
  return result;
}

BriskletResult SourceDecoder::StartPreview(void* /*window: the callers paint the frames themselves*/) {
  {
    std::unique_lock lock(mutex_);
    AwaitEndingLoop(lock);
    if (LoopRunning() && mode_ == Mode::Preview && !stopRequested_) {
      if (pauseRequested_) {
        pauseRequested_ = false;
        rebase_ = true;
        state_ = kPreviewing;
        WakeLoop();
      }
      return 0;
    }
    if (activity_ == Activity::Looping) {
      kSourceDecoderLog("preview refused: the decoder is busy");
      return 1;
    }
  }
  JoinPreviewThread();  // a preview that ended by itself
  std::unique_lock lock(mutex_);
  if (!BeginLoop(Mode::Preview, lock)) return 1;
  try {
    // The lock is held until previewThread_ has been assigned. The new thread takes that lock
    // first, so it cannot run the loop, or detach previewThread_ at its end, before the thread
    // object is in place.
    previewThread_ = std::thread([this] {
      {
        std::lock_guard threadLock(mutex_);
        loopThread_ = std::this_thread::get_id();
      }
      RunLoop();
      std::unique_lock threadLock(mutex_);
      const bool release = releaseWhenDone_;
      FinishLoop();
      threadLock.unlock();
      if (release) {
        // Destroying a std::thread that is still joinable ends the program, and this thread cannot
        // join itself, so it lets go before the delete.
        previewThread_.detach();
        delete this;
      }
    });
  } catch (const std::exception& error) {
    kSourceDecoderLog.printf("cannot start the preview thread: %s", error.what());
    FinishLoop();
    state_ = kStopped;
    return 1;
  }
  return 0;
}

// With the lock held.
void SourceDecoder::FinishLoop() {
  activity_ = Activity::Idle;
  ending_ = false;
  loopThread_ = std::thread::id();
  stopRequested_ = pauseRequested_ = streamsChanged_ = false;
  seekRequest_.reset();
  changed_.notify_all();
}

BriskletResult SourceDecoder::RunLoop() {
  LoopEnd end;
  loopFailure_.clear();
  try {
    end = Loop();
  } catch (const std::exception& error) {
    kSourceDecoderLog.printf("decoding \"%s\" failed: %s", path_.c_str(), error.what());
    end = LoopEnd::Failed;
  }
  if (session_ && session_->skipped() > 0)
    kSourceDecoderLog.printf("\"%s\": %d damaged packets or pictures skipped", path_.c_str(), session_->skipped());
  session_.reset();
  if (end == LoopEnd::Stopped) {
    state_ = kStopped;
    return 0;
  }
  {
    std::lock_guard lock(mutex_);
    // Set before the end callback is made without the lock. From here LoopRunning is false: pause
    // and resume are refused, a new position is kept for the next start, and starts from other
    // threads wait in AwaitEndingLoop.
    ending_ = true;
    state_ = end == LoopEnd::Failed ? kFailed : kStopped;
    if (end == LoopEnd::Failed)
      SetLastError(!loopFailure_.empty()  ? std::exchange(loopFailure_, {})
                   : input_.ReadFailed() ? "the source could not be read to its end (read error)"
                                         : "the source is damaged past what decoding can skip");
  }
  if (params_.endCallback) params_.endCallback();
  return end == LoopEnd::Failed ? 1 : 0;
}

BriskletMediaInfo SourceDecoder::DeliveredInfo() const {
  BriskletMediaInfo info = media_.info;
  for (int i = 0; i < info.audioStreamCount; ++i)
    info.audioStreams[i].channels = DeliveredChannels(info.audioStreams[i].channels);
  return info;
}

SourceDecoder::LoopEnd SourceDecoder::Loop() {
  if (params_.formatCallback) {
    BriskletMediaInfo info = DeliveredInfo();
    if (!params_.formatCallback(&info)) {
      kSourceDecoderLog("decoding ended: the format callback refused the source's format");
      loopFailure_ = "the source's format was refused";
      return LoopEnd::Failed;
    }
  }
  for (;;) {
    LoopEnd end = LoopEnd::Stopped;
    if (!HandleControls(&end)) return end;
    switch (session_->Step(*this)) {
      case DecodeSession::Status::More:
      case DecodeSession::Status::Interrupted: break;
      case DecodeSession::Status::End:
        if (mode_ == Mode::Preview && HoldAtEnd()) break;
        return LoopEnd::Ended;
      case DecodeSession::Status::Failed: return LoopEnd::Failed;
    }
  }
}

// After each request it looks again from the top, because others may have come in while the lock
// was released. Stop goes before everything else, and a stream change before a seek, so that the
// seek reaches the new session.
bool SourceDecoder::HandleControls(LoopEnd* end) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopRequested_) {
      *end = LoopEnd::Stopped;
      return false;
    }
    if (streamsChanged_) {
      // A preview switches streams where it stands and describes the new frames first.
      streamsChanged_ = false;
      startAt_ = position_.load();
      if (!PrepareSession()) {
        *end = LoopEnd::Failed;
        return false;
      }
      rebase_ = true;
      if (params_.formatCallback) {
        BriskletMediaInfo info = DeliveredInfo();
        lock.unlock();
        params_.formatCallback(&info);
        lock.lock();
      }
      continue;
    }
    if (seekRequest_) {
      const double target = *seekRequest_;
      seekRequest_.reset();
      lock.unlock();
      session_->SeekTo(target);
      lock.lock();
      rebase_ = true;
      showOneWhilePaused_ = videoDecoded_;
      endSeekRedone_ = false;
      continue;
    }
    if (pauseRequested_ && !showOneWhilePaused_) {
      state_ = kPaused;
      changed_.wait(lock);
      rebase_ = true;
      continue;
    }
    return true;
  }
}

// Say a paused preview gets a seek to 30 s in a source whose last picture starts at 9.96 s. The
// step meets the end with a picture still owed, so this seeks back to 9.96 and Gate lets the
// picture out; at the next end nothing is owed and it waits. endSeekRedone_ allows one such return
// per seek, or a picture that fails to come out would repeat it forever.
bool SourceDecoder::HoldAtEnd() {
  double last = 0;
  {
    std::unique_lock lock(mutex_);
    if (!pauseRequested_ || stopRequested_) return false;
    if (!showOneWhilePaused_ || endSeekRedone_ || !session_->LastVideoStart(&last)) {
      // Nothing more to show here: wait for a seek, a stream change, a stop or play (which ends
      // the loop as the end of a playing preview does).
      state_ = kPaused;
      changed_.wait(lock, [&] { return !pauseRequested_ || stopRequested_ || seekRequest_ || streamsChanged_; });
      return true;
    }
    endSeekRedone_ = true;
  }
  // The seek went past the last picture: that one is what stands at the end.
  session_->SeekTo(last);
  return true;
}

bool SourceDecoder::Gate(double itemSeconds, bool video) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopRequested_ || seekRequest_ || streamsChanged_) return false;
    if (pauseRequested_) {
      // Audio passes as well until the owed picture has come; after that the pause holds both.
      if (showOneWhilePaused_) {  // a seek while paused shows the picture at the new place
        if (video) showOneWhilePaused_ = false;
        return true;
      }
      state_ = kPaused;
      changed_.wait(lock);
      rebase_ = true;
      continue;
    }
    state_ = mode_ == Mode::Preview ? kPreviewing : kDecoding;
    if (mode_ != Mode::Preview) return true;
    if (video) showOneWhilePaused_ = false;
    const std::int64_t now = clock_.NowMs();
    if (rebase_) {
      baseClockMs_ = now;
      baseMediaSeconds_ = itemSeconds;
      rebase_ = false;
    }
    const std::int64_t due = baseClockMs_ + std::llround((itemSeconds - baseMediaSeconds_) * 1000.0);
    if (now >= due) return true;
    // Released during the wait so that other threads can set their flags. A wake that falls
    // between the unlock and the wait is not lost, since the clock remembers it, and the flags are
    // then checked again.
    lock.unlock();
    clock_.WaitUntil(due);
    lock.lock();
  }
}

// position_ changes after the gate, so an item turned away by a stop or seek does not move it, and
// before the callback, so that GetPosition called from there gives this picture's start.
bool SourceDecoder::DeliverVideo(double startSeconds, double stopSeconds, std::uint8_t* frame) {
  if (!Gate(startSeconds, true)) return false;
  position_ = startSeconds;
  if (params_.videoCallback) params_.videoCallback(startSeconds, stopSeconds, frame);
  return true;
}

bool SourceDecoder::DeliverAudio(double startSeconds, double stopSeconds, std::uint8_t* data, int byteLength) {
  if (!Gate(startSeconds, false)) return false;
  if (!videoDecoded_) position_ = startSeconds;
  if (params_.audioCallback) params_.audioCallback(startSeconds, stopSeconds, data, byteLength);
  return true;
}

BriskletResult SourceDecoder::Pause() {
  std::lock_guard lock(mutex_);
  if (!LoopRunning() || stopRequested_) return 1;
  pauseRequested_ = true;
  state_ = kPaused;
  WakeLoop();
  return 0;
}

BriskletResult SourceDecoder::Resume() {
  std::lock_guard lock(mutex_);
  if (!LoopRunning() || !pauseRequested_) return 1;
  pauseRequested_ = false;
  rebase_ = true;  // a pause holds the media clock, whether or not the loop saw it
  state_ = mode_ == Mode::Preview ? kPreviewing : kDecoding;
  WakeLoop();
  return 0;
}

// Lasts until FinishLoop has run, which includes an end callback already being made. With no loop
// running it still joins a preview thread that ended by itself.
BriskletResult SourceDecoder::Stop() {
  std::unique_lock lock(mutex_);
  if (activity_ == Activity::Looping) {
    stopRequested_ = true;
    pauseRequested_ = false;
    WakeLoop();
    if (OnLoopThread()) return 0;  // from a callback: the loop ends when it returns
    changed_.wait(lock, [&] { return activity_ != Activity::Looping; });
  }
  lock.unlock();
  JoinPreviewThread();
  return 0;
}

BriskletResult SourceDecoder::GetPosition(double* seconds) {
  if (!seconds) return 1;
  *seconds = position_.load();
  return 0;
}

// The new position is reported at once. A running loop gets it as a seek request, where a later
// call replaces one not yet handled; otherwise it waits in startAt_ and the prepared session,
// which stands elsewhere, is dropped. There is no upper limit here.
BriskletResult SourceDecoder::SetPosition(double seconds) {
  if (std::isnan(seconds)) {
    kSourceDecoderLog("position refused: not a number");
    return 1;
  }
  if (seconds < 0) {
    kSourceDecoderLog.printf("position %.3f s clamped to 0", seconds);
    seconds = 0;
  }
  std::lock_guard lock(mutex_);
  if (!opened_) return 1;
  position_ = seconds;
  if (LoopRunning()) {
    seekRequest_ = seconds;
    WakeLoop();
  } else {
    startAt_ = seconds;
    prepared_ = false;
  }
  return 0;
}

}  // namespace brisklet::decode

// Does not touch the file, which is left to Open. A std::string cannot be built from null, hence
// the replacement, and exceptions must not pass into a C caller.
extern "C" BriskletDecoder* Brisklet_CreateDecoder(const char* sourcePath) {
  try {
    brisklet::RouteFfmpegLog();
    return new brisklet::decode::SourceDecoder(sourcePath ? sourcePath : "");
  } catch (const std::exception& error) {
    platform::Log("Brisklet", std::string("cannot create a decoder: ") + error.what());
    return nullptr;
  }
}

extern "C" void Brisklet_FreeDecoder(BriskletDecoder* decoder) {
  if (decoder) static_cast<brisklet::decode::SourceDecoder*>(decoder)->Release();
}
