// Opening a file, folder or link with the user's preferred program, as a replaceable service.
// The real one runs xdg-open through an argument vector, never a shell. Until start-up installs
// it (InstallSystemServices), opening is refused, so a test cannot reach it by accident.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "win32/Service.h"

namespace platform {

// An opener that ended without opening its target, and why, in words for the user.
struct FailedOpen {
  std::string target;
  std::string reason;
  bool operator==(const FailedOpen&) const = default;
};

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
  // Reaps the openers that have ended and returns those that ended in failure (each once);
  // nothing for an opener still running. Callers poll it while OpenersRunning.
  virtual std::vector<FailedOpen> TakeFailedOpens() { return {}; }
  virtual bool OpenersRunning() { return false; }
  // Waits up to `timeoutMs` for every opener started so far to end (a failing one ends within a
  // few seconds; one that stays has the target shown); true when none is left running.
  virtual bool WaitForOpeners(unsigned timeoutMs) { return !OpenersRunning() || timeoutMs == 0; }
};

template <>
LauncherService& Service<LauncherService>();
template <>
std::unique_ptr<LauncherService> InstallService<LauncherService>(std::unique_ptr<LauncherService> next);

// Runs `program target` (xdg-open by default) without waiting for it; finished openers are
// reaped by TakeFailedOpens, OpenersRunning, the next Open and WaitForOpeners, so none is left a
// zombie for long; an opener that exits with an error (no handler for the target) is a failure.
class XdgLauncher final : public LauncherService {
 public:
  explicit XdgLauncher(std::string program = "xdg-open");
  ~XdgLauncher() override;
  using LauncherService::Open;
  bool Open(const std::string& target, const std::string& directory) override;
  // Linux desktops offer no common application chooser to call: logged, nothing started.
  bool OpenWith(const std::string& pattern) override;
  // The reason follows xdg-open's exit code.
  std::vector<FailedOpen> TakeFailedOpens() override;
  bool OpenersRunning() override;
  bool WaitForOpeners(unsigned timeoutMs) override;
  // Waits until every opener started so far has ended.
  void WaitForOpeners();

 private:
  struct Opener {
    pid_t pid;
    std::string target;
  };
  void ReapFinished();
  void Ended(const Opener& opener, int status);

  std::string program_;
  std::vector<Opener> running_;
  std::vector<FailedOpen> failed_;
};

// Records every target with its working directory and every open-with pattern; `fail` makes both
// return false.
class RecordingLauncher final : public LauncherService {
 public:
  using LauncherService::Open;
  bool Open(const std::string& target, const std::string& directory) override;
  bool OpenWith(const std::string& pattern) override;
  // Hands out `failLater` once, as openers that failed after they started.
  std::vector<FailedOpen> TakeFailedOpens() override;
  // An opener runs until `failLater` is taken; with `outlasts` one outlasts any wait.
  bool OpenersRunning() override { return !failLater.empty() || outlasts; }
  bool WaitForOpeners(unsigned) override { return !outlasts; }

  std::vector<std::string> opened;
  std::vector<FailedOpen> failLater;
  bool outlasts = false;
  std::vector<std::string> openedIn;  // the working directory of each entry of `opened`
  std::vector<std::string> openedWith;
  bool fail = false;
};

}  // namespace platform
