// The program's shared helpers over the platform's message-box and cursor services.
#include "app/AppCommon.h"

#include "win32/MessageBoxService.h"
#include "win32/Paths.h"

namespace tarnwick {

int AppMessageBox(const std::string& text, const std::string& caption, UINT flags) {
  return platform::Service<platform::MessageBoxService>().Show(text, caption, flags);
}

MyCursor::MyCursor(TCursor cursor) { platform::Service<platform::CursorService>().SetCursor(cursor); }

MyCursor::~MyCursor() { platform::Service<platform::CursorService>().SetCursor(crDefault); }

std::string GetHelpFileName() { return platform::ProgramFolder() + "Tarnwick.html"; }

}  // namespace tarnwick
