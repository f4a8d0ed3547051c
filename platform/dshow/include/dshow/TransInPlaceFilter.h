// The in-place transform filter base: samples pass the input pin, reach Transform on the
// streaming thread and go on unchanged; a failed Transform fails the sample and the run.
#pragma once

#include <cstdint>

#include "dshow/Filter.h"

namespace dshow {

// One sample as the transform sees it: times in 100-ns units (the position in the file) and the
// bytes of one uncompressed frame in the project's layout, or one block of PCM.
class MediaSample {
 public:
  MediaSample(std::uint8_t* data, std::int32_t length, REFERENCE_TIME start, REFERENCE_TIME stop, bool hasTime)
      : data_(data), length_(length), start_(start), stop_(stop), hasTime_(hasTime) {}

  // VFW_E_SAMPLE_TIME_NOT_SET is reported as S_FALSE with zero times.
  HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) const;
  HRESULT GetPointer(std::uint8_t** data) const;
  std::int32_t GetActualDataLength() const { return length_; }

 private:
  std::uint8_t* data_;
  std::int32_t length_;
  REFERENCE_TIME start_;
  REFERENCE_TIME stop_;
  bool hasTime_;
};

// An allocator that a filter's input pin insists on: samples are copied into the memory it
// gives out before the transform sees them.
class MemAllocator {
 public:
  virtual ~MemAllocator() = default;
  virtual HRESULT SetProperties(const ALLOCATOR_PROPERTIES& request, ALLOCATOR_PROPERTIES& actual) = 0;
  // Memory for one sample of length bytes; null when it does not fit.
  virtual std::uint8_t* SampleBuffer(std::int32_t length) = 0;
};

class TransInPlaceFilter;

class TransInPlaceInputPin : public Pin {
 public:
  TransInPlaceInputPin(TransInPlaceFilter& owner, std::string name);
  HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) const override;
  // Once the output pin is connected, the types that the downstream pin offers.
  HRESULT GetMediaType(int position, AM_MEDIA_TYPE& type) const override;
  // The allocator the pin insists on; null: the framework's memory.
  virtual MemAllocator* PrivateAllocator() const { return nullptr; }

 protected:
  TransInPlaceFilter& transform_;
};

class TransInPlaceFilter : public BaseFilter {
 public:
  TransInPlaceFilter(std::string objectName, bool modifiesData);

  TransInPlaceInputPin& InputPin() const;
  Pin& OutputPin() const;
  bool ModifiesData() const { return modifiesData_; }

  // Asked for every type proposed for the input pin.
  virtual HRESULT CheckInputType(const AM_MEDIA_TYPE& type) = 0;
  // On the streaming thread, per media sample. A failure stops the sample and ends the run
  // with an error event.
  virtual HRESULT Transform(MediaSample* sample) = 0;

  // What the streaming side calls: the private allocator's copy, then Transform.
  HRESULT Receive(MediaSample& sample);

 protected:
  // Lets a derived filter bring its own input pin (built with this filter as owner).
  void SetInputPin(std::unique_ptr<TransInPlaceInputPin> pin);

 private:
  const bool modifiesData_;
};

}  // namespace dshow
