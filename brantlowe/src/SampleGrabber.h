// The sample grabber: an in-place transform that hands every sample passing its input to a
// callback, accepting on its input only the media type the session sets.
#pragma once

#include <cstdint>
#include <mutex>

#include "dshow/TransInPlaceFilter.h"

namespace brantlowe {

using dshow::AM_MEDIA_TYPE;
using dshow::HRESULT;

using SampleCallback = bool (*)(double startSeconds, double stopSeconds, std::uint8_t* data, std::int32_t length,
                                void* context);

class SampleGrabber;

// Caller-owned memory that samples are copied into (SetOutputBuffer).
class SampleGrabberAllocator final : public dshow::MemAllocator {
 public:
  SampleGrabberAllocator(const dshow::ALLOCATOR_PROPERTIES& kept, std::uint8_t* buffer);
  HRESULT SetProperties(const dshow::ALLOCATOR_PROPERTIES& request, dshow::ALLOCATOR_PROPERTIES& actual) override;
  std::uint8_t* SampleBuffer(std::int32_t length) override;

 private:
  const dshow::ALLOCATOR_PROPERTIES kept_;
  std::uint8_t* const buffer_;
};

class SampleGrabberInputPin final : public dshow::TransInPlaceInputPin {
 public:
  explicit SampleGrabberInputPin(SampleGrabber& owner);
  // While the output is unconnected: one type, the accepted major type.
  HRESULT GetMediaType(int position, AM_MEDIA_TYPE& type) const override;
  dshow::MemAllocator* PrivateAllocator() const override { return allocator_.get(); }
  HRESULT SetDeliveryBuffer(const dshow::ALLOCATOR_PROPERTIES& properties, std::uint8_t* buffer);

 private:
  SampleGrabber& grabber_;
  std::unique_ptr<SampleGrabberAllocator> allocator_;
};

// ISampleGrabberControl's operations are members. The lock guards the accepted type, the
// callback and its context, and each callback runs under it: once SetCallback returns, the old
// callback has finished and will not run again, so its owner may go.
class SampleGrabber final : public dshow::TransInPlaceFilter {
 public:
  explicit SampleGrabber(bool modifiesData);

  HRESULT SetAcceptedMediaType(const AM_MEDIA_TYPE* type);
  HRESULT GetConnectedMediaType(AM_MEDIA_TYPE* type) const;
  HRESULT SetCallback(SampleCallback callback, void* context);
  HRESULT SetOutputBuffer(const dshow::ALLOCATOR_PROPERTIES* properties, std::uint8_t* buffer);

  HRESULT CheckInputType(const AM_MEDIA_TYPE& type) override;
  HRESULT Transform(dshow::MediaSample* sample) override;

  AM_MEDIA_TYPE AcceptedType() const;

 private:
  mutable std::mutex lock_;
  AM_MEDIA_TYPE accepted_;
  SampleCallback callback_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace brantlowe
