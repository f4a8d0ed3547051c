// What a top-level window is to the user (a menu, a drop-down list, a hint, a splash), told to the
// window manager when the window shows.
#pragma once

#include <cstdint>

#include "win32/Types.h"

// Without a role, a caption-less tool pop-up is a pop-up menu. Kept as the window property
// kWindowRoleProperty, so that whoever creates the window can set it before showing it.
enum class WindowRole : std::uintptr_t { Default, PopupMenu, DropDownList, Tooltip, Splash };
inline constexpr const char* kWindowRoleProperty = "WindowRole";
BOOL SetWindowRole(HWND window, WindowRole role);
WindowRole GetWindowRole(HWND window);
