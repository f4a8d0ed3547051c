// Temporary file, fsync, rename: the one way the system replaces a file it writes.
#include "win32/AtomicFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "win32/Log.h"
#include "win32/StoredFile.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr Logger kAtomicFileLog("files");

std::mutex& HookMutex() {
  static std::mutex mutex;
  return mutex;
}

AtomicSaveHook& Hook() {
  static AtomicSaveHook hook;
  return hook;
}

bool HookAbandons(AtomicSaveStage stage, const std::string& target) {
  AtomicSaveHook hook;
  {
    std::lock_guard lock(HookMutex());
    hook = Hook();
  }
  return hook && hook(stage, target);
}

// The file that really gets replaced: a link's target, so that saving through a link keeps it.
std::string ResolveTarget(const std::string& path) {
  std::error_code error;
  if (!fs::is_symlink(path, error)) return path;
  fs::path resolved = fs::read_symlink(path, error);
  if (error) return path;
  if (resolved.is_relative()) resolved = fs::path(path).parent_path() / resolved;
  return resolved.lexically_normal().string();
}

bool WriteAll(int fd, const std::string& contents) {
  const char* data = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= size_t(written);
  }
  return true;
}

SaveResult Fail(const std::string& target, const std::string& why) {
  kAtomicFileLog.printf("cannot save %s: %s", target.c_str(), why.c_str());
  return {false, why};
}

}  // namespace

AtomicSaveHook SetAtomicSaveHook(AtomicSaveHook hook) {
  std::lock_guard lock(HookMutex());
  AtomicSaveHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

SaveResult SaveFileAtomically(const std::string& path, const std::string& contents) {
  if (path.empty()) return Fail(path, "no file name");
  const std::string target = ResolveTarget(path);
  const fs::path targetPath(target);
  const std::string folder = targetPath.has_parent_path() ? targetPath.parent_path().string() : ".";
  // A pipe or a device in the file's place (or at the end of its link) is not replaced by one.
  if (const FileRefusal why = NotARegularFile(target); why.Refused()) return Fail(target, why.Said());

  // Hidden and without the target's extension, so a left-over never passes for a real file.
  std::string temp = folder + "/." + targetPath.filename().string() + ".tmp-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return Fail(target, std::string("cannot create a temporary file: ") + std::strerror(errno));

  // Keep the permissions of the file being replaced; new files get the usual 0644.
  struct stat old {};
  mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  ::fchmod(fd, mode);

  auto abandon = [&](const std::string& why) {
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(target, why);
  };
  if (!WriteAll(fd, contents)) return abandon(std::string("write failed: ") + std::strerror(errno));
  if (::fsync(fd) != 0) return abandon(std::string("flush failed: ") + std::strerror(errno));
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return Fail(target, std::string("close failed: ") + std::strerror(errno));
  }
  if (HookAbandons(AtomicSaveStage::TempFileWritten, target)) {
    ::unlink(temp.c_str());
    return Fail(target, "interrupted before the rename");
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const std::string why = std::string("rename failed: ") + std::strerror(errno);
    ::unlink(temp.c_str());
    return Fail(target, why);
  }
  // Make the rename itself durable; a failure here no longer endangers either version.
  if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {true, {}};
}

}  // namespace platform
