// The tray fake of the tests: records the shell's changes and plays the user and the tray.
#include "win32/TrayService.h"

namespace platform {

// Stands in for the tray by logging icon changes in order and letting a test set whether a tray is
// present. One mutex guards both, so calls may come from several threads.
bool RecordingTray::Present() {
  std::lock_guard lock(mutex_);
  return present_;
}

void RecordingTray::IconAdded(const TrayIcon& icon) {
  std::lock_guard lock(mutex_);
  calls_.push_back({Change::Added, icon, false});
}

void RecordingTray::IconModified(const TrayIcon& icon, bool balloon) {
  std::lock_guard lock(mutex_);
  calls_.push_back({Change::Modified, icon, balloon});
}

void RecordingTray::IconDeleted(const TrayIcon& icon) {
  std::lock_guard lock(mutex_);
  calls_.push_back({Change::Deleted, icon, false});
}

// SetPresent has released the lock before the announcement, so handlers may call back into this
// object.
void RecordingTray::Restart() {
  SetPresent(true);
  AnnounceTaskbarCreated();
}

void RecordingTray::SetPresent(bool value) {
  std::lock_guard lock(mutex_);
  present_ = value;
}

// Returns a copy, which later changes do not touch.
std::vector<RecordingTray::Call> RecordingTray::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void RecordingTray::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

}  // namespace platform
