// Named values behind every property bag of the stand-in.
#include "Objects.h"

namespace realsdk::standin {

// Stores strings, integers, doubles and object references in one map under one mutex. Setting a
// name replaces its value whatever kind it held; the Get methods return kNotFound for a missing
// name and kInvalidArgument for an unsuitable kind, where the typed reads return nullopt for both.
// Copying locks only the source, because no other thread can know the new store yet, and copied
// object values refer to the same objects.
PropertyStore::PropertyStore(const PropertyStore& other) {
  std::lock_guard lock(other.mutex_);
  values_ = other.values_;
}

Result PropertyStore::SetString(const char* name, const char* value) {
  // An empty name is refused like a null one, but an empty value is stored.
  if (!name || !*name || !value) return kPointer;
  std::lock_guard lock(mutex_);
  values_[name] = std::string(value);
  return kOk;
}

// The text stays owned by the store: the pointer holds until the name is set again or the store is
// destroyed. Callers must not free it.
Result PropertyStore::GetString(const char* name, const char** value) {
  if (!name || !value) return kPointer;
  std::lock_guard lock(mutex_);
  auto it = values_.find(name);
  if (it == values_.end()) return kNotFound;
  const std::string* text = std::get_if<std::string>(&it->second);
  if (!text) return kInvalidArgument;
  *value = text->c_str();
  return kOk;
}

Result PropertyStore::SetInteger(const char* name, std::int64_t value) {
  if (!name || !*name) return kPointer;
  std::lock_guard lock(mutex_);
  values_[name] = value;
  return kOk;
}

// Takes only a stored integer: a double 2.0 gives kInvalidArgument and leaves the output
// untouched.
Result PropertyStore::GetInteger(const char* name, std::int64_t* value) {
  if (!name || !value) return kPointer;
  std::lock_guard lock(mutex_);
  auto it = values_.find(name);
  if (it == values_.end()) return kNotFound;
  const std::int64_t* number = std::get_if<std::int64_t>(&it->second);
  if (!number) return kInvalidArgument;
  *value = *number;
  return kOk;
}

Result PropertyStore::SetDouble(const char* name, double value) {
  if (!name || !*name) return kPointer;
  std::lock_guard lock(mutex_);
  values_[name] = value;
  return kOk;
}

// Also accepts an integer, so a stored 25 reads as 25.0. Beyond 2^53 the conversion may round.
Result PropertyStore::GetDouble(const char* name, double* value) {
  if (!name || !value) return kPointer;
  std::lock_guard lock(mutex_);
  auto it = values_.find(name);
  if (it == values_.end()) return kNotFound;
  if (const double* number = std::get_if<double>(&it->second)) {
    *value = *number;
  } else if (const std::int64_t* integer = std::get_if<std::int64_t>(&it->second)) {
    *value = double(*integer);
  } else {
    return kInvalidArgument;
  }
  return kOk;
}

// The store holds its own reference until the name is set again or the store goes. Null is
// refused, so it cannot be used to clear a name.
Result PropertyStore::SetObject(const char* name, IObject* value) {
  if (!name || !*name || !value) return kPointer;
  std::lock_guard lock(mutex_);
  values_[name] = Ref<IObject>::Retain(value);
  return kOk;
}

// The reference for the caller is added under the mutex; otherwise another thread could replace
// the value and release the object first. On a missing name or wrong kind the output is null.
Result PropertyStore::GetObject(const char* name, IObject** value) {
  if (!name || !value) return kPointer;
  *value = nullptr;
  std::lock_guard lock(mutex_);
  auto it = values_.find(name);
  if (it == values_.end()) return kNotFound;
  const Ref<IObject>* object = std::get_if<Ref<IObject>>(&it->second);
  if (!object || !*object) return kInvalidArgument;
  (*object)->AddRef();
  *value = object->get();
  return kOk;
}

// Returns a copy, which stays valid whatever happens to the store afterwards.
std::optional<std::string> PropertyStore::stringValue(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  if (const std::string* text = std::get_if<std::string>(&it->second)) return *text;
  return std::nullopt;
}

// Unlike GetInteger this also takes a double and cuts it toward zero: 2.9 gives 2 and -2.9 gives
// -2. A string of digits is not parsed.
std::optional<std::int64_t> PropertyStore::integerValue(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  if (const std::int64_t* number = std::get_if<std::int64_t>(&it->second)) return *number;
  if (const double* number = std::get_if<double>(&it->second)) return std::int64_t(*number);
  return std::nullopt;
}

// Follows the same conversion as GetDouble, with an empty result in place of an error code.
std::optional<double> PropertyStore::doubleValue(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  if (const double* number = std::get_if<double>(&it->second)) return *number;
  if (const std::int64_t* integer = std::get_if<std::int64_t>(&it->second)) return double(*integer);
  return std::nullopt;
}

// Copies everything under one lock, so the values belong to the same moment, sorted by name.
// Object values are shared with the store, not cloned.
std::map<std::string, PropertyStore::Value> PropertyStore::snapshot() const {
  std::lock_guard lock(mutex_);
  return values_;
}

}  // namespace realsdk::standin
