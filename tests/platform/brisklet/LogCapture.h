// The codec engine's log lines, as "subsystem: message", for the length of a test.
#pragma once

#include "win32/LogCapture.h"

namespace brisklet_test {

class LogCapture : public platform::LogCapture {
 public:
  LogCapture() : platform::LogCapture(platform::LogLines::WithSubsystem) {}
};

}  // namespace brisklet_test
