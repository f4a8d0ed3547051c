// WinHelp over the help service, and the default that has no viewer.
#include "win32/HelpService.h"

#include "win32/Log.h"

namespace platform {

bool NoHelp::Help(HWND, const std::string& helpFile, UINT command, ULONGLONG data) {
  Logf("services", "no help viewer: command %u with %llu for \"%s\" not shown", command,
       static_cast<unsigned long long>(data), helpFile.c_str());
  return false;
}

}  // namespace platform

BOOL WinHelp(HWND window, const char* helpFile, UINT command, ULONGLONG data) {
  const bool shown = platform::Service<platform::HelpService>().Help(window, helpFile ? helpFile : "", command, data);
  return shown ? TRUE : FALSE;
}
