// Collects the log lines written while it lives instead of printing them, for tests.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "win32/Log.h"

namespace platform {

// What a captured line holds: the message alone, or "subsystem: message".
enum class LogLines { Message, WithSubsystem };

class LogCapture {
 public:
  explicit LogCapture(LogLines form = LogLines::Message)
      : previous_(SetLogSink([this, form](std::string_view subsystem, std::string_view message) {
          std::string line = form == LogLines::WithSubsystem ? std::string(subsystem) + ": " : std::string();
          line += message;
          std::lock_guard lock(mutex_);
          lines.push_back(std::move(line));
        })) {}
  ~LogCapture() { SetLogSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Read directly once nothing logs any more; while other threads may still log, use the calls
  // below, which read under the lock.
  std::vector<std::string> lines;

  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines;
  }
  bool Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // Every line, each ended by a newline: for failure messages.
  std::string All() const {
    std::lock_guard lock(mutex_);
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
  }

 private:
  mutable std::mutex mutex_;
  LogSink previous_;
};

}  // namespace platform
