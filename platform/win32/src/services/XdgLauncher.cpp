// Opening paths and links with xdg-open, started from an argument vector.
#include <sys/wait.h>

#include <algorithm>

#include "Spawn.h"
#include "win32/LauncherService.h"
#include "win32/Log.h"

namespace platform {

XdgLauncher::XdgLauncher(std::string program) : program_(std::move(program)) {}

XdgLauncher::~XdgLauncher() { ReapFinished(); }

bool XdgLauncher::Open(const std::string& target, const std::string& directory) {
  ReapFinished();
  if (target.empty()) {
    Log("services", "not opening an empty path");
    return false;
  }
  // The opener would take a leading "-" for one of its options.
  const std::string argument = target.front() == '-' ? "./" + target : target;
  pid_t pid = detail::SpawnProgram({program_, argument}, directory);
  if (pid < 0) return false;
  running_.push_back(pid);
  return true;
}

bool XdgLauncher::OpenWith(const std::string& pattern) {
  Logf("services", "no application chooser on this desktop for %s", pattern.c_str());
  return false;
}

void XdgLauncher::WaitForOpeners() {
  for (pid_t pid : running_) detail::WaitForProgram(pid);
  running_.clear();
}

void XdgLauncher::ReapFinished() {
  std::erase_if(running_, [](pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) != 0;
  });
}

}  // namespace platform
