// The decoder over a Brantlowe session: conversions decode without clock through null
// renderers, previews play in real time with the sound kept.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>

#include "brantlowe/Brantlowe.h"
#include "engine/Decoder.h"

// GUI thread only. The video and audio callbacks come on Brantlowe's streaming threads, never at
// the same time (the session's lock is asked for); the end callback comes on the GUI thread from
// its message processing, when the session stopped by itself.
class DirectShowDecoder : public DecoderBase {
 public:
  explicit DirectShowDecoder(std::string sourcePath);
  ~DirectShowDecoder() override;

  // Frees the session: its graph stops and no callback runs afterwards (the end callback neither).
  void CloseSession();

  bool SetVideoStream(std::int32_t index) override;
  bool SetAudioStream(std::int32_t index) override;
  bool StartDecode() override;
  bool Pause() override;
  // Frees a running or paused session; a session that ended by itself stays for the destructor.
  bool Stop() override;
  bool StartPreview(void* window) override;
  bool GetPosition(double& seconds) override;
  bool SetPosition(double seconds) override;
  TDecoderState GetState() override;

  // The start callback given to Brantlowe: the session's record, as SourceFormatInfo, to the
  // format callback of ActiveDirectShowDecoder.
  static void OnFormatThunk(DecodeMediaInfo* info);

 private:
  // Brantlowe's sample and stop callbacks, forwarded to ActiveDirectShowDecoder's callbacks.
  static bool OnVideoThunk(double start, double stop, std::uint8_t* data, std::int32_t length);
  static bool OnAudioThunk(double start, double stop, std::uint8_t* data, std::int32_t length);
  static void OnStopThunk();
  // The record both runs start from: the source's record with the lock and the callbacks.
  DecodeParams BaseParams(std::span<const TVideoFormatCode> formats) const;

  BrantloweHandle Session = nullptr;
  bool Previewing = false;
};

// The record a conversion hands Brantlowe, without callbacks: the file, both streams, the frame
// formats it takes in the order wanted. A probe that builds its graph from it learns the format
// a conversion will be given. The path is borrowed.
DecodeParams ConversionDecodeParams(const std::string& path);

// The decoder whose callbacks the thunks serve; set by StartDecode and StartPreview before the
// session's parameters are passed, cleared when that decoder is deleted. One DirectShow decoder
// delivers at a time.
extern std::atomic<DirectShowDecoder*> ActiveDirectShowDecoder;
