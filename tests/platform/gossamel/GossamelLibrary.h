// The real libGossamel.so loaded by its Windows name, with all 47 entry points resolved, and the
// set-up sequence the program's WMV encoder object runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gossamel/Gossamel.h"
#include "win32/DynamicLibrary.h"

namespace gossameltest {

#define GOSSAMEL_ENTRY_POINTS(X)                                                                                  \
  X(Init) X(Uninit) X(GetLanguageCount) X(GetLanguageName) X(SetLanguage) X(SetUseSMPTEStream)                   \
  X(GetAudioCodecCount) X(GetAudioCodecName) X(GetAudioFormatCount) X(GetAudioFormat) X(SetAudioCodecAndFormat) \
  X(SetAudioUseUncompressed) X(SetAudioBufferWindow) X(GetVideoCodecCount) X(GetVideoCodecName) X(SetVideoCodec) \
  X(GetVideoIsVBR) X(SetVideoUseUncompressed) X(GetVideoUncompressedFormatCount)                                 \
  X(GetVideoUncompressedFormatName) X(SetVideoUncompressedFormat) X(SetVideoUseVBR) X(SetVideoVBRMode)          \
  X(SetVideoBufferWindow) X(SetVideoBitrate) X(SetVideoQuality) X(SetVideoVBRMaxBitrate) X(SetVideoVBRMaxBuffer) \
  X(SetVideoVBRQuality) X(SetVideoWidth) X(SetVideoHeight) X(SetVideoFPS) X(SetVideoSecsKeyframe) X(SaveProfile) \
  X(SetInputParms) X(BeginEncoding) X(EndEncoding) X(EncodeSample) X(EncodeVideoSample) X(EncodeAudioSample)     \
  X(GetOutputSize) X(SetupDestinationFile) X(GetUseSystemProfileCount) X(GetUseSystemProfileName)               \
  X(SetUseSystemProfile) X(SetId3Tag) X(SetVideoTag)

struct Gossamel {
#define GOSSAMEL_MEMBER(name) decltype(&::WMV_##name) name = nullptr;
  GOSSAMEL_ENTRY_POINTS(GOSSAMEL_MEMBER)
#undef GOSSAMEL_MEMBER

  HMODULE module = nullptr;
  std::vector<std::string> missing;  // names that did not resolve

  Gossamel();
  ~Gossamel();
  Gossamel(const Gossamel&) = delete;
  Gossamel& operator=(const Gossamel&) = delete;
  bool bound() const { return module && missing.empty(); }

  std::vector<std::string> VideoCodecNames() const;
  std::vector<std::string> AudioCodecNames() const;
  std::vector<std::string> AudioFormats(int codec) const;
  std::vector<std::string> SystemProfileNames() const;
};

// What a WMV profile and a job hand to the set-up sequence.
struct EncodeOptions {
  int version = 1;  // 0: Windows Media Video 7, 1: 8, 2: 9
  bool useVbr = false;
  int vbrQuality = 90;
  int videoBitrate = 400000;
  double frameRate = 10;
  bool useSystemProfile = false;
  std::string systemProfileName;
  std::string audioFormatName = "64 kbps, 44 kHz, stereo CBR";
  int width = 176;  // output size = the frames handed in
  int height = 144;
  bool hasAudio = true;
  int sampleRate = 44100;
  int channels = 2;
  int secondsPerKeyframe = 8;
  std::string destination;
};

// The program's set-up order: options off, audio codec and format by name, video codec by
// version, rate control, frame rate and key frames, system profile by name, size, input, file.
void Configure(const Gossamel& library, const EncodeOptions& options);

// Sends count numbered frames (from firstFrame) at the options' frame rate, each with the sine
// tone block that covers it when audio is on. True when every call was accepted.
bool EncodeNumberedClip(const Gossamel& library, const EncodeOptions& options, int count, int firstFrame = 0);

// Interleaved 16-bit sine tone samples [first, first + count) at rate with channels.
std::vector<std::uint8_t> SineBlock(int64_t first, int count, int rate, int channels);

}  // namespace gossameltest
