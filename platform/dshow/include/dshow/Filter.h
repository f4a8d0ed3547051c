// Filters and pins of the graph model: what is connected to what and with which media type. The
// graph turns the model into a GStreamer pipeline when it leaves the stopped state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dshow/Types.h"

namespace dshow {

class BaseFilter;
class FilterGraph;

class Pin {
 public:
  Pin(BaseFilter& owner, std::string name, PIN_DIRECTION direction);
  virtual ~Pin();
  Pin(const Pin&) = delete;
  Pin& operator=(const Pin&) = delete;

  PIN_DIRECTION QueryDirection() const { return direction_; }
  const std::string& Name() const { return name_; }
  BaseFilter& Filter() const { return owner_; }

  // The pin at the other end; null when not connected.
  Pin* ConnectedTo() const { return connected_; }
  // VFW_E_NOT_CONNECTED when not connected.
  HRESULT ConnectionMediaType(AM_MEDIA_TYPE& type) const;

  // Whether the pin takes this type for a connection: S_OK or a failure code.
  virtual HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) const;
  // The types the pin proposes, by position: S_OK, VFW_S_NO_MORE_ITEMS past the last, or
  // E_INVALIDARG for a negative position.
  virtual HRESULT GetMediaType(int position, AM_MEDIA_TYPE& type) const;

 private:
  friend class FilterGraph;

  BaseFilter& owner_;
  const std::string name_;
  const PIN_DIRECTION direction_;
  Pin* connected_ = nullptr;
  AM_MEDIA_TYPE connectionType_;
};

// What the graph knows how to turn into GStreamer elements.
enum class FilterRole { Source, VideoRenderer, AudioRenderer, NullRenderer, TransInPlace };

class BaseFilter {
 public:
  BaseFilter(std::string objectName, FilterRole role);
  virtual ~BaseFilter();
  BaseFilter(const BaseFilter&) = delete;
  BaseFilter& operator=(const BaseFilter&) = delete;

  const std::string& ObjectName() const { return objectName_; }
  FilterRole Role() const { return role_; }
  // The name it was added to a graph under; empty outside a graph.
  const std::string& Name() const { return name_; }
  FilterGraph* Graph() const { return graph_; }

  // The pins in their order (IEnumPins).
  std::vector<Pin*> EnumPins() const;

 protected:
  Pin& AddPin(std::unique_ptr<Pin> pin);
  void ReplacePin(std::size_t index, std::unique_ptr<Pin> pin);

 private:
  friend class FilterGraph;

  const std::string objectName_;
  const FilterRole role_;
  std::string name_;
  FilterGraph* graph_ = nullptr;
  std::vector<std::unique_ptr<Pin>> pins_;
};

// Ends a video branch; when kept, it paces a preview by the clock and shows nothing.
class VideoRenderer final : public BaseFilter {
 public:
  VideoRenderer();
};

// Ends an audio branch on the sound device (or, without one, on a clock-paced sink).
class AudioRenderer final : public BaseFilter {
 public:
  AudioRenderer();
};

// Takes any stream and drops it (CLSID_NullRenderer); paced by the graph's clock when it has one.
class NullRenderer final : public BaseFilter {
 public:
  NullRenderer();
};

}  // namespace dshow
