// The conversion job: a source, its output file and the settings between them (trim, crop, aspect,
// streams, tags, and a profile copy of its own, so that editing the profile later leaves queued
// jobs as they were). Convert runs on the GUI thread; the job is its decoder's sink, whose calls
// carry the decoded frames and blocks from the decoder's thread into the encoder.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Decoder.h"
#include "engine/EncoderObject.h"
#include "engine/JobSettings.h"
#include "engine/OutputFiles.h"
#include "engine/VideoInfoReader.h"
#include "engine/VideoProfile.h"
#include "win32/Types.h"

class TOutputJournal;

enum TJobState : std::uint8_t {
  jsQueue = 0,
  jsProcessing = 1,
  jsPaused = 2,
  jsCompleted = 3,
  jsFailed = 4,
  jsPreviewing = 5,
};

// The job list's text of a state: "Queue", "Processing", "Completed", "Failed", "Previewing";
// empty for jsPaused, which the list does not name.
const char* JobStateText(TJobState state);

// Called for each decoded frame with the hook's user pointer; false takes the hook off the job.
// Runs on the decoder's thread: it copies what it needs and posts, never waits for the GUI thread.
using PreviewHookCallback = bool (*)(void* user, std::uint8_t* frame, std::int32_t width, std::int32_t height,
                                     TVideoFormatCode format);

class TConvertJob final : public DecoderSink {
 public:
  // The source path is probed later (AnalyseSource). The title tag is the source's file name
  // without folder and extension; the creator sets State.
  explicit TConvertJob(const std::string& sourcePath);
  // Stops and deletes a decoder still held, then the encoder object.
  ~TConvertJob();
  TConvertJob(const TConvertJob&) = delete;
  TConvertJob& operator=(const TConvertJob&) = delete;

  void SetProfile(std::unique_ptr<TVideoProfile> profile);
  TVideoProfile* GetProfile() const { return Profile.get(); }

  // Probes the source in the order of its decoder mode; with several streams takes the first ones
  // (the caller sets the settings' VideoStreamIndex and AudioStreamIndex after it to convert
  // others).
  bool AnalyseSource();
  // The same, probing with `kind` first.
  bool AnalyseSourceWithDecoder(TDecoderKind kind);
  // True when the source offers a choice: two or more video streams, or two or more audio ones.
  bool HasSeveralStreams() const;

  // A decoder for the source by the kind that read it, with the settings' stream indexes; owned by
  // the caller. Null when that kind of decoder is not available (with a log line).
  std::unique_ptr<DecoderBase> CreateDecoder();

  // Converts on the calling (GUI) thread, pumping its messages meanwhile so that the windows stay
  // live, and returns once the job is over: State is then jsCompleted, jsFailed, or, after Stop,
  // as the caller left it. The caller sets jsProcessing first.
  // A target that is not an absolute path (no output folder set) fails the job: nothing is
  // written relative to the process's current folder.
  void Convert();
  // Asks the running conversion to end; Convert closes the partial file, keeps it under its
  // partial name (PartialPath) and returns. Safe from any thread.
  void Stop();
  void Pause();
  bool Resume();
  // Fraction of the trimmed span done; not clamped.
  double GetProgress();
  // The decoder's position in seconds; 0 without a decoder.
  double GetPosition();
  std::int32_t GetFrameCount() const { return FramesEncoded; }

  // Why the last run failed, in one line; empty when it did not fail or gave no reason.
  std::string GetFailureReason() const;
  // A note on a run that completed with less than the source announces (a cut file); empty
  // otherwise.
  std::string GetWarning() const;

  // Hook and user pointer change together; a null hook switches it off. GUI thread.
  void SetPreviewHook(PreviewHookCallback hook, void* user);
  // The hook in force, if any; one that returns false is taken off (unless another replaced it).
  void CallPreviewHook(std::uint8_t* frame, std::int32_t width, std::int32_t height, TVideoFormatCode format);

  // The sink of the run's decoder, which Convert gives it; on the decoder's thread. Without an
  // encoder object, or after a stop was asked, they take nothing and return true.
  bool OnDecodeOpen(SourceFormatInfo* info) override;
  bool OnVideoFrame(double startSeconds, double stopSeconds, std::uint8_t* frame) override;
  bool OnAudioSamples(double startSeconds, double stopSeconds, std::uint8_t* data, std::int32_t byteLength) override;
  bool OnDecodeEnd() override;

  // Shared between the decoder's thread and the GUI thread.
  std::atomic<bool> StopRequested{false};
  std::atomic<std::int32_t> FramesEncoded{0};
  std::unique_ptr<TVideoProfile> Profile;
  std::unique_ptr<DecoderBase> Decoder;  // of the current run; null outside a run
  std::atomic<TJobState> State{jsQueue};
  bool Analysed = false;  // set by the main window; the job never reads it
  TVideoInfoReader Source;
  std::string OutputPath;  // Convert makes it unique
  // Where the running conversion writes (a hidden name beside OutputPath, which the file takes
  // once whole), and where the last stopped run left its partial file (empty when none did).
  std::string WritingPath;
  std::string PartialPath;
  // The file at WritingPath that this run made; nothing else is ever renamed or removed there.
  TMadeOutputFile WritingFile;
  // Borrowed, may be null: notes WritingPath before the file is made and forgets it once gone,
  // so that a later start finds what a killed run left.
  TOutputJournal* Journal = nullptr;
  // What the user asked of this job; read by Convert when a run starts.
  TJobSettings Settings;
  std::unique_ptr<TEncoderObject> Encoder;  // of the current run; null outside a run
  // Called by Convert on its thread when the run is over and the file is being finished (the
  // decoder joined, the encoder closed), which can take a while; Convert returns after that.
  std::function<void()> OnFinishing;

 private:
  struct PreviewHookEntry {
    PreviewHookCallback hook = nullptr;
    void* user = nullptr;
  };

  // What the sink's calls of one run read, fixed before the decoder starts.
  struct RunGeometry {
    bool hasVideo = true;
    std::int32_t width = 0;
    std::int32_t height = 0;
    TVideoFormatCode format = vfIYUV;
    double trimStart = 0;  // where the output's time line starts in the source
    bool wantsAudio = false;  // the output has an audio stream
    bool directShow = false;  // decoded by the DirectShow back-end
  };

  // Whether the run takes a delivered item, with its times moved to the output's time line (0 at
  // the trim start); false without an encoder object or after a stop was asked.
  bool Receive(double& startSeconds, double& stopSeconds);
  bool ChooseStreams(bool valid);
  // What the run decodes of the source with the chosen streams, blanks for a missing stream.
  TRunSource DescribeRunSource() const;
  // "_1", "_2"... before the file name's extension while a file of that name exists.
  void MakeOutputPathUnique();
  // Makes WritingPath a new file of this run beside OutputPath, noted in the journal; 0, or the
  // errno of the last name tried (WritingPath is then empty).
  int MakeWritingFile();
  std::string ReplacedWritingFile() const;
  void ClampStreamIndexes();
  // Black 320 x 240 frames at 24 fps up to `untilSeconds`, for a source without video.
  bool EncodeBlackFrames(double untilSeconds);
  // Stops and deletes the decoder, then finishes and deletes the encoder; decides the state.
  void TearDown(bool decoderStarted);
  // Records a failure of the run: sticky until the next run, whatever the commands write.
  void MarkFailed(const std::string& reason = {});
  // Pause and Resume write the state through this: a failure is never overwritten.
  void SetStateUnlessFailed(TJobState next);
  // After a run that ended: fails it when a stream it should hold got nothing, and notes a
  // source that ended early.
  void CheckWhatCameThrough();
  // Ends the GUI thread's message wait in Convert; safe from any thread.
  void WakeGuiThread();
  bool RunEnded() const;

  std::atomic<bool> DecodeEnded{false};
  std::atomic<bool> RunFailed{false};
  std::atomic<std::int64_t> AudioBlocksEncoded{0};
  std::atomic<double> LastSourceSeconds{0};  // the latest end of a delivered item, in the source
  std::atomic<bool> OnlyBlackPictures{true};  // every picture the decoder delivered was black
  mutable std::mutex NotesMutex;             // guards FailureReason and Warning
  std::string FailureReason;
  std::string Warning;
  std::atomic<DWORD> GuiThread{0};  // the thread running Convert
  RunGeometry Run;
  std::vector<std::uint8_t> BlackFrame;
  std::int64_t BlackFramesSent = 0;
  std::atomic<const PreviewHookEntry*> PreviewHook{nullptr};
  // Every hook entry made, kept until the job goes: a decoder thread may still read an old one.
  std::vector<std::unique_ptr<PreviewHookEntry>> PreviewHooks;
};
