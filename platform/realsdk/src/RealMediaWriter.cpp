// RealMedia files through FFmpeg's muxer.
#include "RealMediaWriter.h"

#include "common/OutputFile.h"
#include "win32/Log.h"

namespace realsdk::standin {
namespace {

// Muxes packets that are already encoded into a RealMedia file. Create only allocates the muxer
// context; addStream then has to run for each encoder before begin, which creates the file and
// writes the header from those streams. After that write accepts packets, and finish writes the
// trailer and closes. Errors up to begin go back as text, later ones to the log.
constexpr platform::Logger kRealMediaWriterLog("realsdk");

}  // namespace

std::unique_ptr<RealMediaWriter> RealMediaWriter::Create(const std::string& filename, std::string* error) {
  std::unique_ptr<RealMediaWriter> writer(new RealMediaWriter);
  writer->filename_ = filename;
  if (avformat_alloc_output_context2(&writer->format_, nullptr, "rm", filename.c_str()) < 0 || !writer->format_) {
    *error = "no RealMedia muxer";
    return nullptr;
  }
  return writer;
}

RealMediaWriter::~RealMediaWriter() {
  if (format_ && open_) brisklet::CloseOutputFile(&format_->pb);
  avformat_free_context(format_);
}

bool RealMediaWriter::needsGlobalHeader() const { return format_->oformat->flags & AVFMT_GLOBALHEADER; }

int RealMediaWriter::addStream(const AVCodecContext* encoder) {
  AVStream* stream = avformat_new_stream(format_, nullptr);
  if (!stream || avcodec_parameters_from_context(stream->codecpar, encoder) < 0) return -1;
  stream->time_base = encoder->time_base;
  return stream->index;
}

bool RealMediaWriter::begin(const Metadata& metadata, std::string* error) {
  av_dict_set(&format_->metadata, "title", metadata.title.c_str(), 0);
  av_dict_set(&format_->metadata, "author", metadata.author.c_str(), 0);
  av_dict_set(&format_->metadata, "copyright", metadata.copyright.c_str(), 0);
  av_dict_set(&format_->metadata, "comment", metadata.description.c_str(), 0);
  if (!metadata.keywords.empty()) kRealMediaWriterLog("RealMedia files have no place for keywords: they are not written");
  if (int result = brisklet::OpenOutputFile(&format_->pb, filename_); result < 0) {
    *error = "cannot create " + filename_ + ": " + FfmpegError(result);
    return false;
  }
  // Set before the header is tried, so that the destructor still closes the file when the header
  // fails.
  open_ = true;
  // A refused write shows at the packet that met it, not a buffer or an interleaving window later.
  format_->flush_packets = 1;
  format_->max_interleave_delta = AV_TIME_BASE;
  if (int result = avformat_write_header(format_, nullptr); result < 0) {
    *error = "cannot write the RealMedia header: " + FfmpegError(result);
    return false;
  }
  return true;
}

bool RealMediaWriter::write(AVPacket* packet, AVRational timeBase, int stream) {
  // Also turns away the -1 that a failed addStream answers.
  if (stream < 0 || unsigned(stream) >= format_->nb_streams) return false;
  packet->stream_index = stream;
  // The stream's time base is read here, not remembered from addStream, because writing the header
  // may change it. From 1/25 to 1/1000, for example, a timestamp of 3 becomes 120.
  av_packet_rescale_ts(packet, timeBase, format_->streams[stream]->time_base);
  const int size = packet->size;  // the write takes the packet
  // The muxer context is shared by the calling threads, while the rescaling above touches only the
  // caller's own packet.
  std::lock_guard lock(writeMutex_);
  if (int result = av_interleaved_write_frame(format_, packet); result < 0) {
    if (size > kLargestPacket)
      kRealMediaWriterLog.printf("cannot write to %s: a coded picture of %d bytes is larger than a RealMedia packet holds; a "
                  "smaller frame size or a lower bit rate fits",
                  filename_.c_str(), size);
    else
      kRealMediaWriterLog.printf("cannot write to %s: %s", filename_.c_str(), FfmpegError(result).c_str());
    return false;
  }
  return true;
}

bool RealMediaWriter::finish() {
  if (finished_) return true;
  // Set before the work, so that the trailer is written at most once.
  finished_ = true;
  const int trailer = av_write_trailer(format_);
  // The file is closed even when the trailer failed; the log then names the trailer's error, being
  // the earlier one.
  const int closed = brisklet::CloseOutputFile(&format_->pb);
  open_ = false;
  if (trailer < 0 || closed < 0) {
    kRealMediaWriterLog.printf("cannot finish %s: %s", filename_.c_str(), FfmpegError(trailer < 0 ? trailer : closed).c_str());
    return false;
  }
  return true;
}

}  // namespace realsdk::standin
