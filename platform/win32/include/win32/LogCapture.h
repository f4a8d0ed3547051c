// Collects the log lines written while it lives instead of printing them; tests read `lines`.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "win32/Log.h"

namespace platform {

class LogCapture {
 public:
  LogCapture()
      : previous_(SetLogSink([this](std::string_view, std::string_view message) {
          std::lock_guard lock(mutex_);
          lines.emplace_back(message);
        })) {}
  ~LogCapture() { SetLogSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines;

 private:
  std::mutex mutex_;
  LogSink previous_;
};

}  // namespace platform
