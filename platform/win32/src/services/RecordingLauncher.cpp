// The launcher fake of the tests.
#include "win32/LauncherService.h"

namespace platform {

bool RecordingLauncher::Open(const std::string& target) {
  opened.push_back(target);
  return !fail;
}

}  // namespace platform
