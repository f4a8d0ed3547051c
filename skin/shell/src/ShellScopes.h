// What the shell views share while they ask the shell: the hourglass, a flag held for a scope, and
// the desktop folder.
#pragma once

#include <memory>

#include "shell/ShellApi.h"
#include "vcl/Forms.h"

namespace SkinShell {

// The hourglass while the shell is asked, restored on every way out.
class BusyCursor {
 public:
  BusyCursor() : saved_(Screen ? Screen->Cursor() : crDefault) {
    if (Screen) Screen->SetCursor(crHourGlass);
  }
  ~BusyCursor() {
    if (Screen) Screen->SetCursor(saved_);
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  TCursor saved_;
};

// Sets a flag for a scope and gives back what it was.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = saved_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

inline std::shared_ptr<IShellFolder> DesktopShellFolder() {
  std::shared_ptr<IShellFolder> desktop;
  SHGetDesktopFolder(desktop);
  return desktop;
}

}  // namespace SkinShell
