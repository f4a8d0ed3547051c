// No visual styles: the theme functions answer so that every control draws its own frame; the
// ...A spellings are the same functions; COM start-up answers success.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "win32/Com.h"
#include "win32/Fonts.h"
#include "win32/LastError.h"
#include "win32/Screen.h"
#include "win32/Text.h"
#include "win32/Themes.h"

namespace wintest {
namespace {

// Asks for themes by class name, gets no handle, and then passes that null handle to the drawing
// and query calls. Each output starts with a recognisable value, so a call that wrote a default
// before failing would show up in the comparisons that follow.
TEST(Themes, NoVisualStylesAndEveryThemeCallFailsWithoutTouchingItsOutputs) {
  Recorder rec;
  HWND w = rec.Make("w", WS_POPUP, Rect(0, 0, 50, 50));
  EXPECT_FALSE(IsAppThemed());
  EXPECT_FALSE(IsThemeActive());
  EXPECT_EQ(OpenThemeData(w, "BUTTON"), nullptr);
  EXPECT_EQ(OpenThemeData(w, "SCROLLBAR"), nullptr);
  HDC dc = GetDC(w);
  const RECT area = Rect(0, 0, 10, 10);
  RECT content = Rect(1, 2, 3, 4);
  COLORREF color = 0x123456;
  MARGINS margins{7, 7, 7, 7};
  int metric = 9;
  EXPECT_EQ(CloseThemeData(nullptr), E_HANDLE);
  EXPECT_EQ(DrawThemeBackground(nullptr, dc, 1, 1, &area, nullptr), E_HANDLE);
  EXPECT_EQ(DrawThemeEdge(nullptr, dc, 1, 1, &area, 0, 0, &content), E_HANDLE);
  EXPECT_EQ(GetThemeColor(nullptr, 1, 1, 3803, &color), E_HANDLE);
  EXPECT_EQ(GetThemeMargins(nullptr, dc, 1, 1, 3602, &area, &margins), E_HANDLE);
  EXPECT_EQ(GetThemeMetric(nullptr, dc, 1, 1, 2403, &metric), E_HANDLE);
  EXPECT_TRUE(FAILED(E_HANDLE));
  EXPECT_EQ(content, Rect(1, 2, 3, 4));
  EXPECT_EQ(color, 0x123456u);
  EXPECT_EQ(margins.cxLeftWidth, 7);
  EXPECT_EQ(metric, 9);
  ReleaseDC(w, dc);
  rec.Start();
  EXPECT_EQ(SetWindowTheme(w, "", ""), S_OK);
  EXPECT_TRUE(rec.Take().empty()) << "no style changed, so the window hears nothing";
}

TEST(Com, StartAndEndAnswerSuccessAnyNumberOfTimes) {
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  CoUninitialize();
  CoUninitialize();
}

// Counts through the pointer carried in data, so the caller must pass the address of an int. The
// nonzero return keeps the enumeration going; returning 0 would stop it at the first family.
int CountFamilies(const LOGFONT*, const TEXTMETRIC*, DWORD, LPARAM data) {
  ++*reinterpret_cast<int*>(data);
  return 1;
}

TEST(AnsiNames, AreTheSameFunctions) {
  Recorder rec;
  HWND w = rec.Make("w", WS_POPUP, Rect(0, 0, 50, 50));
  // The return value is the one being replaced, which is 0 on a new window; 77 comes back only on
  // the next read.
  EXPECT_EQ(SetWindowLongA(w, GWL_USERDATA, 77), 0);
  EXPECT_EQ(GetWindowLongA(w, GWL_USERDATA), 77);
  EXPECT_EQ(GetWindowLongA(w, GWL_STYLE), GetWindowLong(w, GWL_STYLE));
  RECT viaA{}, plain{};
  EXPECT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &viaA, 0));
  EXPECT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &plain, 0));
  EXPECT_EQ(viaA, plain);
  HDC dc = GetDC(w);
  int viaAFamilies = 0, plainFamilies = 0;
  // With no family name given, the callback runs once for each family. The count must be above
  // zero, or two enumerations that found nothing would pass as equal.
  EnumFontFamiliesA(dc, nullptr, CountFamilies, reinterpret_cast<LPARAM>(&viaAFamilies));
  EnumFontFamilies(dc, nullptr, CountFamilies, reinterpret_cast<LPARAM>(&plainFamilies));
  EXPECT_GT(viaAFamilies, 0);
  EXPECT_EQ(viaAFamilies, plainFamilies);
  const int stops[] = {40};
  // The count of 3 takes in the tab, and the one stop lies at 40. The return value packs the
  // height and width of the drawn text, so equal results mean equal layout.
  EXPECT_EQ(TabbedTextOutA(dc, 0, 0, "a\tb", 3, 1, stops, 0), TabbedTextOut(dc, 0, 0, "a\tb", 3, 1, stops, 0));
  ReleaseDC(w, dc);
}

}  // namespace
}  // namespace wintest
