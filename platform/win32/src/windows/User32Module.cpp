// The built-in "user32.dll": code that binds window functions by name at run time finds the
// platform's own, and tests remove entries to reach that code's fallbacks.
#include "User32Module.h"

#include <cctype>
#include <map>
#include <mutex>
#include <string>

#include "win32/AsciiCase.h"
#include "win32/Screen.h"
#include "win32/WindowFrame.h"

namespace platform::detail {
namespace {

// Keeps one process-wide table of window functions by name and lets it pass for a loaded module.
// BuiltinModule turns a module name into a handle, which is simply the address of the table's
// entry, and BuiltinExport recognizes that handle and looks the function up. SetBuiltinExport
// changes the same table, and the registry's lock guards the exports on both paths.
struct Module {
  const char* name;  // lower case, without ".dll"
  std::map<std::string, FARPROC> exports;
};

// The signature is lost here, so whoever binds the function must cast back to its exact type
// before calling.
template <class F>
FARPROC Address(F* function) {
  return reinterpret_cast<FARPROC>(function);
}

struct ModuleRegistry {
  std::mutex lock;  // a leaf
  Module user32{"user32",
                {
                    {"MonitorFromWindow", Address(&MonitorFromWindow)},
                    {"MonitorFromPoint", Address(&MonitorFromPoint)},
                    {"MonitorFromRect", Address(&MonitorFromRect)},
                    {"GetMonitorInfoA", Address(&GetMonitorInfoA)},
                    {"GetMonitorInfo", Address(&GetMonitorInfo)},
                    {"GetScrollBarInfo", Address(&GetScrollBarInfo)},
                    {"SetLayeredWindowAttributes", Address(&SetLayeredWindowAttributes)},
                    {"GetLayeredWindowAttributes", Address(&GetLayeredWindowAttributes)},
                    {"UpdateLayeredWindow", Address(&UpdateLayeredWindow)},
                }};
};

ModuleRegistry& Modules() {
  // Allocated once and not freed, so module handles stay valid even during static destruction.
  static ModuleRegistry* registry = new ModuleRegistry;
  return *registry;
}

std::string Normalized(const char* name) {
  std::string key = FoldCase(name ? name : "");
  // "user32.dll" has 10 characters and is cut to "user32"; a bare ".dll" is left as it is.
  if (key.size() > 4 && key.compare(key.size() - 4, 4, ".dll") == 0) key.resize(key.size() - 4);
  return key;
}

}  // namespace

HMODULE BuiltinModule(const char* name) {
  ModuleRegistry& registry = Modules();
  if (Normalized(name) == registry.user32.name) return reinterpret_cast<HMODULE>(&registry.user32);
  return nullptr;
}

FARPROC BuiltinExport(HMODULE module, const char* name, bool& found) {
  ModuleRegistry& registry = Modules();
  // Set before the name is looked at, which lets IsBuiltinModule ask with a null name.
  found = module == reinterpret_cast<HMODULE>(&registry.user32);
  if (!found || !name) return nullptr;
  std::lock_guard guard(registry.lock);
  auto it = registry.user32.exports.find(name);
  return it == registry.user32.exports.end() ? nullptr : it->second;
}

}  // namespace platform::detail

namespace platform {

bool IsBuiltinModule(HMODULE module) {
  bool found = false;
  detail::BuiltinExport(module, nullptr, found);
  return found;
}

FARPROC SetBuiltinExport(const char* module, const char* name, FARPROC address) {
  HMODULE handle = detail::BuiltinModule(module);
  if (!handle || !name) return nullptr;
  auto& registry = detail::Modules();
  std::lock_guard guard(registry.lock);
  auto& exports = registry.user32.exports;
  // Asks count first, because operator[] alone would add an empty entry for a missing name.
  // Handing the result back in a later call restores the table, since a null address erases.
  FARPROC previous = exports.count(name) ? exports[name] : nullptr;
  if (address) {
    exports[name] = address;
  } else {
    exports.erase(name);
  }
  return previous;
}

}  // namespace platform
