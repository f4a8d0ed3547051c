// One encode into one ASF file: the muxer, its video and audio streams and the bytes written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "AudioStream.h"
#include "Ffmpeg.h"
#include "SetUp.h"
#include "VideoStream.h"

namespace gossamel {

class AsfWriter final : private PacketSink {
 public:
  // Creates the file and writes its header; null (logged, no file left behind) on failure.
  static std::unique_ptr<AsfWriter> Open(const Plan& plan, int inputFormat);
  // Without Finish the file is closed as it stands, without its trailer.
  ~AsfWriter() override;
  AsfWriter(const AsfWriter&) = delete;
  AsfWriter& operator=(const AsfWriter&) = delete;

  bool WriteVideo(const std::uint8_t* frame, double start);
  bool WriteAudio(const std::uint8_t* data, int bytes, double start);
  // Drains the encoders, writes the trailer and closes the file; true only when every byte of
  // the file reached it.
  bool Finish();

  int64_t bytesWritten() const { return written_; }
  VideoStream* video() const { return video_.get(); }
  AudioStream* audio() const { return audio_.get(); }

 private:
  AsfWriter() = default;
  bool WritePacket(AVPacket* packet) override;
  void NoteWritten();

  struct MuxerFree {
    void operator()(AVFormatContext* c) const;
  };
  std::unique_ptr<AVFormatContext, MuxerFree> muxer_;
  std::unique_ptr<VideoStream> video_;
  std::unique_ptr<AudioStream> audio_;
  std::string path_;
  bool writeFailed_ = false;
  bool finished_ = false;
  int64_t written_ = 0;
};

}  // namespace gossamel
