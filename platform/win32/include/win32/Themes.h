// The visual-style functions. This platform draws no visual styles: the application is never
// themed, no theme opens, and every call that needs a theme fails, so each control draws its own
// classic frame.
#pragma once

#include "win32/Com.h"
#include "win32/Rects.h"
#include "win32/Types.h"

TARNWICK_DECLARE_HANDLE(HTHEME);

struct MARGINS {
  int cxLeftWidth = 0;
  int cxRightWidth = 0;
  int cyTopHeight = 0;
  int cyBottomHeight = 0;
};

BOOL IsAppThemed();   // FALSE
BOOL IsThemeActive();  // FALSE
// Null, with the last error E_HANDLE's code.
HTHEME OpenThemeData(HWND window, const char* classList);
// The rest answer E_HANDLE and leave their outputs untouched.
HRESULT CloseThemeData(HTHEME theme);
HRESULT DrawThemeBackground(HTHEME theme, HDC hdc, int part, int state, const RECT* rect, const RECT* clip);
HRESULT DrawThemeEdge(HTHEME theme, HDC hdc, int part, int state, const RECT* rect, UINT edge, UINT flags,
                      RECT* contentRect);
HRESULT GetThemeColor(HTHEME theme, int part, int state, int property, COLORREF* color);
HRESULT GetThemeMargins(HTHEME theme, HDC hdc, int part, int state, int property, const RECT* rect,
                        MARGINS* margins);
HRESULT GetThemeMetric(HTHEME theme, HDC hdc, int part, int state, int property, int* value);
// No style to take or leave: S_OK, and the window hears nothing.
HRESULT SetWindowTheme(HWND window, const char* subAppName, const char* subIdList);
