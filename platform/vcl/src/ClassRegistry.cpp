// The class registry: one list for the process, guarded, searched without regard to case.
#include "vcl/ClassRegistry.h"

#include <mutex>
#include <vector>

#include "vcl/Stream.h"
#include "vcl/SysUtils.h"

namespace {

// Keeps class references in registration order and looks them up by name, holding the mutex around
// every read or change of the list.
struct Registry {
  std::mutex mutex;
  std::vector<TClass> classes;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterClass(TClass cls) {
  if (!cls) return;
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  for (TClass existing : r.classes) {
    // Registering a type again does nothing, even through another TClass pointer, because the
    // types are compared too. A different type under the same name throws.
    if (existing == cls || *existing->Type == *cls->Type) return;
    if (SameText(existing->Name, cls->Name)) throw EFilerError("A class named " + cls->Name + " already exists");
  }
  r.classes.push_back(cls);
}

void UnRegisterClass(TClass cls) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // A null cls matches no entry, since RegisterClass never stores null.
  std::erase_if(r.classes, [&](TClass c) { return c == cls || (cls && *c->Type == *cls->Type); });
}

TClass GetClass(const std::string& name) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  for (TClass c : r.classes) {
    if (SameText(c->Name, name)) return c;
  }
  return nullptr;
}

TClass FindClass(const std::string& name) {
  TClass cls = GetClass(name);
  if (!cls) throw EClassNotFound("Class " + name + " not found");
  return cls;
}
