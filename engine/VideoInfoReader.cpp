// Probing a source through the codec engine or through a Brantlowe session, in the order of the
// decoder-mode table.
#include "engine/VideoInfoReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "brantlowe/Brantlowe.h"
#include "engine/CodecEngine.h"
#include "engine/Common.h"
#include "engine/Decoder.h"
#include "engine/DecoderModeMap.h"
#include "engine/DirectShowDecoder.h"
#include "engine/LateLibraries.h"
#include "vcl/SysUtils.h"
#include "win32/Log.h"

namespace {

// Probes a source file and keeps what was found as plain fields: duration, format code and the
// stream entries. Read looks up the decoder mode for the file's extension and tries that mode's
// back-ends until one succeeds; ReadWithDecoder tries a wanted back-end first and falls back to
// Read. Both back-ends fill the same fields, and Valid is set only once a session has delivered
// usable information. DecoderKind then names the back-end the results came from.
constexpr platform::Logger kVideoInfoReaderLog("engine");

// Copies N bytes whatever the text's length, so `source` must have at least N readable bytes. The
// last one is overwritten by the terminator, which leaves room for N - 1 characters.
template <size_t N>
void CopyName(char (&target)[N], const char* source) {
  std::memcpy(target, source, N);
  target[N - 1] = '\0';
}

// Keeps the fill loops inside the fixed stream arrays. A reported -1 becomes 0, anything above
// kMaxStreams becomes kMaxStreams, and only a changed count is logged.
std::int32_t ClampCount(std::int32_t count, const char* kind, const std::string& path) {
  const std::int32_t clamped = std::clamp(count, 0, TVideoInfoReader::kMaxStreams);
  if (clamped != count) kVideoInfoReaderLog.printf("%s: %d %s streams reported, %d kept", path.c_str(), count, kind, clamped);
  return clamped;
}

// The back-ends each decoder mode tries, in order.
struct DecoderOrder {
  TDecoderMode mode;
  std::initializer_list<TDecoderKind> kinds;
};
// Read searches this table by mode; a mode without a row gets no probe at all.
const DecoderOrder kDecoderOrders[] = {
    {dmBuiltInFirst, {dkBuiltIn, dkDirectShow}},
    {dmDirectShowFirst, {dkDirectShow, dkBuiltIn}},
    {dmBuiltInOnly, {dkBuiltIn}},
    {dmDirectShowOnly, {dkDirectShow}},
};

}  // namespace

TVideoInfoReader::TVideoInfoReader(std::string path) : Path(std::move(path)) {}

// Leaves FailureReason and DecoderKind alone. The codec engine's reason therefore survives a
// DirectShow attempt that follows it.
void TVideoInfoReader::Reset() {
  Valid = false;
  Duration = 0;
  FormatCode = vfRGB32;
  VideoStreamCount = 0;
  AudioStreamCount = 0;
  std::fill(std::begin(VideoStreams), std::end(VideoStreams), VideoStreamInfo{});
  std::fill(std::begin(AudioStreams), std::end(AudioStreams), AudioStreamInfo{});
}

bool TVideoInfoReader::Read() {
  // The mode depends on the extension alone; the file's contents play no part in choosing the
  // back-ends.
  const TDecoderMode mode = GlobalDecoderModeMap.GetDecoderMode(TDecoderModeMap::NormalizeExtension(ExtractFileExt(Path)));
  const auto order = std::find_if(std::begin(kDecoderOrders), std::end(kDecoderOrders),
                                  [mode](const DecoderOrder& row) { return row.mode == mode; });
  if (order == std::end(kDecoderOrders)) {
    kVideoInfoReaderLog.printf("%s: decoder mode %d names no back-end; nothing probed", Path.c_str(), int(mode));
    return Valid;
  }
  FailureReason.clear();
  // The first success ends the search. With dmBuiltInFirst, DirectShow is tried only after the
  // codec engine has failed.
  for (const TDecoderKind kind : order->kinds) {
    if (ReadBy(kind)) {
      DecoderKind = kind;
      break;
    }
  }
  return Valid;
}

bool TVideoInfoReader::ReadBy(TDecoderKind kind) {
  return kind == dkDirectShow ? ReadByDirectShow() : ReadByBuiltInDecoder();
}

// Results already held from the same back-end are reused without a new probe. If the wanted one
// fails, the normal order runs and may try it again, so true does not promise `kind`: DecoderKind
// tells which back-end answered.
bool TVideoInfoReader::ReadWithDecoder(TDecoderKind kind) {
  if (Valid && DecoderKind == kind) return true;
  const bool read = ReadBy(kind);
  if (read) {
    DecoderKind = kind;
    return true;
  }
  return Read();
}

bool TVideoInfoReader::IsProbeable() const {
  // A missing file is left to the probe, which says so in its own terms.
  struct stat info {};
  if (::stat(Path.c_str(), &info) != 0) return true;
  std::string why;
  if (IsRegularSourceFile(Path, &why)) return true;
  kVideoInfoReaderLog.printf("%s is not probed: %s", Path.c_str(), why.c_str());
  return false;
}

bool TVideoInfoReader::ReadByDirectShow() {
  if (!IsProbeable()) return false;
  Reset();
  BrantloweHandle session = late::DS_CreateBrantloweHandle();
  if (!session) return false;
  late::DS_SetDecodeRange(session, -1.0, -1.0);
  // The graph a conversion would build, so the format code is the one it will deliver.
  DecodeParams params = ConversionDecodeParams(Path);
  DecodeMediaInfo info{};
  // The && asks for the media information only after the session accepted the parameters.
  const bool read =
      late::DS_SetBrantloweParameters(session, &params) && late::DS_GetMediaInfoFromHandle(session, &info);
  // The session is a bare handle, freed here before the result is judged so that success and
  // failure both release it. A return added between its creation and this line would leak it.
  late::DS_FreeBrantloweHandle(session);
  if (!read || !info.valid) {
    kVideoInfoReaderLog.printf("DirectShow cannot read %s", Path.c_str());
    return false;
  }
  Valid = true;
  FormatCode = info.formatCode;
  // Whenever the session knows the duration, audio-only sources included.
  if (info.durationKnown) Duration = info.duration;
  if (info.hasVideo) {
    // This back-end fills entry 0 at most; the stream's Name stays as Reset left it.
    VideoStreamCount = 1;
    VideoStreams[0].Width = std::int32_t(info.width);
    VideoStreams[0].Height = std::int32_t(info.height);
    // The picture's display aspect when the session knows it, as the built-in probe reports it.
    const bool aspectKnown = info.aspectNumerator > 0 && info.aspectDenominator > 0;
    // Both parts must be positive to count: 16 and 9 pass through, while 16 and 0 become 0 and 1,
    // so the denominator is never zero here.
    VideoStreams[0].AspectNumerator = aspectKnown ? info.aspectNumerator : 0;
    VideoStreams[0].AspectDenominator = aspectKnown ? info.aspectDenominator : 1;
    VideoStreams[0].FramesPerSecond = info.framesPerSecond;
  }
  if (info.hasAudio) {
    AudioStreamCount = 1;
    AudioStreams[0].SampleRate = std::int32_t(info.sampleRate);
    AudioStreams[0].Channels = std::int32_t(info.channels);
  }
  return true;
}

bool TVideoInfoReader::ReadByBuiltInDecoder() {
  Reset();
  if (!IsProbeable()) return false;
  const EngineDecoderPtr decoder = CreateEngineDecoder(Path);
  if (!decoder) return false;
  const BriskletDecodeParams params = EngineDecodeParams(vfIYUV);
  BriskletMediaInfo info{};
  // Zero means success for these two calls, the reverse of the DirectShow functions. A failed Open
  // skips GetMediaInfo and leaves `info` zeroed.
  const bool read = decoder->Open(&params) == 0 && decoder->GetMediaInfo(&info) == 0;
  if (!read || !info.valid) {
    // Has to be fetched now, because the decoder that holds the reason goes away when this
    // function returns.
    FailureReason = EngineDecoderError(*decoder);
    kVideoInfoReaderLog.printf("the codec engine cannot read %s%s%s", Path.c_str(), FailureReason.empty() ? "" : ": ",
                               FailureReason.c_str());
    return false;
  }
  // Drops the reason of an earlier failed probe, which Reset does not do.
  FailureReason.clear();
  Valid = true;
  Duration = info.duration;
  FormatCode = info.formatCode;
  if (info.hasVideo) {
    // The count is separate from hasVideo and may still come out as 0, in which case the loop
    // fills nothing.
    VideoStreamCount = ClampCount(info.videoStreamCount, "video", Path);
    for (std::int32_t i = 0; i < VideoStreamCount; ++i) {
      const BriskletVideoStreamEntry& entry = info.videoStreams[i];
      VideoStreamInfo& stream = VideoStreams[i];
      CopyName(stream.Name, entry.name);
      stream.Width = entry.width;
      stream.Height = entry.height;
      stream.AspectNumerator = entry.aspectNumerator;
      stream.AspectDenominator = entry.aspectDenominator;
      stream.FramesPerSecond = entry.framesPerSecond;
    }
  }
  if (info.hasAudio) {
    // Clamped separately from the video count, so an excess of one kind does not cost streams of
    // the other.
    AudioStreamCount = ClampCount(info.audioStreamCount, "audio", Path);
    for (std::int32_t i = 0; i < AudioStreamCount; ++i) {
      const BriskletAudioStreamEntry& entry = info.audioStreams[i];
      AudioStreamInfo& stream = AudioStreams[i];
      CopyName(stream.Name, entry.name);
      stream.SampleRate = entry.sampleRate;
      stream.Channels = entry.channels;
    }
  }
  return true;
}

// Never returns null: -1 gives entry 0 and kMaxStreams gives the last one. An index past
// VideoStreamCount but inside the array yields an unfilled entry, without a log line. The pointer
// refers to this object's own array, so the next probe changes what it shows.
const VideoStreamInfo* TVideoInfoReader::GetVideoStream(std::int32_t index) const {
  const std::int32_t clamped = std::clamp(index, 0, kMaxStreams - 1);
  if (clamped != index) kVideoInfoReaderLog.printf("video stream entry %d does not exist; entry %d given", index, clamped);
  return &VideoStreams[clamped];
}

// Follows the same rule as GetVideoStream; compare the index with AudioStreamCount to know whether
// the entry was filled.
const AudioStreamInfo* TVideoInfoReader::GetAudioStream(std::int32_t index) const {
  const std::int32_t clamped = std::clamp(index, 0, kMaxStreams - 1);
  if (clamped != index) kVideoInfoReaderLog.printf("audio stream entry %d does not exist; entry %d given", index, clamped);
  return &AudioStreams[clamped];
}
