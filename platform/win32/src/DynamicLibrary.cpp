// LoadLibrary/GetProcAddress/FreeLibrary over dlopen.
#include "win32/DynamicLibrary.h"

#include <dlfcn.h>

#include "win32/Log.h"
#include "win32/Paths.h"

namespace platform {

std::string LibraryFileFor(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const std::string suffix = ".dll";
  if (name.size() > suffix.size()) {
    std::string tail = name.substr(name.size() - suffix.size());
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (tail == suffix) return ProgramFolder() + "lib" + name.substr(0, name.size() - suffix.size()) + ".so";
  }
  return name;
}

}  // namespace platform

HMODULE LoadLibrary(const char* name) {
  if (!name || !*name) return nullptr;
  const std::string file = platform::LibraryFileFor(name);
  void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) platform::Logf("win32", "cannot load %s: %s", file.c_str(), ::dlerror());
  return static_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  if (!module || !name) return nullptr;
  return ::dlsym(module, name);
}

BOOL FreeLibrary(HMODULE module) {
  if (!module) return FALSE;
  return ::dlclose(module) == 0 ? TRUE : FALSE;
}
