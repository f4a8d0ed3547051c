// Opening paths and links with xdg-open, started from an argument vector.
#include <sys/wait.h>

#include <algorithm>
#include <utility>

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
  running_.push_back({pid, target});
  return true;
}

bool XdgLauncher::OpenWith(const std::string& pattern) {
  Logf("services", "no application chooser on this desktop for %s", pattern.c_str());
  return false;
}

std::vector<std::string> XdgLauncher::TakeFailedOpens() {
  ReapFinished();
  return std::exchange(failed_, {});
}

bool XdgLauncher::OpenersRunning() {
  ReapFinished();
  return !running_.empty();
}

void XdgLauncher::WaitForOpeners() {
  for (const Opener& opener : running_) {
    int status = 0;
    if (::waitpid(opener.pid, &status, 0) == opener.pid) Ended(opener, status);
  }
  running_.clear();
}

void XdgLauncher::ReapFinished() {
  std::erase_if(running_, [this](const Opener& opener) {
    int status = 0;
    const pid_t ended = ::waitpid(opener.pid, &status, WNOHANG);
    if (ended == opener.pid) Ended(opener, status);
    return ended != 0;
  });
}

void XdgLauncher::Ended(const Opener& opener, int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  Logf("services", "%s could not open %s (%s %d)", program_.c_str(), opener.target.c_str(),
       WIFEXITED(status) ? "exit code" : "signal", WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
  failed_.push_back(opener.target);
}

}  // namespace platform
