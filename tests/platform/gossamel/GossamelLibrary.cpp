// Loading the real library and driving it the way the program's encoder object does.
#include "GossamelLibrary.h"

#include <cmath>
#include <numbers>

#include "testsupport/NumberedFrames.h"

namespace gossameltest {
namespace {

// Binds the library's entry points by name, reads its indexed lists into vectors, and sets up and
// feeds an encode. The library takes codecs, formats and profiles by index, so Configure looks
// each one up by name and falls back on index 0 when nothing matches. EncodeNumberedClip only
// sends samples: the caller configures and begins before it and ends after it. Pictures and tones
// follow from the frame number alone, so a test can work out what the file should hold.
std::string Trim(std::string text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

template <class Get>
std::vector<std::string> Names(int count, Get get) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    // Cleared for each entry, so that one the getter leaves unwritten gives an empty name and not
    // the name before it.
    char buffer[WMV_NAME_BUFFER_SIZE] = {};
    get(i, buffer);
    names.emplace_back(buffer);
  }
  return names;
}

// Accepts a base name alone or with one minor digit, such as "Windows Media Audio 9.2". The
// comparison is exact, so a longer name that merely starts this way does not match.
bool IsWmaName(const std::string& name) {
  for (const std::string base : {"Windows Media Audio 10", "Windows Media Audio 9", "Windows Media Audio 8"}) {
    if (name == base) return true;
    for (int minor = 0; minor <= 9; ++minor)
      if (name == base + "." + std::to_string(minor)) return true;
  }
  return false;
}

// A version accepts its own generation and the later ones up to 9: version 1 takes "Windows Media
// Video 8", and also "Windows Media Video V9.1". A version outside 0 to 2 fails the loop's
// condition at once and matches nothing.
bool VersionAccepts(int version, const std::string& name) {
  for (int generation = 7 + version; version >= 0 && version <= 2 && generation <= 9; ++generation) {
    const std::string base = "Windows Media Video " + std::to_string(generation);
    if (name == base) return true;
    for (int minor = 1; minor <= 9; ++minor)
      if (name == base + "." + std::to_string(minor) ||
          name == "Windows Media Video V" + std::to_string(generation) + "." + std::to_string(minor))
        return true;
  }
  return false;
}

}  // namespace

Gossamel::Gossamel() {
  module = LoadLibrary("Gossamel.dll");
  if (!module) return;
// One token gives both the member and the exported name, so Init is looked up as WMV_Init. The
// search goes on after a failure, so that all absent names are collected. The cast takes the
// member's declared type on trust, as a lookup by name cannot check it.
#define GOSSAMEL_RESOLVE(name)                                                          \
  name = reinterpret_cast<decltype(name)>(GetProcAddress(module, "WMV_" #name));       \
  if (!name) missing.push_back("WMV_" #name);
  GOSSAMEL_ENTRY_POINTS(GOSSAMEL_RESOLVE)
#undef GOSSAMEL_RESOLVE
}

Gossamel::~Gossamel() {
  // The resolved pointers lead into the module, so none of them may be called after this.
  if (module) FreeLibrary(module);
}

std::vector<std::string> Gossamel::VideoCodecNames() const {
  return Names(GetVideoCodecCount(), [&](int i, char* b) { GetVideoCodecName(i, b); });
}
std::vector<std::string> Gossamel::AudioCodecNames() const {
  return Names(GetAudioCodecCount(), [&](int i, char* b) { GetAudioCodecName(i, b); });
}
// The formats are listed per codec, so an index from here means something only together with that
// codec's.
std::vector<std::string> Gossamel::AudioFormats(int codec) const {
  return Names(GetAudioFormatCount(codec), [&](int i, char* b) { GetAudioFormat(codec, i, b); });
}
std::vector<std::string> Gossamel::SystemProfileNames() const {
  return Names(GetUseSystemProfileCount(), [&](int i, char* b) { GetUseSystemProfileName(i, b); });
}

// Switches are written even when off, so that a second encode with the same library does not
// inherit them from the first. A test that wants something else calls the setter after this and
// before the begin.
void Configure(const Gossamel& g, const EncodeOptions& o) {
  g.SetUseSMPTEStream(0);
  g.SetLanguage(0);
  g.SetAudioUseUncompressed(0);
  int audioCodec = 0;
  const auto audioNames = g.AudioCodecNames();
  for (std::size_t i = 0; i < audioNames.size(); ++i)
    if (IsWmaName(audioNames[i])) {
      audioCodec = int(i);
      break;
    }
  int audioFormat = 0;
  const auto formats = g.AudioFormats(audioCodec);
  for (std::size_t i = 0; i < formats.size(); ++i)
    if (Trim(formats[i]) == o.audioFormatName) {
      audioFormat = int(i);
      break;
    }
  g.SetAudioCodecAndFormat(audioCodec, audioFormat);
  g.SetAudioBufferWindow(1000);
  g.SetVideoUseUncompressed(0);
  int videoCodec = 0;
  const auto videoNames = g.VideoCodecNames();
  // The first match in the library's own order wins, even if a closer generation stands further
  // down the list.
  for (std::size_t i = 0; i < videoNames.size(); ++i)
    if (VersionAccepts(o.version, Trim(videoNames[i]))) {
      videoCodec = int(i);
      break;
    }
  g.SetVideoCodec(videoCodec);
  g.SetVideoUseVBR(o.useVbr ? 1 : 0);
  if (o.useVbr) {
    g.SetVideoVBRMode(1);
    g.SetVideoQuality(100);
    g.SetVideoBitrate(o.videoBitrate);
    g.SetVideoVBRQuality(o.vbrQuality);
    g.SetVideoVBRMaxBitrate(0);
    g.SetVideoVBRMaxBuffer(0);
  } else {
    g.SetVideoVBRMode(0);
    g.SetVideoQuality(100);
    g.SetVideoBitrate(o.videoBitrate);
  }
  g.SetVideoBufferWindow(10000);
  g.SetVideoFPS(o.frameRate);
  g.SetVideoSecsKeyframe(o.secondsPerKeyframe);
  // Stays 0 when no profile is wanted, and is then passed along with the switch off.
  int systemProfile = 0;
  if (o.useSystemProfile) {
    const auto profiles = g.SystemProfileNames();
    for (std::size_t i = 0; i < profiles.size(); ++i)
      if (Trim(profiles[i]) == Trim(o.systemProfileName)) {
        systemProfile = int(i);
        break;
      }
  }
  g.SetUseSystemProfile(o.useSystemProfile ? 1 : 0, systemProfile);
  g.SetVideoWidth(o.width);
  g.SetVideoHeight(o.height);
  g.SetInputParms(1, o.hasAudio ? 1 : 0, o.width, o.height, o.frameRate, 5, o.sampleRate, o.channels);
  g.SetupDestinationFile(o.destination.c_str());
}

// Makes interleaved signed 16-bit sound, low byte first, with the same 440 Hz tone in each
// channel. The phase follows from the absolute sample number, so a block starting at 4410
// continues one of 4410 samples from 0 without a jump.
std::vector<std::uint8_t> SineBlock(int64_t first, int count, int rate, int channels) {
  std::vector<std::uint8_t> block(std::size_t(count) * std::size_t(channels) * 2);
  for (int i = 0; i < count; ++i) {
    const double t = double(first + i) / rate;
    const auto sample = std::int16_t(std::lround(8000 * std::sin(2 * std::numbers::pi * 440 * t)));
    for (int c = 0; c < channels; ++c) {
      const std::size_t at = (std::size_t(i) * std::size_t(channels) + std::size_t(c)) * 2;
      block[at] = std::uint8_t(sample & 0xFF);
      block[at + 1] = std::uint8_t((sample >> 8) & 0xFF);
    }
  }
  return block;
}

bool EncodeNumberedClip(const Gossamel& g, const EncodeOptions& o, int count, int firstFrame) {
  bool ok = true;
  for (int n = firstFrame; n < firstFrame + count; ++n) {
    const double start = n / o.frameRate;
    if (o.hasAudio) {
      // Both ends are rounded from absolute times, so blocks meet without gap or overlap and no
      // error builds up: at 44100 Hz and 13 fps the first runs from 0 to 3392 and the second from
      // there to 6785, one sample longer.
      const auto from = std::llround(start * o.sampleRate);
      const auto to = std::llround((n + 1) / o.frameRate * o.sampleRate);
      const auto block = SineBlock(from, int(to - from), o.sampleRate, o.channels);
      // The call stands before "&& ok", so samples go on being sent after a failure, which the
      // result still remembers.
      ok = (g.EncodeAudioSample(block.data(), int(block.size()), start) & 0xFF) != 0 && ok;
    }
    const auto frame = testsupport::NumberedFrameI420(o.width, o.height, n);
    ok = (g.EncodeVideoSample(frame.data(), start) & 0xFF) != 0 && ok;
  }
  return ok;
}

}  // namespace gossameltest
