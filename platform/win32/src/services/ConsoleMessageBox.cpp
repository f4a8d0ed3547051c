// Message boxes before windows exist: a log line on standard error, the default button as answer.
#include "win32/Log.h"
#include "win32/MessageBoxService.h"

namespace platform {

int ConsoleMessageBox::Show(const std::string& text, const std::string& caption, UINT flags) {
  Log("message box", caption + ": " + text);
  return DefaultButtonFor(flags);
}

}  // namespace platform
