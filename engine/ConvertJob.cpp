// The conversion job: probing, the conversion run with its wait and tear-down, and the four
// decoder callbacks.
#include "engine/ConvertJob.h"

#include <malloc.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <system_error>
#include <utility>

#include <unistd.h>

#include "engine/BuiltInDecoder.h"
#include "engine/CodecEngine.h"
#include "engine/Common.h"
#include "engine/DirectShowDecoder.h"
#include "engine/OutputFiles.h"
#include "engine/OutputJournal.h"
#include "vcl/SysUtils.h"
#include "win32/Log.h"
#include "win32/MessageLoop.h"
#include "win32/Threads.h"

namespace fs = std::filesystem;

std::atomic<TConvertJob*> CurrentConvertJob{nullptr};

namespace {

constexpr platform::Logger kConvertJobLog("engine");

// The longest message wait of the conversion loop when nothing wakes it.
constexpr DWORD kWaitSliceMs = 100;

// A source may end this much before the length it announces without a note.
constexpr double kTruncationSlack = 0.5;

std::string Text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Text(const char* format, ...) {
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  return buffer;
}

// What the job hands the encoder for a source without video or audio.
constexpr std::int32_t kBlankWidth = 320;
constexpr std::int32_t kBlankHeight = 240;
constexpr double kBlankFramesPerSecond = 24.0;
constexpr std::int32_t kBlankSampleRate = 44100;
constexpr std::int32_t kBlankChannels = 2;

// Whether every sample of a picture's brightness is near black (the limited range's 16).
bool IsBlackPicture(const std::uint8_t* frame, std::int32_t width, std::int32_t height, TVideoFormatCode format) {
  constexpr std::uint8_t kDark = 24;
  const size_t pixels = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
  switch (format) {
    case vfYUY2:
      for (size_t i = 0; i < pixels * 2; i += 2)
        if (frame[i] > kDark) return false;
      return true;
    case vfRGB24:
    case vfRGB32:
      for (size_t i = 0; i < pixels * (format == vfRGB24 ? 3 : 4); ++i)
        if ((format == vfRGB24 || i % 4 != 3) && frame[i] > kDark - 16) return false;
      return true;
    default:  // planar: the luma plane comes first
      return std::all_of(frame, frame + pixels, [](std::uint8_t luma) { return luma <= kDark; });
  }
}

// What the built-in decoder shows of a video stream's first second from `start`: whether any
// picture is more than black. Callbacks come on the calling thread, inside Run.
thread_local bool BuiltInSawPicture = false;
thread_local std::int32_t BuiltInWidth = 0;
thread_local std::int32_t BuiltInHeight = 0;

bool BuiltInShowsPicture(const std::string& path, std::int32_t videoStream, double start) {
  const EngineDecoderPtr decoder = CreateEngineDecoder(path);
  if (!decoder) return false;
  BriskletDecodeParams params = EngineDecodeParams(vfIYUV);
  params.videoCallback = [](double, double, std::uint8_t* frame) {
    if (!BuiltInSawPicture && !IsBlackPicture(frame, BuiltInWidth, BuiltInHeight, vfIYUV)) BuiltInSawPicture = true;
    return true;
  };
  BuiltInSawPicture = false;
  BriskletMediaInfo info{};
  if (decoder->Open(&params) == 0 && decoder->GetMediaInfo(&info) == 0 && videoStream < info.videoStreamCount &&
      decoder->SelectVideoStream(videoStream) == 0 && decoder->SetRange(start, start + 1.0) == 0 &&
      decoder->Prepare() == 0) {
    BuiltInWidth = info.videoStreams[videoStream].width;
    BuiltInHeight = info.videoStreams[videoStream].height;
    decoder->Run();
  }
  return BuiltInSawPicture;
}

std::int32_t Clamp(std::int32_t index, std::int32_t count, const char* kind) {
  const std::int32_t clamped = count <= 0 ? 0 : index < 0 ? 0 : index >= count ? count - 1 : index;
  if (clamped != index) kConvertJobLog.printf("%s stream %d clamped to %d: the source has %d", kind, index, clamped, count);
  return clamped;
}

// The display aspect of the part of a picture that a crop keeps, as "N:D"; empty when the
// stream's aspect is unknown or the crop keeps nothing.
std::string KeptAspect(const VideoStreamInfo& video, std::int32_t left, std::int32_t right, std::int32_t top,
                       std::int32_t bottom) {
  const std::int64_t keptWidth = std::int64_t(video.Width) - left - right;
  const std::int64_t keptHeight = std::int64_t(video.Height) - top - bottom;
  if (video.AspectNumerator <= 0 || video.AspectDenominator <= 0 || keptWidth <= 0 || keptHeight <= 0 ||
      video.Width <= 0 || video.Height <= 0)
    return {};
  std::int64_t numerator = std::int64_t(video.AspectNumerator) * keptWidth * video.Height;
  std::int64_t denominator = std::int64_t(video.AspectDenominator) * keptHeight * video.Width;
  const std::int64_t divisor = std::gcd(numerator, denominator);
  numerator /= divisor;
  denominator /= divisor;
  // Keep the text short for odd crops: the nearest ratio with terms below 10000.
  while (numerator >= 10000 || denominator >= 10000) {
    numerator = (numerator + 5) / 10;
    denominator = (denominator + 5) / 10;
  }
  if (numerator <= 0 || denominator <= 0) return {};
  return std::to_string(numerator) + ":" + std::to_string(denominator);
}

}  // namespace

const char* JobStateText(TJobState state) {
  switch (state) {
    case jsQueue: return "Queue";
    case jsProcessing: return "Processing";
    case jsPaused: return "";
    case jsCompleted: return "Completed";
    case jsFailed: return "Failed";
    case jsPreviewing: return "Previewing";
  }
  return "";
}

TConvertJob::TConvertJob(const std::string& sourcePath)
    : Source(sourcePath), Title(ChangeFileExt(ExtractFileName(sourcePath), "")) {}

TConvertJob::~TConvertJob() {
  if (Decoder) {
    Decoder->Stop();
    Decoder.reset();
  }
  Encoder.reset();
  TConvertJob* self = this;
  CurrentConvertJob.compare_exchange_strong(self, nullptr);
}

void TConvertJob::SetProfile(std::unique_ptr<TVideoProfile> profile) { Profile = std::move(profile); }

bool TConvertJob::AnalyseSource() { return ChooseStreams(Source.Read()); }

bool TConvertJob::AnalyseSourceWithDecoder(TDecoderKind kind) { return ChooseStreams(Source.ReadWithDecoder(kind)); }

bool TConvertJob::ChooseStreams(bool valid) {
  // A new reading starts from the first streams; the caller may choose others after it.
  if (valid && HasSeveralStreams()) {
    VideoStreamIndex = 0;
    AudioStreamIndex = 0;
  }
  return valid;
}

bool TConvertJob::HasSeveralStreams() const {
  return Source.GetVideoStreamCount() > 1 || Source.GetAudioStreamCount() > 1;
}

std::unique_ptr<DecoderBase> TConvertJob::CreateDecoder() {
  std::unique_ptr<DecoderBase> decoder;
  if (Source.GetDecoderKind() != dkDirectShow) {
    decoder = std::make_unique<BuiltInDecoder>(Source.GetFileName());
  } else {
    decoder = std::make_unique<DirectShowDecoder>(Source.GetFileName());
  }
  decoder->SetVideoStream(VideoStreamIndex);
  decoder->SetAudioStream(AudioStreamIndex);
  return decoder;
}

void TConvertJob::ClampStreamIndexes() {
  VideoStreamIndex = Clamp(VideoStreamIndex, Source.GetVideoStreamCount(), "video");
  AudioStreamIndex = Clamp(AudioStreamIndex, Source.GetAudioStreamCount(), "audio");
}

void TConvertJob::MakeOutputPathUnique() {
  // The file name's own extension: a dot in a folder name is no extension's.
  const std::string extension = ExtractFileExt(OutputPath);
  const std::string stem = ChangeFileExt(OutputPath, "");
  std::string candidate = OutputPath;
  for (unsigned n = 1; FileExists(candidate); ++n) candidate = stem + "_" + std::to_string(n) + extension;
  if (candidate != OutputPath) kConvertJobLog.printf("%s exists: writing %s", OutputPath.c_str(), candidate.c_str());
  OutputPath = candidate;
}

void TConvertJob::WakeGuiThread() {
  if (const DWORD thread = GuiThread) platform::WakeThread(thread);
}

bool TConvertJob::RunEnded() const { return DecodeEnded || StopRequested || RunFailed; }

void TConvertJob::MarkFailed(const std::string& reason) {
  if (!reason.empty()) {
    std::lock_guard lock(NotesMutex);
    if (FailureReason.empty()) {
      FailureReason = reason;
      kConvertJobLog.printf("%s: %s", Source.GetFileName().c_str(), reason.c_str());
    }
  }
  RunFailed = true;
  State = jsFailed;
  WakeGuiThread();
}

std::string TConvertJob::GetFailureReason() const {
  std::lock_guard lock(NotesMutex);
  return FailureReason;
}

std::string TConvertJob::GetWarning() const {
  std::lock_guard lock(NotesMutex);
  return Warning;
}

void TConvertJob::SetStateUnlessFailed(TJobState next) {
  TJobState current = State.load();
  while (current != jsFailed && !RunFailed && !State.compare_exchange_weak(current, next)) {
  }
}

void TConvertJob::Convert() {
  platform::EnsureMessageQueue();
  GuiThread = GetCurrentThreadId();
  FramesEncoded = 0;
  StopRequested = false;
  DecodeEnded = false;
  RunFailed = false;
  AudioBlocksEncoded = 0;
  LastSourceSeconds = 0;
  {
    std::lock_guard lock(NotesMutex);
    FailureReason.clear();
    Warning.clear();
  }
  if (Decoder) {
    Decoder->Stop();
    Decoder.reset();
  }
  Encoder.reset();
  std::string why;
  if (!IsRegularSourceFile(Source.GetFileName(), &why)) {
    MarkFailed("cannot convert: " + why);
    return;
  }
  if (!Profile) {
    MarkFailed("cannot convert: the job has no profile");
    return;
  }
  // A folder typed for the outputs is made when the first job needs it.
  if (const std::string folder = ExtractFilePath(OutputPath); !folder.empty()) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error)) {
      MarkFailed("the output folder " + folder + " cannot be made: " +
                 (error ? error.message() : std::string("a file of that name is in the way")));
      return;
    }
  }
  // A trim that starts after the end would make a file without pictures or sound.
  const double duration = Source.GetDuration();
  if (TrimStart > 0 && duration > 0 && TrimStart >= duration) {
    MarkFailed(Text("the trim starts at %.2f s, after the end of the source (%.2f s)", TrimStart, duration));
    return;
  }
  ClampStreamIndexes();
  Decoder = CreateDecoder();
  if (!Decoder) {
    MarkFailed();
    return;
  }
  Decoder->SetCallbacks(OnDecodeOpen, OnVideoFrame, OnAudioSamples, OnDecodeEnd);
  Decoder->SetRange(TrimStart, TrimEnd);
  CurrentConvertJob = this;
  MakeOutputPathUnique();
  // The file takes its target's name only once it is whole.
  WritingPath = TemporaryOutputPath(OutputPath, ::getpid());
  PartialPath.clear();
  if (Journal) Journal->Record(WritingPath, ::getpid());

  // The source geometry, fixed for the callbacks of this run.
  Run = RunGeometry{};
  Run.trimStart = TrimStart;
  Run.hasVideo = Source.HasVideo();
  Run.directShow = Source.GetDecoderKind() == dkDirectShow;
  OnlyBlackPictures = true;
  double framesPerSecond = kBlankFramesPerSecond;
  if (Run.hasVideo) {
    const VideoStreamInfo* video = Source.GetVideoStream(VideoStreamIndex);
    Run.width = video->Width;
    Run.height = video->Height;
    Run.format = TVideoFormatCode(Source.GetVideoFormat());
    framesPerSecond = video->FramesPerSecond;
  } else {
    Run.width = kBlankWidth;
    Run.height = kBlankHeight;
    Run.format = vfYUY2;
    BlackFrame.resize(size_t(kBlankWidth) * kBlankHeight * 2);
    for (size_t i = 0; i < BlackFrame.size(); i += 2) {
      BlackFrame[i] = 16;       // Y
      BlackFrame[i + 1] = 128;  // U or V
    }
    BlackFramesSent = 0;
  }
  std::int32_t sampleRate = kBlankSampleRate;
  std::int32_t channels = kBlankChannels;
  if (Source.HasAudio()) {
    const AudioStreamInfo* audio = Source.GetAudioStream(AudioStreamIndex);
    sampleRate = audio->SampleRate;
    channels = audio->Channels > 2 ? 2 : audio->Channels;  // the decoders downmix to stereo
  }

  TEncoderRequest request;
  request.OutputFile = WritingPath;
  request.SourceWidth = Run.width;
  request.SourceHeight = Run.height;
  request.SourceFormat = Run.format;
  request.SourceFrameRate = framesPerSecond;
  request.SourceSampleRate = sampleRate;
  request.SourceChannels = channels;
  // A source without audio gets no audio stream.
  request.NoAudio = NoAudio || !Source.HasAudio();
  request.CropLeft = CropLeft;
  request.CropRight = CropRight;
  request.CropTop = CropTop;
  request.CropBottom = CropBottom;
  request.FixAspect = FixAspectRatio;
  // The output is flagged with the aspect of what its frames show: the user's text, else square
  // pixels for a letterboxed or pillarboxed frame, else the source's aspect of the kept area.
  if (!AspectRatio.empty()) {
    request.FrameAspect = AspectRatio;
  } else if (FixAspectRatio && Run.hasVideo) {
    request.FrameAspect = "";
  } else if (Run.hasVideo) {
    const VideoStreamInfo* video = Source.GetVideoStream(VideoStreamIndex);
    if (std::string kept = KeptAspect(*video, CropLeft, CropRight, CropTop, CropBottom); !kept.empty())
      request.FrameAspect = std::move(kept);
  }
  Run.wantsAudio = !request.NoAudio;
  Encoder = Profile->CreateEncoderObject(request);
  if (!Encoder) {
    MarkFailed(Text("cannot convert: profile \"%s\" has no encoder for its format", Profile->ProfileName.c_str()));
    TearDown(false);
    return;
  }
  Encoder->Title = Title;
  Encoder->Author = Author;
  Encoder->Copyright = Copyright;
  Encoder->Comment = Comment;
  Encoder->Year = Year;
  if (!Encoder->Open()) {
    MarkFailed("the output " + OutputPath + " cannot be made with these settings");
    TearDown(false);
    return;
  }
  if (!Decoder->StartDecode()) {
    MarkFailed("the decoder does not start");
    TearDown(false);
    return;
  }

  // Messages are processed while the decoder's thread decodes: the main window's timers, pause
  // and stop run in here. The end callback only marks the end and wakes this thread, which
  // finishes the file after joining the decoder.
  while (!RunEnded()) {
    if (platform::PumpUntil([this] { return RunEnded(); }, kWaitSliceMs) == platform::PumpResult::Quit) {
      kConvertJobLog.printf("the program is closing: the conversion of %s stops", Source.GetFileName().c_str());
      StopRequested = true;
    }
  }
  TearDown(true);
}

void TConvertJob::TearDown(bool decoderStarted) {
  if (OnFinishing) OnFinishing();
  bool decoderFailed = false;
  if (Decoder) {
    Decoder->Stop();  // joins the decoder's thread: no callback runs after this
    decoderFailed = Decoder->GetState() == dsFailed;
    Decoder.reset();
  }
  bool finished = true;
  if (Encoder) {
    finished = Encoder->Close();
    Encoder.reset();
  }
  std::error_code error;
  if (!decoderStarted) {
    // Nothing was decoded: whatever Open created goes.
    if (fs::remove(WritingPath, error)) kConvertJobLog.printf("%s removed: the conversion did not start", WritingPath.c_str());
  } else if (DecodeEnded && !StopRequested && !RunFailed) {
    // After a stop the callbacks dropped what came: such a file is never complete.
    if (decoderFailed) {
      MarkFailed("decoding failed");
    } else if (!finished) {
      MarkFailed("the output was not finished");
    } else {
      CheckWhatCameThrough();
    }
    if (!RunFailed && !MoveOutputIntoPlace(WritingPath, OutputPath))
      MarkFailed("the finished output could not be given its name " + OutputPath);
    if (!RunFailed) State = jsCompleted;
  } else if (!RunFailed) {
    // A stopped run keeps what it wrote under a name that says it is not whole; the target's
    // partial file from an earlier stop gives way, so that names never pile up.
    std::string partial = PartialOutputPath(OutputPath);
    if (ReplaceOutput(WritingPath, partial) || MoveOutputIntoPlace(WritingPath, partial)) {
      PartialPath = partial;
      kConvertJobLog.printf("the stopped conversion's output is kept as %s", partial.c_str());
    }
  }
  if (RunFailed) {
    State = jsFailed;
    // A failed run's file is unfinished: it goes, so that nothing passes for a conversion.
    if (decoderStarted && fs::remove(WritingPath, error))
      kConvertJobLog.printf("%s removed: the conversion failed", WritingPath.c_str());
  }
  if (Journal && !fs::exists(WritingPath, error)) Journal->Forget(WritingPath, ::getpid());
  CurrentConvertJob = nullptr;
  // No decoder thread is left to read an older hook entry.
  const PreviewHookEntry* current = PreviewHook;
  std::erase_if(PreviewHooks, [&](const auto& entry) { return entry.get() != current; });
  // The run's frames and codec buffers are freed, but the allocator would keep their pages for
  // the life of the process: the program waiting for its next job gives them back.
  malloc_trim(0);
}

void TConvertJob::CheckWhatCameThrough() {
  if (Run.hasVideo && FramesEncoded == 0) {
    MarkFailed("no picture of the source's video was decoded");
    return;
  }
  // A decoder that hands over only black where the other back-end shows a picture lost it.
  if (Run.hasVideo && Run.directShow && OnlyBlackPictures &&
      BuiltInShowsPicture(Source.GetFileName(), VideoStreamIndex, TrimStart == -1.0 ? 0 : TrimStart)) {
    MarkFailed("the DirectShow decoder delivered only black pictures of a video that shows more");
    return;
  }
  if (Run.wantsAudio && AudioBlocksEncoded == 0) {
    MarkFailed("no sound of the source's audio was decoded");
    return;
  }
  // A source that ends before the length it announces converts what it holds, with a note.
  const double duration = Source.GetDuration();
  const double announced = TrimEnd >= 0 && TrimEnd < duration ? TrimEnd : duration;
  const double ended = LastSourceSeconds;
  if (announced > 0 && ended < announced - std::max(kTruncationSlack, announced * 0.01)) {
    std::lock_guard lock(NotesMutex);
    Warning = Text("the source ended at %.2f s of the %.2f s it announces", ended, announced);
    kConvertJobLog.printf("%s: %s", Source.GetFileName().c_str(), Warning.c_str());
  }
}

void TConvertJob::Stop() {
  StopRequested = true;
  WakeGuiThread();
}

void TConvertJob::Pause() {
  if (!Decoder) return;
  Decoder->Pause();
  SetStateUnlessFailed(jsPaused);
}

bool TConvertJob::Resume() {
  if (!Decoder) return false;
  // A decoder whose run has ended would start the source again from the beginning.
  const bool resumed = DecodeEnded || Decoder->StartDecode();
  SetStateUnlessFailed(jsProcessing);
  return resumed;
}

double TConvertJob::GetProgress() {
  if (!Decoder) return 0;
  const double position = GetPosition();
  const double start = TrimStart == -1.0 ? 0 : TrimStart;
  const double end = TrimEnd == -1.0 ? Source.GetDuration() : TrimEnd;
  if (end - start == 0) return 0;
  return (position - start) / (end - start);
}

double TConvertJob::GetPosition() {
  double position = 0;
  if (Decoder && !Decoder->GetPosition(position)) position = 0;
  return position;
}

void TConvertJob::SetPreviewHook(PreviewHookCallback hook, void* user) {
  const PreviewHookEntry* entry = nullptr;
  if (hook) {
    PreviewHooks.push_back(std::make_unique<PreviewHookEntry>(PreviewHookEntry{hook, user}));
    entry = PreviewHooks.back().get();
  }
  PreviewHook = entry;
  if (CurrentConvertJob != this) std::erase_if(PreviewHooks, [&](const auto& each) { return each.get() != entry; });
}

void TConvertJob::CallPreviewHook(std::uint8_t* frame, std::int32_t width, std::int32_t height,
                                  TVideoFormatCode format) {
  if (const PreviewHookEntry* entry = PreviewHook) entry->hook(entry->user, frame, width, height, format);
}

bool TConvertJob::OnDecodeOpen(SourceFormatInfo*) { return true; }

TConvertJob* TConvertJob::Receiver(double& startSeconds, double& stopSeconds) {
  TConvertJob* job = CurrentConvertJob;
  if (!job || job->StopRequested || !job->Encoder) return nullptr;
  // Callbacks come one at a time: only this thread writes it while the run goes.
  if (stopSeconds > job->LastSourceSeconds) job->LastSourceSeconds = stopSeconds;
  if (job->Run.trimStart != -1.0) {
    startSeconds -= job->Run.trimStart;
    stopSeconds -= job->Run.trimStart;
  }
  return job;
}

bool TConvertJob::OnVideoFrame(double startSeconds, double stopSeconds, std::uint8_t* frame) {
  TConvertJob* job = Receiver(startSeconds, stopSeconds);
  if (!job) return true;
  try {
    job->CallPreviewHook(frame, job->Run.width, job->Run.height, job->Run.format);
    if (job->OnlyBlackPictures.load(std::memory_order_relaxed) &&
        !IsBlackPicture(frame, job->Run.width, job->Run.height, job->Run.format)) {
      job->OnlyBlackPictures = false;
    }
    if (!job->Encoder->EncodeVideo(frame, startSeconds, stopSeconds)) job->MarkFailed("a picture was not encoded");
  } catch (const std::exception& exception) {
    kConvertJobLog.printf("encoding a frame failed: %s", exception.what());
    job->MarkFailed();
    return false;
  }
  ++job->FramesEncoded;
  return true;
}

bool TConvertJob::EncodeBlackFrames(double untilSeconds) {
  for (;;) {
    const double start = double(BlackFramesSent) / kBlankFramesPerSecond;
    if (start > untilSeconds) return true;
    if (!Encoder->EncodeVideo(BlackFrame.data(), start, start + 1.0 / kBlankFramesPerSecond)) return false;
    ++BlackFramesSent;
    ++FramesEncoded;
  }
}

bool TConvertJob::OnAudioSamples(double startSeconds, double stopSeconds, std::uint8_t* data,
                                 std::int32_t byteLength) {
  TConvertJob* job = Receiver(startSeconds, stopSeconds);
  if (!job) return true;
  try {
    if (!job->Run.hasVideo && !job->EncodeBlackFrames(startSeconds)) job->MarkFailed("a picture was not encoded");
    if (!job->Encoder->EncodeAudio(data, byteLength, startSeconds, stopSeconds)) job->MarkFailed("sound was not encoded");
    ++job->AudioBlocksEncoded;
  } catch (const std::exception& exception) {
    kConvertJobLog.printf("encoding audio failed: %s", exception.what());
    job->MarkFailed();
    return false;
  }
  return true;
}

bool TConvertJob::OnDecodeEnd() {
  if (TConvertJob* job = CurrentConvertJob) {
    job->DecodeEnded = true;
    job->WakeGuiThread();
  }
  return true;
}
