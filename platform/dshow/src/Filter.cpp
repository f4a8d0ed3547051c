// Pins, the filter base, the renderers and the source filter of the graph model.
#include "dshow/Filter.h"

#include "SourceFilter.h"

namespace dshow {

// Models filters and their pins as plain objects: a filter owns its pins, and a connection gives a
// pin its peer and a media type. Each renderer builds one input pin in its constructor, and that
// pin judges a type by its major type alone. The source filter gets one output pin per AddOutput
// call. Outputs offer types by position through GetMediaType and inputs answer in CheckMediaType;
// the base versions offer nothing and accept everything.
Pin::Pin(BaseFilter& owner, std::string name, PIN_DIRECTION direction)
    : owner_(owner), name_(std::move(name)), direction_(direction) {}

Pin::~Pin() = default;

HRESULT Pin::ConnectionMediaType(AM_MEDIA_TYPE& type) const {
  if (!connected_) {
    // Cleared on failure too, so that a caller who ignores the result does not read a stale type.
    type = AM_MEDIA_TYPE{};
    return VFW_E_NOT_CONNECTED;
  }
  type = connectionType_;
  return S_OK;
}

HRESULT Pin::CheckMediaType(const AM_MEDIA_TYPE&) const { return S_OK; }

HRESULT Pin::GetMediaType(int position, AM_MEDIA_TYPE&) const {
  return position < 0 ? E_INVALIDARG : VFW_S_NO_MORE_ITEMS;
}

BaseFilter::BaseFilter(std::string objectName, FilterRole role) : objectName_(std::move(objectName)), role_(role) {}

BaseFilter::~BaseFilter() = default;

// The pointers are borrowed: the filter keeps ownership, and they last until the pin is replaced
// or the filter goes.
std::vector<Pin*> BaseFilter::EnumPins() const {
  std::vector<Pin*> pins;
  for (const auto& pin : pins_) pins.push_back(pin.get());
  return pins;
}

Pin& BaseFilter::AddPin(std::unique_ptr<Pin> pin) {
  pins_.push_back(std::move(pin));
  return *pins_.back();
}

// The old pin is destroyed here, so it must not be connected or referenced any more; at() throws
// for an index without a pin.
void BaseFilter::ReplacePin(std::size_t index, std::unique_ptr<Pin> pin) { pins_.at(index) = std::move(pin); }

namespace {

// A renderer's input pin: any type of its major type (any at all for the null renderer).
class RendererPin final : public Pin {
 public:
  RendererPin(BaseFilter& owner, MajorType major) : Pin(owner, "In", PINDIR_INPUT), major_(major) {}
  HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) const override {
    return major_ == MajorType::None || type.majortype == major_ ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
  }

 private:
  const MajorType major_;
};

}  // namespace

VideoRenderer::VideoRenderer() : BaseFilter("Video Renderer", FilterRole::VideoRenderer) {
  AddPin(std::make_unique<RendererPin>(*this, MajorType::Video));
}

AudioRenderer::AudioRenderer() : BaseFilter("Default Audio Device", FilterRole::AudioRenderer) {
  AddPin(std::make_unique<RendererPin>(*this, MajorType::Audio));
}

NullRenderer::NullRenderer() : BaseFilter("Null Renderer", FilterRole::NullRenderer) {
  AddPin(std::make_unique<RendererPin>(*this, MajorType::None));
}

SourcePin::SourcePin(BaseFilter& owner, std::string name, const AM_MEDIA_TYPE& type)
    : Pin(owner, std::move(name), PINDIR_OUTPUT), offered_(type) {}

HRESULT SourcePin::GetMediaType(int position, AM_MEDIA_TYPE& type) const {
  if (position < 0) return E_INVALIDARG;
  if (position > 0) return VFW_S_NO_MORE_ITEMS;
  type = offered_;
  return S_OK;
}

SourceFilter::SourceFilter(std::string path) : BaseFilter("Source", FilterRole::Source), path_(std::move(path)) {}

void SourceFilter::AddOutput(const char* name, const AM_MEDIA_TYPE& type) {
  AddPin(std::make_unique<SourcePin>(*this, name, type));
}

}  // namespace dshow
