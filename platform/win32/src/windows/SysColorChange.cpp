// SetSysColors: the table changes, then every window of the process hears of it and repaints.
#include "../gdi/GdiInternal.h"
#include "win32/LastError.h"
#include "win32/Messages.h"
#include "win32/SysColors.h"
#include "win32/Windows.h"

BOOL SetSysColors(int count, const int* elements, const COLORREF* values) {
  if (!platform::gdi::StoreSystemColors(count, elements, values)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // As in Win32, only top-level windows are told; the repaint reaches their children.
  EnumWindows([](HWND window) {
    SendMessage(window, WM_SYSCOLORCHANGE, 0, 0);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
  });
  return TRUE;
}
