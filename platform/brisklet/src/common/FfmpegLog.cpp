// The process's FFmpeg log callback.
#include "common/FfmpegLog.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

#include "win32/Log.h"

namespace brisklet {
namespace {

constexpr platform::Logger kFfmpegLog("brisklet");

// Runs on whatever thread FFmpeg logs from, its own worker threads included.
void OnFfmpegLog(void* context, int level, const char* format, std::va_list arguments) {
  if (level > AV_LOG_WARNING || level > av_log_get_level()) return;
  // A line may come in pieces, each call adding to it; each thread builds its own.
  thread_local std::string pending;
  thread_local int printPrefix = 1;
  char text[1024];
  std::va_list copy;
  va_copy(copy, arguments);
  int prefix = printPrefix;
  const int length = av_log_format_line2(context, level, format, copy, text, sizeof text, &prefix);
  va_end(copy);
  if (length < 0) return;
  if (std::size_t(length) < sizeof text) {
    pending.append(text, std::size_t(length));
  } else {
    std::vector<char> longer(std::size_t(length) + 1);
    prefix = printPrefix;
    av_log_format_line2(context, level, format, arguments, longer.data(), int(longer.size()), &prefix);
    pending.append(longer.data(), std::size_t(length));
  }
  printPrefix = prefix;
  if (pending.empty() || pending.back() != '\n') return;
  while (!pending.empty() && (pending.back() == '\n' || pending.back() == '\r')) pending.pop_back();
  if (!pending.empty()) kFfmpegLog(pending);
  pending.clear();
}

}  // namespace

void RouteFfmpegLog() {
  static std::once_flag routed;
  std::call_once(routed, [] { av_log_set_callback(&OnFfmpegLog); });
}

}  // namespace brisklet
