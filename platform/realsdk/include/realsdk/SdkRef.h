// An owning reference to an SDK object: releases its reference when it goes.
#pragma once

#include <cstddef>
#include <utility>

#include "realsdk/EncodingSdk.h"

namespace realsdk {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // Takes over the reference the caller holds.
  static Ref Adopt(T* object) {
    Ref ref;
    ref.object_ = object;
    return ref;
  }
  // Adds a reference of its own.
  static Ref Retain(T* object) {
    if (object) object->AddRef();
    return Adopt(object);
  }
  Ref(const Ref& other) : object_(other.object_) {
    if (object_) object_->AddRef();
  }
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ref() { reset(); }

  void reset() {
    if (T* object = std::exchange(object_, nullptr)) object->Release();
  }
  T* get() const { return object_; }
  // Gives the reference to the caller (for out parameters of the SDK's own objects).
  T* detach() { return std::exchange(object_, nullptr); }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

  // For out parameters: drops the current object and hands out the slot.
  T** put() {
    reset();
    return &object_;
  }
  void** putVoid() {
    reset();
    return reinterpret_cast<void**>(&object_);
  }

  // The same object seen through another interface; empty when it does not answer.
  template <class U>
  Ref<U> query(const Guid& iid, Result* result = nullptr) const {
    Ref<U> other;
    Result r = object_ ? object_->QueryInterface(iid, other.putVoid()) : kPointer;
    if (result) *result = r;
    if (Failed(r)) other.reset();
    return other;
  }

 private:
  T* object_ = nullptr;
};

}  // namespace realsdk
