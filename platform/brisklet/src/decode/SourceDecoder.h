// The engine's decoder object: probes a source, decodes it on the caller's thread (Run) or plays
// it in real time on the platform clock on a thread of its own (StartPreview), and hands
// pictures and audio blocks to the four callbacks, one at a time.
//
// Threads: the operations come from one controlling thread; the callbacks come from the thread
// inside Run or from the preview thread. Stop and Release wait for the decode loop to end, so
// no callback comes after they return. A run that is stopped gets no end callback; a run that
// ends (at the end of the range or the file, or on an error) gets it after its state is set: 2
// stopped, or 5 failed on a read or decode error that could not be skipped.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "brisklet/Brisklet.h"
#include "decode/DecodeSession.h"
#include "decode/MediaInput.h"
#include "decode/MediaProbe.h"
#include "decode/PreviewClock.h"

namespace brisklet::decode {

enum DecoderState : int { kDecoding = 1, kStopped = 2, kPaused = 3, kPreviewing = 4, kFailed = 5 };

class SourceDecoder final : public BriskletDecoder, private DecodeSink {
 public:
  explicit SourceDecoder(std::string path);
  SourceDecoder(const SourceDecoder&) = delete;
  SourceDecoder& operator=(const SourceDecoder&) = delete;

  // Stops, waits for the decode loop and frees the object. Called from one of its own
  // callbacks, it stops the loop and the object is freed when the loop has ended.
  void Release();

  BriskletResult Open(const BriskletDecodeParams* params) override;
  BriskletResult Prepare() override;
  BriskletResult Reserved1() override { return 1; }
  BriskletResult SetRange(double startSeconds, double endSeconds) override;
  BriskletResult Reserved2() override { return 1; }
  BriskletResult GetMediaInfo(BriskletMediaInfo* info) override;
  BriskletResult SelectVideoStream(int index) override;
  BriskletResult SelectAudioStream(int index) override;
  BriskletResult Run() override;
  BriskletResult Pause() override;
  BriskletResult Stop() override;
  BriskletResult StartPreview(void* window) override;
  BriskletResult Resume() override;
  BriskletResult GetPosition(double* seconds) override;
  BriskletResult SetPosition(double seconds) override;
  int GetState() override { return state_.load(); }
  int GetLastError(char* text, int capacity) override;

 private:
  enum class Activity { Idle, Configuring, Looping };
  enum class Mode { Conversion, Preview };
  enum class LoopEnd { Stopped, Ended, Failed };

  ~SourceDecoder();

  // With the lock held and activity_ == Configuring: a fresh session at the start point.
  bool PrepareSession();
  BriskletResult SelectStream(int index, bool video);
  BriskletMediaInfo DeliveredInfo() const;
  // Marks the loop begun; false when something else is going on.
  bool BeginLoop(Mode mode, std::unique_lock<std::mutex>& lock);
  BriskletResult RunLoop();
  LoopEnd Loop();
  // Handles stop, stream change, seek and pause between packets; false when the loop must end.
  bool HandleControls(LoopEnd* end);
  // A preview paused at the end of the source stays there for seeks, showing the last picture
  // when a seek went past it; false when the loop is to end.
  bool HoldAtEnd();
  void FinishLoop();
  // Before each item: waits while paused and, in a preview, until the item is due. False when a
  // stop, seek or stream change is waiting.
  bool Gate(double itemSeconds, bool video);
  bool DeliverVideo(double startSeconds, double stopSeconds, std::uint8_t* frame) override;
  bool DeliverAudio(double startSeconds, double stopSeconds, std::uint8_t* data, int byteLength) override;
  bool OnLoopThread() const;
  // A loop that pause, seek and stream choice still reach: not one making its end callback.
  bool LoopRunning() const { return activity_ == Activity::Looping && !ending_; }
  // Waits for a loop in its end callback to finish, so that a new start follows it cleanly.
  void AwaitEndingLoop(std::unique_lock<std::mutex>& lock);
  void JoinPreviewThread();
  void WakeLoop();
  // With the lock held: the reason GetLastError gives, empty after a call that succeeded.
  void SetLastError(std::string reason) { lastError_ = std::move(reason); }

  const std::string path_;
  PreviewClock clock_;

  std::mutex mutex_;  // guards the fields below up to the loop-only ones
  std::condition_variable changed_;
  Activity activity_ = Activity::Idle;
  Mode mode_ = Mode::Conversion;
  std::thread::id loopThread_;
  bool opened_ = false;
  bool prepared_ = false;
  bool inputUsed_ = false;
  BriskletDecodeParams params_{};  // changed only while no loop runs
  ProbedMedia media_;              // changed only while no loop runs
  int videoEntry_ = 0;
  int audioEntry_ = 0;
  double rangeStart_ = -1.0;
  double rangeEnd_ = -1.0;
  std::optional<double> startAt_;  // a position set while idle: where the next loop begins
  bool stopRequested_ = false;
  bool pauseRequested_ = false;
  bool streamsChanged_ = false;
  std::optional<double> seekRequest_;
  bool releaseWhenDone_ = false;
  bool ending_ = false;  // the loop has ended and is making its end callback
  bool rebase_ = true;  // the preview clock starts afresh at the next item (start, resume, seek)
  std::string lastError_;

  std::atomic<int> state_{kStopped};
  std::atomic<double> position_{0.0};

  // Used by the loop, or by Open and Prepare while no loop runs.
  MediaInput input_;
  std::unique_ptr<DecodeSession> session_;
  bool videoDecoded_ = false;
  // The picture at the place the preview stands has not been shown: one comes out even while
  // paused (after a seek, or at a start that is paused at once).
  bool showOneWhilePaused_ = false;
  // A paused seek that met the end of the source went back to its last picture once.
  bool endSeekRedone_ = false;
  std::string loopFailure_;  // why the loop ends failed, when the loop itself knows
  std::int64_t baseClockMs_ = 0;
  double baseMediaSeconds_ = 0;

  std::thread previewThread_;  // touched by the controlling thread only
};

}  // namespace brisklet::decode
