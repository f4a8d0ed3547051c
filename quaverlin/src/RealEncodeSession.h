// The session behind one Quaverlin handle: it loads the SDK, keeps the caller's settings until
// the encode begins and hands them to the SDK's job then, times frames and audio blocks as SDK
// samples, makes one pass or two, and closes the file.
//
// Threads: setters, begin and the list lookups on the driving thread; samples from up to two
// threads; the SDK's events on its own threads. mutex_ serialises the sample calls, the end of
// the analysis pass and the end; outputMutex_ guards what the output size reads, so that the
// size can be asked from another thread at any time. Lock order: mutex_, then outputMutex_.
#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <string>

#include "JobEventSink.h"
#include "SdkLibrary.h"
#include "quaverlin/Quaverlin.h"

namespace quaverlin {

class RealEncodeSession {
 public:
  RealEncodeSession();
  // Ends an encode still running (or releases a job that never began) and everything of the SDK.
  ~RealEncodeSession();
  RealEncodeSession(const RealEncodeSession&) = delete;
  RealEncodeSession& operator=(const RealEncodeSession&) = delete;

  Result LoadSdk();
  // Asks the factory for a job and registers the event sink with it.
  Result CreateJob();
  // With create: the tools-folder and encode-context objects of the module-descriptor path.
  Result InitOptionalSdkObjects(bool create);
  // Ends what the last file left and clears the per-file state, for a second file through the
  // same session.
  void ResetForNextFile();
  bool hasJob() const { return static_cast<bool>(job_); }

  int SetInputParms(bool hasVideo, bool hasAudio, int width, int height, double frameRate, int frameFormat,
                    int sampleRate, int channels);
  void SetDestination(const char* path);
  void SetModes(int videoMode, int audioMode);
  void SetUse2Pass(bool twoPasses);
  // Refuses (false) fewer than 1 or more than kRealMaxAudiences indexes.
  bool SetAudiences(const int* indexes, int count);
  void SetTags(const char* title, const char* author, const char* copyright, const char* description,
               const char* keywords);
  void SetParamsMode(std::uint8_t mode);
  void SetManualSettings(const RealManualSettings& settings);

  Result BeginEncoding();
  Result EncodeVideoSample(const void* frame, double start, double end);
  Result EncodeAudioSample(const void* data, int bytes, double start, double end);
  Result EncodeSample(const void* videoFrame, const void* audioData, int audioBytes);
  Result StartDo2Pass();
  Result EndEncoding();
  std::uint32_t GetOutputSize();

  // The codec at the index of the SDK's audio codec list, through this session's factory.
  Ref<realsdk::IPropertyBag> FindAudioCodec(int index);

 private:
  // Begin's steps, in order.
  Result applyMetadata();
  Result setupInput(Ref<realsdk::IInputPlugin>* input);
  Result setupAudioPin(realsdk::IInputPlugin* input);
  Result setupVideoPin(realsdk::IInputPlugin* input);
  Result addPrefilters(realsdk::IInputPlugin* input);
  Result setupDestination();
  Result setupMediaProfile(Ref<realsdk::IMediaProfile>* media);
  Result loadAudienceTemplates(Ref<realsdk::IAudienceEnumerator>* templates);
  Result setupManualAudience(realsdk::IMediaProfile* media);
  Result setupManualStream(realsdk::IPropertyBag* stream);
  Result setupAudienceList(realsdk::IMediaProfile* media);

  Ref<realsdk::IPropertyBag> newBag(std::initializer_list<std::pair<const char*, const char*>> texts);
  Result writeSample(realsdk::ISampleSink* sink, const void* data, std::size_t bytes, double start, double end,
                     std::uint32_t flags);
  Result writeEndOfStream(realsdk::ISampleSink* sink, double time);
  std::size_t videoFrameBytes() const;
  double declaredFrameRate() const;
  bool prepareTempFolder();
  void releaseSdk();
  Result endLocked();

  // Stored settings.
  int videoMode_ = 0;
  int audioMode_ = 0;
  std::string outputPath_;
  std::string title_, author_, copyright_, description_, keywords_;
  std::array<int, kRealMaxAudiences> audienceIndexes_{};
  int audienceCount_ = 1;
  std::optional<std::uint8_t> paramsMode_;
  std::optional<RealManualSettings> manual_;

  // SDK objects.
  Ref<realsdk::IJobFactory> factory_;
  Ref<realsdk::IEncodingJob> job_;
  bool encoding_ = false;
  std::uint64_t videoFrames_ = 0;
  std::uint64_t audioSamples_ = 0;
  int channels_ = 2;
  int sampleRate_ = 44100;
  int width_ = 0;
  int height_ = 0;
  double frameRate_ = 30.0;
  Ref<realsdk::IToolsFolder> toolsFolder_;
  Ref<realsdk::IEncodeContext> encodeContext_;
  Ref<JobEventSink> eventSink_;
  Ref<realsdk::ISampleSink> audioSink_;
  Ref<realsdk::ISampleSink> videoSink_;
  Ref<realsdk::ISampleAllocator> allocator_;
  bool hasAudio_ = false;
  bool hasVideo_ = false;
  bool twoPasses_ = false;
  bool secondPassStarted_ = false;
  FolderList folderList_{};
  HMODULE module_ = nullptr;
  double lastVideoStart_ = 0;
  double lastAudioStart_ = 0;
  std::mutex mutex_;
  int bitsPerPixel_ = 24;
  int frameFormat_ = 2;

  // What the output size reads (under outputMutex_).
  std::mutex outputMutex_;
  std::string tempFolder_;      // private to this session, removed with the SDK
  std::string finishedFile_;    // the file the job named, kept after the end
};

}  // namespace quaverlin
