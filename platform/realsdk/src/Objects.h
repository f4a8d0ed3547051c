// Building blocks of the stand-in's objects: reference counting, interface lookup and a
// property store behind the property-bag interface.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "realsdk/EncodingSdk.h"
#include "realsdk/SdkRef.h"

namespace realsdk::standin {

template <class I>
struct InterfaceId;
#define REALSDK_INTERFACE_ID(I, iid) \
  template <>                        \
  struct InterfaceId<I> {            \
    static constexpr Guid value = iid; \
  }
REALSDK_INTERFACE_ID(IPropertyBag, kIidPropertyBag);
REALSDK_INTERFACE_ID(IEventManager, kIidEventManager);
REALSDK_INTERFACE_ID(IMediaSample, kIidMediaSample);
REALSDK_INTERFACE_ID(ISampleAllocator, kIidSampleAllocator);
REALSDK_INTERFACE_ID(ISampleSink, kIidSampleSink);
REALSDK_INTERFACE_ID(IAudioFormat, kIidAudioFormat);
REALSDK_INTERFACE_ID(IVideoFormat, kIidVideoFormat);
REALSDK_INTERFACE_ID(IPrefilter, kIidPrefilter);
REALSDK_INTERFACE_ID(IInputPlugin, kIidInputPlugin);
REALSDK_INTERFACE_ID(IDestination, kIidDestination);
REALSDK_INTERFACE_ID(IOutputProfile, kIidOutputProfile);
REALSDK_INTERFACE_ID(IAudience, kIidAudience);
REALSDK_INTERFACE_ID(IAudienceEnumerator, kIidAudienceEnumerator);
REALSDK_INTERFACE_ID(IMediaProfile, kIidMediaProfile);
REALSDK_INTERFACE_ID(ICodecList, kIidCodecList);
REALSDK_INTERFACE_ID(ICodecEnumerator, kIidCodecEnumerator);
REALSDK_INTERFACE_ID(IToolsFolder, kIidToolsFolder);
REALSDK_INTERFACE_ID(IEncodeContext, kIidEncodeContext);
REALSDK_INTERFACE_ID(IEncodingJob, kIidEncodingJob);
REALSDK_INTERFACE_ID(IJobFactory, kIidObject);
#undef REALSDK_INTERFACE_ID

// Reference counting and QueryInterface for a class implementing Interfaces. An interface that
// derives from IPropertyBag also answers for the property bag.
template <class First, class... Rest>
class Implements : public First, public Rest... {
 public:
  Result QueryInterface(const Guid& iid, void** object) override {
    if (!object) return kPointer;
    *object = nullptr;
    if (iid == kIidObject) {
      *object = static_cast<IObject*>(static_cast<First*>(this));
    } else if (!(Match<First>(iid, object) || (Match<Rest>(iid, object) || ...))) {
      *object = QueryExtra(iid);
    }
    if (!*object) return kNoInterface;
    AddRef();
    return kOk;
  }
  std::uint32_t AddRef() override { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }
  std::uint32_t Release() override {
    const std::uint32_t left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }

 protected:
  Implements() = default;
  virtual ~Implements() = default;
  // Further identifiers a class answers for; the pointer is returned without a reference.
  virtual void* QueryExtra(const Guid&) { return nullptr; }

 private:
  template <class I>
  bool Match(const Guid& iid, void** object) {
    if (iid == InterfaceId<I>::value) {
      *object = static_cast<I*>(this);
      return true;
    }
    if constexpr (std::is_base_of_v<IPropertyBag, I> && !std::is_same_v<IPropertyBag, I>) {
      if (iid == kIidPropertyBag) {
        *object = static_cast<IPropertyBag*>(static_cast<I*>(this));
        return true;
      }
    }
    return false;
  }

  std::atomic<std::uint32_t> references_{1};
};

// Creates an object with its first reference, held by the returned Ref.
template <class T, class... Args>
Ref<T> MakeObject(Args&&... args) {
  return Ref<T>::Adopt(new T(std::forward<Args>(args)...));
}

// Named values of a property bag. Safe from any thread.
class PropertyStore {
 public:
  using Value = std::variant<std::string, std::int64_t, double, Ref<IObject>>;

  PropertyStore() = default;
  PropertyStore(const PropertyStore& other);
  PropertyStore& operator=(const PropertyStore&) = delete;

  Result SetString(const char* name, const char* value);
  Result GetString(const char* name, const char** value);
  Result SetInteger(const char* name, std::int64_t value);
  Result GetInteger(const char* name, std::int64_t* value);
  Result SetDouble(const char* name, double value);
  Result GetDouble(const char* name, double* value);
  Result SetObject(const char* name, IObject* value);
  Result GetObject(const char* name, IObject** value);

  // Typed reads for the stand-in itself.
  std::optional<std::string> stringValue(const std::string& name) const;
  std::optional<std::int64_t> integerValue(const std::string& name) const;
  std::optional<double> doubleValue(const std::string& name) const;
  std::map<std::string, Value> snapshot() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Value> values_;
};

// The property-bag half of an object whose interface derives from IPropertyBag.
template <class... Interfaces>
class PropertyObject : public Implements<Interfaces...> {
 public:
  Result SetString(const char* name, const char* value) override { return properties_.SetString(name, value); }
  Result GetString(const char* name, const char** value) override { return properties_.GetString(name, value); }
  Result SetInteger(const char* name, std::int64_t value) override { return properties_.SetInteger(name, value); }
  Result GetInteger(const char* name, std::int64_t* value) override { return properties_.GetInteger(name, value); }
  Result SetDouble(const char* name, double value) override { return properties_.SetDouble(name, value); }
  Result GetDouble(const char* name, double* value) override { return properties_.GetDouble(name, value); }
  Result SetObject(const char* name, IObject* value) override { return properties_.SetObject(name, value); }
  Result GetObject(const char* name, IObject** value) override { return properties_.GetObject(name, value); }

  PropertyStore& properties() { return properties_; }
  const PropertyStore& properties() const { return properties_; }

 protected:
  PropertyObject() = default;
  explicit PropertyObject(const PropertyStore& copy) : properties_(copy) {}

 private:
  PropertyStore properties_;
};

// A plain property bag: the descriptions that plug-ins are built from, metadata, settings.
class PropertyBag final : public PropertyObject<IPropertyBag> {
 public:
  PropertyBag() = default;
  explicit PropertyBag(const PropertyStore& copy) : PropertyObject(copy) {}
};

// The stand-in's own object behind an interface pointer, or null for a foreign object.
template <class T, class I>
T* OwnObject(I* object) {
  return object ? dynamic_cast<T*>(object) : nullptr;
}

}  // namespace realsdk::standin
