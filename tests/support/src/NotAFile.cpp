// Named pipes, device links, huge sparse files, folders and sockets made for tests.
#include "testsupport/NotAFile.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace testsupport {

namespace {

// Creates filesystem entries that are not ordinary readable files, so tests can check how they are
// refused. Two tables pair a description and a maker function with message text, and the public
// functions hand them out as spans over static arrays. Each maker takes the path to create and
// returns whether it succeeded.
bool MakePipe(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

bool MakeZeroLink(const std::string& path) { return ::symlink("/dev/zero", path.c_str()) == 0; }

bool MakeHuge(const std::string& path) {
  // Sparse: it takes no room on disk, and reads as zeros.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The cast comes before the shift because 8 << 30 does not fit in a 32-bit int; the size is
  // 8589934592 bytes.
  const bool made = ::ftruncate(fd, off_t(8) << 30) == 0;
  ::close(fd);
  return made;
}

bool MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0; }

bool MakeSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Equal length is refused too, since the terminating zero needs a place.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // Bound and closed: the entry stays, and nobody listens on it.
  const bool made = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return made;
}

bool MakePipeLink(const std::string& path) {
  // The link target is a bare file name, which resolves against the link's own folder: "dir/x"
  // points to "x.pipe" beside it.
  return MakePipe(path + ".pipe") && ::symlink((std::filesystem::path(path).filename().string() + ".pipe").c_str(), path.c_str()) == 0;
}

const NotAFile kNotAFiles[] = {
    {"a named pipe", MakePipe, "is a named pipe, not a regular file"},
    {"a link to /dev/zero", MakeZeroLink, "is a device, not a regular file"},
    {"a sparse 8 GB file", MakeHuge, "is larger than the "},
};

const NotAFile kOtherNotAFiles[] = {
    {"a folder", MakeFolder, "is a folder"},
    {"a local socket", MakeSocket, "is a socket, not a regular file"},
    {"a link to a named pipe", MakePipeLink, "is a named pipe, not a regular file"},
};

}  // namespace

std::span<const NotAFile> NotAFiles() { return kNotAFiles; }
std::span<const NotAFile> OtherNotAFiles() { return kOtherNotAFiles; }

// Uses lstat, so a link to a pipe gives false.
bool IsNamedPipe(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

}  // namespace testsupport
