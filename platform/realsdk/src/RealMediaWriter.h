// The RealMedia container around the encoded streams, with the job's metadata.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "EncodePlan.h"
#include "FfmpegTypes.h"

namespace realsdk::standin {

class RealMediaWriter {
 public:
  // FFmpeg's RealMedia muxer writes a coded picture as one packet, with a 16-bit length.
  static constexpr int kLargestPacket = 0xFFFF;

  static std::unique_ptr<RealMediaWriter> Create(const std::string& filename, std::string* error);
  ~RealMediaWriter();  // closes the file; without finish() it lacks its index
  RealMediaWriter(const RealMediaWriter&) = delete;
  RealMediaWriter& operator=(const RealMediaWriter&) = delete;

  // Whether encoders must put their headers in extradata.
  bool needsGlobalHeader() const;
  // A stream for an opened encoder; its index.
  int addStream(const AVCodecContext* encoder);
  bool begin(const Metadata& metadata, std::string* error);
  // From the picture thread and the caller's at once: the muxer interleaves the packets by time,
  // whichever comes first.
  bool write(AVPacket* packet, AVRational timeBase, int stream);
  bool finish();

 private:
  RealMediaWriter() = default;

  std::string filename_;
  AVFormatContext* format_ = nullptr;
  std::mutex writeMutex_;
  bool open_ = false;
  bool finished_ = false;
};

}  // namespace realsdk::standin
