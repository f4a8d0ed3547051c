// posix_spawnp and waitpid around an argument vector.
#include "Spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "win32/Log.h"

extern char** environ;

namespace platform::detail {

namespace {

// Starts the program with its standard error on `errorFd` (-1: the program's own); the child's id,
// or -1 with posix_spawnp's error in `error`.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& directory, int errorFd, int& error) {
  error = ENOENT;
  if (argv.empty() || argv.front().empty()) return -1;
  std::vector<char*> arguments;
  arguments.reserve(argv.size() + 1);
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  pid_t pid = -1;
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  // The child changes folder after the fork: the program's own current directory stays.
  if (!directory.empty()) ::posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  if (errorFd >= 0) ::posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
  // Nothing the program starts reads the terminal it was started from: a password asked there
  // (systemctl's, when the user may not power off) would hold the program up unseen.
  ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  error = ::posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    Logf("services", "cannot start %s: %s", argv.front().c_str(), std::strerror(error));
    return -1;
  }
  return pid;
}

// The file's whole text, at most `limit` bytes from its start.
std::string ReadBack(int fd, size_t limit) {
  std::string text;
  if (::lseek(fd, 0, SEEK_SET) != 0) return text;
  char buffer[1024];
  while (text.size() < limit) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, size_t(got));
  }
  if (text.size() > limit) text.resize(limit);
  return text;
}

}  // namespace

pid_t SpawnProgram(const std::vector<std::string>& argv, const std::string& directory) {
  int error = 0;
  return Spawn(argv, directory, -1, error);
}

FinishedProgram RunProgram(const std::vector<std::string>& argv) {
  FinishedProgram finished;
  const int errorFd = ::memfd_create("program-errors", MFD_CLOEXEC);
  int error = 0;
  const pid_t pid = Spawn(argv, std::string(), errorFd, error);
  if (pid < 0) {
    finished.errorOutput = std::strerror(error);
  } else {
    finished.started = true;
    finished.exitCode = WaitForProgram(pid);
    if (errorFd >= 0) finished.errorOutput = ReadBack(errorFd, 64 * 1024);
  }
  if (errorFd >= 0) ::close(errorFd);
  return finished;
}

int WaitForProgram(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace platform::detail
