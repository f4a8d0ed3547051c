// Media samples and the allocator that hands them out.
#pragma once

#include <vector>

#include "Objects.h"

namespace realsdk::standin {

// Carries a block of media bytes with its used length, times and flags. The allocator creates a
// sample with a zero-filled buffer of the requested capacity and passes it out through a pointer.
// Writing through Data does not move the length, which starts at 0, so the filler must also call
// SetLength, within the capacity.
class MediaSample final : public Implements<IMediaSample> {
 public:
  explicit MediaSample(std::size_t capacity) : data_(capacity) {}
  std::uint8_t* Data() override { return data_.data(); }
  std::size_t Capacity() override { return data_.size(); }
  std::size_t Length() override { return length_; }
  Result SetLength(std::size_t length) override;
  Result SetTimes(std::int64_t startMs, std::int64_t endMs) override;
  Result SetFlags(std::uint32_t flags) override;

  std::int64_t startMs() const { return startMs_; }
  std::int64_t endMs() const { return endMs_; }
  std::uint32_t flags() const { return flags_; }

 private:
  std::vector<std::uint8_t> data_;
  std::size_t length_ = 0;
  std::int64_t startMs_ = 0;
  std::int64_t endMs_ = 0;
  std::uint32_t flags_ = 0;
};

class SampleAllocator final : public Implements<ISampleAllocator> {
 public:
  Result CreateSample(std::size_t capacity, IMediaSample** sample) override;
};

}  // namespace realsdk::standin
