// Opening and reading stored files: regular files of a sane size only, and never a waiting open.
#include "win32/StoredFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// Why an entry found by stat or fstat is refused; nothing when it may be opened or read.
FileRefusal Refusal(const struct stat& info, std::uint64_t maxBytes) {
  if (const FileKind kind = FileKindOf(info.st_mode); kind != FileKind::Regular) return FileRefusal::OfKind(kind);
  if (std::uint64_t(info.st_size) > maxBytes) return FileRefusal::OfSize(maxBytes);
  return {};
}

}  // namespace

FileKind FileKindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISFIFO(mode)) return FileKind::NamedPipe;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
  if (S_ISSOCK(mode)) return FileKind::Socket;
  if (S_ISLNK(mode)) return FileKind::SymbolicLink;
  return FileKind::Other;
}

std::string FileRefusal::Text() const {
  switch (whose_) {
    case Whose::Nobody:
      return {};
    case Whose::System:
      return std::strerror(error_);
    case Whose::Size:
      if (limit_ % (std::uint64_t(1) << 20) == 0)
        return "is larger than the " + std::to_string(limit_ >> 20) + " MB accepted";
      return "is larger than the " + std::to_string(limit_) + " bytes accepted";
    case Whose::Kind:
      break;
  }
  switch (kind_) {
    case FileKind::Folder:
      return "is a folder";
    case FileKind::NamedPipe:
      return "is a named pipe, not a regular file";
    case FileKind::Device:
      return "is a device, not a regular file";
    case FileKind::Socket:
      return "is a socket, not a regular file";
    case FileKind::SymbolicLink:
      return "is a symbolic link, not a regular file";
    case FileKind::Regular:
    case FileKind::Other:
      break;
  }
  return "is not a regular file";
}

std::string FileRefusal::Said(const std::string& subject) const {
  if (!Refused()) return {};
  return subject + (OfTheFile() ? " " : " cannot be read: ") + Text();
}

std::string FileRefusal::Sentence() const { return OfTheFile() ? "It " + Text() : Text(); }

StoredFile::StoredFile(StoredFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(other.state_),
      why_(std::move(other.why_)),
      size_(other.size_),
      maxBytes_(other.maxBytes_) {}

StoredFile& StoredFile::operator=(StoredFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    state_ = other.state_;
    why_ = std::move(other.why_);
    size_ = other.size_;
    maxBytes_ = other.maxBytes_;
  }
  return *this;
}

StoredFile::~StoredFile() {
  if (fd_ >= 0) ::close(fd_);
}

int StoredFile::Release() { return std::exchange(fd_, -1); }

template <class Buffer>
bool StoredFile::ReadInto(Buffer& contents) {
  if (fd_ < 0) return false;
  const std::size_t start = contents.size();
  // Room for the whole file at once: growing by chunks would copy a large file several times over.
  if (size_ <= maxBytes_) contents.reserve(start + std::size_t(size_));
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) why_ = FileRefusal::OfSystem(errno);
    // A file that grows while it is read is held to the same limit as one found large.
    else if (contents.size() - start + std::size_t(got) > maxBytes_) why_ = FileRefusal::OfSize(maxBytes_);
    if (got < 0 || why_.Refused()) {
      contents.resize(start);
      return false;
    }
    if (got == 0) return true;
    contents.insert(contents.end(), buffer, buffer + got);
  }
}

bool StoredFile::ReadToEnd(std::string& contents) { return ReadInto(contents); }
bool StoredFile::ReadToEnd(std::vector<std::uint8_t>& contents) { return ReadInto(contents); }

StoredFile OpenStoredFile(const std::string& path, int flags, std::uint64_t maxBytes) {
  StoredFile file;
  file.maxBytes_ = maxBytes;
  const bool follow = (flags & O_NOFOLLOW) == 0;
  const auto refuse = [&file](FileRefusal why) {
    if (file.fd_ >= 0) ::close(std::exchange(file.fd_, -1));
    file.state_ = StoredFileState::Refused;
    file.why_ = why;
    return std::move(file);
  };
  // A look before the open, so that a device is never opened at all (an open may act on it).
  struct stat info {};
  if ((follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0) {
    if (errno != ENOENT) return refuse(FileRefusal::OfSystem(errno));
    if ((flags & O_CREAT) == 0) {
      file.why_ = FileRefusal::OfSystem(ENOENT);
      return file;
    }
  } else if (const FileRefusal why = Refusal(info, maxBytes); why.Refused()) {
    return refuse(why);
  }
  // Without waiting: what took the file's place since the look may be a pipe without a writer.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT) {
      file.why_ = FileRefusal::OfSystem(error);
      return file;
    }
    if (error == ELOOP && !follow) return refuse(FileRefusal::OfKind(FileKind::SymbolicLink));
    return refuse(FileRefusal::OfSystem(error));
  }
  file.fd_ = fd;
  // What is open is what counts: the look above may have seen another file.
  if (::fstat(fd, &info) != 0) return refuse(FileRefusal::OfSystem(errno));
  if (const FileRefusal why = Refusal(info, maxBytes); why.Refused()) return refuse(why);
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) return refuse(FileRefusal::OfSystem(errno));
  file.state_ = StoredFileState::Opened;
  file.size_ = std::uint64_t(info.st_size);
  return file;
}

StoredFileText ReadStoredFile(const std::string& path, std::uint64_t maxBytes) {
  StoredFileText result;
  StoredFile file = OpenStoredFile(path, O_RDONLY, maxBytes);
  result.state = file.State();
  if (file.IsOpen() && !file.ReadToEnd(result.text)) {
    result.state = StoredFileState::Refused;
    result.text.clear();
  }
  result.why = file.Why();
  return result;
}

FileRefusal NotARegularFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  if (const FileKind kind = FileKindOf(info.st_mode); kind != FileKind::Regular) return FileRefusal::OfKind(kind);
  return {};
}

}  // namespace platform
