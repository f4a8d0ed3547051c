// The binding to the Windows Media encoder library Gossamel, loaded by name from the program folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gossamel/Gossamel.h"
#include "win32/DynamicLibrary.h"

// Every entry point of the library, in the binding's order. All of them must resolve for the
// binding to be used, also the nine the program never calls.
#define WM9_ENTRY_POINTS(X)                                                                                      \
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

// Loads the library and forwards each call unchanged while every entry point is bound; unbound,
// calls with a result answer 0 and the others do nothing. The library keeps one encode inside
// itself, so the binding holds no handle of it and takes no lock: its callers run one encode at
// a time. Names come back in buffers of WMV_NAME_BUFFER_SIZE bytes.
class WM9EncoderDllWarper {
 public:
  static constexpr const char* kLibraryName = "Gossamel.dll";

  // `libraryName` is a Windows name (found in the program folder) or a path.
  explicit WM9EncoderDllWarper(const char* libraryName = kLibraryName);
  ~WM9EncoderDllWarper();
  WM9EncoderDllWarper(const WM9EncoderDllWarper&) = delete;
  WM9EncoderDllWarper& operator=(const WM9EncoderDllWarper&) = delete;

  bool IsLoaded() const { return loaded; }
  // The entry points that did not resolve (empty when the library did not load at all).
  const std::vector<std::string>& MissingEntryPoints() const { return missing; }

  WMV_BOOL Init();
  void Uninit();

  void SetLanguage(int index);
  void SetUseSMPTEStream(WMV_FLAG use);
  int GetAudioCodecCount();
  WMV_BOOL GetAudioCodecName(int codec, char* buffer);
  int GetAudioFormatCount(int codec);
  WMV_BOOL GetAudioFormat(int codec, int format, char* buffer);
  void SetAudioCodecAndFormat(int codec, int format);
  void SetAudioUseUncompressed(WMV_FLAG use);
  void SetAudioBufferWindow(int milliseconds);
  int GetVideoCodecCount();
  WMV_BOOL GetVideoCodecName(int codec, char* buffer);
  void SetVideoCodec(int codec);
  void SetVideoUseUncompressed(WMV_FLAG use);
  void SetVideoUseVBR(WMV_FLAG use);
  void SetVideoVBRMode(int mode);
  void SetVideoBufferWindow(int milliseconds);
  void SetVideoBitrate(int bitsPerSecond);
  void SetVideoQuality(int quality);
  void SetVideoVBRMaxBitrate(int bitsPerSecond);
  void SetVideoVBRMaxBuffer(int milliseconds);
  void SetVideoVBRQuality(int quality);
  void SetVideoWidth(int pixels);
  void SetVideoHeight(int pixels);
  void SetVideoFPS(double framesPerSecond);
  void SetVideoSecsKeyframe(int seconds);
  void SetInputParms(WMV_FLAG hasVideo, WMV_FLAG hasAudio, int width, int height, double framesPerSecond,
                     int frameFormat, int sampleRate, int channels);
  WMV_BOOL BeginEncoding();
  WMV_BOOL EndEncoding();
  WMV_BOOL EncodeVideoSample(const std::uint8_t* frame, double start);
  WMV_BOOL EncodeAudioSample(const std::uint8_t* data, int bytes, double start);
  std::uint32_t GetOutputSize();
  WMV_BOOL SetupDestinationFile(const char* path);
  int GetUseSystemProfileCount();
  WMV_BOOL GetUseSystemProfileName(int index, char* buffer);
  void SetUseSystemProfile(WMV_FLAG use, int index);
  void SetVideoTag(const char* title, const char* author, const char* copyright, const char* comment,
                   const char* rating);

 private:
  HMODULE module = nullptr;
  bool loaded = false;
#define WM9_ENTRY_FIELD(name) decltype(&::WMV_##name) WMV_##name = nullptr;
  WM9_ENTRY_POINTS(WM9_ENTRY_FIELD)
#undef WM9_ENTRY_FIELD
  std::vector<std::string> missing;
};

// What the resource holder does at start-up: a binding to `libraryName` that loaded, bound every
// entry point and initialised; null otherwise (Uninit called after a refused Init), with a log line.
std::unique_ptr<WM9EncoderDllWarper> CreateWM9Encoder(const char* libraryName = WM9EncoderDllWarper::kLibraryName);
