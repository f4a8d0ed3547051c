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

// Whether the window manager may size a top-level window. By default a window with a caption and
// no sizing frame (WS_THICKFRAME) keeps its size and any other may be sized (one without a caption
// may size itself by its own hit test); a window that knows better (a skinned frame) says so
// here. Kept as the window property kWindowSizingProperty.
enum class WindowSizing : std::uintptr_t { Default, Fixed, Sizeable };
inline constexpr const char* kWindowSizingProperty = "WindowSizing";
BOOL SetWindowSizing(HWND window, WindowSizing sizing);
WindowSizing GetWindowSizing(HWND window);
