// Files and folders that refuse to be read or written, for tests that also run as root: root's
// override of permission bits is a capability of the thread, which a test can lay down for a while.
#pragma once

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace testsupport {

// While it lives, the calling thread obeys permission bits as any user does: root's overrides
// (CAP_DAC_OVERRIDE, which reads and writes anything, and CAP_DAC_READ_SEARCH, which reads any file
// and lists any folder) leave the thread's effective capabilities and come back at the end. Other
// threads keep theirs. Active() is false only when the thread still holds one of them, which
// lowering an effective capability never fails to do: a test asserts it, and never skips.
class ObeyFilePermissions {
 public:
  ObeyFilePermissions() {
    if (!Read(saved_)) return;
    if (!Overrides(saved_)) {
      active_ = true;
      return;
    }
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    for (const int power : kPowers) lowered[CAP_TO_INDEX(power)].effective &= ~CAP_TO_MASK(power);
    __user_cap_data_struct now[2] = {};
    changed_ = Write(lowered);
    active_ = changed_ && Read(now) && !Overrides(now);
  }
  ~ObeyFilePermissions() {
    if (changed_) Write(saved_);
  }
  ObeyFilePermissions(const ObeyFilePermissions&) = delete;
  ObeyFilePermissions& operator=(const ObeyFilePermissions&) = delete;

  bool Active() const { return active_; }

 private:
  static constexpr int kPowers[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};

  static bool Overrides(const __user_cap_data_struct (&data)[2]) {
    for (const int power : kPowers)
      if ((data[CAP_TO_INDEX(power)].effective & CAP_TO_MASK(power)) != 0) return true;
    return false;
  }
  static bool Read(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
  }
  static bool Write(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
  }

  __user_cap_data_struct saved_[2] = {};
  bool changed_ = false;
  bool active_ = false;
};

// A folder made with `mode` (0555: nothing may be added) for the scope's life; its mode is put
// back to 0755 at the end, so that its temporary parent can be removed.
class FolderWithMode {
 public:
  FolderWithMode(std::string path, mode_t mode) : path_(std::move(path)) {
    std::error_code error;
    std::filesystem::create_directories(path_, error);
    ::chmod(path_.c_str(), mode);
  }
  ~FolderWithMode() { ::chmod(path_.c_str(), 0755); }
  FolderWithMode(const FolderWithMode&) = delete;
  FolderWithMode& operator=(const FolderWithMode&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The process's current folder is `folder` for the scope's life: what a run writes where it was
// not told lands in a folder the test can look into, not wherever the tests were started.
class CurrentFolderScope {
 public:
  explicit CurrentFolderScope(const std::string& folder) {
    std::error_code error;
    previous_ = std::filesystem::current_path(error);
    std::filesystem::current_path(folder, error);
    changed_ = !error;
  }
  ~CurrentFolderScope() {
    std::error_code error;
    if (changed_) std::filesystem::current_path(previous_, error);
  }
  CurrentFolderScope(const CurrentFolderScope&) = delete;
  CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;
  bool Changed() const { return changed_; }

 private:
  std::filesystem::path previous_;
  bool changed_ = false;
};

}  // namespace testsupport
