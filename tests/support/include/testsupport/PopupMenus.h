// Whether a pop-up menu shows: the tests that open and close menus by keys and clicks ask it.
#pragma once

#include "win32/WindowRole.h"
#include "win32/Windows.h"

namespace testsupport {

// A visible window of this thread has the pop-up menu role.
inline bool PopupMenuShown() {
  bool shown = false;
  EnumThreadWindows(GetCurrentThreadId(), [&](HWND window) {
    if (IsWindowVisible(window) && GetWindowRole(window) == WindowRole::PopupMenu) shown = true;
    return TRUE;
  });
  return shown;
}

}  // namespace testsupport
