// Output timing. Video runs on a constant frame-rate grid filled from the frames' start times;
// audio is timed by its sample count, with silence where the source skips ahead.
#pragma once

extern "C" {
#include <libavutil/rational.h>
}

#include <cstdint>

namespace brisklet::encode {

// Gaps longer than this are taken as a jump of the source's clock, not filled.
inline constexpr double kMaxFillSeconds = 60.0;

class FrameClock {
 public:
  explicit FrameClock(AVRational frameRate);

  struct Placement {
    bool keep = false;       // false: the frame is dropped
    std::int64_t fill = 0;   // slots to fill before it with the previous picture (or this one at the start)
    std::int64_t slot = 0;   // the frame's own slot: its timestamp in frame units
  };

  // Negative times are dropped, so is a frame whose slot is already filled; a gap up to
  // kMaxFillSeconds is filled, a longer one closes up.
  Placement Place(double startSeconds);

 private:
  AVRational rate_;
  std::int64_t maxFill_;
  std::int64_t next_ = 0;     // the first free slot
  std::int64_t skipped_ = 0;  // slots of gaps that were closed up
  bool negativeLogged_ = false;
};

class AudioClock {
 public:
  explicit AudioClock(int sampleRate);

  struct Placement {
    std::int64_t silence = 0;  // samples of silence before the block
    std::int64_t skip = 0;     // samples cut from the block's start (before time 0)
  };

  // The first block starts at its own time (silence before it); a later block that starts more
  // than its own length after the running time gets silence for the gap.
  Placement Place(double startSeconds, std::int64_t samples);

 private:
  int rate_;
  std::int64_t maxFill_;
  std::int64_t running_ = 0;  // samples placed so far
  std::int64_t shift_ = 0;    // samples of gaps that were closed up
  bool started_ = false;
  bool cutLogged_ = false;
};

}  // namespace brisklet::encode
