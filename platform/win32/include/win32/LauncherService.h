// Opening a file, folder or link with the user's preferred program, as a replaceable service.
// The real one runs xdg-open through an argument vector, never a shell. Until start-up installs
// it (InstallSystemServices), opening is refused, so a test cannot reach it by accident.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "win32/Service.h"

namespace platform {

class LauncherService {
 public:
  using Interface = LauncherService;
  virtual ~LauncherService() = default;
  // Starts opening `target` (a path or a link); true when the opener was started.
  virtual bool Open(const std::string& target) = 0;
  // Asks the user which program should open files matching `pattern` ("*.htm"); true when the
  // chooser was started.
  virtual bool OpenWith(const std::string& pattern) = 0;
};

template <>
LauncherService& Service<LauncherService>();
template <>
std::unique_ptr<LauncherService> InstallService<LauncherService>(std::unique_ptr<LauncherService> next);

// Runs `program target` (xdg-open by default) without waiting for it; finished openers are
// reaped on the next Open and by WaitForOpeners.
class XdgLauncher final : public LauncherService {
 public:
  explicit XdgLauncher(std::string program = "xdg-open");
  ~XdgLauncher() override;
  bool Open(const std::string& target) override;
  // Linux desktops offer no common application chooser to call: logged, nothing started.
  bool OpenWith(const std::string& pattern) override;
  // Waits until every opener started so far has ended.
  void WaitForOpeners();

 private:
  void ReapFinished();

  std::string program_;
  std::vector<pid_t> running_;
};

// Records every target and every open-with pattern; `fail` makes both return false.
class RecordingLauncher final : public LauncherService {
 public:
  bool Open(const std::string& target) override;
  bool OpenWith(const std::string& pattern) override;

  std::vector<std::string> opened;
  std::vector<std::string> openedWith;
  bool fail = false;
};

}  // namespace platform
