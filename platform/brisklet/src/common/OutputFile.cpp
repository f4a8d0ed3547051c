// The muxers' output file over a descriptor of our own.
#include "common/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace brisklet {
namespace {

constexpr int kBufferSize = 64 * 1024;

// The descriptor travels as the context's opaque pointer: nothing else to own or free.
void* AsOpaque(int fd) { return reinterpret_cast<void*>(std::intptr_t(fd)); }
int AsDescriptor(void* opaque) { return int(reinterpret_cast<std::intptr_t>(opaque)); }

int WritePacket(void* opaque, std::uint8_t* data, int size) {
  const int fd = AsDescriptor(opaque);
  int done = 0;
  while (done < size) {
    const ssize_t written = ::write(fd, data + done, std::size_t(size - done));
    if (written < 0) {
      if (errno == EINTR) continue;
      return AVERROR(errno);
    }
    if (written == 0) return AVERROR(EIO);
    done += int(written);
  }
  return done;
}

std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
  const int fd = AsDescriptor(opaque);
  if (whence & AVSEEK_SIZE) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return AVERROR(errno);
    return S_ISREG(info.st_mode) ? info.st_size : AVERROR(ENOSYS);
  }
  const off_t position = ::lseek(fd, off_t(offset), whence & ~AVSEEK_FORCE);
  return position < 0 ? AVERROR(errno) : position;
}

}  // namespace

int OpenOutputFile(AVIOContext** pb, const std::string& path) {
  // Not blocking while it opens: a named pipe without a reader fails instead of waiting for one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return AVERROR(errno);
  auto fail = [fd](int error) {
    ::close(fd);
    return AVERROR(error);
  };
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(errno);
  // Emptied only once it is known to be a regular file: a device or a pipe keeps what it is.
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail(errno);
  if (S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) return fail(errno);

  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferSize));
  if (buffer == nullptr) return fail(ENOMEM);
  AVIOContext* context = avio_alloc_context(buffer, kBufferSize, 1, AsOpaque(fd), nullptr, WritePacket, Seek);
  if (context == nullptr) {
    av_free(buffer);
    return fail(ENOMEM);
  }
  *pb = context;
  return 0;
}

int CloseOutputFile(AVIOContext** pb) {
  if (pb == nullptr || *pb == nullptr) return 0;
  AVIOContext* context = *pb;
  avio_flush(context);
  int error = context->error;
  if (::close(AsDescriptor(context->opaque)) != 0 && error >= 0) error = AVERROR(errno);
  av_freep(&context->buffer);
  avio_context_free(pb);
  return error < 0 ? error : 0;
}

}  // namespace brisklet
