// The output file of a session: the muxer, its streams, the file on disk and its size. Encoders
// hand their frames here; every packet is interleaved into the file. Each stream's encoder may
// run on a thread of its own: Encode may be called for different streams at the same time.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/AvHandles.h"
#include "encode/SessionOptions.h"

namespace brisklet::encode {

// Opens an encoder allocated for its codec with the options routed to it; an option it did not
// take fails the opening (logged). Returns FFmpeg's error code.
int OpenEncoder(AVCodecContext* context, const OptionList& options);

class MuxedOutput {
 public:
  // Null, with the reason logged, when FFmpeg has no such muxer. The bytes written so far are
  // kept in sizeCounter, which the caller owns and may read from any thread.
  static std::unique_ptr<MuxedOutput> Create(const std::string& muxer, const std::string& path,
                                             std::atomic<std::int64_t>& sizeCounter);
  ~MuxedOutput();
  MuxedOutput(const MuxedOutput&) = delete;
  MuxedOutput& operator=(const MuxedOutput&) = delete;

  const AVOutputFormat* format() const { return context_->oformat; }
  bool needsGlobalHeaders() const { return (context_->oformat->flags & AVFMT_GLOBALHEADER) != 0; }

  // A stream carrying what an opened encoder writes; null when it cannot be added. Before Open.
  AVStream* AddStream(const AVCodecContext* encoder);

  // Creates the file and writes the header with the tags and muxer options. On failure the file
  // that this call created is removed again.
  bool Open(const SessionOptions& options);

  // Sends one frame (null: the end) to an encoder and writes every packet it gives. One caller
  // at a time per stream.
  bool Encode(AVCodecContext* encoder, const AVFrame* frame, AVStream* stream);

  // Writes the trailer and closes the file; false when anything of that failed. After every
  // Encode has returned.
  bool Finish();

 private:
  MuxedOutput(AVFormatContext* context, std::string path, std::atomic<std::int64_t>& sizeCounter);
  bool Write(AVPacket* packet, AVStream* stream, AVRational encoderTimeBase);
  void Abandon();  // closes the file without a trailer and removes it when this session created it
  void UpdateSize();

  AVFormatContext* context_;
  std::string path_;
  bool fileOpen_ = false;
  bool createdFile_ = false;
  std::vector<AvPacketPtr> packets_;  // each stream's, by its index
  std::mutex writeMutex_;  // the streams' encoders write packets from their own threads
  bool writeFailed_ = false;  // guarded by writeMutex_ while encoders run
  std::atomic<std::int64_t>& size_;
};

}  // namespace brisklet::encode
