// The barrier at a library's C exports: no exception crosses it.
#pragma once

#include <exception>
#include <utility>

#include "win32/Log.h"

namespace platform {

// Runs one export's body; an exception is logged as "<operation> failed: <why>" under the
// library's logger and becomes the export's failure result.
template <typename Result, typename Body>
Result GuardExport(const Logger& log, const char* operation, Result failure, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const std::exception& error) {
    log.printf("%s failed: %s", operation, error.what());
  } catch (...) {
    log.printf("%s failed: unknown error", operation);
  }
  return failure;
}

}  // namespace platform
