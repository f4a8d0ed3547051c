// The preview as a model: one job played by a preview decoder, its frames handed from the
// decoder's thread to the GUI thread and made upright pictures, its position and the trim marked
// there. It shows no window: the main window holds one, observes its announcements and redraws.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "bitmap32/Forward.h"

class DecoderBase;
class TConvertJob;
class TTimer;
enum TDecoderState : std::int32_t;
enum TJobState : std::uint8_t;

namespace tarnwick {

// Moves a preview `decoder` to `seconds` for a user who moves the position while nothing plays:
// a preview that played to its end (stopped) starts again paused there, so that the picture it
// shows is the one at the position shown. A playing or paused preview only seeks.
void SeekPreviewDecoder(DecoderBase& decoder, double seconds, void* window);

// GUI thread only. The decoder delivers to the model's feed on its own thread; a frame reaches the
// GUI thread as a wake-up message, whose handler starts DisplayTimer, whose tick takes the frame
// and announces it. Every announcement comes when the model is consistent, and its handler may
// command the model.
class TPreviewModel {
 public:
  TPreviewModel();
  // Stops a preview still open, without announcing it.
  ~TPreviewModel();
  TPreviewModel(const TPreviewModel&) = delete;
  TPreviewModel& operator=(const TPreviewModel&) = delete;

  // A new picture of the preview is in Frame().
  std::function<void()> OnFrameReady;
  // Each tick of PreviewTimer (200 ms) while a preview plays or is paused: Position() may have
  // moved, the decoder may have paused or ended.
  std::function<void()> OnPosition;
  // The preview is over (stopped, or given up after a start that failed): Job() is null and the
  // job has its own state back.
  std::function<void()> OnEnded;
  // A preview could not start or go on; comes after OnEnded, with FailureReason() set.
  std::function<void()> OnFailed;

  // Opens a preview of `job` by a decoder of the job's own (its chosen streams, the whole source),
  // not yet playing; the caller has read the source. One open already is stopped first.
  void Open(TConvertJob& job);
  // Starts the open preview in `window`, or resumes it, from the start once it played to the
  // end. The job shows "Previewing" while it plays. False when it cannot: the preview stops, then
  // OnEnded and OnFailed come.
  bool Play(void* window);
  void Pause();
  // Moves the preview to `seconds`, the position ticks held meanwhile.
  void Seek(double seconds);
  // Stops and joins the decoder, then frees what its frames reach; the job gets back the state it
  // had before (unless something set another meanwhile). Nothing when none is open.
  void Stop();

  // The job's trim start or end at the position shown, kept inside the other end (a start past
  // the end lands a second before it, an end before the start a second after it); at 0 that end
  // is cleared. Returns the position marked, 0 when cleared; nothing without a preview.
  double MarkTrimStart();
  double MarkTrimEnd();

  bool IsOpen() const { return decoder_ != nullptr; }
  TConvertJob* Job() const { return job_; }
  // Borrowed by the per-job dialog while it shows over the preview.
  DecoderBase* Decoder() const { return decoder_.get(); }
  // In seconds of the source; 0 without a preview.
  double Position() const;
  // The decoder's own state; stopped without a preview.
  TDecoderState State() const;
  // The last picture taken, upright and opaque; null before the first of a preview.
  Bmp32::TBitmap32* Frame() const;
  // Why the last preview failed: the source's fault as the system gives it (missing, not a file,
  // unreadable, empty), else the decoder's own words; empty when neither said.
  const std::string& FailureReason() const { return failureReason_; }

  TTimer* PreviewTimer() const { return previewTimer_.get(); }
  TTimer* DisplayTimer() const { return displayTimer_.get(); }

  // Puts `decoder` in the preview's place without a job, as a preview open in that state; for
  // tests of what the window enables.
  void SetDecoder(std::unique_ptr<DecoderBase> decoder);

 private:
  struct Frames;
  struct FramesFree {
    void operator()(Frames* frames) const;
  };

  void PreviewTimerTimer();
  void DisplayTimerTimer();
  void Fail();

  std::unique_ptr<TTimer> previewTimer_;
  std::unique_ptr<TTimer> displayTimer_;
  // Lives as long as the model, so that a late wake-up never meets a freed object.
  std::unique_ptr<Frames, FramesFree> frames_;
  std::unique_ptr<DecoderBase> decoder_;
  TConvertJob* job_ = nullptr;
  bool started_ = false;  // the open preview has played: Play resumes it
  void* window_ = nullptr;  // where it plays
  TJobState jobState_{};  // the job's state before its preview, given back after
  std::string failureReason_;
};

}  // namespace tarnwick
