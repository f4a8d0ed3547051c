// The launcher fake of the tests.
#include "win32/LauncherService.h"

#include <utility>

namespace platform {

// Records each request instead of starting anything, and answers by the fail flag, failed requests
// included.
bool RecordingLauncher::Open(const std::string& target, const std::string& directory) {
  opened.push_back(target);
  openedIn.push_back(directory);
  return !fail;
}

bool RecordingLauncher::OpenWith(const std::string& pattern) {
  openedWith.push_back(pattern);
  return !fail;
}

// Hands over the prepared failures once; the next call finds an empty list.
std::vector<FailedOpen> RecordingLauncher::TakeFailedOpens() { return std::exchange(failLater, {}); }

}  // namespace platform
