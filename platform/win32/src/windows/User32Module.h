// The built-in modules behind LoadLibrary, GetModuleHandle and GetProcAddress.
#pragma once

#include "win32/DynamicLibrary.h"

namespace platform::detail {

// The built-in module of that name, or null.
HMODULE BuiltinModule(const char* name);
// The export of a built-in module (null when absent); `found` says whether the module is built in.
FARPROC BuiltinExport(HMODULE module, const char* name, bool& found);

}  // namespace platform::detail
