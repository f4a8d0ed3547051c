// ShellExecuteA over the launcher service.
#include "win32/Shell.h"

#include <strings.h>

#include <string>

#include "win32/LauncherService.h"
#include "win32/Log.h"

namespace {

// Checks an open request and passes its file and folder to the launcher service. The verb may be
// absent, empty or "open" in any case. The answer follows the Win32 convention that a value above
// 32 means success, so 42 reports a started opener and SE_ERR_NOASSOC each refusal.
constexpr platform::Logger kShellExecuteLog("shell");

// The handle type only carries a number here; it must not be used as a module.
HINSTANCE Answer(std::intptr_t value) { return reinterpret_cast<HINSTANCE>(value); }

}  // namespace

HINSTANCE ShellExecuteA(HWND, const char* operation, const char* file, const char* parameters, const char* directory,
                        int) {
  if (operation && *operation && strcasecmp(operation, "open") != 0) {
    kShellExecuteLog.printf("ShellExecuteA: the verb \"%s\" is not offered", operation);
    return Answer(SE_ERR_NOASSOC);
  }
  if (!file || !*file) {
    kShellExecuteLog.printf("ShellExecuteA: nothing to open");
    return Answer(SE_ERR_NOASSOC);
  }
  if (parameters && *parameters) kShellExecuteLog.printf("ShellExecuteA: the parameters for \"%s\" are not passed on", file);
  if (!platform::Service<platform::LauncherService>().Open(file, directory ? directory : "")) {
    kShellExecuteLog.printf("ShellExecuteA: \"%s\" could not be opened", file);
    return Answer(SE_ERR_NOASSOC);
  }
  return Answer(42);
}
