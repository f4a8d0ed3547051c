// LoadLibrary/GetProcAddress/FreeLibrary over dlopen.
#include "win32/DynamicLibrary.h"

#include <dlfcn.h>

#include "win32/AsciiCase.h"
#include "win32/Log.h"
#include "win32/Paths.h"
#include "win32/Screen.h"
#include "windows/User32Module.h"

namespace platform {

// Serves the Windows module calls from two sources: modules built into the platform, which are
// asked first, and shared objects opened with dlopen. Loading a module and looking one up turn the
// name into a file in the same way, so both mean the same file. A name such as codec.dll becomes
// libcodec.so in the program folder, while one with a slash or without the .dll ending passes
// unchanged.
std::string LibraryFileFor(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const std::string suffix = ".dll";
  if (name.size() > suffix.size()) {
    if (EqualsIgnoreCase(std::string_view(name).substr(name.size() - suffix.size()), suffix)) return ProgramFolder() + "lib" + name.substr(0, name.size() - suffix.size()) + ".so";
  }
  return name;
}

}  // namespace platform

HMODULE LoadLibrary(const char* name) {
  if (!name || !*name) return nullptr;
  if (HMODULE builtin = platform::detail::BuiltinModule(name)) return builtin;
  const std::string file = platform::LibraryFileFor(name);
  void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) platform::Logf("win32", "cannot load %s: %s", file.c_str(), ::dlerror());
  return static_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  if (!module || !name) return nullptr;
  bool builtin = false;
  FARPROC address = platform::detail::BuiltinExport(module, name, builtin);
  // The flag decides here, not the address: a built-in module that lacks the export answers null
  // and its handle never reaches dlsym.
  if (builtin) return address;
  return ::dlsym(module, name);
}

BOOL FreeLibrary(HMODULE module) {
  if (!module) return FALSE;
  if (platform::IsBuiltinModule(module)) return TRUE;
  return ::dlclose(module) == 0 ? TRUE : FALSE;
}

HMODULE GetModuleHandle(const char* name) {
  if (!name) return static_cast<HMODULE>(::dlopen(nullptr, RTLD_NOW));
  if (HMODULE builtin = platform::detail::BuiltinModule(name)) return builtin;
  // Only a library that is loaded already; the reference dlopen adds is given back at once.
  void* handle = ::dlopen(platform::LibraryFileFor(name).c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) ::dlclose(handle);
  return static_cast<HMODULE>(handle);
}
