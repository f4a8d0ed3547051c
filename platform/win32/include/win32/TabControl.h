// The tab control window class "SysTabControl32" (a row of tabs over a display area) and the
// up/down window class "msctls_updown32" that scrolls a single tab row: messages, records, styles.
#pragma once

#include "win32/ImageList.h"
#include "win32/Windows.h"

inline constexpr const char* kTabControlClassName = "SysTabControl32";
inline constexpr const char* kUpDownClassName = "msctls_updown32";

// Tab control styles.
inline constexpr DWORD TCS_SCROLLOPPOSITE = 0x0001;
inline constexpr DWORD TCS_BOTTOM = 0x0002;
inline constexpr DWORD TCS_RIGHT = 0x0002;  // with TCS_VERTICAL
inline constexpr DWORD TCS_FLATBUTTONS = 0x0008;
inline constexpr DWORD TCS_HOTTRACK = 0x0040;
inline constexpr DWORD TCS_VERTICAL = 0x0080;
inline constexpr DWORD TCS_TABS = 0x0000;
inline constexpr DWORD TCS_BUTTONS = 0x0100;
inline constexpr DWORD TCS_SINGLELINE = 0x0000;
inline constexpr DWORD TCS_MULTILINE = 0x0200;
inline constexpr DWORD TCS_FIXEDWIDTH = 0x0400;
inline constexpr DWORD TCS_FOCUSNEVER = 0x8000;

// Tab control messages.
inline constexpr UINT TCM_FIRST = 0x1300;
inline constexpr UINT TCM_GETIMAGELIST = TCM_FIRST + 2;
inline constexpr UINT TCM_SETIMAGELIST = TCM_FIRST + 3;
inline constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr UINT TCM_GETITEM = TCM_FIRST + 5;
inline constexpr UINT TCM_SETITEM = TCM_FIRST + 6;
inline constexpr UINT TCM_INSERTITEM = TCM_FIRST + 7;
inline constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
inline constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
inline constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
inline constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
inline constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
inline constexpr UINT TCM_HITTEST = TCM_FIRST + 13;
inline constexpr UINT TCM_GETROWCOUNT = TCM_FIRST + 44;
inline constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;
inline constexpr UINT TCM_SETITEMSIZE = TCM_FIRST + 41;

// TCITEM's mask.
inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_IMAGE = 0x0002;
inline constexpr UINT TCIF_PARAM = 0x0008;

struct TCITEM {
  UINT mask = 0;
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  char* pszText = nullptr;  // TCM_GETITEM copies into it, up to cchTextMax bytes with the terminator
  int cchTextMax = 0;
  int iImage = -1;
  LPARAM lParam = 0;
};

// TCM_HITTEST's flags.
inline constexpr UINT TCHT_NOWHERE = 0x0001;
inline constexpr UINT TCHT_ONITEMICON = 0x0002;
inline constexpr UINT TCHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TCHT_ONITEM = TCHT_ONITEMICON | TCHT_ONITEMLABEL;

struct TCHITTESTINFO {
  POINT pt;
  UINT flags = 0;
};

// Notifications (WM_NOTIFY to the parent). A non-zero answer to TCN_SELCHANGING keeps the tab.
inline constexpr UINT TCN_FIRST = 0U - 550U;
inline constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
inline constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;

inline int TabCtrl_GetItemCount(HWND tab) { return int(SendMessage(tab, TCM_GETITEMCOUNT, 0, 0)); }
inline int TabCtrl_InsertItem(HWND tab, int index, const TCITEM* item) {
  return int(SendMessage(tab, TCM_INSERTITEM, WPARAM(index), reinterpret_cast<LPARAM>(item)));
}
inline BOOL TabCtrl_GetItemRect(HWND tab, int index, RECT* rect) {
  return BOOL(SendMessage(tab, TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(rect)));
}
inline int TabCtrl_GetCurSel(HWND tab) { return int(SendMessage(tab, TCM_GETCURSEL, 0, 0)); }
inline int TabCtrl_SetCurSel(HWND tab, int index) { return int(SendMessage(tab, TCM_SETCURSEL, WPARAM(index), 0)); }
// Larger (TRUE): the window rectangle around a display rectangle; else the display rectangle in it.
inline void TabCtrl_AdjustRect(HWND tab, BOOL larger, RECT* rect) {
  SendMessage(tab, TCM_ADJUSTRECT, WPARAM(larger), reinterpret_cast<LPARAM>(rect));
}
// Answers the previous size, width in the low word.
inline DWORD TabCtrl_SetItemSize(HWND tab, int width, int height) {
  return DWORD(SendMessage(tab, TCM_SETITEMSIZE, 0, MAKELPARAM(width, height)));
}

// Up/down styles.
inline constexpr DWORD UDS_WRAP = 0x0001;
inline constexpr DWORD UDS_HORZ = 0x0040;

// Up/down messages.
inline constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
inline constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
inline constexpr UINT UDM_SETPOS32 = WM_USER + 113;
inline constexpr UINT UDM_GETPOS32 = WM_USER + 114;

namespace platform {

// Register the classes; they are there before any program code runs.
void RegisterTabControlClass();
void RegisterUpDownClass();

}  // namespace platform
