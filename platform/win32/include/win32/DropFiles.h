// Files dropped on windows: DragAcceptFiles, the drop handle behind WM_DROPFILES and its queries.
#pragma once

#include "win32/Windows.h"

TARNWICK_DECLARE_HANDLE(HDROP);

inline constexpr UINT WM_DROPFILES = 0x0233;

// Sets or clears WS_EX_ACCEPTFILES and tells the host whether the top-level window takes drops.
void DragAcceptFiles(HWND window, BOOL accept);
// index 0xFFFFFFFF: the number of files. A null buffer: the length of the name (no terminator).
// Otherwise copies at most size - 1 bytes and a terminator and returns the bytes copied.
UINT DragQueryFile(HDROP drop, UINT index, char* buffer, UINT size);
UINT DragQueryFileA(HDROP drop, UINT index, char* buffer, UINT size);
// The drop point in the client coordinates of the receiving window; TRUE when it lies in the
// client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
// Frees the handle; any later query of it fails.
void DragFinish(HDROP drop);
