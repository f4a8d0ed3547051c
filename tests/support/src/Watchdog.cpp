// The watchdog's thread: the time limit, the pipes it releases and the memory it allows.
#include "testsupport/Watchdog.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace testsupport {

namespace {

std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * std::size_t(::sysconf(_SC_PAGESIZE));
}

[[noreturn]] void Die(const std::string& what, const char* why) {
  std::fprintf(stderr, "\nwatchdog: %s %s; the test process ends here\n", what.c_str(), why);
  std::fflush(stderr);
  std::abort();
}

}  // namespace

Watchdog::Watchdog(std::string what, std::vector<std::string> pipes, std::chrono::seconds limit, std::size_t growth)
    : what_(std::move(what)), pipes_(std::move(pipes)), limit_(limit), growth_(growth), thread_([this] { Watch(); }) {}

Watchdog::~Watchdog() {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  done_.notify_all();
  thread_.join();
}

void Watchdog::Watch() {
  const std::size_t start = ResidentBytes();
  const auto begun = std::chrono::steady_clock::now();
  bool failed = false;
  std::unique_lock lock(mutex_);
  while (!done_.wait_for(lock, std::chrono::milliseconds(20), [this] { return finished_; })) {
    if (ResidentBytes() > start + growth_) Die(what_, "took more than its share of memory (a device read without end?)");
    const auto waited = std::chrono::steady_clock::now() - begun;
    if (waited > limit_) {
      if (!failed) ADD_FAILURE() << what_ << " did not end within " << limit_.count() << " s (waiting on a named pipe?)";
      failed = true;
      // Again and again: a reader may come to its next pipe after the last release.
      for (const std::string& pipe : pipes_) {
        // A reader blocked in its open goes on once a writer came, and reads its end of file.
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
      }
    }
    if (waited > 2 * limit_) Die(what_, "did not end even with its pipes released");
  }
}

}  // namespace testsupport
