// One logging function for the whole process: standard error, prefixed with the subsystem's
// name, with a capture hook for tests. Every substitution, clamp, fallback and rejected input
// leaves one line through it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Writes "[subsystem] message" to standard error, or hands it to the installed capture.
// Safe from any thread.
void Log(std::string_view subsystem, std::string_view message);

// printf-style convenience; the text is formatted once, then passed to Log.
void Logf(std::string_view subsystem, const char* format, ...) __attribute__((format(printf, 2, 3)));

using LogSink = std::function<void(std::string_view subsystem, std::string_view message)>;

// Installs a sink that receives every line instead of standard error; an empty sink restores
// standard error. Returns the previous sink.
LogSink SetLogSink(LogSink sink);

// A logger bound to one subsystem name.
class Logger {
 public:
  explicit constexpr Logger(std::string_view subsystem) : subsystem_(subsystem) {}
  void operator()(std::string_view message) const { Log(subsystem_, message); }
  void printf(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  std::string_view subsystem() const { return subsystem_; }

 private:
  std::string_view subsystem_;
};

}  // namespace platform
