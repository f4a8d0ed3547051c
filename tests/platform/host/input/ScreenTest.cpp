// The screen model on a two-monitor virtual screen, system metrics, the version answer and the
// built-in "user32.dll" module.
#include "InputTestSupport.h"
#include "win32/Screen.h"

namespace inputtest {
namespace {

// Two monitors side by side: a 1024 x 768 primary that loses 40 rows of work area at the bottom,
// and a 1280 x 1024 one on its right that loses 30 at the top. The different heights leave x
// 0..1024, y 768..1024 inside the virtual screen but on no monitor, which the point queries below
// use.
class TwoMonitors : public InputTest {
 protected:
  platform::host::HeadlessConfig config() const override {
    platform::host::HeadlessConfig config;
    config.screen = SIZE{2304, 1024};
    platform::host::Monitor left, right;
    left.bounds = Rect(0, 0, 1024, 768);
    left.workArea = Rect(0, 0, 1024, 728);
    left.primary = true;
    left.name = "left";
    right.bounds = Rect(1024, 0, 2304, 1024);
    right.workArea = Rect(1024, 30, 2304, 1024);
    right.name = "right";
    config.monitors = {right, left};  // the primary comes first whatever the host's order
    return config;
  }
  // A failed query is reported without ending the test, so the caller still goes on to compare the
  // returned struct.
  static MONITORINFOEX Info(HMONITOR monitor) {
    MONITORINFOEX info;
    EXPECT_TRUE(GetMonitorInfo(monitor, &info));
    return info;
  }
};

TEST_F(TwoMonitors, MonitorQueriesFindTheRightMonitorAndWorkArea) {
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024) << "the primary monitor";
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 2304);
  EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1024);
  // MONITOR_DEFAULTTONULL turns a miss into null, so a fallback monitor cannot pass for a hit.
  const HMONITOR primary = MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONULL);
  const HMONITOR second = MonitorFromPoint(POINT{1500, 900}, MONITOR_DEFAULTTONULL);
  ASSERT_NE(primary, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(primary, second);
  EXPECT_EQ(Info(primary).dwFlags, MONITORINFOF_PRIMARY);
  EXPECT_EQ(Info(primary).rcWork, Rect(0, 0, 1024, 728));
  EXPECT_EQ(std::string(Info(primary).szDevice), "left");
  EXPECT_EQ(Info(second).rcMonitor, Rect(1024, 0, 2304, 1024));
  EXPECT_EQ(Info(second).rcWork, Rect(1024, 30, 2304, 1024));
  EXPECT_EQ(Info(second).dwFlags, 0u);

  EXPECT_EQ(MonitorFromPoint(POINT{500, 900}, MONITOR_DEFAULTTONULL), nullptr) << "below the primary: no monitor";
  EXPECT_EQ(MonitorFromPoint(POINT{500, 900}, MONITOR_DEFAULTTOPRIMARY), primary);
  // The point lies in the gap below the primary, about 230 pixels under its bottom edge but only
  // 124 from the left edge of the second monitor, so the second is nearer.
  EXPECT_EQ(MonitorFromPoint(POINT{900, 1000}, MONITOR_DEFAULTTONEAREST), second);
  // The larger overlap decides: 124 columns of this rectangle lie on the primary and 276 on the
  // second monitor.
  const RECT mostlyRight = Rect(900, 100, 1300, 200);
  EXPECT_EQ(MonitorFromRect(&mostlyRight, MONITOR_DEFAULTTONULL), second);

  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(1100, 500, 1300, 600));
  EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), second);
  RECT work;
  // The answer stays with the primary even though the window just made lies wholly on the second
  // monitor.
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work, Rect(0, 0, 1024, 728)) << "the primary monitor's work area";

  std::vector<RECT> seen;
  const RECT clip = Rect(1000, 0, 1100, 50);
  // The callback gets each monitor's part of the clip, so 1000..1100 is cut at x 1024. Returning
  // TRUE keeps the enumeration going, and the comparison below also fixes the order, primary
  // first.
  EnumDisplayMonitors(nullptr, &clip, [&seen](HMONITOR, HDC, RECT* r, LPARAM) {
    seen.push_back(*r);
    return TRUE;
  }, 0);
  EXPECT_EQ(seen, (std::vector<RECT>{Rect(1000, 0, 1024, 50), Rect(1024, 0, 1100, 50)}));
}

TEST_F(TwoMonitors, MaximizingFillsTheWindowsOwnMonitor) {
  Recorder rec;
  HWND window = rec.Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(1100, 500, 1300, 600));
  ShowWindow(window, SW_MAXIMIZE);
  RECT rect;
  GetWindowRect(window, &rect);
  // This is the second monitor's work area, 1024,30..2304,1024, grown by the 4 pixel sizing frame
  // on each side, which puts the frame outside the work area.
  EXPECT_EQ(rect, Rect(1020, 26, 2308, 1028));
}

TEST_F(InputTest, SystemValuesTheSystemAsks) {
  struct Row {
    int index, value;
  };
  // This test uses the fixture's own screen rather than the pair above, hence one monitor of 1024
  // x 768. The index is printed on failure because the rows share one expectation.
  for (const Row& row : {Row{SM_CXVSCROLL, 17}, Row{SM_CYHSCROLL, 17}, Row{SM_CXSMICON, 16}, Row{SM_CYSMICON, 16},
                         Row{SM_CXCURSOR, 32}, Row{SM_CYCAPTION, 19}, Row{SM_CXFRAME, 4}, Row{SM_CXDLGFRAME, 3},
                         Row{SM_CXDOUBLECLK, 4}, Row{SM_CMONITORS, 1}, Row{SM_CXSCREEN, 1024}, Row{SM_CYSCREEN, 768}})
    EXPECT_EQ(GetSystemMetrics(row.index), row.value) << row.index;
  BOOL fullDrag = FALSE;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0));
  EXPECT_TRUE(fullDrag);
  EXPECT_EQ(GetDoubleClickTime(), 500u);
  // The low byte holds the major version and the next byte the minor one, so 6.1 reads as 0x0106
  // in the low word.
  EXPECT_EQ(GetVersion() & 0xFF, 6u);
  EXPECT_EQ((GetVersion() >> 8) & 0xFF, 1u);
  OSVERSIONINFO version;
  ASSERT_TRUE(GetVersionEx(&version));
  EXPECT_EQ(version.dwMajorVersion, 6u);
  EXPECT_EQ(version.dwMinorVersion, 1u);
}

TEST_F(InputTest, BuiltInUser32AnswersByNameAndAnEntryCanBeRemoved) {
  // The lookup ignores case and accepts the name without its extension.
  for (const char* name : {"user32.dll", "USER32", "User32.DLL"}) {
    EXPECT_NE(GetModuleHandle(name), nullptr) << name;
    EXPECT_EQ(LoadLibrary(name), GetModuleHandle("user32.dll")) << name;
  }
  HMODULE user32 = LoadLibrary("user32.dll");
  using MonitorFromWindowFn = HMONITOR (*)(HWND, DWORD);
  using ScrollBarInfoFn = BOOL (*)(HWND, LONG, SCROLLBARINFO*);
  auto monitorFromWindow = reinterpret_cast<MonitorFromWindowFn>(GetProcAddress(user32, "MonitorFromWindow"));
  ASSERT_NE(monitorFromWindow, nullptr);
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE | WS_VSCROLL, Rect(10, 10, 110, 110));
  // Calling through the looked-up pointer must give the same monitor as the direct call, which
  // shows more than a non-null address would.
  EXPECT_EQ(monitorFromWindow(window, MONITOR_DEFAULTTONEAREST), MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
  EXPECT_NE(GetProcAddress(user32, "GetMonitorInfoA"), nullptr);
  EXPECT_NE(GetProcAddress(user32, "SetLayeredWindowAttributes"), nullptr);
  auto scrollBarInfo = reinterpret_cast<ScrollBarInfoFn>(GetProcAddress(user32, "GetScrollBarInfo"));
  ASSERT_NE(scrollBarInfo, nullptr);
  SCROLLBARINFO info;
  EXPECT_TRUE(scrollBarInfo(window, OBJID_VSCROLL, &info));
  EXPECT_EQ(GetProcAddress(user32, "NoSuchFunction"), nullptr);

  // Passing null takes the name out and returns the former entry, which is kept so that it can be
  // put back below. The checks in between do not end the test on failure, so the restoring call is
  // still reached.
  const FARPROC removed = platform::SetBuiltinExport("user32.dll", "GetScrollBarInfo", nullptr);
  EXPECT_EQ(removed, reinterpret_cast<FARPROC>(scrollBarInfo));
  EXPECT_EQ(GetProcAddress(user32, "GetScrollBarInfo"), nullptr) << "code binding it by name takes its fallback";
  platform::SetBuiltinExport("user32.dll", "GetScrollBarInfo", removed);
  EXPECT_EQ(GetProcAddress(user32, "GetScrollBarInfo"), removed);
  EXPECT_TRUE(FreeLibrary(user32));
  EXPECT_NE(GetModuleHandle("user32.dll"), nullptr) << "the built-in module never unloads";
}

TEST_F(InputTest, VisualStylesLibraryDoesNotLoad) {
  EXPECT_EQ(LoadLibrary("uxtheme.dll"), nullptr);
  EXPECT_EQ(GetModuleHandle("uxtheme.dll"), nullptr);
}

}  // namespace
}  // namespace inputtest
