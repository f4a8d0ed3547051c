// The visual-style functions: no visual styles on this platform.
#include "win32/Themes.h"

#include "win32/LastError.h"

// Answers for a platform without visual styles: the queries say no, opening a theme yields null,
// and the calls that take a theme handle fail with E_HANDLE, so a caller that checks can draw
// classically; SetWindowTheme alone reports success, without effect.
BOOL IsAppThemed() { return FALSE; }
BOOL IsThemeActive() { return FALSE; }

HTHEME OpenThemeData(HWND, const char*) {
  SetLastError(DWORD(E_HANDLE));
  return nullptr;
}

HRESULT CloseThemeData(HTHEME) { return E_HANDLE; }
HRESULT DrawThemeBackground(HTHEME, HDC, int, int, const RECT*, const RECT*) { return E_HANDLE; }
HRESULT DrawThemeEdge(HTHEME, HDC, int, int, const RECT*, UINT, UINT, RECT*) { return E_HANDLE; }
HRESULT GetThemeColor(HTHEME, int, int, int, COLORREF*) { return E_HANDLE; }
HRESULT GetThemeMargins(HTHEME, HDC, int, int, int, const RECT*, MARGINS*) { return E_HANDLE; }
HRESULT GetThemeMetric(HTHEME, HDC, int, int, int, int*) { return E_HANDLE; }
HRESULT SetWindowTheme(HWND, const char*, const char*) { return S_OK; }
