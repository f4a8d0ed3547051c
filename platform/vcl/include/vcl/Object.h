// The roots of the class library: TObject (virtual destructor, class name and class tests),
// TMetaClass (a class as a value, for the class registry and typed collections) and
// TPersistent (Assign, and DefineProperties for the data a filer reads and writes).
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "vcl/Forward.h"

using TNotifyEvent = std::function<void(TObject* sender)>;

// A class as a value: its name, a test of instances, and how to make one when the class has the
// constructor the library calls (an owner for components, a collection for collection items).
struct TMetaClass {
  std::string Name;
  const std::type_info* Type = nullptr;
  bool (*IsInstance)(const TObject* object) = nullptr;
  TComponent* (*CreateComponent)(TComponent* owner) = nullptr;
  TCollectionItem* (*CreateItem)(TCollection* collection) = nullptr;
};
using TClass = const TMetaClass*;

// The class name of a type as ClassName reports it ("TStringList").
std::string ClassNameOf(const std::type_info& type);

class TObject {
 public:
  TObject() = default;
  virtual ~TObject();
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  // The class's own name, without namespaces ("TStringList").
  std::string ClassName() const;
  // Compared without regard to ASCII case.
  bool ClassNameIs(const std::string& name) const;
  template <class T>
  bool InheritsFrom() const {
    return dynamic_cast<const T*>(this) != nullptr;
  }
  bool InheritsFrom(TClass cls) const { return cls && cls->IsInstance(this); }

  // Runs BeforeDestruction, then deletes the object. For objects made with new.
  void Free();
  // Called by Free before the destructors run, while the whole object still exists.
  virtual void BeforeDestruction() {}
};

template <class T>
void FreeAndNil(T*& object) {
  T* doomed = object;
  object = nullptr;
  if (doomed) doomed->Free();
}

// The one TMetaClass of T.
template <class T>
TClass ClassOf() {
  static_assert(std::is_base_of_v<TObject, T>);
  static const TMetaClass meta = [] {
    TMetaClass m;
    m.Name = ClassNameOf(typeid(T));
    m.Type = &typeid(T);
    m.IsInstance = [](const TObject* object) { return dynamic_cast<const T*>(object) != nullptr; };
    if constexpr (!std::is_abstract_v<T> && std::is_constructible_v<T, TComponent*>) {
      m.CreateComponent = [](TComponent* owner) -> TComponent* { return new T(owner); };
    }
    if constexpr (!std::is_abstract_v<T> && std::is_constructible_v<T, TCollection*>) {
      m.CreateItem = [](TCollection* collection) -> TCollectionItem* { return new T(collection); };
    }
    return m;
  }();
  return &meta;
}

class TPersistent : public TObject {
 public:
  // Copies `source`'s state into this object: the source's AssignTo decides; EConvertError
  // "Cannot assign a <source> to a <this>" when neither side knows the other (or `source` is null).
  virtual void Assign(const TPersistent* source);
  // The object that owns this one, for names and notifications; none by default.
  virtual TPersistent* GetOwner() const { return nullptr; }
  // Declares the data that a filer stores beside the object's properties (TFiler::DefineProperty,
  // DefineBinaryProperty). Nothing by default.
  virtual void DefineProperties(TFiler& filer) {}

 protected:
  virtual void AssignTo(TPersistent* dest) const;
};
