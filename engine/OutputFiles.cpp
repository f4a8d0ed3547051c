// The names a conversion writes under, the making of its file and the rename that finishes it.
#include "engine/OutputFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "vcl/SysUtils.h"
#include "win32/Log.h"

namespace {

// Builds and recognises the output names, creates the file under a name nobody holds, and moves it
// by renaming. TemporaryOutputPath writes the format that TemporaryOutputWriter reads back, both
// around the same mark, so the two must change together. MoveOutputIntoPlace steps past names that
// are taken, guided by the errno its rename helper leaves, while ReplaceOutput overwrites a
// regular file. TMadeOutputFile remembers the device and inode of what it created, and its checks
// hold only between a successful Create and Close.
constexpr platform::Logger kOutputFilesLog("engine");
constexpr char kTemporaryMark[] = ".converting-";

// Renames unless `to` exists; errno EEXIST when it does.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // These two errors mean that the flag or the call is not supported. Anything else, EEXIST
  // included, is final and stays in errno for the caller.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a hard link refuses an existing name just as well.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  // Nor links: the last resort looks first, and may lose a race with another writer.
  if (::access(to.c_str(), F_OK) == 0) {
    // access() succeeded and so set no error; MoveOutputIntoPlace needs EEXIST to go on to the
    // next name.
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::string TemporaryOutputPath(const std::string& target, pid_t writer, unsigned attempt) {
  const std::string name = ExtractFileName(target);
  const std::string extension = ExtractFileExt(name);
  const std::string stem = name.substr(0, name.size() - extension.size());
  const std::string again = attempt > 0 ? "-" + std::to_string(attempt) : std::string();
  // For "/v/clip.mp4" and writer 42 this gives "/v/.clip.converting-42.mp4", and for attempt 2
  // "/v/.clip.converting-42-2.mp4".
  return ExtractFilePath(target) + "." + stem + kTemporaryMark + std::to_string(writer) + again + extension;
}

std::string PartialOutputPath(const std::string& target) {
  // The extension is taken from the name alone, so a dot in a folder's name is not mistaken for
  // one.
  const std::string extension = ExtractFileExt(ExtractFileName(target));
  return target.substr(0, target.size() - extension.size()) + ".partial" + extension;
}

pid_t TemporaryOutputWriter(const std::string& fileName) {
  if (fileName.size() < 2 || fileName.front() != '.') return 0;
  // The last mark counts, since the stem may contain the same text.
  const size_t mark = fileName.rfind(kTemporaryMark);
  if (mark == std::string::npos || mark == 0) return 0;
  size_t digits = mark + std::strlen(kTemporaryMark);
  const size_t first = digits;
  long long pid = 0;
  // Stopping at the limit keeps a long run of digits from overflowing; the test below then rejects
  // the number.
  while (digits < fileName.size() && fileName[digits] >= '0' && fileName[digits] <= '9' && pid < 1000000000LL)
    pid = pid * 10 + (fileName[digits++] - '0');
  if (digits == first || pid <= 0 || pid >= 1000000000LL) return 0;
  // A later attempt's "-<n>".
  if (digits < fileName.size() && fileName[digits] == '-') {
    const size_t attempt = ++digits;
    while (digits < fileName.size() && fileName[digits] >= '0' && fileName[digits] <= '9' && digits - attempt < 9)
      ++digits;
    if (digits == attempt) return 0;
  }
  // The digits end the name or come before its extension.
  if (digits != fileName.size() && (fileName[digits] != '.' || fileName.find('.', digits + 1) != std::string::npos))
    return 0;
  // ".clip.converting-42-2.mp4" gives 42, while ".clip.converting-42.tar.gz" gave 0 above for its
  // second dot.
  return pid_t(pid);
}

bool MoveOutputIntoPlace(const std::string& from, std::string& to) {
  const std::string extension = ExtractFileExt(ExtractFileName(to));
  const std::string stem = to.substr(0, to.size() - extension.size());
  std::string candidate = to;
  // The first try is `to` itself, then "_1" up to "_9998".
  for (unsigned n = 1; n < 10000; ++n) {
    if (RenameWithoutReplacing(from, candidate)) {
      if (candidate != to) kOutputFilesLog.printf("%s exists: the output is %s", to.c_str(), candidate.c_str());
      to = candidate;
      return true;
    }
    // Only a taken name is worth another try.
    if (errno != EEXIST) break;
    // Built from the first stem, so suffixes do not pile up: "clip_2", not "clip_1_2".
    candidate = stem + "_" + std::to_string(n) + extension;
  }
  kOutputFilesLog.printf("%s could not be renamed to %s: %s", from.c_str(), candidate.c_str(), std::strerror(errno));
  return false;
}

std::string FolderFault(const std::error_code& error) {
  if (error == std::errc::file_exists || error == std::errc::not_a_directory) return "a file is in the way";
  return error.message();
}

bool ReplaceOutput(const std::string& from, const std::string& to) {
  struct stat there {};
  // Goes on only for a regular file or a free name. lstat does not follow links, so a link is
  // refused like a folder, without a log line.
  if (::lstat(to.c_str(), &there) == 0 ? !S_ISREG(there.st_mode) : errno != ENOENT) return false;
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  kOutputFilesLog.printf("%s could not be renamed to %s: %s", from.c_str(), to.c_str(), std::strerror(errno));
  return false;
}

int TMadeOutputFile::Create(const std::string& path) {
  Close();
  // O_EXCL refuses any name that exists, a link to nothing included; O_NOFOLLOW says so twice.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return errno;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // Saved first, because close and unlink may overwrite errno.
    const int error = errno;
    ::close(fd);
    ::unlink(path.c_str());
    return error;
  }
  // Set only once everything has succeeded, so an open `fd_` means that the device and inode are
  // valid.
  fd_ = fd;
  device_ = info.st_dev;
  inode_ = info.st_ino;
  return 0;
}

bool TMadeOutputFile::IsAt(const std::string& path) const {
  struct stat there {};
  return fd_ >= 0 && !path.empty() && ::lstat(path.c_str(), &there) == 0 && S_ISREG(there.st_mode) &&
         there.st_dev == device_ && there.st_ino == inode_;
}

bool TMadeOutputFile::RemoveAt(const std::string& path) const {
  // Must come before Close, after which IsAt is false and nothing is removed.
  return IsAt(path) && ::unlink(path.c_str()) == 0;
}

void TMadeOutputFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Makes a second Close, or the destructor after one, do nothing. The file itself stays on disk.
  fd_ = -1;
}
