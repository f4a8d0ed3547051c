// Driving a Brantlowe session for conversions and previews, and Brantlowe's callbacks, which find
// their decoder by its slot.
#include "engine/DirectShowDecoder.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "engine/LateLibraries.h"
#include "engine/SessionSlots.h"
#include "vcl/SysUtils.h"
#include "win32/Log.h"

namespace {

// Runs at most one DirectShow session per decoder and passes its callbacks on to the decoder's
// sink. CreateSession fixes the sink for the session and takes a slot; BaseParams then picks that
// slot's callbacks, so it must come after. StartDecode resumes a paused session or builds a new
// one, while StartPreview reuses whatever session is open. CloseSession undoes it all, and failed
// set-ups, Stop and the destructor go through it.
constexpr platform::Logger kDirectShowDecoderLog("engine");

// The frame formats asked for, most wanted first: a conversion takes the encoders' own format
// first, a preview what the preview converter reads.
constexpr TVideoFormatCode kConversionFormats[] = {vfIYUV, vfYV12, vfYUY2, vfRGB32};
constexpr TVideoFormatCode kPreviewFormats[] = {vfYUY2, vfRGB32};

// The record borrows the path's characters, so the string passed in must outlive each use of the
// result. Callbacks stay null until BaseParams sets them.
DecodeParams SourceParams(const std::string& path, std::span<const TVideoFormatCode> formats) {
  DecodeParams params{};
  params.sourceKind = 1;
  params.path = path.c_str();
  params.deliverVideo = 1;
  params.deliverAudio = 1;
  // Guards the copy below against overrunning the record's array. The conversion list is the
  // longer of the two, four formats against two, so checking it covers both.
  static_assert(std::size(kConversionFormats) <= sizeof(DecodeParams::preferredFormats) / sizeof(std::int32_t));
  std::copy(formats.begin(), formats.end(), std::begin(params.preferredFormats));
  params.formatCount = std::int32_t(formats.size());
  return params;
}

// Brantlowe's callbacks carry no context: each open session's decoder holds a slot, whose
// callbacks reach the decoder that holds it. More than this many open at once cannot start.
using DirectShowSlots = SessionSlots<DirectShowDecoder, 16>;
DirectShowSlots OpenDirectShowDecoders;

}  // namespace

struct DirectShowDecoderEdge {
  struct Row {
    DS_StartCallback start;
    DS_SampleCallback video;
    DS_SampleCallback audio;
    DS_StopCallback stop;
  };

  // Null when no decoder holds the slot, or when its session was opened without a sink; the
  // callbacks below must handle both.
  static DecoderSink* SinkAt(std::size_t slot) {
    const DirectShowDecoder* decoder = OpenDirectShowDecoders.At(slot);
    return decoder ? decoder->RunSink : nullptr;
  }

  // The session's record, as SourceFormatInfo.
  template <std::size_t Slot>
  static void StartAt(DecodeMediaInfo* info) {
    DecoderSink* sink = SinkAt(Slot);
    if (!sink || !info) return;
    SourceFormatInfo format;
    format.Duration = info->duration;
    format.HasVideo = info->hasVideo;
    format.Width = std::int32_t(info->width);
    format.Height = std::int32_t(info->height);
    format.FramesPerSecond = info->framesPerSecond;
    format.FormatCode = info->formatCode;
    format.HasAudio = info->hasAudio;
    format.BitsPerSample = std::int32_t(info->bitsPerSample);
    format.SampleRate = std::int32_t(info->sampleRate);
    format.Channels = std::int32_t(info->channels);
    // The record lives on this stack frame, so the sink has to copy what it wants to keep. Its
    // answer is dropped, as this callback returns nothing.
    sink->OnDecodeOpen(&format);
  }
  template <std::size_t Slot>
  static bool VideoAt(double start, double stop, std::uint8_t* data, std::int32_t) {
    DecoderSink* sink = SinkAt(Slot);
    // Without a sink the frame counts as taken. The byte length is not passed on; the sink works
    // from the size and format given at the open call.
    return !sink || sink->OnVideoFrame(start, stop, data);
  }
  template <std::size_t Slot>
  static bool AudioAt(double start, double stop, std::uint8_t* data, std::int32_t length) {
    DecoderSink* sink = SinkAt(Slot);
    return !sink || sink->OnAudioSamples(start, stop, data, length);
  }
  template <std::size_t Slot>
  static void StopAt() {
    if (DecoderSink* sink = SinkAt(Slot)) sink->OnDecodeEnd();
  }

  // Expands to one row per slot number, in order, so the row at index 3 holds the functions
  // compiled for slot 3. The function pointer itself thus tells which decoder is meant.
  template <std::size_t... Slot>
  static constexpr std::array<Row, sizeof...(Slot)> MakeRows(std::index_sequence<Slot...>) {
    return {Row{&StartAt<Slot>, &VideoAt<Slot>, &AudioAt<Slot>, &StopAt<Slot>}...};
  }
};

namespace {

// The callbacks of each slot, by slot number.
constexpr auto kDirectShowRows =
    DirectShowDecoderEdge::MakeRows(std::make_index_sequence<DirectShowSlots::kCount>());

}  // namespace

DecodeParams ConversionDecodeParams(const std::string& path) { return SourceParams(path, kConversionFormats); }

DirectShowDecoder::DirectShowDecoder(std::string sourcePath) : DecoderBase(std::move(sourcePath)) {}

DirectShowDecoder::~DirectShowDecoder() { CloseSession(); }

bool DirectShowDecoder::CreateSession() {
  Session = late::DS_CreateBrantloweHandle();
  if (!Session) return false;
  // Set before the slot is taken, so a decoder found through its slot already has its sink. A
  // later SetSink changes only Sink and waits for the next session.
  RunSink = Sink;
  Slot = OpenDirectShowDecoders.Take(this);
  if (Slot == DirectShowSlots::kNone) {
    kDirectShowDecoderLog.printf("cannot decode %s: %zu DirectShow decoders are open already", SourcePath.c_str(),
                                 DirectShowSlots::kCount);
    CloseSession();
    return false;
  }
  return true;
}

// Does nothing without a session, so it can be called twice. The handle is freed before the slot
// is released: were it the other way round, another decoder could take the slot and receive this
// session's last callbacks.
void DirectShowDecoder::CloseSession() {
  if (!Session) return;
  late::DS_FreeBrantloweHandle(Session);
  Session = nullptr;
  Previewing = false;
  // The session is gone, and with it every callback that could find this slot.
  OpenDirectShowDecoders.Release(std::exchange(Slot, DirectShowSlots::kNone));
  RunSink = nullptr;
}

bool DirectShowDecoder::SetVideoStream(std::int32_t) { return true; }

bool DirectShowDecoder::SetAudioStream(std::int32_t) { return true; }

DecodeParams DirectShowDecoder::BaseParams(std::span<const TVideoFormatCode> formats) const {
  DecodeParams params = SourceParams(SourcePath, formats);
  params.lock = 1;
  // Slot must be a taken one here, since it indexes the table directly; both callers get it from
  // CreateSession first.
  const DirectShowDecoderEdge::Row& row = kDirectShowRows[std::size_t(Slot)];
  const DecoderSink::Calls calls = RunSink ? RunSink->TakenCalls() : DecoderSink::Calls{false, false, false, false};
  params.startCallback = calls.open ? row.start : nullptr;
  params.videoCallback = calls.video ? row.video : nullptr;
  params.audioCallback = calls.audio ? row.audio : nullptr;
  params.stopCallback = calls.end ? row.stop : nullptr;
  return params;
}

bool DirectShowDecoder::StartDecode() {
  if (!FileExists(SourcePath)) {
    kDirectShowDecoderLog.printf("cannot decode %s: the file does not exist", SourcePath.c_str());
    return false;
  }
  if (Session) {
    // A running or paused session is kept with the range and sink it was opened with. Any other
    // state falls through to a new session, which picks up the current ones.
    const std::int32_t state = late::DS_GetState(Session);
    if (state == DS_STATE_RUNNING) return true;
    if (state == DS_STATE_PAUSED) {
      late::DS_StartDecode(Session);
      return true;
    }
  }
  CloseSession();
  if (!CreateSession()) return false;
  late::DS_SetDisplayWindow(Session, nullptr);
  late::DS_SetDecodeRange(Session, RangeStart, RangeEnd);
  DecodeParams params = BaseParams(kConversionFormats);
  params.freeRunning = 1;
  // Closing on refusal also gives the slot back, so sources that cannot be opened do not use up
  // the limited number.
  if (!late::DS_SetBrantloweParameters(Session, &params)) {
    kDirectShowDecoderLog.printf("DirectShow cannot decode %s", SourcePath.c_str());
    CloseSession();
    return false;
  }
  Previewing = false;
  return late::DS_StartDecode(Session);
}

// An open session is started again as it is, which is how a paused preview continues. Unlike a
// conversion, a new preview session is given no range.
bool DirectShowDecoder::StartPreview(void*) {
  if (!FileExists(SourcePath)) {
    kDirectShowDecoderLog.printf("cannot preview %s: the file does not exist", SourcePath.c_str());
    return false;
  }
  if (!Session) {
    if (!CreateSession()) return false;
    DecodeParams params = BaseParams(kPreviewFormats);
    params.keepAudioRenderer = 1;  // the sound plays, and is not delivered
    params.audioCallback = nullptr;
    // The caller tells the user, once for every way a preview fails.
    if (!late::DS_SetBrantloweParameters(Session, &params)) {
      CloseSession();
      return false;
    }
  }
  const bool started = late::DS_StartDecode(Session);
  if (started) Previewing = true;
  return started;
}

// False unless the session is running, so a second call on a paused one fails without reaching the
// session.
bool DirectShowDecoder::Pause() {
  return Session && late::DS_GetState(Session) == DS_STATE_RUNNING && late::DS_Pause(Session);
}

// Ends the run by freeing the session, so its position is lost and the next start builds a new
// one. A session in another state, such as one that failed, returns false and stays open until a
// later StartDecode or the destructor closes it.
bool DirectShowDecoder::Stop() {
  if (!Session) return false;
  const std::int32_t state = late::DS_GetState(Session);
  if (state != DS_STATE_RUNNING && state != DS_STATE_PAUSED) return false;
  CloseSession();
  return true;
}

bool DirectShowDecoder::GetPosition(double& seconds) {
  return Session && late::DS_GetCurrentPosition(Session, &seconds);
}

bool DirectShowDecoder::SetPosition(double seconds) { return Session && late::DS_SetCurrentPosition(Session, seconds); }

TDecoderState DirectShowDecoder::GetState() {
  if (!Session) return dsStopped;
  switch (late::DS_GetState(Session)) {
    // The session reports the same running state for both uses; the flag tells them apart.
    case DS_STATE_RUNNING: return Previewing ? dsPreviewing : dsDecoding;
    case DS_STATE_STOPPED: return dsStopped;
    case DS_STATE_PAUSED: return dsPaused;
    case DS_STATE_FAILED: return dsFailed;
    default: return dsIdle;
  }
}
