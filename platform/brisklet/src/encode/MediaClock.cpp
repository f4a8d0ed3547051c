// Frame slots and audio gaps.
#include "encode/MediaClock.h"

#include <algorithm>
#include <cmath>

#include "win32/Log.h"

namespace brisklet::encode {
namespace {

constexpr platform::Logger kMediaClockLog("Brisklet");
// Keeps sample and slot arithmetic far from overflow whatever time a caller passes.
constexpr double kLatestSeconds = 1e9;

}  // namespace

FrameClock::FrameClock(AVRational frameRate)
    : rate_(frameRate), maxFill_(std::llround(kMaxFillSeconds * av_q2d(frameRate))) {}

FrameClock::Placement FrameClock::Place(double startSeconds) {
  Placement placement;
  if (!(startSeconds >= 0) || !std::isfinite(startSeconds)) {
    if (!negativeLogged_) kMediaClockLog.printf("video frame at %.3f s dropped: output time starts at 0", startSeconds);
    negativeLogged_ = true;
    return placement;
  }
  startSeconds = std::min(startSeconds, kLatestSeconds);
  // The nearest slot; a frame halfway between two takes the earlier, so that of a source twice
  // as fast the frames that fall on the slots are kept.
  std::int64_t slot = std::int64_t(std::ceil(startSeconds * rate_.num / rate_.den - 0.5)) - skipped_;
  if (slot < next_) return placement;  // that slot already has a frame
  std::int64_t fill = slot - next_;
  if (fill > maxFill_) {
    kMediaClockLog.printf("video jumps %.1f s ahead at %.3f s: gap not filled", double(fill) * rate_.den / rate_.num,
                startSeconds);
    skipped_ += fill;
    slot = next_;
    fill = 0;
  }
  next_ = slot + 1;
  placement.keep = true;
  placement.fill = fill;
  placement.slot = slot;
  return placement;
}

AudioClock::AudioClock(int sampleRate) : rate_(sampleRate), maxFill_(std::llround(kMaxFillSeconds * sampleRate)) {}

AudioClock::Placement AudioClock::Place(double startSeconds, std::int64_t samples) {
  Placement placement;
  if (samples <= 0) return placement;
  if (!std::isfinite(startSeconds)) startSeconds = double(running_ + shift_) / rate_;
  if (startSeconds < 0) {
    placement.skip = std::min<std::int64_t>(samples, std::llround(std::min(-startSeconds, kLatestSeconds) * rate_));
    if (!cutLogged_) kMediaClockLog.printf("audio before time 0 cut off (block at %.3f s)", startSeconds);
    cutLogged_ = true;
    startSeconds = 0;
    if (placement.skip == samples) return placement;
  }
  startSeconds = std::min(startSeconds, kLatestSeconds);
  const std::int64_t kept = samples - placement.skip;
  const std::int64_t gap = std::llround(startSeconds * rate_) - shift_ - running_;
  const std::int64_t tolerance = started_ ? kept : 0;
  if (gap > tolerance) {
    if (gap > maxFill_) {
      kMediaClockLog.printf("audio jumps %.1f s ahead at %.3f s: gap not filled", double(gap) / rate_, startSeconds);
      shift_ += gap;
    } else {
      placement.silence = gap;
    }
  }
  started_ = true;
  running_ += placement.silence + kept;
  return placement;
}

}  // namespace brisklet::encode
