// The conversion job: probing, the conversion run with its wait and tear-down, and the job as its
// decoder's sink.
#include "engine/ConvertJob.h"

#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include <sys/stat.h>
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

namespace {

constexpr platform::Logger kConvertJobLog("engine");

// The longest message wait of the conversion loop when nothing wakes it.
constexpr DWORD kWaitSliceMs = 100;
// Names a run tries for its temporary file before it gives up: each taken one is a planted or
// leftover file, and a folder full of them is no place to write.
constexpr unsigned kWritingNameAttempts = 100;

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

TConvertJob::TConvertJob(const std::string& sourcePath) : Source(sourcePath) {
  Settings.Tags.Title = ChangeFileExt(ExtractFileName(sourcePath), "");
}

TConvertJob::~TConvertJob() {
  if (Decoder) {
    Decoder->Stop();
    Decoder.reset();
  }
  Encoder.reset();
}

void TConvertJob::SetProfile(std::unique_ptr<TVideoProfile> profile) { Profile = std::move(profile); }

bool TConvertJob::AnalyseSource() { return ChooseStreams(Source.Read()); }

bool TConvertJob::AnalyseSourceWithDecoder(TDecoderKind kind) { return ChooseStreams(Source.ReadWithDecoder(kind)); }

bool TConvertJob::ChooseStreams(bool valid) {
  // A new reading starts from the first streams; the caller may choose others after it.
  if (valid && HasSeveralStreams()) {
    Settings.VideoStreamIndex = 0;
    Settings.AudioStreamIndex = 0;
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
  decoder->SetVideoStream(Settings.VideoStreamIndex);
  decoder->SetAudioStream(Settings.AudioStreamIndex);
  return decoder;
}

void TConvertJob::ClampStreamIndexes() {
  Settings.VideoStreamIndex = Clamp(Settings.VideoStreamIndex, Source.GetVideoStreamCount(), "video");
  Settings.AudioStreamIndex = Clamp(Settings.AudioStreamIndex, Source.GetAudioStreamCount(), "audio");
}

TRunSource TConvertJob::DescribeRunSource() const {
  TRunSource run;
  run.HasVideo = Source.HasVideo();
  if (run.HasVideo) {
    const VideoStreamInfo* video = Source.GetVideoStream(Settings.VideoStreamIndex);
    run.Width = video->Width;
    run.Height = video->Height;
    run.FormatCode = Source.GetVideoFormat();
    run.FramesPerSecond = video->FramesPerSecond;
    run.AspectNumerator = video->AspectNumerator;
    run.AspectDenominator = video->AspectDenominator;
  } else {
    run.Width = kBlankWidth;
    run.Height = kBlankHeight;
    run.FormatCode = vfYUY2;
    run.FramesPerSecond = kBlankFramesPerSecond;
  }
  run.HasAudio = Source.HasAudio();
  if (run.HasAudio) {
    const AudioStreamInfo* audio = Source.GetAudioStream(Settings.AudioStreamIndex);
    run.SampleRate = audio->SampleRate;
    run.Channels = audio->Channels > 2 ? 2 : audio->Channels;  // the decoders downmix to stereo
  } else {
    run.SampleRate = kBlankSampleRate;
    run.Channels = kBlankChannels;
  }
  return run;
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

int TConvertJob::MakeWritingFile() {
  const pid_t writer = ::getpid();
  int error = EEXIST;
  // Another writer's leftover, or a link planted under the name, keeps its name: the next is tried.
  for (unsigned attempt = 0; attempt < kWritingNameAttempts && error == EEXIST; ++attempt) {
    WritingPath = TemporaryOutputPath(OutputPath, writer, attempt);
    // Noted before the file exists, so that a run killed in between leaves nothing unknown.
    if (Journal) Journal->Record(WritingPath, writer);
    error = WritingFile.Create(WritingPath);
    if (error == 0) return 0;
    if (Journal) Journal->Forget(WritingPath, writer);
    if (error == EEXIST) kConvertJobLog.printf("%s exists and is not this run's: another name is used", WritingPath.c_str());
  }
  WritingPath.clear();
  return error;
}

std::string TConvertJob::ReplacedWritingFile() const {
  struct stat there {};
  if (::lstat(WritingPath.c_str(), &there) != 0) return "the file being written, " + WritingPath + ", was removed";
  return "the file being written, " + WritingPath + ", was replaced by another file or a link, which is left as it is";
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
  // A target without a folder would be written wherever the program happened to be started.
  const std::string folder = ExtractFilePath(OutputPath);
  if (folder.empty() || folder.front() != '/') {
    MarkFailed("no output folder is set");
    return;
  }
  // A folder typed for the outputs is made when the first job needs it.
  {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error)) {
      MarkFailed("the output folder " + folder + " cannot be made: " +
                 (error ? FolderFault(error) : std::string("a file of that name is in the way")));
      return;
    }
  }
  // A trim that starts after the end would make a file without pictures or sound.
  const double duration = Source.GetDuration();
  const TTrimSpan trim = Settings.TrimSpan(duration);
  if (trim.Start > 0 && duration > 0 && trim.Start >= duration) {
    MarkFailed(Text("the trim starts at %.2f s, after the end of the source (%.2f s)", trim.Start, duration));
    return;
  }
  ClampStreamIndexes();
  Decoder = CreateDecoder();
  if (!Decoder) {
    MarkFailed("the decoder could not be made");
    return;
  }
  Decoder->SetSink(this);
  Decoder->SetRange(Settings.TrimStart, Settings.TrimEnd);
  MakeOutputPathUnique();
  PartialPath.clear();
  // An existing folder may refuse new files: the system's reason is the one to give, before an
  // encoder that cannot open its file blames its settings.
  if (const int refused = MakeWritingFile()) {
    MarkFailed("the output folder " + folder + " cannot be written into: " + std::strerror(refused));
    TearDown(false);
    return;
  }

  // The source geometry, fixed for the sink's calls of this run.
  const TRunSource source = DescribeRunSource();
  Run = RunGeometry{};
  Run.trimStart = trim.Start;
  Run.hasVideo = source.HasVideo;
  Run.width = source.Width;
  Run.height = source.Height;
  Run.format = TVideoFormatCode(source.FormatCode);
  Run.directShow = Source.GetDecoderKind() == dkDirectShow;
  OnlyBlackPictures = true;
  if (!Run.hasVideo) {
    BlackFrame.resize(size_t(kBlankWidth) * kBlankHeight * 2);
    for (size_t i = 0; i < BlackFrame.size(); i += 2) {
      BlackFrame[i] = 16;       // Y
      BlackFrame[i + 1] = 128;  // U or V
    }
    BlackFramesSent = 0;
  }

  TEncoderRequest request = MakeEncoderRequest(Settings, source);
  request.OutputFile = WritingPath;
  Run.wantsAudio = !request.NoAudio;
  Encoder = Profile->CreateEncoderObject(request);
  if (!Encoder) {
    MarkFailed(Text("cannot convert: profile \"%s\" has no encoder for its format", Profile->ProfileName.c_str()));
    TearDown(false);
    return;
  }
  const bool opened = Encoder->Open();
  // The encoder opens the file again by its name: what it opened must be the file made above. An
  // encoder that failed may have removed it.
  if (opened && !WritingFile.IsAt(WritingPath)) {
    MarkFailed(ReplacedWritingFile());
    TearDown(false);
    return;
  }
  if (!opened) {
    MarkFailed("the output " + OutputPath + " cannot be made with these settings");
    TearDown(false);
    return;
  }
  if (!Decoder->StartDecode()) {
    const std::string why = Decoder->GetFailureReason();
    MarkFailed(why.empty() ? std::string("the decoder does not start") : "cannot convert: " + why);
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
  std::string decoderWhy;
  if (Decoder) {
    Decoder->Stop();  // joins the decoder's thread: no callback runs after this
    decoderFailed = Decoder->GetState() == dsFailed;
    if (decoderFailed) decoderWhy = Decoder->GetFailureReason();
    Decoder.reset();
  }
  bool finished = true;
  if (Encoder) {
    finished = Encoder->Close();
    Encoder.reset();
  }
  if (!decoderStarted) {
    // Nothing was decoded: the file made for it goes.
    if (WritingFile.RemoveAt(WritingPath))
      kConvertJobLog.printf("%s removed: the conversion did not start", WritingPath.c_str());
  } else if (!RunFailed && !WritingFile.IsAt(WritingPath)) {
    // Whatever stands at the name now is not this run's file: it is neither renamed nor removed.
    MarkFailed(ReplacedWritingFile());
  } else if (DecodeEnded && !StopRequested && !RunFailed) {
    // After a stop the callbacks dropped what came: such a file is never complete.
    if (decoderFailed) {
      MarkFailed(decoderWhy.empty() ? std::string("decoding failed") : "decoding failed: " + decoderWhy);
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
    if (decoderStarted && WritingFile.RemoveAt(WritingPath))
      kConvertJobLog.printf("%s removed: the conversion failed", WritingPath.c_str());
  }
  // The record goes once this run's file is no longer at the name: a later start would otherwise
  // remove whatever another put there.
  if (Journal && !WritingPath.empty() && !WritingFile.IsAt(WritingPath)) Journal->Forget(WritingPath, ::getpid());
  WritingFile.Close();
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
      BuiltInShowsPicture(Source.GetFileName(), Settings.VideoStreamIndex, Run.trimStart)) {
    MarkFailed("the DirectShow decoder delivered only black pictures of a video that shows more");
    return;
  }
  if (Run.wantsAudio && AudioBlocksEncoded == 0) {
    MarkFailed("no sound of the source's audio was decoded");
    return;
  }
  // A source that ends before the length it announces converts what it holds, with a note.
  const double duration = Source.GetDuration();
  const double announced = std::min(Settings.TrimSpan(duration).End, duration);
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
  const TTrimSpan trim = Settings.TrimSpan(Source.GetDuration());
  if (trim.Length() == 0) return 0;
  return (position - trim.Start) / trim.Length();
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
  // Without a decoder no run is in progress, and no decoder thread reads an older entry.
  if (!Decoder) std::erase_if(PreviewHooks, [&](const auto& each) { return each.get() != entry; });
}

void TConvertJob::CallPreviewHook(std::uint8_t* frame, std::int32_t width, std::int32_t height,
                                  TVideoFormatCode format) {
  const PreviewHookEntry* entry = PreviewHook;
  if (entry && !entry->hook(entry->user, frame, width, height, format))
    PreviewHook.compare_exchange_strong(entry, nullptr);
}

bool TConvertJob::OnDecodeOpen(SourceFormatInfo*) { return true; }

bool TConvertJob::Receive(double& startSeconds, double& stopSeconds) {
  if (StopRequested || !Encoder) return false;
  // Calls come one at a time: only this thread writes it while the run goes.
  if (stopSeconds > LastSourceSeconds) LastSourceSeconds = stopSeconds;
  startSeconds -= Run.trimStart;
  stopSeconds -= Run.trimStart;
  return true;
}

bool TConvertJob::OnVideoFrame(double startSeconds, double stopSeconds, std::uint8_t* frame) {
  if (!Receive(startSeconds, stopSeconds)) return true;
  try {
    CallPreviewHook(frame, Run.width, Run.height, Run.format);
    if (OnlyBlackPictures.load(std::memory_order_relaxed) && !IsBlackPicture(frame, Run.width, Run.height, Run.format))
      OnlyBlackPictures = false;
    if (!Encoder->EncodeVideo(frame, startSeconds, stopSeconds)) MarkFailed("a picture was not encoded");
  } catch (const std::exception& exception) {
    MarkFailed(std::string("encoding a picture failed: ") + exception.what());
    return false;
  }
  ++FramesEncoded;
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
  if (!Receive(startSeconds, stopSeconds)) return true;
  try {
    if (!Run.hasVideo && !EncodeBlackFrames(startSeconds)) MarkFailed("a picture was not encoded");
    if (!Encoder->EncodeAudio(data, byteLength, startSeconds, stopSeconds)) MarkFailed("sound was not encoded");
    ++AudioBlocksEncoded;
  } catch (const std::exception& exception) {
    MarkFailed(std::string("encoding the sound failed: ") + exception.what());
    return false;
  }
  return true;
}

bool TConvertJob::OnDecodeEnd() {
  DecodeEnded = true;
  WakeGuiThread();
  return true;
}
