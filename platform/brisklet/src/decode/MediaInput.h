// The decoders' input layer: a source file opened through our own reader under libavformat, so
// that read failures are seen for what they are (and can be injected by tests).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "decode/FfmpegHandles.h"
#include "decode/ReadFault.h"

namespace brisklet::decode {

class MediaInput {
 public:
  MediaInput() = default;
  ~MediaInput();
  MediaInput(const MediaInput&) = delete;
  MediaInput& operator=(const MediaInput&) = delete;

  // Opens the file and reads its stream information. False with a reason in error() when the
  // file cannot be read or is not media.
  bool Open(const std::string& path);
  void Close();

  AVFormatContext* format() const { return format_; }
  const std::string& error() const { return error_; }

  // True once a read has failed with an I/O error (not the end of the file).
  bool ReadFailed() const { return readFailed_; }

  // Seconds of the container's start, subtracted from every time handed out; 0 when unknown.
  double StartSeconds() const;

 private:
  static int ReadPacket(void* opaque, std::uint8_t* buffer, int size);
  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);
  int Read(std::uint8_t* buffer, int size);

  int fd_ = -1;
  std::int64_t size_ = 0;
  std::int64_t position_ = 0;
  ReadFault fault_;
  bool readFailed_ = false;
  AVIOContext* io_ = nullptr;
  AVFormatContext* format_ = nullptr;
  std::string error_;
};

}  // namespace brisklet::decode
