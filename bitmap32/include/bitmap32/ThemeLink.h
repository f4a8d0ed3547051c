// The link to the visual-style library: bound by name at start-up, two theme handles kept open
// while themes are in use and reopened when the theme changes. No such library ships on this
// platform, so the link finds none, USE_THEMES stays false and every bar and view draws itself.
#pragma once

#include "vcl/Object.h"
#include "win32/Themes.h"
#include "win32/Types.h"

namespace Bmp32 {

using TOpenThemeData = HTHEME (*)(HWND window, const wchar_t* classList);
using TCloseThemeData = HRESULT (*)(HTHEME theme);
using TDrawThemeBackground = HRESULT (*)(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                                         const RECT* clip);
using TDrawThemeEdge = HRESULT (*)(HTHEME theme, HDC dc, int part, int state, const RECT* rect, UINT edge,
                                   UINT flags, RECT* contentRect);
using TGetThemeColor = HRESULT (*)(HTHEME theme, int part, int state, int property, COLORREF* color);
using TGetThemeMetric = HRESULT (*)(HTHEME theme, HDC dc, int part, int state, int property, int* value);
using TGetThemeMargins = HRESULT (*)(HTHEME theme, HDC dc, int part, int state, int property, const RECT* rect,
                                     MARGINS* margins);
using TSetWindowTheme = HRESULT (*)(HWND window, const wchar_t* subAppName, const wchar_t* subIdList);
using TIsThemeActive = BOOL (*)();
using TIsAppThemed = BOOL (*)();
using TEnableTheming = HRESULT (*)(BOOL enable);

// The bound entry points: all null while the library is not loaded.
extern TOpenThemeData OpenThemeData;
extern TCloseThemeData CloseThemeData;
extern TDrawThemeBackground DrawThemeBackground;
extern TDrawThemeEdge DrawThemeEdge;
extern TGetThemeColor GetThemeColor;
extern TGetThemeMetric GetThemeMetric;
extern TGetThemeMargins GetThemeMargins;
extern TSetWindowTheme SetWindowTheme;
extern TIsThemeActive IsThemeActive;
extern TIsAppThemed IsAppThemed;
extern TEnableTheming EnableTheming;

// True while themes are in use; the drawing code reads it on the GUI thread.
extern bool USE_THEMES;
// The "SCROLLBAR" and "GLOBALS" themes, 0 when not open.
extern HTHEME SCROLLBAR_THEME;
extern HTHEME GLOBALS_THEME;

// True when the library is (now) loaded; a library that lacks a required entry point is let go.
bool LoadThemeLibrary();
void UnloadThemeLibrary();
// The library is loaded and both the application and the system say themes are on.
bool ThemesInUse();

// Watches for theme changes through a hidden window of its own and keeps the handles in step.
class TThemeNexus : public TObject {
 public:
  TThemeNexus();
  ~TThemeNexus() override;
  TThemeNexus(const TThemeNexus&) = delete;
  TThemeNexus& operator=(const TThemeNexus&) = delete;

  HWND Window() const { return window_; }

 private:
  LRESULT ThemeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OpenThemes();
  void CloseThemes();

  HWND window_ = nullptr;
};

// The module's one nexus, made by the library's start-up and freed by its end (null between).
void StartThemeLink();
void FinishThemeLink();
TThemeNexus* ThemeNexus();

}  // namespace Bmp32
