// The header window class "SysHeader32": a row of resizable, clickable, reorderable items, used
// alone and as the column header of a list view. Its messages, records and helper functions.
#pragma once

#include "win32/ImageList.h"
#include "win32/Windows.h"

inline constexpr const char* kHeaderClassName = "SysHeader32";

// Styles.
inline constexpr DWORD HDS_HORZ = 0x0000;
inline constexpr DWORD HDS_BUTTONS = 0x0002;
inline constexpr DWORD HDS_HOTTRACK = 0x0004;
inline constexpr DWORD HDS_HIDDEN = 0x0008;
inline constexpr DWORD HDS_DRAGDROP = 0x0040;
inline constexpr DWORD HDS_FULLDRAG = 0x0080;

// Messages.
inline constexpr UINT HDM_FIRST = 0x1200;
inline constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
inline constexpr UINT HDM_INSERTITEM = HDM_FIRST + 1;
inline constexpr UINT HDM_DELETEITEM = HDM_FIRST + 2;
inline constexpr UINT HDM_GETITEM = HDM_FIRST + 3;
inline constexpr UINT HDM_SETITEM = HDM_FIRST + 4;
inline constexpr UINT HDM_LAYOUT = HDM_FIRST + 5;
inline constexpr UINT HDM_HITTEST = HDM_FIRST + 6;
inline constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;
inline constexpr UINT HDM_SETIMAGELIST = HDM_FIRST + 8;
inline constexpr UINT HDM_GETIMAGELIST = HDM_FIRST + 9;
inline constexpr UINT HDM_ORDERTOINDEX = HDM_FIRST + 15;
inline constexpr UINT HDM_GETORDERARRAY = HDM_FIRST + 17;
inline constexpr UINT HDM_SETORDERARRAY = HDM_FIRST + 18;

// HDITEM's mask.
inline constexpr UINT HDI_WIDTH = 0x0001;
inline constexpr UINT HDI_HEIGHT = HDI_WIDTH;
inline constexpr UINT HDI_TEXT = 0x0002;
inline constexpr UINT HDI_FORMAT = 0x0004;
inline constexpr UINT HDI_LPARAM = 0x0008;
inline constexpr UINT HDI_IMAGE = 0x0020;
inline constexpr UINT HDI_ORDER = 0x0080;

// HDITEM's fmt.
inline constexpr int HDF_LEFT = 0x0000;
inline constexpr int HDF_RIGHT = 0x0001;
inline constexpr int HDF_CENTER = 0x0002;
inline constexpr int HDF_JUSTIFYMASK = 0x0003;
inline constexpr int HDF_IMAGE = 0x0800;
inline constexpr int HDF_STRING = 0x4000;
inline constexpr int HDF_OWNERDRAW = 0x8000;

struct HDITEM {
  UINT mask = 0;
  int cxy = 0;
  char* pszText = nullptr;  // HDM_GETITEM copies into it, up to cchTextMax bytes with the terminator
  HBITMAP hbm = nullptr;
  int cchTextMax = 0;
  int fmt = 0;
  LPARAM lParam = 0;
  int iImage = 0;
  int iOrder = 0;
};

// HDM_HITTEST's flags.
inline constexpr UINT HHT_NOWHERE = 0x0001;
inline constexpr UINT HHT_ONHEADER = 0x0002;
inline constexpr UINT HHT_ONDIVIDER = 0x0004;
inline constexpr UINT HHT_ABOVE = 0x0100;
inline constexpr UINT HHT_BELOW = 0x0200;
inline constexpr UINT HHT_TORIGHT = 0x0400;
inline constexpr UINT HHT_TOLEFT = 0x0800;

struct HDHITTESTINFO {
  POINT pt;
  UINT flags = 0;
  int iItem = -1;
};

// HDM_LAYOUT: the header takes its row off the top of *prc and says where it goes in *pwpos.
struct HDLAYOUT {
  RECT* prc = nullptr;
  WINDOWPOS* pwpos = nullptr;
};

// Notifications (WM_NOTIFY to the parent).
inline constexpr UINT HDN_FIRST = 0U - 300U;
inline constexpr UINT HDN_ITEMCHANGING = HDN_FIRST - 0;
inline constexpr UINT HDN_ITEMCHANGED = HDN_FIRST - 1;
inline constexpr UINT HDN_ITEMCLICK = HDN_FIRST - 2;
inline constexpr UINT HDN_ITEMDBLCLICK = HDN_FIRST - 3;
inline constexpr UINT HDN_DIVIDERDBLCLICK = HDN_FIRST - 5;
inline constexpr UINT HDN_BEGINTRACK = HDN_FIRST - 6;
inline constexpr UINT HDN_ENDTRACK = HDN_FIRST - 7;
inline constexpr UINT HDN_TRACK = HDN_FIRST - 8;
inline constexpr UINT HDN_BEGINDRAG = HDN_FIRST - 10;
inline constexpr UINT HDN_ENDDRAG = HDN_FIRST - 11;

// A non-zero answer to HDN_ITEMCHANGING, HDN_BEGINTRACK, HDN_TRACK, HDN_BEGINDRAG or HDN_ENDDRAG
// refuses the change. `pitem` carries the width (tracking) or the new order (HDN_ENDDRAG).
struct NMHEADER {
  NMHDR hdr;
  int iItem = -1;
  int iButton = 0;
  HDITEM* pitem = nullptr;
};

// DRAWITEMSTRUCT's CtlType for an owner-drawn header item.
inline constexpr UINT ODT_HEADER = 100;

inline int Header_GetItemCount(HWND header) { return int(SendMessage(header, HDM_GETITEMCOUNT, 0, 0)); }
inline int Header_InsertItem(HWND header, int index, const HDITEM* item) {
  return int(SendMessage(header, HDM_INSERTITEM, WPARAM(index), reinterpret_cast<LPARAM>(item)));
}
inline BOOL Header_DeleteItem(HWND header, int index) { return BOOL(SendMessage(header, HDM_DELETEITEM, WPARAM(index), 0)); }
inline BOOL Header_GetItem(HWND header, int index, HDITEM* item) {
  return BOOL(SendMessage(header, HDM_GETITEM, WPARAM(index), reinterpret_cast<LPARAM>(item)));
}
inline BOOL Header_SetItem(HWND header, int index, const HDITEM* item) {
  return BOOL(SendMessage(header, HDM_SETITEM, WPARAM(index), reinterpret_cast<LPARAM>(item)));
}
inline BOOL Header_Layout(HWND header, HDLAYOUT* layout) {
  return BOOL(SendMessage(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(layout)));
}
inline BOOL Header_GetItemRect(HWND header, int index, RECT* rect) {
  return BOOL(SendMessage(header, HDM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(rect)));
}
inline BOOL Header_GetOrderArray(HWND header, int count, int* order) {
  return BOOL(SendMessage(header, HDM_GETORDERARRAY, WPARAM(count), reinterpret_cast<LPARAM>(order)));
}
inline BOOL Header_SetOrderArray(HWND header, int count, const int* order) {
  return BOOL(SendMessage(header, HDM_SETORDERARRAY, WPARAM(count), reinterpret_cast<LPARAM>(order)));
}
inline int Header_OrderToIndex(HWND header, int order) { return int(SendMessage(header, HDM_ORDERTOINDEX, WPARAM(order), 0)); }
// Answers the previous list.
inline HIMAGELIST Header_SetImageList(HWND header, HIMAGELIST list) {
  return reinterpret_cast<HIMAGELIST>(SendMessage(header, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list)));
}

namespace platform {

// Registers the class; it is there before any program code runs.
void RegisterHeaderClass();

}  // namespace platform
