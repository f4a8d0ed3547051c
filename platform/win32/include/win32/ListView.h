// The list view window class "SysListView32": items with sub-items in four views (icons, small
// icons, a list of columns, a report under a "SysHeader32" child), kept by the window or asked of
// the parent (owner data), drawn by the window or by the parent (owner drawing, report view).
#pragma once

#include "win32/Header.h"
#include "win32/ImageList.h"
#include "win32/Windows.h"

inline constexpr const char* kListViewClassName = "SysListView32";

// Styles.
inline constexpr DWORD LVS_ICON = 0x0000;
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_SMALLICON = 0x0002;
inline constexpr DWORD LVS_LIST = 0x0003;
inline constexpr DWORD LVS_TYPEMASK = 0x0003;
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
inline constexpr DWORD LVS_AUTOARRANGE = 0x0100;
inline constexpr DWORD LVS_EDITLABELS = 0x0200;
inline constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
inline constexpr DWORD LVS_OWNERDATA = 0x1000;
inline constexpr DWORD LVS_NOSCROLL = 0x2000;
inline constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
inline constexpr DWORD LVS_NOSORTHEADER = 0x8000;

// Extended styles (LVM_SETEXTENDEDLISTVIEWSTYLE).
inline constexpr DWORD LVS_EX_HEADERDRAGDROP = 0x0010;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;

// Messages.
inline constexpr UINT LVM_FIRST = 0x1000;
// The colours: CLR_DEFAULT (or CLR_NONE for the background) means the system's window colours.
inline constexpr UINT LVM_GETBKCOLOR = LVM_FIRST + 0x00;
inline constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 0x01;
inline constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 0x02;
inline constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 0x03;
inline constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 0x04;
inline constexpr UINT LVM_GETITEM = LVM_FIRST + 0x05;
inline constexpr UINT LVM_SETITEM = LVM_FIRST + 0x06;
inline constexpr UINT LVM_INSERTITEM = LVM_FIRST + 0x07;
inline constexpr UINT LVM_DELETEITEM = LVM_FIRST + 0x08;
inline constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 0x09;
inline constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 0x0C;
inline constexpr UINT LVM_FINDITEM = LVM_FIRST + 0x0D;
inline constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 0x0E;
inline constexpr UINT LVM_HITTEST = LVM_FIRST + 0x12;
inline constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 0x13;
inline constexpr UINT LVM_SCROLL = LVM_FIRST + 0x14;
inline constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 0x15;
inline constexpr UINT LVM_EDITLABEL = LVM_FIRST + 0x17;
inline constexpr UINT LVM_GETEDITCONTROL = LVM_FIRST + 0x18;
inline constexpr UINT LVM_GETCOLUMN = LVM_FIRST + 0x19;
inline constexpr UINT LVM_SETCOLUMN = LVM_FIRST + 0x1A;
inline constexpr UINT LVM_INSERTCOLUMN = LVM_FIRST + 0x1B;
inline constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 0x1C;
inline constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 0x1D;
inline constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 0x1E;
inline constexpr UINT LVM_GETHEADER = LVM_FIRST + 0x1F;
inline constexpr UINT LVM_GETTEXTCOLOR = LVM_FIRST + 0x23;
inline constexpr UINT LVM_SETTEXTCOLOR = LVM_FIRST + 0x24;
inline constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 0x27;
inline constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 0x28;
inline constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 0x2B;
inline constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 0x2C;
inline constexpr UINT LVM_GETITEMTEXT = LVM_FIRST + 0x2D;
inline constexpr UINT LVM_SETITEMTEXT = LVM_FIRST + 0x2E;
inline constexpr UINT LVM_SETITEMCOUNT = LVM_FIRST + 0x2F;
inline constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 0x32;
inline constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 0x36;
inline constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 0x37;

// LVM_SETIMAGELIST's wParam.
inline constexpr WPARAM LVSIL_NORMAL = 0;
inline constexpr WPARAM LVSIL_SMALL = 1;
inline constexpr WPARAM LVSIL_STATE = 2;

// LVM_GETITEMRECT's rectangle kinds, passed in the rectangle's left.
inline constexpr int LVIR_BOUNDS = 0;
inline constexpr int LVIR_ICON = 1;
inline constexpr int LVIR_LABEL = 2;

// LVITEM's mask and state.
inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_IMAGE = 0x0002;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;
inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;

struct LVITEM {
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  UINT stateMask = 0;
  char* pszText = nullptr;  // getting: a buffer of cchTextMax bytes
  int cchTextMax = 0;
  int iImage = 0;
  LPARAM lParam = 0;
  int iIndent = 0;
};

// Columns.
inline constexpr UINT LVCF_FMT = 0x0001;
inline constexpr UINT LVCF_WIDTH = 0x0002;
inline constexpr UINT LVCF_TEXT = 0x0004;
inline constexpr UINT LVCF_SUBITEM = 0x0008;
inline constexpr UINT LVCF_IMAGE = 0x0010;
inline constexpr UINT LVCF_ORDER = 0x0020;
inline constexpr int LVCFMT_LEFT = 0x0000;
inline constexpr int LVCFMT_RIGHT = 0x0001;
inline constexpr int LVCFMT_CENTER = 0x0002;
inline constexpr int LVCFMT_JUSTIFYMASK = 0x0003;
// LVM_SETCOLUMNWIDTH: fit the widest text, or that and the column's caption.
inline constexpr int LVSCW_AUTOSIZE = -1;
inline constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

struct LVCOLUMN {
  UINT mask = 0;
  int fmt = 0;
  int cx = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iSubItem = 0;
  int iImage = 0;
  int iOrder = 0;
};

// LVM_GETNEXTITEM's flags.
inline constexpr UINT LVNI_ALL = 0x0000;
inline constexpr UINT LVNI_FOCUSED = 0x0001;
inline constexpr UINT LVNI_SELECTED = 0x0002;

// LVM_HITTEST.
inline constexpr UINT LVHT_NOWHERE = 0x0001;
inline constexpr UINT LVHT_ONITEMICON = 0x0002;
inline constexpr UINT LVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL;
inline constexpr UINT LVHT_ABOVE = 0x0008;
inline constexpr UINT LVHT_BELOW = 0x0010;

struct LVHITTESTINFO {
  POINT pt;
  UINT flags = 0;
  int iItem = -1;
  int iSubItem = 0;
};

// LVM_FINDITEM and LVN_ODFINDITEM.
inline constexpr UINT LVFI_PARAM = 0x0001;
inline constexpr UINT LVFI_STRING = 0x0002;
inline constexpr UINT LVFI_PARTIAL = 0x0008;
inline constexpr UINT LVFI_WRAP = 0x0020;

struct LVFINDINFO {
  UINT flags = 0;
  const char* psz = nullptr;
  LPARAM lParam = 0;
  POINT pt;
  UINT vkDirection = 0;
};

// Notifications (WM_NOTIFY to the parent).
inline constexpr UINT LVN_FIRST = 0U - 100U;
inline constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
inline constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
inline constexpr UINT LVN_INSERTITEM = LVN_FIRST - 2;
inline constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
inline constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4;
inline constexpr UINT LVN_BEGINLABELEDIT = LVN_FIRST - 5;
inline constexpr UINT LVN_ENDLABELEDIT = LVN_FIRST - 6;
inline constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
inline constexpr UINT LVN_GETDISPINFO = LVN_FIRST - 50;
inline constexpr UINT LVN_ODFINDITEM = LVN_FIRST - 52;
inline constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;
inline constexpr UINT NM_CLICK = 0U - 2U;
inline constexpr UINT NM_DBLCLK = 0U - 3U;
inline constexpr UINT NM_RCLICK = 0U - 5U;

// LVN_ITEMCHANGING/LVN_ITEMCHANGED (a non-zero answer to the first refuses) and LVN_COLUMNCLICK.
struct NMLISTVIEW {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
};

// LVN_GETDISPINFO: the parent fills `item` (text into its buffer) for an owner-data list.
struct NMLVDISPINFO {
  NMHDR hdr;
  LVITEM item;
};

// LVN_ODFINDITEM: the parent answers the index found, or -1.
struct NMLVFINDITEM {
  NMHDR hdr;
  int iStart = 0;
  LVFINDINFO lvfi;
};

struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};

// DRAWITEMSTRUCT's CtlType for a row of an owner-drawn list view.
inline constexpr UINT ODT_LISTVIEW = 102;

inline int ListView_GetItemCount(HWND list) { return int(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)); }
inline int ListView_GetCountPerPage(HWND list) { return int(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0)); }
inline COLORREF ListView_GetBkColor(HWND list) { return COLORREF(SendMessage(list, LVM_GETBKCOLOR, 0, 0)); }
inline BOOL ListView_SetBkColor(HWND list, COLORREF colour) {
  return BOOL(SendMessage(list, LVM_SETBKCOLOR, 0, LPARAM(colour)));
}
inline COLORREF ListView_GetTextColor(HWND list) { return COLORREF(SendMessage(list, LVM_GETTEXTCOLOR, 0, 0)); }
inline BOOL ListView_SetTextColor(HWND list, COLORREF colour) {
  return BOOL(SendMessage(list, LVM_SETTEXTCOLOR, 0, LPARAM(colour)));
}
inline int ListView_GetTopIndex(HWND list) { return int(SendMessage(list, LVM_GETTOPINDEX, 0, 0)); }
inline HWND ListView_GetHeader(HWND list) { return reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0)); }
inline BOOL ListView_GetItemRect(HWND list, int index, RECT* rect, int code) {
  if (rect) rect->left = code;
  return BOOL(SendMessage(list, LVM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(rect)));
}
inline BOOL ListView_Scroll(HWND list, int dx, int dy) { return BOOL(SendMessage(list, LVM_SCROLL, WPARAM(dx), LPARAM(dy))); }
inline HWND ListView_EditLabel(HWND list, int index) {
  return reinterpret_cast<HWND>(SendMessage(list, LVM_EDITLABEL, WPARAM(index), 0));
}
inline int ListView_GetNextItem(HWND list, int start, UINT flags) {
  return int(SendMessage(list, LVM_GETNEXTITEM, WPARAM(start), LPARAM(flags)));
}
inline void ListView_SetItemState(HWND list, int index, UINT state, UINT mask) {
  LVITEM item;
  item.stateMask = mask;
  item.state = state;
  SendMessage(list, LVM_SETITEMSTATE, WPARAM(index), reinterpret_cast<LPARAM>(&item));
}
inline int ListView_InsertColumn(HWND list, int index, const LVCOLUMN* column) {
  return int(SendMessage(list, LVM_INSERTCOLUMN, WPARAM(index), reinterpret_cast<LPARAM>(column)));
}
inline int ListView_InsertItem(HWND list, const LVITEM* item) {
  return int(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(item)));
}
inline void ListView_SetItemCount(HWND list, int count) { SendMessage(list, LVM_SETITEMCOUNT, WPARAM(count), 0); }
// LVN_DELETEALLITEMS first: an answer of TRUE spares the parent one LVN_DELETEITEM per item.
inline BOOL ListView_DeleteAllItems(HWND list) { return BOOL(SendMessage(list, LVM_DELETEALLITEMS, 0, 0)); }
inline BOOL ListView_DeleteItem(HWND list, int index) { return BOOL(SendMessage(list, LVM_DELETEITEM, WPARAM(index), 0)); }
inline int ListView_GetColumnWidth(HWND list, int column) {
  return int(SendMessage(list, LVM_GETCOLUMNWIDTH, WPARAM(column), 0));
}
// LVSCW_AUTOSIZE fits the widest text; LVSCW_AUTOSIZE_USEHEADER the header's too, and makes the
// last column fill the rest of the client width.
inline BOOL ListView_SetColumnWidth(HWND list, int column, int width) {
  return BOOL(SendMessage(list, LVM_SETCOLUMNWIDTH, WPARAM(column), LPARAM(width)));
}
inline HIMAGELIST ListView_SetImageList(HWND list, HIMAGELIST images, WPARAM which) {
  return reinterpret_cast<HIMAGELIST>(SendMessage(list, LVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(images)));
}

namespace platform {

// Registers the class; it is there before any program code runs.
void RegisterListViewClass();

}  // namespace platform
