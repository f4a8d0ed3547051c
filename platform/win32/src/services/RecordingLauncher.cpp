// The launcher fake of the tests.
#include "win32/LauncherService.h"

namespace platform {

bool RecordingLauncher::Open(const std::string& target) {
  opened.push_back(target);
  return !fail;
}

bool RecordingLauncher::OpenWith(const std::string& pattern) {
  openedWith.push_back(pattern);
  return !fail;
}

}  // namespace platform
