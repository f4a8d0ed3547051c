// A home with XDG folders and a mount table in a temporary folder, for the shell's tests.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "shell/MountTable.h"
#include "testsupport/TempDir.h"

namespace shelltest {

class EnvironmentValue {
 public:
  EnvironmentValue(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvironmentValue() {
    if (previous_) {
      ::setenv(name_, previous_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  EnvironmentValue(const EnvironmentValue&) = delete;
  EnvironmentValue& operator=(const EnvironmentValue&) = delete;

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

// root/home (HOME) with Documents, Videos and Desktop; root/config (XDG_CONFIG_HOME, no
// user-dirs.dirs); root/disk the one mount besides "/" of the table the shell reads.
class ShellTree {
 public:
  ShellTree()
      : home_("HOME", dir_ / "home"), config_("XDG_CONFIG_HOME", dir_ / "config"), cwd_(std::filesystem::current_path()) {
    for (const char* folder : {"home/Documents", "home/Videos", "home/Desktop", "config", "disk"})
      std::filesystem::create_directories(dir_ / folder);
    Write("mounts", "/dev/root / ext4 rw 0 0\nproc /proc proc rw 0 0\n/dev/sdz1 " + Path("disk") + " vfat rw 0 0\n");
    platform::shell::SetMountTableFile(Path("mounts"));
  }
  ~ShellTree() { platform::shell::SetMountTableFile({}); }
  ShellTree(const ShellTree&) = delete;
  ShellTree& operator=(const ShellTree&) = delete;

  // root + name, no trailing "/".
  std::string Path(const std::string& name) const { return dir_ / name; }
  std::string Home() const { return Path("home"); }
  void Write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
    std::ofstream(Path(name)) << text;
  }
  void MakeFolder(const std::string& name) const { std::filesystem::create_directories(Path(name)); }
  // The current directory when the tree was made: nothing may change it.
  const std::filesystem::path& StartDirectory() const { return cwd_; }

 private:
  testsupport::TempDir dir_;
  EnvironmentValue home_;
  EnvironmentValue config_;
  std::filesystem::path cwd_;
};

}  // namespace shelltest
