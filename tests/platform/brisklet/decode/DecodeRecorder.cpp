// Recording decoder callbacks, and reading frame numbers back from every frame format.
#include "DecodeRecorder.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "framelayout/FrameLayout.h"
#include "testsupport/NumberedFrames.h"

namespace decodetest {
namespace {

// Callbacks get no context argument, so this pointer leads them to the live recorder: the
// constructor claims it and the destructor clears it. Each callback goes through Enter, stores
// what it got under the mutex, and goes through Leave, which wakes WaitFor; the getters copy under
// the same mutex. Picture sizes come from the format callback's record, so that callback has to
// come before the first picture. ReadNumber turns packed pixels into a luma plane for the number
// reader.
std::atomic<DecodeRecorder*> current{nullptr};

}  // namespace

DecodeRecorder::DecodeRecorder() {
  DecodeRecorder* expected = nullptr;
  // The exchange succeeds only while no recorder is registered. When it fails the constructor
  // throws, so no destructor runs and the first recorder stays registered.
  if (!current.compare_exchange_strong(expected, this)) throw std::logic_error("one decode recorder at a time");
}

DecodeRecorder::~DecodeRecorder() { current = nullptr; }

// Nothing in the result refers to this object: the static functions report to whichever recorder
// is registered when they are called.
BriskletDecodeParams DecodeRecorder::Params(int format, bool video, bool audio, bool formatCallback,
                                            bool end) const {
  BriskletDecodeParams params{};
  params.flag1 = 1;
  params.flag2 = 1;
  params.requestedFormat = format;
  params.formatCallback = formatCallback ? &DecodeRecorder::OnFormat : nullptr;
  params.videoCallback = video ? &DecodeRecorder::OnVideo : nullptr;
  params.audioCallback = audio ? &DecodeRecorder::OnAudio : nullptr;
  params.endCallback = end ? &DecodeRecorder::OnEnd : nullptr;
  return params;
}

void DecodeRecorder::Enter(char kind) {
  // The exchange returns the old value, so true means another callback has entered and not yet
  // left. overlapped_ is never reset.
  if (inCallback_.exchange(true)) overlapped_ = true;
  std::lock_guard lock(mutex_);
  order_ += kind;
}

void DecodeRecorder::Leave() {
  inCallback_ = false;
  changed_.notify_all();
}

bool DecodeRecorder::OnFormat(BriskletMediaInfo* info) {
  DecodeRecorder* self = current.load();
  self->Enter('F');
  {
    std::lock_guard lock(self->mutex_);
    self->format_ = *info;
    self->formatCode_ = info->formatCode;
    self->formatCalls_++;
  }
  self->Leave();
  return !self->refuseFormat_;
}

bool DecodeRecorder::OnVideo(double start, double stop, std::uint8_t* frame) {
  DecodeRecorder* self = current.load();
  self->Enter('V');
  int count;
  {
    std::lock_guard lock(self->mutex_);
    const int entry = self->videoEntry_ >= 0 ? self->videoEntry_ : 0;
    const BriskletVideoStreamEntry& stream = self->format_.videoStreams[entry];
    self->frames_.push_back({ReadNumber(frame, self->formatCode_, stream.width, stream.height), start, stop});
    if (self->keepFrames_)
      self->kept_.emplace_back(reinterpret_cast<const char*>(frame),
                               framelayout::FrameBytes(self->formatCode_, stream.width, stream.height));
    count = int(self->frames_.size());
  }
  // The mutex is released by now, so the action may call the getters, which lock it. It still runs
  // before Leave, so a callback arriving meanwhile counts as an overlap.
  if (self->onFrame_) self->onFrame_(count);
  self->Leave();
  return true;
}

bool DecodeRecorder::OnAudio(double start, double stop, std::uint8_t* data, int byteLength) {
  DecodeRecorder* self = current.load();
  self->Enter('A');
  int peak = 0;
  for (int i = 0; i + 1 < byteLength; i += 2) {
    // Low byte first: 0x18 0xFC gives 0xFC18, which is -1000 as 16 bits, a magnitude of 1000.
    const int sample = std::int16_t(data[i] | (data[i + 1] << 8));
    peak = std::max(peak, std::abs(sample));
  }
  {
    std::lock_guard lock(self->mutex_);
    self->audio_.push_back({start, stop, byteLength, peak});
  }
  self->Leave();
  return true;
}

bool DecodeRecorder::OnEnd() {
  DecodeRecorder* self = current.load();
  self->Enter('E');
  {
    std::lock_guard lock(self->mutex_);
    self->endCalls_++;
  }
  if (self->onEnd_) self->onEnd_();
  self->Leave();
  return true;
}

bool DecodeRecorder::WaitFor(const std::function<bool()>& predicate, std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // The predicate runs unlocked because it may call getters that take the same mutex; wait_for
  // needs the lock held again on return. At the time limit the result is the predicate's last
  // answer.
  return changed_.wait_for(lock, limit, [&] {
    lock.unlock();
    const bool done = predicate();
    lock.lock();
    return done;
  });
}

std::vector<Frame> DecodeRecorder::frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

std::vector<AudioBlock> DecodeRecorder::audio() const {
  std::lock_guard lock(mutex_);
  return audio_;
}

std::vector<std::string> DecodeRecorder::keptFrames() const {
  std::lock_guard lock(mutex_);
  return kept_;
}

int DecodeRecorder::formatCalls() const {
  std::lock_guard lock(mutex_);
  return formatCalls_;
}

int DecodeRecorder::endCalls() const {
  std::lock_guard lock(mutex_);
  return endCalls_;
}

BriskletMediaInfo DecodeRecorder::format() const {
  std::lock_guard lock(mutex_);
  return format_;
}

std::string DecodeRecorder::order() const {
  std::lock_guard lock(mutex_);
  return order_;
}

int DecodeRecorder::frameCount() const {
  std::lock_guard lock(mutex_);
  return int(frames_.size());
}

long long DecodeRecorder::audioBytes() const {
  std::lock_guard lock(mutex_);
  long long total = 0;
  for (const AudioBlock& block : audio_) total += block.bytes;
  return total;
}

int ReadNumber(const std::uint8_t* frame, int format, int width, int height) {
  using namespace framelayout;
  if (width <= 0 || height <= 0) return -1;
  // Planar frames begin with the luma plane, width bytes per row, so they need no copy.
  if (format == kIYUV || format == kYV12) return testsupport::ReadFrameNumber(frame, width, height, width);
  // Packed formats: take a luma-like value per pixel, top row first.
  std::vector<std::uint8_t> luma(std::size_t(width) * height);
  const std::size_t rowBytes = RowBytes(format, width);
  for (int y = 0; y < height; ++y) {
    // Bottom-up frames store the last row first: with height 4, picture row 0 is stored row 3.
    const int storedRow = IsBottomUp(format) ? height - 1 - y : y;
    const std::uint8_t* row = frame + storedRow * rowBytes;
    for (int x = 0; x < width; ++x) {
      switch (format) {
        case kYUY2: luma[std::size_t(y) * width + x] = row[x * 2]; break;
        // Byte 1 of a pixel is green, which weighs most in luma.
        case kRGB24: luma[std::size_t(y) * width + x] = row[x * 3 + 1]; break;
        case kRGB32: luma[std::size_t(y) * width + x] = row[x * 4 + 1]; break;
        default: return -1;
      }
    }
  }
  return testsupport::ReadFrameNumber(luma.data(), width, height, width);
}

}  // namespace decodetest
