// Opening paths and links with xdg-open, started from an argument vector.
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "Spawn.h"
#include "win32/LauncherService.h"
#include "win32/Log.h"

namespace platform {

// Runs one opener process for each target and keeps its id beside the target in running_ until
// waitpid has collected it. Open returns as soon as the process has started, so its true does not
// yet mean that the target opened. A failure shows later: ReapFinished, or the blocking
// WaitForOpeners, passes the exit status to Ended, which fills failed_ for TakeFailedOpens. No
// thread watches the children; they are collected only while one of these methods, Open or the
// destructor runs.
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

std::vector<FailedOpen> XdgLauncher::TakeFailedOpens() {
  ReapFinished();
  // The list is emptied as it is handed over, so each failure is reported once.
  return std::exchange(failed_, {});
}

bool XdgLauncher::OpenersRunning() {
  ReapFinished();
  return !running_.empty();
}

bool XdgLauncher::WaitForOpeners(unsigned timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    ReapFinished();
    if (running_.empty()) return true;
    // Checked after the reaping, so a timeout of 0 still collects what has already ended and can
    // answer true.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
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
    // waitpid answers 0 while the opener still runs, and only then does the entry stay. An error
    // (-1) drops it without a report, since there is no status to judge.
    return ended != 0;
  });
}

namespace {

// xdg-open's exit codes, in the user's words.
std::string OpenerFailure(int status) {
  // `status` is waitpid's packed value, not an exit code: it must be unpacked, and WEXITSTATUS
  // means something only after WIFEXITED.
  if (!WIFEXITED(status)) return "the opener was ended by signal " + std::to_string(WTERMSIG(status));
  switch (WEXITSTATUS(status)) {
    case 1: return "the opener did not take it";
    case 2: return "it does not exist";
    case 3: return "no program here opens it";
    case 4: return "the program that opens it failed";
    case 127: return "the opener is not installed";
    default: return "the opener failed with exit code " + std::to_string(WEXITSTATUS(status));
  }
}

}  // namespace

void XdgLauncher::Ended(const Opener& opener, int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  Logf("services", "%s could not open %s (%s %d)", program_.c_str(), opener.target.c_str(),
       WIFEXITED(status) ? "exit code" : "signal", WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
  failed_.push_back({opener.target, OpenerFailure(status)});
}

}  // namespace platform
