// Multiple-document windows, window side: the "MDICLIENT" class, its messages and the default
// procedures of frame and child windows. The client window is an ordinary window: subclass it
// with SetWindowProc and every MDI message reaches the subclass first.
#pragma once

#include "win32/WindowFrame.h"

inline constexpr UINT WM_MDICREATE = 0x0220;
inline constexpr UINT WM_MDIDESTROY = 0x0221;
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
inline constexpr UINT WM_MDIRESTORE = 0x0223;
inline constexpr UINT WM_MDINEXT = 0x0224;
inline constexpr UINT WM_MDIMAXIMIZE = 0x0225;
inline constexpr UINT WM_MDITILE = 0x0226;
inline constexpr UINT WM_MDICASCADE = 0x0227;
inline constexpr UINT WM_MDIICONARRANGE = 0x0228;
inline constexpr UINT WM_MDIGETACTIVE = 0x0229;
inline constexpr UINT WM_MDISETMENU = 0x0230;

inline constexpr WPARAM MDITILE_VERTICAL = 0x0000;
inline constexpr WPARAM MDITILE_HORIZONTAL = 0x0001;
inline constexpr WPARAM MDITILE_SKIPDISABLED = 0x0002;
inline constexpr DWORD MDIS_ALLCHILDSTYLES = 0x0001;

inline constexpr const char* kMdiClientClass = "MDICLIENT";

// lpCreateParams of the client window's CreateWindowEx.
struct CLIENTCREATESTRUCT {
  HMENU hWindowMenu = nullptr;
  UINT idFirstChild = 0;
};

// lParam of WM_MDICREATE (and the CREATESTRUCT's lpCreateParams of the child it makes).
struct MDICREATESTRUCT {
  const char* szClass = nullptr;
  const char* szTitle = nullptr;
  HINSTANCE hOwner = nullptr;
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  int cx = CW_USEDEFAULT;
  int cy = CW_USEDEFAULT;
  DWORD style = 0;
  LPARAM lParam = 0;
};

// Frames pass what they do not handle here (sizing the client window to their client area,
// focus to the active child); MDI children pass theirs to DefMDIChildProc.
LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
// The children's keys, for the message loop before short cuts: Ctrl+F4 closes the active child
// and Ctrl+F6 moves to the next one (Shift: the previous one), through the child's WM_SYSCOMMAND.
// Whether the key was taken.
BOOL TranslateMDISysAccel(HWND client, MSG* message);

namespace platform {
// Registers "MDICLIENT" once; the library does so when it loads.
void RegisterMdiClientClass();
}  // namespace platform
