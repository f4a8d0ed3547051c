// The library's one state: the set-up that the setters fill and the encode that is running.
// Not thread-safe by itself: the exports serialise every call but the output size.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "AsfWriter.h"
#include "SetUp.h"

namespace gossamel {

// Holds the settings for the next file and at most one running encode. Callers fill setUp_ through
// the setters, SetInputParms and SetupDestinationFile, then call BeginEncoding, the sample methods
// and EndEncoding. The plan is fixed in BeginEncoding, so a setting changed during an encode
// counts for a later file, except for tags and destination, which EndEncoding clears. A non-null
// writer_ is what marks an encode as running.
class Library {
 public:
  Library();
  ~Library();

  // Only looks up encoders and the muxer and stores nothing, so it can be repeated.
  bool Init();
  void Uninit();

  int GetLanguageCount() const;
  bool GetLanguageName(int index, char* buffer) const;
  void SetLanguage(int index);
  void SetUseSMPTEStream(bool use);

  int GetAudioCodecCount() const;
  bool GetAudioCodecName(int codec, char* buffer) const;
  int GetAudioFormatCount(int codec) const;
  bool GetAudioFormat(int codec, int format, char* buffer) const;
  void SetAudioCodecAndFormat(int codec, int format);
  void SetAudioUseUncompressed(bool use);
  void SetAudioBufferWindow(int milliseconds);

  int GetVideoCodecCount() const;
  bool GetVideoCodecName(int codec, char* buffer) const;
  void SetVideoCodec(int codec);
  bool GetVideoIsVBR(int codec) const;
  void SetVideoUseUncompressed(bool use);
  int GetVideoUncompressedFormatCount() const;
  bool GetVideoUncompressedFormatName(int index, char* buffer) const;
  void SetVideoUncompressedFormat(int index);

  void SetVideoUseVBR(bool use);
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

  bool SaveProfile(const char* path) const;
  void SetInputParms(bool hasVideo, bool hasAudio, int width, int height, double framesPerSecond, int frameFormat,
                     int sampleRate, int channels);
  bool SetupDestinationFile(const char* path);

  bool BeginEncoding();
  bool EndEncoding();
  // Works out the start time itself, from the samples or frames taken so far; the two methods
  // below take it from the caller, in seconds.
  bool EncodeSample(const std::uint8_t* frame, const std::uint8_t* audio, int audioBytes);
  bool EncodeVideoSample(const std::uint8_t* frame, double start);
  bool EncodeAudioSample(const std::uint8_t* data, int bytes, double start);
  // Safe from any thread, also while another call runs.
  std::uint32_t GetOutputSize() const { return outputSize_.load(std::memory_order_relaxed); }

  int GetUseSystemProfileCount() const;
  bool GetUseSystemProfileName(int index, char* buffer) const;
  void SetUseSystemProfile(bool use, int index);

  void SetId3Tag(const char* title, const char* artist, const char* album, const char* year, const char* comment,
                 const char* genre);
  void SetVideoTag(const char* title, const char* author, const char* copyright, const char* comment,
                   const char* rating);

 private:
  void NoteSize();

  SetUp setUp_;
  // Set only by BeginEncoding and reset only by EndEncoding.
  std::unique_ptr<AsfWriter> writer_;
  // Answers an EndEncoding call made when nothing is running.
  bool lastEndResult_ = false;
  // These two limit the log to one line per file for samples of a kind that the file was declared
  // without.
  bool strayAudioLogged_ = false;
  bool strayVideoLogged_ = false;
  // Atomic because GetOutputSize reads it outside the exports' serialisation.
  std::atomic<std::uint32_t> outputSize_{0};
};

}  // namespace gossamel
