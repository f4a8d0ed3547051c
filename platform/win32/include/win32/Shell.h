// ShellExecuteA: opening a file, folder or link with the user's program, through the launcher
// service (LauncherService.h). Only the "open" verb (or none) is offered here.
#pragma once

#include "win32/Types.h"

// Answers a value above 32 when the launcher started; SE_ERR_NOASSOC for another verb, a refused
// launch or nothing to open. Parameters are not passed on: the user's program gets the target
// alone, started in `directory` when one is given.
HINSTANCE ShellExecuteA(HWND window, const char* operation, const char* file, const char* parameters,
                        const char* directory, int showCommand);
inline HINSTANCE ShellExecute(HWND window, const char* operation, const char* file, const char* parameters,
                              const char* directory, int showCommand) {
  return ShellExecuteA(window, operation, file, parameters, directory, showCommand);
}

inline constexpr std::intptr_t SE_ERR_NOASSOC = 31;
