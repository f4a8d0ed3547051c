// Collects the library's log lines for the length of a test.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "win32/Log.h"

namespace brisklet_test {

// Replaces the current log sink for as long as it lives, keeps each line as "subsystem: message",
// and gives the earlier sink back on destruction. The sink captures this object's address, which
// is why copying is ruled out. A mutex guards the lines, so logging threads may add to them while
// a test reads.
class LogCapture {
 public:
  LogCapture() {
    previous_ = platform::SetLogSink([this](std::string_view subsystem, std::string_view message) {
      std::lock_guard lock(mutex_);
      lines_.emplace_back(std::string(subsystem) + ": " + std::string(message));
    });
  }
  ~LogCapture() { platform::SetLogSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool Contains(const std::string& text) const {
    std::lock_guard lock(mutex_);
    for (const std::string& line : lines_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::string All() const {
    std::lock_guard lock(mutex_);
    std::string all;
    for (const std::string& line : lines_) all += line + "\n";
    return all;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  platform::LogSink previous_;
};

}  // namespace brisklet_test
