// Header, interleaved packets, trailer, and the file's real fate.
#include "encode/MuxedOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "common/OutputFile.h"
#include "win32/Log.h"

namespace brisklet::encode {
namespace {

// Carries encoded streams into one FFmpeg muxer and tracks what becomes of the file. The calls go
// in order: Create, AddStream for each opened encoder, Open for the header, Encode per frame and
// once with null per stream, then Finish. Encoders run unlocked with a packet of their own, and
// meet only at writeMutex_, where packets enter the shared format context. The size counter
// belongs to the caller and is updated along the way.
constexpr platform::Logger kMuxedOutputLog("Brisklet");

// Uses lstat, so a symbolic link counts as existing even when its target is missing, and Abandon
// then leaves it in place.
bool PathExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Turns an option list into the dictionary FFmpeg consumes; entries left in it were not used.
std::unique_ptr<AVDictionary, AvDictionaryFree> ToDictionary(const OptionList& list) {
  AVDictionary* dictionary = nullptr;
  for (const auto& [name, value] : list) av_dict_set(&dictionary, name.c_str(), value.c_str(), 0);
  return std::unique_ptr<AVDictionary, AvDictionaryFree>(dictionary);
}

// The MPEG program stream muxers size the video decoder's buffer from the encoder's buffer size
// and warn when it is unset (as it is unless a profile sets one), taking 230 KiB: such a stream
// is given the size that makes exactly that buffer, so the file is the same and nothing is due.
constexpr std::int64_t kProgramStreamVideoBufferBits = std::int64_t(230 - 6) * 1024 * 8;

bool IsProgramStreamMuxer(const char* name) {
  for (const char* muxer : {"mpeg", "vob", "dvd", "svcd", "vcd"})
    if (std::strcmp(name, muxer) == 0) return true;
  return false;
}

bool GiveVideoBufferSize(AVStream* stream, const AVCodecContext* encoder) {
  const std::int64_t bits = encoder->rc_buffer_size > 0 ? encoder->rc_buffer_size : kProgramStreamVideoBufferBits;
  std::size_t size = 0;
  AVCPBProperties* properties = av_cpb_properties_alloc(&size);
  if (properties == nullptr) return false;
  properties->buffer_size = bits;
  properties->max_bitrate = encoder->rc_max_rate;
  properties->min_bitrate = encoder->rc_min_rate;
  properties->avg_bitrate = encoder->bit_rate;
  if (av_stream_add_side_data(stream, AV_PKT_DATA_CPB_PROPERTIES, reinterpret_cast<std::uint8_t*>(properties), size) <
      0) {
    // The stream takes ownership of the properties only on success, so they are freed here.
    av_free(properties);
    return false;
  }
  return true;
}

// The first option that nobody took, or null.
const char* UnusedOption(const AVDictionary* dictionary) {
  const AVDictionaryEntry* entry = av_dict_get(dictionary, "", nullptr, AV_DICT_IGNORE_SUFFIX);
  return entry != nullptr ? entry->key : nullptr;
}

}  // namespace

int OpenEncoder(AVCodecContext* context, const OptionList& options) {
  auto dictionary = ToDictionary(options);
  // FFmpeg frees the dictionary it is given and puts one with the unused entries in its place, so
  // the owner lets go before the call and takes the new pointer afterwards, on failure too.
  AVDictionary* raw = dictionary.release();
  const int error = avcodec_open2(context, context->codec, &raw);
  dictionary.reset(raw);
  if (error < 0) return error;
  if (const char* unused = UnusedOption(dictionary.get())) {
    kMuxedOutputLog.printf("the %s encoder has no option \"%s\"", context->codec->name, unused);
    // The encoder is already open at this point; the context remains the caller's to free.
    return AVERROR_OPTION_NOT_FOUND;
  }
  return 0;
}

std::unique_ptr<MuxedOutput> MuxedOutput::Create(const std::string& muxer, const std::string& path,
                                                 std::atomic<std::int64_t>& sizeCounter) {
  AVFormatContext* context = nullptr;
  const int error = avformat_alloc_output_context2(&context, nullptr, muxer.c_str(), path.c_str());
  if (error < 0 || context == nullptr) {
    kMuxedOutputLog.printf("no muxer \"%s\": %s", muxer.c_str(), AvErrorText(error).c_str());
    return nullptr;
  }
  return std::unique_ptr<MuxedOutput>(new MuxedOutput(context, path, sizeCounter));
}

MuxedOutput::MuxedOutput(AVFormatContext* context, std::string path, std::atomic<std::int64_t>& sizeCounter)
    : context_(context), path_(std::move(path)), size_(sizeCounter) {}

MuxedOutput::~MuxedOutput() {
  // Reached with the file open when Finish never ran: it is closed without a trailer and stays on
  // disk. FFmpeg does not close pb when the context is freed, so this comes first.
  if (fileOpen_) CloseOutputFile(&context_->pb);
  avformat_free_context(context_);
}

AVStream* MuxedOutput::AddStream(const AVCodecContext* encoder) {
  // Allocated first, so that running out of memory here leaves no stream without a packet in the
  // context.
  AvPacketPtr packet(av_packet_alloc());
  if (!packet) return nullptr;
  AVStream* stream = avformat_new_stream(context_, nullptr);
  if (stream == nullptr) return nullptr;
  if (avcodec_parameters_from_context(stream->codecpar, encoder) < 0) return nullptr;
  if (encoder->codec_type == AVMEDIA_TYPE_VIDEO && IsProgramStreamMuxer(context_->oformat->name) &&
      !GiveVideoBufferSize(stream, encoder))
    return nullptr;
  // Only a wish: the muxer may choose another time base while writing the header, which is why
  // Write rescales.
  stream->time_base = encoder->time_base;
  // Encode reads this vector without a lock, so it must not grow once encoders run.
  packets_.resize(std::size_t(stream->index) + 1);
  packets_[std::size_t(stream->index)] = std::move(packet);
  return stream;
}

bool MuxedOutput::Open(const SessionOptions& options) {
  if (options.bitexact) context_->flags |= AVFMT_FLAG_BITEXACT;
  for (const auto& [key, value] : options.metadata) av_dict_set(&context_->metadata, key.c_str(), value.c_str(), 0);
  if (!(context_->oformat->flags & AVFMT_NOFILE)) {
    // Must be asked before the file is opened, which creates it; otherwise a failed start could
    // delete a file that was there before.
    const bool existed = PathExists(path_);
    const int error = OpenOutputFile(&context_->pb, path_);
    if (error < 0) {
      kMuxedOutputLog.printf("cannot create \"%s\": %s", path_.c_str(), AvErrorText(error).c_str());
      return false;
    }
    fileOpen_ = true;
    createdFile_ = !existed;
  }
  auto muxerOptions = ToDictionary(options.muxer);
  AVDictionary* raw = muxerOptions.release();
  const int error = avformat_write_header(context_, &raw);
  muxerOptions.reset(raw);
  if (error < 0) {
    kMuxedOutputLog.printf("cannot start the %s file \"%s\": %s", context_->oformat->name, path_.c_str(),
                AvErrorText(error).c_str());
    Abandon();
    return false;
  }
  if (const char* unused = UnusedOption(muxerOptions.get())) {
    kMuxedOutputLog.printf("the %s muxer has no option \"%s\"", context_->oformat->name, unused);
    Abandon();
    return false;
  }
  // Output is buffered, so a write error can show up in pb although the header call succeeded.
  if (context_->pb != nullptr && context_->pb->error < 0) {
    kMuxedOutputLog.printf("cannot write \"%s\": %s", path_.c_str(), AvErrorText(context_->pb->error).c_str());
    Abandon();
    return false;
  }
  UpdateSize();
  return true;
}

void MuxedOutput::Abandon() {
  if (!fileOpen_) return;
  CloseOutputFile(&context_->pb);
  // Keeps the destructor from closing the file again and makes a later Finish return false.
  fileOpen_ = false;
  if (createdFile_ && ::unlink(path_.c_str()) != 0)
    kMuxedOutputLog.printf("cannot remove the unfinished \"%s\": %s", path_.c_str(), std::strerror(errno));
}

bool MuxedOutput::Encode(AVCodecContext* encoder, const AVFrame* frame, AVStream* stream) {
  int error = avcodec_send_frame(encoder, frame);
  // An encoder that was already told the end answers a second null frame with EOF, which is
  // accepted.
  if (error < 0 && !(error == AVERROR_EOF && frame == nullptr)) {
    kMuxedOutputLog.printf("%s encoder refused a frame: %s", encoder->codec->name, AvErrorText(error).c_str());
    return false;
  }
  bool written = true;
  AVPacket* packet = packets_[std::size_t(stream->index)].get();
  while (true) {
    error = avcodec_receive_packet(encoder, packet);
    // EAGAIN means that the encoder needs another frame, EOF that it is drained. Emptying it each
    // time leaves it ready to accept the next frame.
    if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) break;
    if (error < 0) {
      kMuxedOutputLog.printf("%s encoder failed: %s", encoder->codec->name, AvErrorText(error).c_str());
      return false;
    }
    // Write stands first so that it runs even after an earlier failure, and the encoder is still
    // emptied.
    written = Write(packet, stream, encoder->time_base) && written;
  }
  return written;
}

bool MuxedOutput::Write(AVPacket* packet, AVStream* stream, AVRational encoderTimeBase) {
  // For example, timestamp 3 in units of 1/25 s becomes 10800 in a stream that counts 1/90000 s.
  av_packet_rescale_ts(packet, encoderTimeBase, stream->time_base);
  packet->stream_index = stream->index;
  // The interleaver puts the packets in time order whichever stream's thread comes first.
  std::lock_guard lock(writeMutex_);
  const int error = av_interleaved_write_frame(context_, packet);  // takes the packet's data
  UpdateSize();
  if (error < 0) {
    if (!writeFailed_) kMuxedOutputLog.printf("cannot write to \"%s\": %s", path_.c_str(), AvErrorText(error).c_str());
    writeFailed_ = true;  // one line for a full disk, not one per packet
    return false;
  }
  return true;
}

bool MuxedOutput::Finish() {
  // Without its file open, after a failed Open or an earlier Finish, a file muxer has nothing to
  // complete.
  if (!fileOpen_ && !(context_->oformat->flags & AVFMT_NOFILE)) return false;
  bool finished = true;
  // Also writes the packets that the interleaver still holds, so every encoder must be drained
  // before this.
  int error = av_write_trailer(context_);
  if (error < 0) {
    kMuxedOutputLog.printf("cannot finish \"%s\": %s", path_.c_str(), AvErrorText(error).c_str());
    finished = false;
  }
  if (fileOpen_) {
    avio_flush(context_->pb);
    // Only the first failure is logged, but the closing goes on whatever failed.
    if (context_->pb->error < 0 && finished) {
      kMuxedOutputLog.printf("cannot finish \"%s\": %s", path_.c_str(), AvErrorText(context_->pb->error).c_str());
      finished = false;
    }
    // The trailer may have moved back to patch the header: the file's size is what counts now.
    if (const std::int64_t onDisk = avio_size(context_->pb); onDisk > 0) size_.store(onDisk);
    error = CloseOutputFile(&context_->pb);
    fileOpen_ = false;
    if (error < 0 && finished) {
      kMuxedOutputLog.printf("cannot close \"%s\": %s", path_.c_str(), AvErrorText(error).c_str());
      finished = false;
    }
  }
  return finished;
}

void MuxedOutput::UpdateSize() {
  if (context_->pb == nullptr) return;
  const std::int64_t position = avio_tell(context_->pb);
  // The position drops when a muxer seeks back to patch earlier bytes, so the counter only grows
  // here. The separate load and store need one caller at a time: Write holds writeMutex_, and Open
  // runs before the encoders.
  if (position > size_.load()) size_.store(position);
}

}  // namespace brisklet::encode
