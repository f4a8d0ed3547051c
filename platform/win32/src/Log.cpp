// Process-wide log line sink.
#include "win32/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace platform {
namespace {

// Formats log lines and hands each one, under a single mutex, to the installed sink, or to stderr
// when there is none. The printf-style calls format first and take the lock only in Log. Mutex and
// sink are function statics, so they exist from their first use, even in another file's static
// initialiser.
std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

LogSink& Sink() {
  static LogSink sink;
  return sink;
}

std::string FormatV(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  // The measuring pass uses up its argument list, so it works on a copy.
  int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (needed <= 0) return {};
  std::vector<char> buffer(static_cast<size_t>(needed) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  return std::string(buffer.data(), static_cast<size_t>(needed));
}

}  // namespace

void Log(std::string_view subsystem, std::string_view message) {
  std::lock_guard lock(SinkMutex());
  if (Sink()) {
    // Runs with the lock held, so a sink must not log or replace the sink itself.
    Sink()(subsystem, message);
    return;
  }
  std::fprintf(stderr, "[%.*s] %.*s\n", int(subsystem.size()), subsystem.data(), int(message.size()),
               message.data());
}

void Logf(std::string_view subsystem, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatV(format, args);
  va_end(args);
  Log(subsystem, text);
}

void Logger::printf(const char* format, ...) const {
  va_list args;
  va_start(args, format);
  std::string text = FormatV(format, args);
  va_end(args);
  Log(subsystem_, text);
}

LogSink SetLogSink(LogSink sink) {
  std::lock_guard lock(SinkMutex());
  LogSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

}  // namespace platform
