// Libraries loaded by name. A Windows name "Name.dll" opens libName.so in the program folder;
// any other name (a path, or a name without ".dll") is opened as given.
#pragma once

#include <string>

#include "win32/Types.h"

using FARPROC = void*;

HMODULE LoadLibrary(const char* name);
FARPROC GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);

namespace platform {
// The file that LoadLibrary opens for a name.
std::string LibraryFileFor(const std::string& name);
}  // namespace platform
