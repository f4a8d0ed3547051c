// The visual-style link: the library bound by name, its entry points and the theme handles.
#include "bitmap32/ThemeLink.h"

#include <memory>

#include "win32/DynamicLibrary.h"
#include "win32/Log.h"
#include "win32/MessageLoop.h"
#include "win32/Messages.h"
#include "win32/Windows.h"

namespace Bmp32 {

// Loads uxtheme.dll at run time, binds its functions by name and keeps two theme handles in shared
// globals. StartThemeLink creates the nexus, whose window listens for theme changes; on each one
// the handles are closed, the library is unloaded, and both are obtained afresh. FinishThemeLink
// destroys the nexus and with it the same state. The function pointers are null while the library
// is not loaded, so they must be tested, or the use of themes established, before a call.
TOpenThemeData OpenThemeData = nullptr;
TCloseThemeData CloseThemeData = nullptr;
TDrawThemeBackground DrawThemeBackground = nullptr;
TDrawThemeEdge DrawThemeEdge = nullptr;
TGetThemeColor GetThemeColor = nullptr;
TGetThemeMetric GetThemeMetric = nullptr;
TGetThemeMargins GetThemeMargins = nullptr;
TSetWindowTheme SetWindowTheme = nullptr;
TIsThemeActive IsThemeActive = nullptr;
TIsAppThemed IsAppThemed = nullptr;
TEnableTheming EnableTheming = nullptr;

// True does not promise usable handles: opening a theme class can still give null, so each handle
// needs its own test.
bool USE_THEMES = false;
HTHEME SCROLLBAR_THEME = nullptr;
HTHEME GLOBALS_THEME = nullptr;

namespace {

HMODULE themeLibrary = nullptr;
std::unique_ptr<TThemeNexus> nexus;

template <typename Entry>
void Bind(Entry& entry, const char* name) {
  // A name the library does not export leaves the entry null.
  entry = reinterpret_cast<Entry>(::GetProcAddress(themeLibrary, name));
}

}  // namespace

bool LoadThemeLibrary() {
  // Repeated calls take no further reference, so one FreeLibrary is enough to balance the load.
  if (themeLibrary) return true;
  themeLibrary = ::LoadLibrary("uxtheme.dll");
  if (!themeLibrary) {
    platform::Log("bitmap32", "no visual-style library: bars and views draw their own look");
    return false;
  }
  Bind(OpenThemeData, "OpenThemeData");
  Bind(CloseThemeData, "CloseThemeData");
  Bind(DrawThemeBackground, "DrawThemeBackground");
  Bind(DrawThemeEdge, "DrawThemeEdge");
  Bind(GetThemeColor, "GetThemeColor");
  Bind(GetThemeMetric, "GetThemeMetric");
  Bind(GetThemeMargins, "GetThemeMargins");
  Bind(SetWindowTheme, "SetWindowTheme");
  Bind(IsThemeActive, "IsThemeActive");
  Bind(IsAppThemed, "IsAppThemed");
  Bind(EnableTheming, "EnableTheming");
  // Without these five the library is given up. The other six may still be null after a successful
  // load.
  if (!OpenThemeData || !CloseThemeData || !IsThemeActive || !IsAppThemed || !EnableTheming) {
    platform::Log("bitmap32", "the visual-style library lacks a required entry point: not used");
    UnloadThemeLibrary();
  }
  // Unloading after a missing entry point has cleared the handle, so that case returns false here.
  return themeLibrary != nullptr;
}

void UnloadThemeLibrary() {
  if (!themeLibrary) return;
  ::FreeLibrary(themeLibrary);
  themeLibrary = nullptr;
  // The pointers lead into the module just released, so they are cleared together with its handle.
  OpenThemeData = nullptr;
  CloseThemeData = nullptr;
  DrawThemeBackground = nullptr;
  DrawThemeEdge = nullptr;
  GetThemeColor = nullptr;
  GetThemeMetric = nullptr;
  GetThemeMargins = nullptr;
  SetWindowTheme = nullptr;
  IsThemeActive = nullptr;
  IsAppThemed = nullptr;
  EnableTheming = nullptr;
}

// The library test must come first: the two functions after it are null pointers when nothing is
// loaded.
bool ThemesInUse() { return themeLibrary && IsAppThemed() != 0 && IsThemeActive() != 0; }

TThemeNexus::TThemeNexus() {
  // The window comes before OpenThemes, which passes it to OpenThemeData. The handler captures
  // this object, so the nexus must stay at one address, as it does behind its unique_ptr.
  window_ = platform::CreateMessageWindow(
      [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return ThemeWindowProc(window, message, wParam, lParam);
      });
  OpenThemes();
}

TThemeNexus::~TThemeNexus() {
  CloseThemes();
  if (window_) DestroyWindow(window_);
}

LRESULT TThemeNexus::ThemeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_THEMECHANGED) {
    CloseThemes();
    OpenThemes();
  }
  return DefWindowProc(window, message, wParam, lParam);
}

void TThemeNexus::OpenThemes() {
  USE_THEMES = false;
  if (!LoadThemeLibrary()) return;
  USE_THEMES = ThemesInUse();
  if (USE_THEMES) {
    SCROLLBAR_THEME = OpenThemeData(window_, L"SCROLLBAR");
    GLOBALS_THEME = OpenThemeData(window_, L"GLOBALS");
  }
}

void TThemeNexus::CloseThemes() {
  // Closing needs the bound functions, so this must run before UnloadThemeLibrary clears them.
  if (ThemesInUse()) {
    if (SCROLLBAR_THEME) CloseThemeData(SCROLLBAR_THEME);
    if (GLOBALS_THEME) CloseThemeData(GLOBALS_THEME);
  }
  // Handles left open by a theme that switched off are stale either way.
  SCROLLBAR_THEME = nullptr;
  GLOBALS_THEME = nullptr;
  USE_THEMES = false;
  UnloadThemeLibrary();
}

void StartThemeLink() {
  // A second start keeps the existing nexus, and after FinishThemeLink a new one can be made.
  if (!nexus) nexus = std::make_unique<TThemeNexus>();
}

void FinishThemeLink() { nexus.reset(); }

TThemeNexus* ThemeNexus() { return nexus.get(); }

}  // namespace Bmp32
