// What the default window procedure gives every window: the classic frame and caption, system
// commands, minimized and maximized states, the move and size loop and standard scroll bars.
#pragma once

#include "win32/Input.h"
#include "win32/Rects.h"

inline constexpr UINT WM_QUERYOPEN = 0x0013;
inline constexpr UINT WM_NCMOUSEHOVER = 0x02A0;
inline constexpr UINT WM_SIZING = 0x0214;
inline constexpr UINT WM_MOVING = 0x0216;
inline constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
inline constexpr UINT WM_EXITSIZEMOVE = 0x0232;

// WM_SYSCOMMAND: the command is in wParam & 0xFFF0; the low four bits say how it started.
inline constexpr WPARAM SC_SIZE = 0xF000;
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_NEXTWINDOW = 0xF040;
inline constexpr WPARAM SC_PREVWINDOW = 0xF050;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_MOUSEMENU = 0xF090;
inline constexpr WPARAM SC_KEYMENU = 0xF100;
inline constexpr WPARAM SC_RESTORE = 0xF120;

// WM_SIZING wParam: the edge being dragged.
inline constexpr WPARAM WMSZ_LEFT = 1;
inline constexpr WPARAM WMSZ_RIGHT = 2;
inline constexpr WPARAM WMSZ_TOP = 3;
inline constexpr WPARAM WMSZ_TOPLEFT = 4;
inline constexpr WPARAM WMSZ_TOPRIGHT = 5;
inline constexpr WPARAM WMSZ_BOTTOM = 6;
inline constexpr WPARAM WMSZ_BOTTOMLEFT = 7;
inline constexpr WPARAM WMSZ_BOTTOMRIGHT = 8;

struct WINDOWPLACEMENT {
  UINT length = sizeof(WINDOWPLACEMENT);
  UINT flags = 0;
  UINT showCmd = 0;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;  // screen coordinates for top-level windows, parent client for children
};
inline constexpr UINT WPF_SETMINPOSITION = 0x0001;
inline constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;

// SW_MINIMIZE, SW_MAXIMIZE and SW_RESTORE keep the normal place in the placement: a maximized
// window fills its monitor's work area (its frame outside it), a maximized child its parent's
// client area; a minimized top-level window is iconified on the host.
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement);
// Whether minimizing the window can happen: where nothing could give an iconified window back (an
// X server without a window manager), SW_MINIMIZE leaves it as it is, and this says FALSE.
BOOL CanMinimizeWindow(HWND window);

// Scroll requests (LOWORD of WM_HSCROLL / WM_VSCROLL wParam; the position in HIWORD).
inline constexpr WORD SB_LINEUP = 0;
inline constexpr WORD SB_LINELEFT = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_LINERIGHT = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGELEFT = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_PAGERIGHT = 3;
inline constexpr WORD SB_THUMBPOSITION = 4;
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_LEFT = 6;
inline constexpr WORD SB_BOTTOM = 7;
inline constexpr WORD SB_RIGHT = 7;
inline constexpr WORD SB_ENDSCROLL = 8;
// Not a Windows value: sent right after SB_THUMBPOSITION when the position does not fit the
// high word (above 65535); lParam carries the whole 32-bit position.
inline constexpr WORD SB_THUMBPOSITION32 = 0x7E04;

// EnableScrollBar.
inline constexpr UINT ESB_ENABLE_BOTH = 0x0000;
inline constexpr UINT ESB_DISABLE_LTUP = 0x0001;
inline constexpr UINT ESB_DISABLE_RTDN = 0x0002;
inline constexpr UINT ESB_DISABLE_BOTH = 0x0003;

// GetScrollBarInfo.
inline constexpr LONG OBJID_HSCROLL = LONG(0xFFFFFFFA);
inline constexpr LONG OBJID_VSCROLL = LONG(0xFFFFFFFB);
inline constexpr LONG OBJID_CLIENT = LONG(0xFFFFFFFC);
inline constexpr DWORD STATE_SYSTEM_UNAVAILABLE = 0x00000001;
inline constexpr DWORD STATE_SYSTEM_PRESSED = 0x00000008;
inline constexpr DWORD STATE_SYSTEM_INVISIBLE = 0x00008000;
inline constexpr DWORD STATE_SYSTEM_OFFSCREEN = 0x00010000;
inline constexpr int CCHILDREN_SCROLLBAR = 5;
struct SCROLLBARINFO {
  DWORD cbSize = sizeof(SCROLLBARINFO);
  RECT rcScrollBar;  // screen coordinates
  int dxyLineButton = 0;
  int xyThumbTop = 0;  // relative to rcScrollBar
  int xyThumbBottom = 0;
  int reserved = 0;
  // 0: the bar, 1: up/left arrow, 2: page up/left, 3: thumb, 4: page down/right, 5: down/right arrow.
  DWORD rgstate[CCHILDREN_SCROLLBAR + 1] = {};
};

// Shows or hides a window's scroll bars (WS_HSCROLL / WS_VSCROLL and the room they take).
BOOL ShowScrollBar(HWND window, int bar, BOOL show);
BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows);
// The bar's place and states as painted; STATE_SYSTEM_INVISIBLE when the window's style leaves
// the bar out, STATE_SYSTEM_OFFSCREEN when the window's non-client answer gives it no room. The
// scroll values themselves are in GetScrollInfo whatever that answer.
BOOL GetScrollBarInfo(HWND window, LONG object, SCROLLBARINFO* info);

namespace platform {

// The classic frame's sizes for a style: what the frame, caption and edges take on each side of a
// window rectangle (scroll bars come inside, where there is room). AdjustWindowRectEx and the
// default WM_NCCALCSIZE use it.
RECT FrameInsets(DWORD style, DWORD exStyle);

}  // namespace platform
