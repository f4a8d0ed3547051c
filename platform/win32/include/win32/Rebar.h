// The rebar window class "ReBarWindow32": bands in rows, each a grip, an image and a text before an
// optional child window that the rebar places; bands dragged by their header to another place or row;
// the height of the bar told to the parent with RBN_HEIGHTCHANGE.
#pragma once

#include "win32/ImageList.h"
#include "win32/Messages.h"
#include "win32/Windows.h"

inline constexpr const char* kRebarClassName = "ReBarWindow32";

// Window styles.
inline constexpr DWORD CCS_VERT = 0x0080;
inline constexpr DWORD RBS_VARHEIGHT = 0x0200;
inline constexpr DWORD RBS_BANDBORDERS = 0x0400;
inline constexpr DWORD RBS_FIXEDORDER = 0x0800;

// Messages.
inline constexpr UINT RB_INSERTBAND = WM_USER + 1;
inline constexpr UINT RB_DELETEBAND = WM_USER + 2;
inline constexpr UINT RB_GETBARINFO = WM_USER + 3;
inline constexpr UINT RB_SETBARINFO = WM_USER + 4;
inline constexpr UINT RB_SETBANDINFO = WM_USER + 6;
inline constexpr UINT RB_HITTEST = WM_USER + 8;
inline constexpr UINT RB_GETRECT = WM_USER + 9;
inline constexpr UINT RB_GETBANDCOUNT = WM_USER + 12;
inline constexpr UINT RB_GETROWCOUNT = WM_USER + 13;
inline constexpr UINT RB_GETROWHEIGHT = WM_USER + 14;
inline constexpr UINT RB_IDTOINDEX = WM_USER + 16;
inline constexpr UINT RB_GETBARHEIGHT = WM_USER + 27;
inline constexpr UINT RB_GETBANDINFO = WM_USER + 29;
inline constexpr UINT RB_GETBANDBORDERS = WM_USER + 34;
inline constexpr UINT RB_MOVEBAND = WM_USER + 39;

// Notifications (WM_NOTIFY to the parent).
inline constexpr UINT RBN_HEIGHTCHANGE = UINT(-831);
inline constexpr UINT RBN_LAYOUTCHANGED = UINT(-833);

// REBARINFO masks.
inline constexpr UINT RBIM_IMAGELIST = 0x0001;

struct REBARINFO {
  UINT cbSize = sizeof(REBARINFO);
  UINT fMask = 0;
  HIMAGELIST himl = nullptr;
};

// REBARBANDINFO masks and band styles.
inline constexpr UINT RBBIM_STYLE = 0x0001;
inline constexpr UINT RBBIM_COLORS = 0x0002;
inline constexpr UINT RBBIM_TEXT = 0x0004;
inline constexpr UINT RBBIM_IMAGE = 0x0008;
inline constexpr UINT RBBIM_CHILD = 0x0010;
inline constexpr UINT RBBIM_CHILDSIZE = 0x0020;
inline constexpr UINT RBBIM_SIZE = 0x0040;
inline constexpr UINT RBBIM_ID = 0x0100;
inline constexpr UINT RBBIM_LPARAM = 0x0400;

inline constexpr UINT RBBS_BREAK = 0x0001;
inline constexpr UINT RBBS_FIXEDSIZE = 0x0002;
inline constexpr UINT RBBS_HIDDEN = 0x0008;
inline constexpr UINT RBBS_NOGRIPPER = 0x0100;

struct REBARBANDINFO {
  UINT cbSize = sizeof(REBARBANDINFO);
  UINT fMask = 0;
  UINT fStyle = 0;
  COLORREF clrFore = 0;
  COLORREF clrBack = 0;
  char* lpText = nullptr;  // read up to the terminating zero; filled up to cch bytes when asked
  UINT cch = 0;
  int iImage = -1;
  HWND hwndChild = nullptr;
  UINT cxMinChild = 0;
  UINT cyMinChild = 0;
  UINT cx = 0;
  UINT wID = 0;
  LPARAM lParam = 0;
};

// RB_HITTEST.
inline constexpr UINT RBHT_NOWHERE = 0x0001;
inline constexpr UINT RBHT_CAPTION = 0x0002;
inline constexpr UINT RBHT_CLIENT = 0x0003;
inline constexpr UINT RBHT_GRABBER = 0x0004;

struct RBHITTESTINFO {
  POINT pt{};
  UINT flags = 0;
  int iBand = -1;
};

namespace platform {
void RegisterRebarClass();
}  // namespace platform
