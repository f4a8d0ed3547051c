// Source files read through our own reader, with the test hook for unreadable and damaged bytes.
#include "decode/MediaInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>

namespace brisklet::decode {
namespace {

// Feeds libavformat from one regular file through callbacks that use pread at a position kept in
// the object. Open builds the descriptor, the I/O context and the format context in that order,
// then reads the stream information; Close takes them down in reverse. The callbacks hold the
// object's address, so it must not move while open. An I/O error is remembered until Close, which
// lets Open tell it from a file that is not media. Tests set a shared fault under a mutex.
std::mutex faultMutex;
ReadFault currentFault;

ReadFault CurrentFault() {
  std::lock_guard lock(faultMutex);
  return currentFault;
}

// Demuxers that accept files which are not media, and why they are refused.
struct RefusedDemuxer {
  std::string_view name;
  std::string_view reason;
};
constexpr RefusedDemuxer kRefusedDemuxers[] = {
    {"tty", "plain text, not media"},
};

constexpr int kBufferSize = 64 * 1024;

}  // namespace
}  // namespace brisklet::decode

namespace brisklet::testing {

void SetReadFault(const ReadFault& fault) {
  std::lock_guard lock(decode::faultMutex);
  decode::currentFault = fault;
}

void ClearReadFault() { SetReadFault(ReadFault{}); }

}  // namespace brisklet::testing

namespace brisklet::decode {

MediaInput::~MediaInput() { Close(); }

bool MediaInput::Open(const std::string& path) {
  Close();
  if (path.empty()) {
    error_ = "no source file given";
    return false;
  }
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = std::string("cannot open the file: ") + std::strerror(errno);
    return false;
  }
  struct stat status {};
  // Only regular files pass, because Read and Seek rely on a known size and on pread, which pipes
  // do not support.
  if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
    error_ = "not a regular file";
    Close();
    return false;
  }
  size_ = status.st_size;
  position_ = 0;
  // Copied once per Open, so a fault set or cleared later does not touch an input already open,
  // and Read needs no lock.
  fault_ = CurrentFault();

  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferSize));
  if (buffer) io_ = avio_alloc_context(buffer, kBufferSize, 0, this, &MediaInput::ReadPacket, nullptr, &MediaInput::Seek);
  if (!io_) {
    // Without a context the buffer still belongs to us; av_free accepts null when its own
    // allocation was what failed.
    av_free(buffer);
    error_ = "out of memory";
    Close();
    return false;
  }
  format_ = avformat_alloc_context();
  if (!format_) {
    error_ = "out of memory";
    Close();
    return false;
  }
  format_->pb = io_;
  // Tells libavformat that the I/O context is the caller's, so closing the format leaves io_ for
  // Close to free.
  format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  // The path is passed only as a hint for the file-name extension; our reader does the reading.
  int result = avformat_open_input(&format_, path.c_str(), nullptr, nullptr);
  if (result < 0) {
    format_ = nullptr;  // freed by avformat_open_input
    // readFailed_ has to be looked at before Close, which clears it; error_ survives Close.
    error_ = readFailed_ ? "read error" : "not a readable media file (" + AvErrorText(result) + ")";
    Close();
    return false;
  }
  for (const RefusedDemuxer& refused : kRefusedDemuxers) {
    if (format_->iformat && refused.name == format_->iformat->name) {
      error_ = std::string(refused.reason);
      Close();
      return false;
    }
  }
  result = avformat_find_stream_info(format_, nullptr);
  // Stream analysis can succeed on partial data, so a remembered read error refuses the file even
  // then.
  if (result < 0 || readFailed_) {
    error_ = readFailed_ ? "read error" : "cannot read the stream information (" + AvErrorText(result) + ")";
    Close();
    return false;
  }
  error_.clear();
  return true;
}

void MediaInput::Close() {
  // The format goes first, as it may still use io_ while closing.
  if (format_) avformat_close_input(&format_);
  if (io_) {
    av_freep(&io_->buffer);  // avio may have replaced the buffer we gave it
    avio_context_free(&io_);
  }
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  readFailed_ = false;
}

double MediaInput::StartSeconds() const {
  if (!format_ || format_->start_time == AV_NOPTS_VALUE) return 0.0;
  // start_time counts microseconds: 1400000 gives 1.4 seconds.
  return double(format_->start_time) / AV_TIME_BASE;
}

int MediaInput::ReadPacket(void* opaque, std::uint8_t* buffer, int size) {
  return static_cast<MediaInput*>(opaque)->Read(buffer, size);
}

std::int64_t MediaInput::Seek(void* opaque, std::int64_t offset, int whence) {
  auto* input = static_cast<MediaInput*>(opaque);
  std::int64_t target;
  switch (whence & ~AVSEEK_FORCE) {
    // A question about the size only; the position stays put.
    case AVSEEK_SIZE: return input->size_;
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = input->position_ + offset; break;
    case SEEK_END: target = input->size_ + offset; break;
    default: return AVERROR(EINVAL);
  }
  if (target < 0) return AVERROR(EINVAL);
  // A target past the end is accepted; the next Read then reports the end of the file.
  input->position_ = target;
  return target;
}

int MediaInput::Read(std::uint8_t* buffer, int size) {
  if (position_ >= size_ || size <= 0) return AVERROR_EOF;
  std::int64_t wanted = std::min<std::int64_t>(size, size_ - position_);
  // With 1000 to 2000 unreadable, a read of 500 at 800 is cut to 200 bytes, and the next one, at
  // 1000, fails. The end is exclusive, so reading at 2000 works.
  if (fault_.unreadableFrom >= 0 && position_ < fault_.unreadableTo && position_ + wanted > fault_.unreadableFrom) {
    if (position_ >= fault_.unreadableFrom) {
      readFailed_ = true;
      return AVERROR(EIO);
    }
    wanted = fault_.unreadableFrom - position_;  // hand out what lies before the bad bytes
  }
  ssize_t count;
  do {
    count = ::pread(fd_, buffer, size_t(wanted), position_);
  } while (count < 0 && errno == EINTR);
  if (count < 0) {
    readFailed_ = true;
    return AVERROR(errno);
  }
  // Reached when the file has become shorter since Open took its size.
  if (count == 0) return AVERROR_EOF;
  if (fault_.damagedFrom >= 0) {
    // Only the overlap is inverted: 50 bytes read at 100 with damage from 120 to 130 change
    // buffer[20] to buffer[29]. Without an overlap the loop does not run.
    const std::int64_t from = std::max(position_, fault_.damagedFrom);
    const std::int64_t to = std::min(position_ + count, fault_.damagedTo);
    for (std::int64_t at = from; at < to; ++at) buffer[at - position_] ^= 0xFF;
  }
  position_ += count;
  return int(count);
}

}  // namespace brisklet::decode
