// The media information reader: whether a source can be read, its duration and streams, and
// which back-end read it, probed in the order the decoder-mode table gives its extension.
#pragma once

#include <cstdint>
#include <string>

#include "brisklet/Brisklet.h"

// The back-end that read a source; it decides the decoder class that converts it.
enum TDecoderKind : std::int32_t {
  dkDirectShow = 0,
  dkBuiltIn = 1,
};

// Same layout as the engine's stream entries, so the built-in probe copies them as they are.
struct VideoStreamInfo {
  char Name[32] = {};  // codec name, NUL-terminated; empty from DirectShow
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t AspectNumerator = 0;  // display aspect; 0:1 when unknown
  std::int32_t AspectDenominator = 0;
  double FramesPerSecond = 0;
};
static_assert(sizeof(VideoStreamInfo) == sizeof(BriskletVideoStreamEntry));

struct AudioStreamInfo {
  char Name[32] = {};
  std::int32_t SampleRate = 0;
  std::int32_t Channels = 0;
};
static_assert(sizeof(AudioStreamInfo) == sizeof(BriskletAudioStreamEntry));

// GUI thread only.
class TVideoInfoReader {
 public:
  static constexpr std::int32_t kMaxStreams = 16;

  explicit TVideoInfoReader(std::string path);

  const std::string& GetFileName() const { return Path; }

  // Probes in the order of the extension's decoder mode; the valid flag.
  bool Read();
  // With that back-end only (true at once when already read by it); falls back to Read when it
  // cannot read the source.
  bool ReadWithDecoder(TDecoderKind kind);
  // The two probes. Each first resets the valid flag, duration, format code and every stream
  // count and entry, so that a probe never leaves stale streams; neither changes the kind.
  bool ReadByDirectShow();
  bool ReadByBuiltInDecoder();

  bool IsValid() const { return Valid; }
  double GetDuration() const { return Duration; }
  bool HasVideo() const { return VideoStreamCount > 0; }
  bool HasAudio() const { return AudioStreamCount > 0; }
  std::uint8_t GetVideoFormat() const { return FormatCode; }
  // Entries 0 to 15; an index outside them gives the nearest entry (with a log line).
  const VideoStreamInfo* GetVideoStream(std::int32_t index) const;
  const AudioStreamInfo* GetAudioStream(std::int32_t index) const;
  TDecoderKind GetDecoderKind() const { return DecoderKind; }
  std::int32_t GetVideoStreamCount() const { return VideoStreamCount; }
  std::int32_t GetAudioStreamCount() const { return AudioStreamCount; }
  // Why the last Read found the source unreadable, in the codec engine's words ("no media stream
  // found", the demuxer's own reason); empty when it read, or when no back-end said.
  const std::string& GetFailureReason() const { return FailureReason; }

 private:
  void Reset();
  bool ReadBy(TDecoderKind kind);
  // A regular file: a named pipe or a device would block the probe that opens it.
  bool IsProbeable() const;

  std::string Path;
  bool Valid = false;
  double Duration = 0;
  std::uint8_t FormatCode = 3;  // RGB32 until a probe sets it
  std::int32_t VideoStreamCount = 0;
  VideoStreamInfo VideoStreams[kMaxStreams];
  std::int32_t AudioStreamCount = 0;
  AudioStreamInfo AudioStreams[kMaxStreams];
  TDecoderKind DecoderKind = dkBuiltIn;
  std::string FailureReason;
};
