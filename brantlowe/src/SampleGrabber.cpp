// The sample grabber filter, its input pin and its caller-memory allocator.
#include "SampleGrabber.h"

namespace brantlowe {

using namespace dshow;

// Checks media types on the input, then hands each sample's times and bytes to a callback as it
// passes through. The accepted type decides both what the unconnected pin offers and what
// CheckInputType lets in. An optional caller buffer, set before either pin connects, is wrapped in
// an allocator whose properties stay fixed.
SampleGrabberAllocator::SampleGrabberAllocator(const ALLOCATOR_PROPERTIES& kept, std::uint8_t* buffer)
    : kept_(kept), buffer_(buffer) {}

HRESULT SampleGrabberAllocator::SetProperties(const ALLOCATOR_PROPERTIES& request, ALLOCATOR_PROPERTIES& actual) {
  // Alignment and prefix must match exactly, while count and size may be smaller than what is
  // kept. A request for 1,000 bytes against a kept 4,000 succeeds and reports 4,000.
  if (request.cbAlign != kept_.cbAlign) return VFW_E_BADALIGN;
  if (request.cbPrefix != kept_.cbPrefix) return E_FAIL;
  if (request.cBuffers > kept_.cBuffers || request.cbBuffer > kept_.cbBuffer) return E_FAIL;
  actual = kept_;
  return S_OK;
}

std::uint8_t* SampleGrabberAllocator::SampleBuffer(std::int32_t length) {
  // Each call returns the same address, just past the prefix; a length above cbBuffer gets null.
  return length <= kept_.cbBuffer ? buffer_ + kept_.cbPrefix : nullptr;
}

SampleGrabberInputPin::SampleGrabberInputPin(SampleGrabber& owner)
    : TransInPlaceInputPin(owner, "Input"), grabber_(owner) {}

HRESULT SampleGrabberInputPin::GetMediaType(int position, AM_MEDIA_TYPE& type) const {
  if (position < 0) return E_INVALIDARG;
  // Once the output is connected, the base class answers instead.
  if (grabber_.OutputPin().ConnectedTo()) return TransInPlaceInputPin::GetMediaType(position, type);
  if (position > 0) return VFW_S_NO_MORE_ITEMS;
  type = AM_MEDIA_TYPE{};
  type.majortype = grabber_.AcceptedType().majortype;
  return S_OK;
}

HRESULT SampleGrabberInputPin::SetDeliveryBuffer(const ALLOCATOR_PROPERTIES& properties, std::uint8_t* buffer) {
  if (ConnectedTo() || grabber_.OutputPin().ConnectedTo()) return E_INVALIDARG;
  // There is one block of caller memory, so a second buffer would overlap the first.
  if (properties.cBuffers != 1) return E_INVALIDARG;
  if (!buffer) return E_POINTER;
  allocator_ = std::make_unique<SampleGrabberAllocator>(properties, buffer);
  return S_OK;
}

SampleGrabber::SampleGrabber(bool modifiesData) : TransInPlaceFilter("SampleGrabber", modifiesData) {
  SetInputPin(std::make_unique<SampleGrabberInputPin>(*this));
}

HRESULT SampleGrabber::SetAcceptedMediaType(const AM_MEDIA_TYPE* type) {
  std::lock_guard lock(lock_);
  // A null type resets the filter to accepting everything.
  accepted_ = type ? *type : AM_MEDIA_TYPE{};
  return S_OK;
}

AM_MEDIA_TYPE SampleGrabber::AcceptedType() const {
  std::lock_guard lock(lock_);
  return accepted_;
}

HRESULT SampleGrabber::GetConnectedMediaType(AM_MEDIA_TYPE* type) const {
  if (!type) return E_POINTER;
  return InputPin().ConnectionMediaType(*type);
}

HRESULT SampleGrabber::SetCallback(SampleCallback callback, void* context) {
  std::lock_guard lock(lock_);
  callback_ = callback;
  context_ = context;
  return S_OK;
}

HRESULT SampleGrabber::SetOutputBuffer(const ALLOCATOR_PROPERTIES* properties, std::uint8_t* buffer) {
  if (!properties) return E_POINTER;
  return static_cast<SampleGrabberInputPin&>(InputPin()).SetDeliveryBuffer(*properties, buffer);
}

HRESULT SampleGrabber::CheckInputType(const AM_MEDIA_TYPE& type) {
  std::lock_guard lock(lock_);
  // The test narrows step by step: a field left at None accepts any value and also skips the
  // fields below it.
  if (accepted_.majortype == MajorType::None) return S_OK;
  if (type.majortype != accepted_.majortype) return VFW_E_TYPE_NOT_ACCEPTED;
  if (accepted_.subtype != SubType::None) {
    if (type.subtype != accepted_.subtype) return VFW_E_TYPE_NOT_ACCEPTED;
    if (accepted_.formattype != FormatType::None) {
      if (type.formattype != accepted_.formattype) return VFW_E_TYPE_NOT_ACCEPTED;
      // Reached only when the accepted type names a format type too. Accepting Audio, PCM and
      // WaveFormatEx refuses 8-bit sound, but accepting Audio alone lets it in.
      if (type.majortype == MajorType::Audio && type.subtype == SubType::PCM &&
          type.formattype == FormatType::WaveFormatEx && type.audio.bitsPerSample != 16) {
        return VFW_E_TYPE_NOT_ACCEPTED;
      }
    }
  }
  return S_OK;
}

HRESULT SampleGrabber::Transform(MediaSample* sample) {
  if (!sample) return E_POINTER;
  // Held during the callback, so the callback must not call this grabber's setters: the mutex is
  // not recursive.
  std::lock_guard lock(lock_);
  if (!callback_) return S_OK;
  // The sample's times are already the position in the file (the stream time of its time
  // stamp), so no segment start is added here.
  REFERENCE_TIME start = 0;
  REFERENCE_TIME stop = 0;
  sample->GetTime(&start, &stop);
  std::uint8_t* data = nullptr;
  const HRESULT result = sample->GetPointer(&data);
  // Times are in units of 100 ns, so 15,000,000 becomes 1.5 seconds. A callback returning false
  // turns the result into E_FAIL.
  const bool accepted = callback_(double(start) * 1e-7, double(stop) * 1e-7, data, sample->GetActualDataLength(), context_);
  return accepted ? result : E_FAIL;
}

}  // namespace brantlowe
