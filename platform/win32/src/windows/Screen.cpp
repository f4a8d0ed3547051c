// The screen model: monitors and work areas from the host, system metrics and parameters, and
// the version the platform answers.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>

#include "WindowManager.h"
#include "host/Host.h"
#include "win32/Icons.h"
#include "win32/Input.h"
#include "win32/Screen.h"

namespace {

using platform::host::Monitor;

// Answers questions about monitors, metrics, parameters and version from a monitor list fetched
// anew on each call, so host changes show up at once. The list puts primary monitors first and is
// never empty: without a host, or when it reports none, one 1024x768 monitor stands in. Callers
// therefore use front() unchecked and take index 0 as the primary. Monitor handles are positions
// in this list, which the lookup functions hand out and GetMonitorInfo resolves against a fresh
// list. Metrics come from a table that mixes constants with functions reading the same list.
std::vector<Monitor> Monitors() {
  if (platform::host::Host* host = platform::CurrentHost()) {
    std::vector<Monitor> monitors = host->Monitors();
    if (!monitors.empty()) {
      std::stable_partition(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; });
      return monitors;
    }
  }
  Monitor primary;
  primary.bounds = RECT{0, 0, 1024, 768};
  primary.workArea = RECT{0, 0, 1024, 728};
  primary.primary = true;
  primary.name = "default";
  return {primary};
}

// Monitor handles: a tag plus the monitor's index, primary first.
constexpr std::uintptr_t kMonitorTag = 0x4D000;

// The tag keeps index 0 from becoming a null handle, which means no monitor; index 1 gives
// 0x4D001.
HMONITOR HandleOf(std::size_t index) { return reinterpret_cast<HMONITOR>(kMonitorTag + index); }

// Accepts only handles within the current count, so a handle for index 2 fails once two monitors
// remain. `index` is written only on success.
bool IndexOf(HMONITOR monitor, std::size_t count, std::size_t& index) {
  const auto value = reinterpret_cast<std::uintptr_t>(monitor);
  if (value < kMonitorTag || value >= kMonitorTag + count) return false;
  index = value - kMonitorTag;
  return true;
}

// Both sides must be positive before multiplying, or two negative gaps would give a positive area.
// Rectangles that only touch score 0.
long long Overlap(const RECT& a, const RECT& b) {
  const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// Right and bottom are exclusive, hence the + 1: with right at 1024, x = 1023 is inside at
// distance 0 and x = 1024 is 1 away. Squares are enough for comparing, so no root is taken.
long long DistanceSquared(const RECT& r, POINT p) {
  const long long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
  const long long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - r.bottom + 1 : 0;
  return dx * dx + dy * dy;
}

// Chooses when nothing was hit: the primary, the nearest, or null for any other flag. The strict
// comparison leaves a tie with the earlier monitor, so the primary wins its ties.
HMONITOR Fallback(const std::vector<Monitor>& monitors, DWORD flags, POINT near) {
  if (flags == MONITOR_DEFAULTTOPRIMARY) return HandleOf(0);
  if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
  std::size_t best = 0;
  for (std::size_t i = 1; i < monitors.size(); ++i) {
    if (DistanceSquared(monitors[i].bounds, near) < DistanceSquared(monitors[best].bounds, near)) best = i;
  }
  return HandleOf(best);
}

RECT VirtualScreen() {
  RECT all{};
  bool first = true;
  for (const Monitor& m : Monitors()) {
    // Starts from the first monitor's bounds, not the zero rectangle, which would pull the point
    // 0,0 into the union. Monitors at 0..1024 and -800..0 give left -800 and width 1824.
    if (first) {
      all = m.bounds;
      first = false;
    } else {
      all = RECT{std::min(all.left, m.bounds.left), std::min(all.top, m.bounds.top), std::max(all.right, m.bounds.right),
                 std::max(all.bottom, m.bounds.bottom)};
    }
  }
  return all;
}

}  // namespace

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  const std::vector<Monitor> monitors = Monitors();
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const RECT& r = monitors[i].bounds;
    // The exclusive right and bottom edges give a shared border to one monitor: between 0..1024
    // and 1024..2048, x = 1024 belongs to the second.
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return HandleOf(i);
  }
  return Fallback(monitors, flags, point);
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (!rect) return nullptr;
  const std::vector<Monitor> monitors = Monitors();
  long long bestArea = 0;
  std::size_t best = 0;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const long long area = Overlap(monitors[i].bounds, *rect);
    // Only a larger area replaces the best, so equal overlaps stay with the earlier monitor.
    if (area > bestArea) {
      bestArea = area;
      best = i;
    }
  }
  if (bestArea > 0) return HandleOf(best);
  // A rectangle that overlaps no monitor, an empty one included, is judged by its midpoint.
  return Fallback(monitors, flags, POINT{(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2});
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
  RECT rect;
  // Without a rectangle there is nothing to measure from, so even the nearest flag gets the
  // primary.
  if (!GetWindowRect(window, &rect)) return flags == MONITOR_DEFAULTTONULL ? nullptr : HandleOf(0);
  if (IsIconic(window) && flags == MONITOR_DEFAULTTONULL) return nullptr;
  return MonitorFromRect(&rect, flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
  // The caller must set cbSize beforehand: it is the only sign of which structure was passed, and
  // the device name is written only when the larger one fits. A longer name is cut to the buffer.
  if (!info || info->cbSize < sizeof(MONITORINFO)) return FALSE;
  const std::vector<Monitor> monitors = Monitors();
  std::size_t index;
  if (!IndexOf(monitor, monitors.size(), index)) return FALSE;
  info->rcMonitor = monitors[index].bounds;
  info->rcWork = monitors[index].workArea;
  info->dwFlags = monitors[index].primary ? MONITORINFOF_PRIMARY : 0;
  if (info->cbSize >= sizeof(MONITORINFOEX)) {
    auto* extended = static_cast<MONITORINFOEX*>(info);
    std::snprintf(extended->szDevice, sizeof extended->szDevice, "%s", monitors[index].name.c_str());
  }
  return TRUE;
}

BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info) { return GetMonitorInfo(monitor, info); }

BOOL EnumDisplayMonitors(HDC, const RECT* clip, const MONITORENUMPROC& callback, LPARAM data) {
  if (!callback) return FALSE;
  // The whole enumeration runs on this one copy, so indexes stay consistent even if a callback
  // leads to monitor changes.
  const std::vector<Monitor> monitors = Monitors();
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    RECT area = monitors[i].bounds;
    if (clip) {
      area = RECT{std::max(area.left, clip->left), std::max(area.top, clip->top), std::min(area.right, clip->right),
                  std::min(area.bottom, clip->bottom)};
      // Monitors outside the clip are skipped; the others report just the clipped part of their
      // bounds. Clip 1000..1100 on a 0..1024 monitor reports 1000..1024 across.
      if (area.right <= area.left || area.bottom <= area.top) continue;
    }
    if (!callback(HandleOf(i), nullptr, &area, data)) break;
  }
  return TRUE;
}

namespace {

const platform::Logger kScreenLog("win32");

// The value is a function, so rows that depend on monitors are worked out at each query, not when
// the table is built.
struct MetricRow {
  int index;
  int (*value)();
};

int ScreenWidth() { return Monitors().front().bounds.right - Monitors().front().bounds.left; }
int ScreenHeight() { return Monitors().front().bounds.bottom - Monitors().front().bounds.top; }
int WorkWidth() { return Monitors().front().workArea.right - Monitors().front().workArea.left; }
int WorkHeight() { return Monitors().front().workArea.bottom - Monitors().front().workArea.top; }
int VirtualLeft() { return VirtualScreen().left; }
int VirtualTop() { return VirtualScreen().top; }
int VirtualWidth() { return VirtualScreen().right - VirtualScreen().left; }
int VirtualHeight() { return VirtualScreen().bottom - VirtualScreen().top; }
int MonitorCount() { return int(Monitors().size()); }

// Turns a constant into a plain function, so fixed metrics fit the same table as computed ones.
template <int N>
int Fixed() {
  return N;
}

// The classic metrics (96 dots per inch).
constexpr MetricRow kMetrics[] = {
    {SM_CXSCREEN, ScreenWidth},
    {SM_CYSCREEN, ScreenHeight},
    {SM_CXVSCROLL, Fixed<17>},
    {SM_CYHSCROLL, Fixed<17>},
    {SM_CYVSCROLL, Fixed<17>},
    {SM_CXHSCROLL, Fixed<17>},
    {SM_CYVTHUMB, Fixed<17>},
    {SM_CXHTHUMB, Fixed<17>},
    {SM_CYCAPTION, Fixed<19>},
    {SM_CYSMCAPTION, Fixed<15>},
    {SM_CXBORDER, Fixed<1>},
    {SM_CYBORDER, Fixed<1>},
    {SM_CXDLGFRAME, Fixed<3>},
    {SM_CYDLGFRAME, Fixed<3>},
    {SM_CXFRAME, Fixed<4>},
    {SM_CYFRAME, Fixed<4>},
    {SM_CXEDGE, Fixed<2>},
    {SM_CYEDGE, Fixed<2>},
    {SM_CXICON, Fixed<kIconSize>},
    {SM_CYICON, Fixed<kIconSize>},
    {SM_CXSMICON, Fixed<kSmallIconSize>},
    {SM_CYSMICON, Fixed<kSmallIconSize>},
    {SM_CXCURSOR, Fixed<kCursorSize>},
    {SM_CYCURSOR, Fixed<kCursorSize>},
    {SM_CYMENU, Fixed<19>},
    {SM_CXSIZE, Fixed<18>},
    {SM_CYSIZE, Fixed<18>},
    {SM_CXSMSIZE, Fixed<12>},
    {SM_CYSMSIZE, Fixed<14>},
    {SM_CXMENUSIZE, Fixed<18>},
    {SM_CYMENUSIZE, Fixed<18>},
    {SM_CXMENUCHECK, Fixed<13>},
    {SM_CYMENUCHECK, Fixed<13>},
    {SM_CXMIN, Fixed<112>},
    {SM_CYMIN, Fixed<27>},
    {SM_CXMINTRACK, Fixed<112>},
    {SM_CYMINTRACK, Fixed<27>},
    {SM_CXMINIMIZED, Fixed<160>},
    {SM_CYMINIMIZED, Fixed<24>},
    {SM_CXDOUBLECLK, Fixed<4>},
    {SM_CYDOUBLECLK, Fixed<4>},
    {SM_CXDRAG, Fixed<4>},
    {SM_CYDRAG, Fixed<4>},
    {SM_CXFULLSCREEN, WorkWidth},
    {SM_CYFULLSCREEN, WorkHeight},
    {SM_CXMAXIMIZED, WorkWidth},
    {SM_CYMAXIMIZED, WorkHeight},
    {SM_CXMAXTRACK, VirtualWidth},
    {SM_CYMAXTRACK, VirtualHeight},
    {SM_XVIRTUALSCREEN, VirtualLeft},
    {SM_YVIRTUALSCREEN, VirtualTop},
    {SM_CXVIRTUALSCREEN, VirtualWidth},
    {SM_CYVIRTUALSCREEN, VirtualHeight},
    {SM_CMONITORS, MonitorCount},
    {SM_SAMEDISPLAYFORMAT, Fixed<1>},
    {SM_MOUSEPRESENT, Fixed<1>},
    {SM_MOUSEWHEELPRESENT, Fixed<1>},
    {SM_CMOUSEBUTTONS, Fixed<3>},
    {SM_SWAPBUTTON, Fixed<0>},
    {SM_REMOTESESSION, Fixed<0>},
};

}  // namespace

// Scans the table and returns the first match, so a second row for the same index would have no
// effect.
int GetSystemMetrics(int index) {
  for (const MetricRow& row : kMetrics) {
    if (row.index == index) return row.value();
  }
  // Reached only for unknown indexes, so known metrics never take this lock. The set is shared by
  // all threads and limits the log to one line per index.
  static std::mutex lock;
  static std::set<int> logged;
  std::lock_guard guard(lock);
  if (logged.insert(index).second) kScreenLog.printf("GetSystemMetrics: index %d is not offered; answering 0", index);
  return 0;
}

// Handles queries only: the answer goes through pvParam, whose type depends on the action, and the
// two unnamed arguments are ignored.
BOOL SystemParametersInfo(UINT action, UINT, void* pvParam, UINT) {
  // Shared by the yes/no settings; a null pointer makes the call fail without a write.
  auto setBool = [pvParam](BOOL value) {
    if (!pvParam) return FALSE;
    *static_cast<BOOL*>(pvParam) = value;
    return TRUE;
  };
  switch (action) {
    // Reports the primary monitor's work area, the first in the list.
    case SPI_GETWORKAREA:
      if (!pvParam) return FALSE;
      *static_cast<RECT*>(pvParam) = Monitors().front().workArea;
      return TRUE;
    case SPI_GETDRAGFULLWINDOWS:
      return setBool(TRUE);
    case SPI_GETWHEELSCROLLLINES:
      if (!pvParam) return FALSE;
      *static_cast<UINT*>(pvParam) = 3;
      return TRUE;
    case SPI_GETKEYBOARDDELAY:
      if (!pvParam) return FALSE;
      *static_cast<int*>(pvParam) = 1;
      return TRUE;
    case SPI_GETKEYBOARDSPEED:
      if (!pvParam) return FALSE;
      *static_cast<DWORD*>(pvParam) = 31;
      return TRUE;
    case SPI_GETBEEP:
    case SPI_GETGRADIENTCAPTIONS:
    case SPI_GETKEYBOARDCUES:
    case SPI_GETDROPSHADOW:
      return setBool(TRUE);
    case SPI_GETSHOWSOUNDS:
    case SPI_GETMENUANIMATION:
    case SPI_GETCOMBOBOXANIMATION:
    case SPI_GETLISTBOXSMOOTHSCROLLING:
    case SPI_GETMENUFADE:
    case SPI_GETTOOLTIPANIMATION:
    case SPI_GETFLATMENU:
      return setBool(FALSE);
    default:
      kScreenLog.printf("SystemParametersInfo: action 0x%x is not offered", action);
      return FALSE;
  }
}

// The low byte is the major version 6, the next byte the minor 1, and the high word 0x1DB1 is
// 7601. GetVersionEx repeats these numbers separately, so change both together.
DWORD GetVersion() { return 0x1DB10106; }  // 6.1, build 7601

BOOL GetVersionEx(OSVERSIONINFO* info) {
  // The caller states the structure's size first; a smaller one is refused before anything is
  // written.
  if (!info || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFO)) return FALSE;
  info->dwMajorVersion = 6;
  info->dwMinorVersion = 1;
  info->dwBuildNumber = 7601;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::snprintf(info->szCSDVersion, sizeof info->szCSDVersion, "%s", "");
  return TRUE;
}
