// One encode into one ASF file: the muxer, its video and audio streams and the bytes written.
// Pictures are encoded on a thread of the writer's own behind a short queue, so that copying
// the next frame and encoding sound go on meanwhile; the muxer interleaves what both write by
// time, so the file does not depend on which comes first.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "AudioStream.h"
#include "Ffmpeg.h"
#include "common/PictureWorker.h"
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

  // False once anything has failed, the picture encoder included; from then on nothing more is
  // encoded. One caller at a time.
  bool WriteVideo(const std::uint8_t* frame, double start);
  bool WriteAudio(const std::uint8_t* data, int bytes, double start);
  // Drains the encoders, writes the trailer and closes the file; true only when every byte of
  // the file reached it.
  bool Finish();

  int64_t bytesWritten() const { return written_.load(std::memory_order_relaxed); }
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
  std::mutex writeMutex_;  // the muxer, for the picture thread and the caller
  std::atomic<bool> writeFailed_{false};
  bool finished_ = false;
  std::atomic<int64_t> written_{0};
  std::unique_ptr<brisklet::PictureWorker> pictures_;  // with a video stream
};

}  // namespace gossamel
