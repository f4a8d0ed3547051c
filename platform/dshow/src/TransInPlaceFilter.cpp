// The in-place transform filter base and its input pin.
#include "dshow/TransInPlaceFilter.h"

#include <cstring>

namespace dshow {

// A sample without times still zeroes both outputs and returns S_FALSE, a success code, so callers
// must compare with S_OK to tell it from a real 0 to 0 span.
HRESULT MediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) const {
  if (!start || !stop) return E_POINTER;
  *start = hasTime_ ? start_ : 0;
  *stop = hasTime_ ? stop_ : 0;
  return hasTime_ ? S_OK : S_FALSE;
}

HRESULT MediaSample::GetPointer(std::uint8_t** data) const {
  if (!data) return E_POINTER;
  *data = data_;
  return S_OK;
}

TransInPlaceInputPin::TransInPlaceInputPin(TransInPlaceFilter& owner, std::string name)
    : Pin(owner, std::move(name), PINDIR_INPUT), transform_(owner) {}

HRESULT TransInPlaceInputPin::CheckMediaType(const AM_MEDIA_TYPE& type) const { return transform_.CheckInputType(type); }

HRESULT TransInPlaceInputPin::GetMediaType(int position, AM_MEDIA_TYPE& type) const {
  if (position < 0) return E_INVALIDARG;
  // The types offered upstream are those of the pin connected to the output; while the output is
  // unconnected there are none to list.
  if (Pin* downstream = transform_.OutputPin().ConnectedTo()) return downstream->GetMediaType(position, type);
  return VFW_S_NO_MORE_ITEMS;
}

namespace {

// Offers what the input pin is connected with: the data passes unchanged.
class TransInPlaceOutputPin final : public Pin {
 public:
  explicit TransInPlaceOutputPin(TransInPlaceFilter& owner) : Pin(owner, "Output", PINDIR_OUTPUT), transform_(owner) {}
  HRESULT GetMediaType(int position, AM_MEDIA_TYPE& type) const override {
    if (position < 0) return E_INVALIDARG;
    // Position 0 is the sole entry, and it exists only once the input pin can report its
    // connection's type.
    if (position > 0 || transform_.InputPin().ConnectionMediaType(type) != S_OK) return VFW_S_NO_MORE_ITEMS;
    return S_OK;
  }

 private:
  TransInPlaceFilter& transform_;
};

}  // namespace

TransInPlaceFilter::TransInPlaceFilter(std::string objectName, bool modifiesData)
    : BaseFilter(std::move(objectName), FilterRole::TransInPlace), modifiesData_(modifiesData) {
  // The order matters: InputPin() reads index 0 and OutputPin() index 1.
  AddPin(std::make_unique<TransInPlaceInputPin>(*this, "Input"));
  AddPin(std::make_unique<TransInPlaceOutputPin>(*this));
}

TransInPlaceInputPin& TransInPlaceFilter::InputPin() const { return static_cast<TransInPlaceInputPin&>(*EnumPins()[0]); }

Pin& TransInPlaceFilter::OutputPin() const { return *EnumPins()[1]; }

// Taking a TransInPlaceInputPin keeps the unchecked cast in InputPin() valid after the swap.
void TransInPlaceFilter::SetInputPin(std::unique_ptr<TransInPlaceInputPin> pin) { ReplacePin(0, std::move(pin)); }

HRESULT TransInPlaceFilter::Receive(MediaSample& sample) {
  MemAllocator* allocator = InputPin().PrivateAllocator();
  // Without a private allocator the transform works directly on the caller's sample.
  if (!allocator) return Transform(&sample);
  // Samples from a pin that insists on its own memory arrive in that memory.
  std::uint8_t* data = nullptr;
  sample.GetPointer(&data);
  std::uint8_t* own = allocator->SampleBuffer(sample.GetActualDataLength());
  if (!own) return E_FAIL;
  std::memcpy(own, data, size_t(sample.GetActualDataLength()));
  REFERENCE_TIME start = 0;
  REFERENCE_TIME stop = 0;
  // SUCCEEDED would also accept S_FALSE and turn an untimed sample into one timed 0 to 0.
  const bool hasTime = sample.GetTime(&start, &stop) == S_OK;
  // The copy lives on this stack frame, so Transform must not keep its address after returning.
  MediaSample copy(own, sample.GetActualDataLength(), start, stop, hasTime);
  return Transform(&copy);
}

}  // namespace dshow
