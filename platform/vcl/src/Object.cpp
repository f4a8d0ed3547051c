// TObject and TPersistent.
#include "vcl/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "vcl/SysUtils.h"

std::string ClassNameOf(const std::type_info& type) {
  const char* mangled = type.name();
  int status = 0;
  // abi::__cxa_demangle returns a buffer from malloc, so the pointer releases it with free; a name
  // it cannot demangle is used as it stands.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Class templates and classes local to a function keep only their last plain name.
  if (size_t angle = name.find('<'); angle != std::string::npos) name.resize(angle);
  // The template arguments are cut first, so a scope inside them is not taken for the last one:
  // a::B<c::D> becomes a::B, then B.
  if (size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

TObject::~TObject() = default;

std::string TObject::ClassName() const { return ClassNameOf(typeid(*this)); }

bool TObject::ClassNameIs(const std::string& name) const { return SameText(ClassName(), name); }

void TObject::Free() {
  BeforeDestruction();
  delete this;
}

// A class handles the sources it knows and leaves the rest to this method, which asks the source
// to write itself into the target.
void TPersistent::Assign(const TPersistent* source) {
  if (source) {
    source->AssignTo(this);
    return;
  }
  throw EConvertError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* dest) const {
  throw EConvertError("Cannot assign a " + ClassName() + " to a " + (dest ? dest->ClassName() : "nil"));
}
