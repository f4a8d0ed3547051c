// Shared pieces of the Quaverlin tests: a handle that frees itself, typical manual settings,
// log capture and frames in every frame format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quaverlin/Quaverlin.h"
#include "win32/LogCapture.h"

namespace quaverlintest {

class Handle {
 public:
  Handle() : handle_(Real_CreateEncoderHandle()) {}
  ~Handle() { Real_FreeEncoderHandle(handle_); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  RealEncoderHandle get() const { return handle_; }
  operator RealEncoderHandle() const { return handle_; }

 private:
  RealEncoderHandle handle_;
};

// Constant bit rate, "rv9", noise reduction "high", 15 fps, both prefilters, codec index 1.
RealManualSettings TypicalManualSettings();

// Collects log lines, as "subsystem: message", while it lives.
class LogCapture : public platform::LogCapture {
 public:
  LogCapture() : platform::LogCapture(platform::LogLines::WithSubsystem) {}
};

// A numbered I420 test frame converted into a frame format code (1 to 5) of the one frame
// layout: RGB rows bottom to top, YUV top to bottom, tightly packed.
std::vector<std::uint8_t> NumberedFrame(int format, int width, int height, int number);

// Interleaved 16-bit stereo or mono sine samples, starting at sample `first`.
std::vector<std::int16_t> Sine(int rate, int channels, long first, int count, double amplitude = 0.3);

}  // namespace quaverlintest
