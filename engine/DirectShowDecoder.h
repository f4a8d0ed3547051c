// The decoder over a Brantlowe session: conversions decode without clock through null
// renderers, previews play in real time with the sound kept.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>

#include "brantlowe/Brantlowe.h"
#include "engine/Decoder.h"

// GUI thread only. The sink's video and audio calls come on Brantlowe's streaming threads, never
// at the same time (the session's lock is asked for); its end call comes on the GUI thread from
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

 private:
  // Brantlowe's plain callbacks of this decoder's slot (DirectShowDecoder.cpp).
  friend struct DirectShowDecoderEdge;

  // A new session, holding a slot for the sink set now; false (nothing held) when none is made.
  bool CreateSession();
  // The record both runs start from: the source's record with the lock and the slot's callbacks
  // of what the sink takes.
  DecodeParams BaseParams(std::span<const TVideoFormatCode> formats) const;

  BrantloweHandle Session = nullptr;
  bool Previewing = false;
  // The slot that Brantlowe's callbacks of Session find this decoder by, and the sink they
  // deliver to; both fixed while Session is open.
  int Slot = -1;
  DecoderSink* RunSink = nullptr;
};

// The record a conversion hands Brantlowe, without callbacks: the file, both streams, the frame
// formats it takes in the order wanted. A probe that builds its graph from it learns the format
// a conversion will be given. The path is borrowed.
DecodeParams ConversionDecodeParams(const std::string& path);
