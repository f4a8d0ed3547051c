// Media samples: a buffer, a used length, times and flags.
#include "Samples.h"

#include <new>

namespace realsdk::standin {

// Larger than any frame or audio block the job accepts.
constexpr std::size_t kLargestSample = std::size_t(256) << 20;

Result MediaSample::SetLength(std::size_t length) {
  if (length > data_.size()) return kInvalidArgument;
  length_ = length;
  return kOk;
}

// An end before the start is read as a zero-length sample.
Result MediaSample::SetTimes(std::int64_t startMs, std::int64_t endMs) {
  startMs_ = startMs;
  endMs_ = endMs < startMs ? startMs : endMs;
  return kOk;
}

Result MediaSample::SetFlags(std::uint32_t flags) {
  flags_ = flags;
  return kOk;
}

Result SampleAllocator::CreateSample(std::size_t capacity, IMediaSample** sample) {
  if (!sample) return kPointer;
  *sample = nullptr;
  if (capacity > kLargestSample) return kInvalidArgument;
  try {
    *sample = MakeObject<MediaSample>(capacity).detach();
  } catch (const std::bad_alloc&) {
    return kFail;
  }
  return kOk;
}

}  // namespace realsdk::standin
