// The library's fixed lists: video codecs, audio codecs and their formats, system profiles,
// languages and uncompressed video layouts. Each kind is one const table; order is list order.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace gossamel {

struct VideoCodecEntry {
  std::string_view name;         // as listed to callers
  std::string_view encoder;      // FFmpeg encoder that writes it
  std::string_view substitution; // non-empty when the listed generation cannot be written: the log line
};

struct AudioFormatEntry {
  int bitrate;     // bits per second
  int sampleRate;  // Hz
  int channels;    // 1 or 2
};

struct AudioCodecEntry {
  std::string_view name;
  std::string_view encoder;
  std::span<const AudioFormatEntry> formats;
};

struct SystemProfileEntry {
  std::string_view name;
  int videoCodec;      // index into VideoCodecs()
  int videoBitrate;    // bits per second
  int width;
  int height;
  double frameRate;
  int audioFormat;     // index into the formats of audio codec 0
};

struct LanguageEntry {
  std::string_view name;
  std::string_view code;  // the tag written into the file
};

struct UncompressedFormatEntry {
  std::string_view name;
  int pixelFormat;        // AVPixelFormat
  unsigned int fourcc;    // the tag that tells players the layout
};

std::span<const VideoCodecEntry> VideoCodecs();
std::span<const AudioCodecEntry> AudioCodecs();
std::span<const SystemProfileEntry> SystemProfiles();
std::span<const LanguageEntry> Languages();
std::span<const UncompressedFormatEntry> UncompressedFormats();

// "64 kbps, 44 kHz, stereo CBR": the text callers store and match.
std::string AudioFormatText(const AudioFormatEntry& format);

// Index of the format whose text equals the given one in audio codec 0; -1 when none.
int FindAudioFormat(std::string_view text);

// Copies a name into a caller's buffer of WMV_NAME_BUFFER_SIZE bytes: cut to fit, always
// zero-terminated, nothing written past the terminator. A null buffer is left alone.
void CopyName(std::string_view name, char* buffer);

}  // namespace gossamel
