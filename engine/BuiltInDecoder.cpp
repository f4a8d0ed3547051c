// The built-in decoder: opening the engine decoder, the worker thread that runs its decode loop,
// and the engine's callbacks, which find their decoder by its slot.
#include "engine/BuiltInDecoder.h"

#include <array>
#include <chrono>
#include <utility>

#include "engine/CodecEngine.h"
#include "engine/SessionSlots.h"
#include "vcl/SysUtils.h"
#include "win32/Log.h"

namespace {

// Decodes a source by driving an engine decoder and passing what it produces to a sink.
// OpenDecoder sets up the engine, a slot and the callbacks; StartDecode then hands the engine's
// loop to a worker thread, while StartPreview uses the engine without one. During a run, the
// callbacks look up the decoder by slot and forward to RunSink, the sink fixed at opening.
// CloseDecoder takes this down in a strict order: worker, engine, slot, sink. The worker and the
// closing thread share two flags under a mutex.
constexpr platform::Logger kBuiltInDecoderLog("engine");

// The engine's Stop only reaches a loop that has begun; until the worker is inside Run, the stop
// is repeated at this interval.
constexpr std::chrono::milliseconds kStopRetry(10);

// The engine's callbacks carry no context: each open engine decoder holds a slot, whose
// callbacks reach the decoder that holds it. More than this many open at once cannot start.
using BuiltInSlots = SessionSlots<BuiltInDecoder, 16>;
BuiltInSlots OpenBuiltInDecoders;

}  // namespace

struct BuiltInDecoderEdge {
  struct Row {
    BriskletFormatCallback format;
    BriskletVideoCallback video;
    BriskletAudioCallback audio;
    BriskletEndCallback end;
  };

  // The engine's record, narrowed to the chosen streams.
  static bool Format(const BuiltInDecoder* decoder, BriskletMediaInfo* info) {
    // With no one to ask, the answer is true, as in the other three callbacks.
    if (!decoder || !decoder->RunSink || !info) return true;
    const std::int32_t video = decoder->VideoStreamIndex;
    const std::int32_t audio = decoder->AudioStreamIndex;
    SourceFormatInfo format;
    format.Duration = info->duration;
    format.HasVideo = info->hasVideo;
    format.FormatCode = info->formatCode;
    format.HasAudio = info->hasAudio;
    format.BitsPerSample = 16;
    // The index must be within both the reported count and the limit of 16 before it is used.
    // Otherwise the size and rate keep the defaults of SourceFormatInfo, though HasVideo still
    // says what the engine reported.
    if (video >= 0 && video < info->videoStreamCount && video < 16) {
      format.Width = info->videoStreams[video].width;
      format.Height = info->videoStreams[video].height;
      format.FramesPerSecond = info->videoStreams[video].framesPerSecond;
    }
    if (audio >= 0 && audio < info->audioStreamCount && audio < 16) {
      format.SampleRate = info->audioStreams[audio].sampleRate;
      format.Channels = info->audioStreams[audio].channels;
    }
    return decoder->RunSink->OnDecodeOpen(&format);
  }

  template <std::size_t Slot>
  static bool FormatAt(BriskletMediaInfo* info) {
    return Format(OpenBuiltInDecoders.At(Slot), info);
  }
  template <std::size_t Slot>
  static bool VideoAt(double start, double stop, std::uint8_t* frame) {
    // The slot number is part of the function's type, which stands in for the context that the
    // engine does not pass.
    const BuiltInDecoder* decoder = OpenBuiltInDecoders.At(Slot);
    return !decoder || !decoder->RunSink || decoder->RunSink->OnVideoFrame(start, stop, frame);
  }
  template <std::size_t Slot>
  static bool AudioAt(double start, double stop, std::uint8_t* data, int length) {
    const BuiltInDecoder* decoder = OpenBuiltInDecoders.At(Slot);
    return !decoder || !decoder->RunSink || decoder->RunSink->OnAudioSamples(start, stop, data, length);
  }
  template <std::size_t Slot>
  static bool EndAt() {
    const BuiltInDecoder* decoder = OpenBuiltInDecoders.At(Slot);
    return !decoder || !decoder->RunSink || decoder->RunSink->OnDecodeEnd();
  }

  template <std::size_t... Slot>
  static constexpr std::array<Row, sizeof...(Slot)> MakeRows(std::index_sequence<Slot...>) {
    // Expands to one row per slot, in order: row 1 holds FormatAt<1>, VideoAt<1> and so on.
    // OpenDecoder relies on this when it indexes the table by slot.
    return {Row{&FormatAt<Slot>, &VideoAt<Slot>, &AudioAt<Slot>, &EndAt<Slot>}...};
  }
};

namespace {

// The callbacks of each slot, by slot number.
constexpr auto kBuiltInRows = BuiltInDecoderEdge::MakeRows(std::make_index_sequence<BuiltInSlots::kCount>());

}  // namespace

// The engine is borrowed: its owner must keep it until StopAndJoin has returned.
BuiltInDecoderThread::BuiltInDecoderThread(BriskletDecoder* engine) : engine_(engine) {}

BuiltInDecoderThread::~BuiltInDecoderThread() { StopAndJoin(); }

void BuiltInDecoderThread::Resume() {
  // A second call while the thread exists does nothing. The object serves one run, since
  // cancelled_ is never reset and a thread started after StopAndJoin would end at once.
  if (!thread_.joinable()) thread_ = std::thread([this] { Execute(); });
}

void BuiltInDecoderThread::Execute() {
  {
    std::lock_guard lock(mutex_);
    // A stop that came before the loop began: report the end without entering the engine.
    if (cancelled_) {
      done_ = true;
      changed_.notify_all();
      return;
    }
  }
  // Run is called without the mutex, so that StopAndJoin can take it while the loop is running.
  if (engine_) engine_->Run();
  std::lock_guard lock(mutex_);
  // Set under the mutex, so the waiter cannot miss the change between its test and its wait.
  done_ = true;
  changed_.notify_all();
}

// Returns only when the worker has ended, so it must not be called on the worker itself, where
// done_ would never come. Without a running thread it returns at once.
void BuiltInDecoderThread::StopAndJoin() {
  if (!thread_.joinable()) return;
  std::unique_lock lock(mutex_);
  cancelled_ = true;
  while (!done_) {
    // The mutex is free during Stop, so the worker can set done_ in the meantime. If Stop came too
    // early to reach the loop, the wait runs out and the next round repeats it.
    lock.unlock();
    if (engine_) engine_->Stop();  // wakes a paused loop too
    lock.lock();
    changed_.wait_for(lock, kStopRetry, [&] { return done_; });
  }
  lock.unlock();
  thread_.join();
}

BuiltInDecoder::BuiltInDecoder(std::string sourcePath) : DecoderBase(std::move(sourcePath)) {}

BuiltInDecoder::~BuiltInDecoder() { CloseDecoder(); }

void BuiltInDecoder::CloseDecoder() {
  if (Thread) {
    // The worker uses the engine through a plain pointer, so it must have ended before Decoder is
    // reset.
    Thread->StopAndJoin();
    Thread.reset();
  }
  Decoder.reset();
  // The engine decoder is gone, and with it every callback that could find this slot.
  OpenBuiltInDecoders.Release(std::exchange(Slot, BuiltInSlots::kNone));
  RunSink = nullptr;
}

bool BuiltInDecoder::SetVideoStream(std::int32_t index) {
  // Remembered even with nothing open; OpenDecoder applies it later, clamped to the streams the
  // source has.
  VideoStreamIndex = index;
  return Decoder ? Decoder->SelectVideoStream(index) == 0 : true;
}

bool BuiltInDecoder::SetAudioStream(std::int32_t index) {
  AudioStreamIndex = index;
  return Decoder ? Decoder->SelectAudioStream(index) == 0 : true;
}

std::int32_t BuiltInDecoder::ClampStream(std::int32_t index, std::int32_t count, const char* kind) {
  // With 2 streams, 5 becomes 1 and -1 becomes 0. With none the result is 0, so the caller checks
  // the count before selecting.
  const std::int32_t clamped = count <= 0 ? 0 : index < 0 ? 0 : index >= count ? count - 1 : index;
  if (clamped != index) kBuiltInDecoderLog.printf("%s stream %d clamped to %d: the source has %d", kind, index, clamped, count);
  return clamped;
}

bool BuiltInDecoder::OpenDecoder(std::int32_t formatCode) {
  // Every opening starts afresh, ending an earlier run and freeing its slot.
  CloseDecoder();
  Decoder = CreateEngineDecoder(SourcePath);
  if (!Decoder) return false;
  RunSink = Sink;
  // Taken before Open, because the parameters need the callbacks of this slot's row.
  Slot = OpenBuiltInDecoders.Take(this);
  if (Slot == BuiltInSlots::kNone) {
    kBuiltInDecoderLog.printf("cannot decode %s: %zu built-in decoders are open already", SourcePath.c_str(),
                              BuiltInSlots::kCount);
    CloseDecoder();
    return false;
  }
  const BuiltInDecoderEdge::Row& row = kBuiltInRows[std::size_t(Slot)];
  // The engine gets a callback only for what the sink takes; without a sink all four are null.
  const DecoderSink::Calls calls = RunSink ? RunSink->TakenCalls() : DecoderSink::Calls{false, false, false, false};
  BriskletDecodeParams params = EngineDecodeParams(formatCode);
  params.formatCallback = calls.open ? row.format : nullptr;
  params.videoCallback = calls.video ? row.video : nullptr;
  params.audioCallback = calls.audio ? row.audio : nullptr;
  params.endCallback = calls.end ? row.end : nullptr;

  const bool opened = Decoder->Open(&params) == 0;
  MediaInfo = BriskletMediaInfo{};
  // Asked even when Open failed, so that an unreadable source is reported apart from other
  // failures to open.
  Decoder->GetMediaInfo(&MediaInfo);
  if (!MediaInfo.valid) {
    kBuiltInDecoderLog.printf("the codec engine cannot read %s", SourcePath.c_str());
    // The reason must be fetched before CloseDecoder, which destroys the engine decoder that holds
    // it.
    StartFailure = EngineDecoderError(*Decoder);
    CloseDecoder();
    return false;
  }
  bool prepared = false;
  if (opened) {
    // The stream counts are known only after opening, so indexes chosen earlier are checked here
    // and the clamped values kept.
    VideoStreamIndex = ClampStream(VideoStreamIndex, MediaInfo.videoStreamCount, "video");
    AudioStreamIndex = ClampStream(AudioStreamIndex, MediaInfo.audioStreamCount, "audio");
    if (MediaInfo.videoStreamCount > 0) Decoder->SelectVideoStream(VideoStreamIndex);
    if (MediaInfo.audioStreamCount > 0) Decoder->SelectAudioStream(AudioStreamIndex);
    // A refused range would otherwise decode the whole file.
    if (Decoder->SetRange(RangeStart, RangeEnd) != 0) {
      kBuiltInDecoderLog.printf("decode range %.3f to %.3f s of %s refused", RangeStart, RangeEnd, SourcePath.c_str());
    } else {
      prepared = Decoder->Prepare() == 0;
    }
  }
  if (!opened || !prepared) {
    kBuiltInDecoderLog.printf("cannot %s the decoding of %s", opened ? "prepare" : "open", SourcePath.c_str());
    StartFailure = EngineDecoderError(*Decoder);
    CloseDecoder();
    return false;
  }
  return true;
}

bool BuiltInDecoder::StartDecode() {
  StartFailure.clear();
  if (!FileExists(SourcePath)) {
    kBuiltInDecoderLog.printf("cannot decode %s: the file does not exist", SourcePath.c_str());
    StartFailure = "the file does not exist";
    return false;
  }
  // An open decoder that is decoding or paused is carried on with; in any other state it is closed
  // and opened again by OpenDecoder.
  if (Decoder) {
    const int state = Decoder->GetState();
    if (state == dsDecoding) return true;
    if (state == dsPaused) {
      Decoder->Resume();
      return true;
    }
  }
  if (!OpenDecoder(vfIYUV)) return false;
  Thread = std::make_unique<BuiltInDecoderThread>(Decoder.get());
  Thread->Resume();
  return true;
}

bool BuiltInDecoder::StartPreview(void* window) {
  if (!FileExists(SourcePath)) {
    kBuiltInDecoderLog.printf("cannot preview %s: the file does not exist", SourcePath.c_str());
    return false;
  }
  // A decoder that is already open is used as it is, whatever format it was opened with.
  if (!Decoder && !OpenDecoder(vfYUY2)) return false;
  if (Decoder->GetState() == dsPreviewing) return true;
  return Decoder->StartPreview(window) == 0;
}

bool BuiltInDecoder::Pause() { return Decoder && Decoder->Pause() == 0; }

bool BuiltInDecoder::Stop() {
  if (!Decoder) return false;
  // The engine's own answer is kept as the result; the worker is then joined whether or not that
  // stop succeeded. The decoder stays open and holds its slot until CloseDecoder.
  const bool stopped = Decoder->Stop() == 0;
  if (Thread) {
    Thread->StopAndJoin();
    Thread.reset();
  }
  return stopped;
}

bool BuiltInDecoder::GetPosition(double& seconds) { return Decoder && Decoder->GetPosition(&seconds) == 0; }

bool BuiltInDecoder::SetPosition(double seconds) { return Decoder && Decoder->SetPosition(seconds) == 0; }

TDecoderState BuiltInDecoder::GetState() {
  if (!Decoder) return dsStopped;
  const int state = Decoder->GetState();
  // The engine's number is cast only within the known range; anything else reads as dsIdle, while
  // having no decoder at all reads as dsStopped.
  return state >= dsDecoding && state <= dsFailed ? TDecoderState(state) : dsIdle;
}

std::string BuiltInDecoder::GetFailureReason() {
  // A failed start has already closed the engine decoder, so the saved text comes first; the
  // engine is asked only about failures during a run.
  if (!StartFailure.empty() || !Decoder) return StartFailure;
  return EngineDecoderError(*Decoder);
}
