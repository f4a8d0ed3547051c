// Runs one operation of the library's C surface so that no exception leaves it: a failure is
// logged and turned into the operation's failure result.
#pragma once

#include <exception>
#include <utility>

#include "win32/Log.h"

namespace brisklet {

template <typename Result, typename Body>
Result Guarded(const char* operation, Result failure, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const std::exception& error) {
    platform::Logf("Brisklet", "%s failed: %s", operation, error.what());
  } catch (...) {
    platform::Logf("Brisklet", "%s failed: unknown error", operation);
  }
  return failure;
}

}  // namespace brisklet
