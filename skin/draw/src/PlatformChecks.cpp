// The platform checks and services of the skin library.
#include "skin/draw/PlatformChecks.h"

#include "vcl/Bitmap.h"
#include "win32/DynamicLibrary.h"
#include "win32/Gdi.h"
#include "win32/Windows.h"

namespace SPUtils {

// Reports the Windows version, monitor areas and scroll bar state, copies from the screen and sets
// a window's opacity. Three user32 functions are looked up by name and kept in shared pointers,
// and the routines that call them fall back when a pointer is null. Starts and exits are counted:
// the first start binds the pointers and the last exit clears them. A static object makes one such
// pair over the module's life.
bool SP_PlatformIsUnicode = false;
TGetScrollBarInfoFunc GetScrollBarInfoFunc = nullptr;

namespace {

using TMonitorFromWindowFunc = HMONITOR (*)(HWND, DWORD);
using TGetMonitorInfoFunc = BOOL (*)(HMONITOR, MONITORINFO*);
TMonitorFromWindowFunc monitorFromWindow = nullptr;
TGetMonitorInfoFunc getMonitorInfo = nullptr;
// Starts not yet matched by an exit.
int startCount = 0;

// Binds at load and clears at unload, as a unit's start and exit.
struct UnitLifetime {
  UnitLifetime() { SPUtilsUnitStart(); }
  ~UnitLifetime() { SPUtilsUnitExit(); }
} unitLifetime;

}  // namespace

void SPUtilsUnitStart() {
  if (startCount++ != 0) return;
  // The module is already loaded; it is looked up, not loaded again.
  HMODULE user32 = GetModuleHandle("user32.dll");
  if (user32) {
    monitorFromWindow = reinterpret_cast<TMonitorFromWindowFunc>(GetProcAddress(user32, "MonitorFromWindow"));
    getMonitorInfo = reinterpret_cast<TGetMonitorInfoFunc>(GetProcAddress(user32, "GetMonitorInfoA"));
    GetScrollBarInfoFunc = reinterpret_cast<TGetScrollBarInfoFunc>(GetProcAddress(user32, "GetScrollBarInfo"));
  }
  // Set whether or not the lookups succeeded, and not reset by the exit.
  SP_PlatformIsUnicode = true;
}

void SPUtilsUnitExit() {
  // A surplus exit is ignored, so the count cannot fall below zero.
  if (startCount == 0 || --startCount != 0) return;
  monitorFromWindow = nullptr;
  getMonitorInfo = nullptr;
  GetScrollBarInfoFunc = nullptr;
}

void GetWindowsVersion(int& Major, int& Minor) {
  // The lowest byte is the major number and the next the minor: a low word of 0x0105 means 5.1.
  const DWORD version = GetVersion();
  Major = int(version & 0xFF);
  Minor = int((version >> 8) & 0xFF);
}

bool IsVistaOs(int Major, int /*Minor*/) { return Major > 5; }
bool Is9XOS(int Major, int /*Minor*/) { return Major < 5; }
// Accepts 5.1 and everything from 6 up, but not 5.2.
bool CheckWXP(int Major, int Minor) { return Major > 5 || (Major == 5 && Minor == 1); }
bool CheckW2KWXP(int Major, int Minor) { return Major > 5 || (Major == 5 && Minor >= 0 && Minor <= 2); }

namespace {
// The parameter's type picks the two-argument overload of each check, so the versions without
// arguments below do not call themselves.
template <bool (*Check)(int, int)>
bool OnPlatform() {
  int major = 0, minor = 0;
  GetWindowsVersion(major, minor);
  return Check(major, minor);
}
}  // namespace

bool IsVistaOs() { return OnPlatform<IsVistaOs>(); }
bool Is9XOS() { return OnPlatform<Is9XOS>(); }
bool CheckWXP() { return OnPlatform<CheckWXP>(); }
bool CheckW2KWXP() { return OnPlatform<CheckW2KWXP>(); }

void SetAlphaBlendTransparent(HWND WHandle, BYTE Value) {
  HMODULE library = LoadLibrary("USER32");
  if (!library) return;
  using TSetLayered = BOOL (*)(HWND, COLORREF, BYTE, DWORD);
  auto setLayered = reinterpret_cast<TSetLayered>(GetProcAddress(library, "SetLayeredWindowAttributes"));
  // The colour key 0 is ignored because only LWA_ALPHA is passed. The window must already have the
  // layered style for this to take effect.
  if (setLayered) setLayered(WHandle, 0, Value, LWA_ALPHA);
  FreeLibrary(library);
}

void GetScreenImage(int X, int Y, TBitmap* B) {
  // B's own size decides how much is copied, so the caller sizes it first.
  if (!B || B->Empty()) return;
  HDC screen = GetDC(nullptr);
  if (!screen) return;
  BitBlt(B->Canvas()->Handle(), 0, 0, B->Width(), B->Height(), screen, X, Y, SRCCOPY);
  ReleaseDC(nullptr, screen);
}

bool MyGetScrollBarInfo(HWND Handle, LONG idObject, SCROLLBARINFO& psbi) {
  if (GetScrollBarInfoFunc) return GetScrollBarInfoFunc(Handle, idObject, &psbi) != FALSE;
  // Without the function the bar is reported as invisible, along with the false result.
  psbi.rgstate[0] = STATE_SYSTEM_INVISIBLE;
  return false;
}

TRect GetPrimaryMonitorWorkArea(bool WorkArea) {
  if (WorkArea) {
    RECT area{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    return area;
  }
  return Rect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

TRect GetMonitorWorkArea(HWND W, bool WorkArea) {
  // A single monitor, or an unbound function, leads to the primary monitor's area.
  if (GetSystemMetrics(SM_CMONITORS) > 1 && getMonitorInfo && monitorFromWindow) {
    MONITORINFO info;
    HMONITOR monitor = monitorFromWindow(W, MONITOR_DEFAULTTONEAREST);
    if (monitor && getMonitorInfo(monitor, &info)) return WorkArea ? info.rcWork : info.rcMonitor;
  }
  return GetPrimaryMonitorWorkArea(WorkArea);
}

}  // namespace SPUtils
