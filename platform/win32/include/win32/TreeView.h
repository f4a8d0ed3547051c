// The tree view window class's messages, styles and the helper functions over them.
#pragma once

#include "win32/ImageList.h"
#include "win32/Windows.h"

inline constexpr const char* kTreeViewClassName = "SysTreeView32";

// Styles.
inline constexpr DWORD TVS_HASBUTTONS = 0x0001;
inline constexpr DWORD TVS_HASLINES = 0x0002;
inline constexpr DWORD TVS_LINESATROOT = 0x0004;
inline constexpr DWORD TVS_EDITLABELS = 0x0008;
inline constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
inline constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;

// Messages.
inline constexpr UINT TV_FIRST = 0x1100;
inline constexpr UINT TVM_INSERTITEM = TV_FIRST + 0;
inline constexpr UINT TVM_DELETEITEM = TV_FIRST + 1;
inline constexpr UINT TVM_EXPAND = TV_FIRST + 2;
inline constexpr UINT TVM_GETITEMRECT = TV_FIRST + 4;
inline constexpr UINT TVM_GETCOUNT = TV_FIRST + 5;
inline constexpr UINT TVM_GETINDENT = TV_FIRST + 6;
inline constexpr UINT TVM_SETINDENT = TV_FIRST + 7;
inline constexpr UINT TVM_GETIMAGELIST = TV_FIRST + 8;
inline constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;
inline constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10;
inline constexpr UINT TVM_SELECTITEM = TV_FIRST + 11;
inline constexpr UINT TVM_EDITLABEL = TV_FIRST + 14;
inline constexpr UINT TVM_GETEDITCONTROL = TV_FIRST + 15;
inline constexpr UINT TVM_GETVISIBLECOUNT = TV_FIRST + 16;
inline constexpr UINT TVM_HITTEST = TV_FIRST + 17;
inline constexpr UINT TVM_ENSUREVISIBLE = TV_FIRST + 20;
inline constexpr UINT TVM_ENDEDITLABELNOW = TV_FIRST + 22;

// TVM_SETIMAGELIST / TVM_GETIMAGELIST wParam.
inline constexpr WPARAM TVSIL_NORMAL = 0;
inline constexpr WPARAM TVSIL_STATE = 2;

// The number of items in the tree, and of rows that fit whole in the window.
inline UINT TreeView_GetCount(HWND window) { return UINT(SendMessage(window, TVM_GETCOUNT, 0, 0)); }
inline UINT TreeView_GetVisibleCount(HWND window) { return UINT(SendMessage(window, TVM_GETVISIBLECOUNT, 0, 0)); }
// Answers the previous list.
inline HIMAGELIST TreeView_SetImageList(HWND window, HIMAGELIST list, WPARAM which) {
  return reinterpret_cast<HIMAGELIST>(SendMessage(window, TVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(list)));
}
inline HIMAGELIST TreeView_GetImageList(HWND window, WPARAM which) {
  return reinterpret_cast<HIMAGELIST>(SendMessage(window, TVM_GETIMAGELIST, which, 0));
}
