// The library's fixed lists. Audio formats are only those that the audio encoder takes as they
// stand (its floor is 24 kbps, its ceiling 48 kHz).
#include "Catalogue.h"

#include <algorithm>
#include <array>
#include <cstring>

extern "C" {
#include <libavutil/macros.h>
#include <libavutil/pixfmt.h>
}

#include "gossamel/Gossamel.h"

namespace gossamel {
namespace {

// Holds the lists that callers choose from by index, together with the text forms used to show and
// find them. The tables refer to each other by position: a system profile names its video codec by
// its place in this table and its audio format by its place in kWma9Formats. Reordering or
// inserting video codecs therefore means changing the profiles' numbers by hand, whereas the audio
// positions are looked up at compile time. The accessors hand out views of the tables, not copies.
constexpr std::array kVideoCodecs{
    VideoCodecEntry{"Windows Media Video 7", "wmv1", ""},
    VideoCodecEntry{"Windows Media Video 8", "wmv2", ""},
    VideoCodecEntry{"Windows Media Video 9", "wmv2",
                    "Windows Media Video 9 is written as Windows Media Video 8 (wmv2), the nearest codec available"},
};

// Highest rate first, as such lists run; "64 kbps, 44 kHz, stereo CBR" is the profiles' default.
constexpr std::array kWma9Formats{
    AudioFormatEntry{192000, 48000, 2}, AudioFormatEntry{160000, 48000, 2}, AudioFormatEntry{128000, 48000, 2},
    AudioFormatEntry{192000, 44100, 2}, AudioFormatEntry{160000, 44100, 2}, AudioFormatEntry{128000, 44100, 2},
    AudioFormatEntry{96000, 44100, 2},  AudioFormatEntry{80000, 44100, 2},  AudioFormatEntry{64000, 44100, 2},
    AudioFormatEntry{48000, 44100, 2},  AudioFormatEntry{48000, 44100, 1},  AudioFormatEntry{48000, 32000, 2},
    AudioFormatEntry{40000, 32000, 2},  AudioFormatEntry{32000, 32000, 2},  AudioFormatEntry{32000, 22050, 2},
    AudioFormatEntry{32000, 22050, 1},  AudioFormatEntry{24000, 22050, 1},  AudioFormatEntry{24000, 16000, 1},
    AudioFormatEntry{24000, 11025, 1},  AudioFormatEntry{24000, 8000, 1},
};

// The span refers to kWma9Formats, whose static storage keeps it valid. FindAudioFormat and the
// system profiles both count on those formats belonging to entry 0.
const std::array kAudioCodecs{
    AudioCodecEntry{"Windows Media Audio 9", "wmav2", std::span<const AudioFormatEntry>(kWma9Formats)},
};

// Finds a format's position while compiling, so profiles follow when kWma9Formats is reordered:
// 64000, 44100, 2 gives 8 in the present order. A combination not in the list gives -1, which the
// static_assert below turns into a build error.
constexpr int FormatIndex(int bitrate, int sampleRate, int channels) {
  for (std::size_t i = 0; i < kWma9Formats.size(); ++i) {
    const AudioFormatEntry& f = kWma9Formats[i];
    if (f.bitrate == bitrate && f.sampleRate == sampleRate && f.channels == channels) return int(i);
  }
  return -1;
}

// Total rate = video + audio, the figure in the name.
constexpr std::array kSystemProfiles{
    SystemProfileEntry{"Dial-up modem, 56 Kbps (176 x 144, 15 fps)", 1, 32000, 176, 144, 15.0,
                       FormatIndex(24000, 16000, 1)},
    SystemProfileEntry{"ISDN, 128 Kbps (240 x 180, 15 fps)", 1, 96000, 240, 180, 15.0, FormatIndex(32000, 22050, 1)},
    SystemProfileEntry{"Pocket device, 150 Kbps (208 x 160, 15 fps)", 1, 118000, 208, 160, 15.0,
                       FormatIndex(32000, 32000, 2)},
    SystemProfileEntry{"Older players (Windows Media Video 7), 300 Kbps (320 x 240, 15 fps)", 0, 268000, 320, 240, 15.0,
                       FormatIndex(32000, 32000, 2)},
    SystemProfileEntry{"Broadband, 384 Kbps (320 x 240, 25 fps)", 1, 320000, 320, 240, 25.0,
                       FormatIndex(64000, 44100, 2)},
    SystemProfileEntry{"Broadband, 768 Kbps (480 x 360, 30 fps)", 1, 672000, 480, 360, 30.0,
                       FormatIndex(96000, 44100, 2)},
    SystemProfileEntry{"Local network, 1.5 Mbps (640 x 480, 30 fps)", 1, 1372000, 640, 480, 30.0,
                       FormatIndex(128000, 44100, 2)},
    SystemProfileEntry{"High quality, 3 Mbps (720 x 480, 30 fps)", 1, 2840000, 720, 480, 30.0,
                       FormatIndex(160000, 48000, 2)},
};
// Even sizes matter because 4:2:0 video stores one chroma sample for each 2 x 2 block of pixels.
// The check does not cover videoCodec, so that index has to be kept in step with kVideoCodecs by
// hand.
static_assert(std::all_of(kSystemProfiles.begin(), kSystemProfiles.end(),
                          [](const SystemProfileEntry& p) { return p.audioFormat >= 0 && p.width % 2 == 0 && p.height % 2 == 0; }),
              "every system profile names a listed audio format and an even size");

// ISO 639-2 codes: the muxer writes only languages it can name in ISO 639-1.
constexpr std::array kLanguages{
    LanguageEntry{"English", "eng"}, LanguageEntry{"German", "deu"},   LanguageEntry{"French", "fra"},
    LanguageEntry{"Spanish", "spa"}, LanguageEntry{"Italian", "ita"},  LanguageEntry{"Portuguese", "por"},
    LanguageEntry{"Dutch", "nld"},   LanguageEntry{"Japanese", "jpn"}, LanguageEntry{"Chinese", "zho"},
};

// The pixel format and the tag in an entry must describe the same byte layout, or players misread
// the picture. MKTAG puts the first letter in the lowest byte, so YUY2 becomes 0x32595559.
constexpr std::array kUncompressedFormats{
    UncompressedFormatEntry{"IYUV (planar 4:2:0)", AV_PIX_FMT_YUV420P, MKTAG('I', 'Y', 'U', 'V')},
    UncompressedFormatEntry{"YUY2 (packed 4:2:2)", AV_PIX_FMT_YUYV422, MKTAG('Y', 'U', 'Y', '2')},
};

}  // namespace

// These spans view static tables, so a caller may keep one without owning anything.
std::span<const VideoCodecEntry> VideoCodecs() { return kVideoCodecs; }
std::span<const AudioCodecEntry> AudioCodecs() { return kAudioCodecs; }
std::span<const SystemProfileEntry> SystemProfiles() { return kSystemProfiles; }
std::span<const LanguageEntry> Languages() { return kLanguages; }
std::span<const UncompressedFormatEntry> UncompressedFormats() { return kUncompressedFormats; }

// Both divisions drop the remainder: 24000, 11025, 1 reads "24 kbps, 11 kHz, mono CBR". Two
// formats that differ only in the dropped part would get the same text, so a new entry needs a
// check against the list.
std::string AudioFormatText(const AudioFormatEntry& format) {
  return std::to_string(format.bitrate / 1000) + " kbps, " + std::to_string(format.sampleRate / 1000) + " kHz, " +
         (format.channels == 1 ? "mono" : "stereo") + " CBR";
}

// Builds each format's text anew and compares it exactly, case and spaces included, so a change to
// the wording in AudioFormatText stops texts stored earlier from matching. If two texts were
// equal, the first would win.
int FindAudioFormat(std::string_view text) {
  const auto formats = kAudioCodecs[0].formats;
  for (std::size_t i = 0; i < formats.size(); ++i)
    if (AudioFormatText(formats[i]) == text) return int(i);
  return -1;
}

void CopyName(std::string_view name, char* buffer) {
  if (!buffer) return;
  // One byte is kept back for the terminator. The copy goes by length because a string_view need
  // not end in a zero.
  const std::size_t length = std::min(name.size(), std::size_t(WMV_NAME_BUFFER_SIZE - 1));
  std::memcpy(buffer, name.data(), length);
  buffer[length] = '\0';
}

}  // namespace gossamel
