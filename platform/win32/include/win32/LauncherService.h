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
  // Starts opening `target` (a path or a link) in `directory` (the opener's own working directory,
  // none: the program's); true when the opener was started. The program's own is never changed.
  virtual bool Open(const std::string& target, const std::string& directory) = 0;
  bool Open(const std::string& target) { return Open(target, std::string()); }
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
  using LauncherService::Open;
  bool Open(const std::string& target, const std::string& directory) override;
  // Linux desktops offer no common application chooser to call: logged, nothing started.
  bool OpenWith(const std::string& pattern) override;
  // Waits until every opener started so far has ended.
  void WaitForOpeners();

 private:
  void ReapFinished();

  std::string program_;
  std::vector<pid_t> running_;
};

// Records every target with its working directory and every open-with pattern; `fail` makes both
// return false.
class RecordingLauncher final : public LauncherService {
 public:
  using LauncherService::Open;
  bool Open(const std::string& target, const std::string& directory) override;
  bool OpenWith(const std::string& pattern) override;

  std::vector<std::string> opened;
  std::vector<std::string> openedIn;  // the working directory of each entry of `opened`
  std::vector<std::string> openedWith;
  bool fail = false;
};

}  // namespace platform
