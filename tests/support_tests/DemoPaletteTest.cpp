// The demos' dark system colours: every pair the classic painters put together stays legible.
#include <gtest/gtest.h>

#include <array>

#include "testsupport/Contrast.h"
#include "testsupport/DemoPalette.h"
#include "win32/SysColors.h"

namespace {

std::uint32_t Rgb(COLORREF c) { return std::uint32_t(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c); }

TEST(DemoPalette, TextDisabledTextAndEdgesReadOnWhatTheClassicPaintersPutThemOn) {
  std::array<int, 31> indices{};
  std::array<COLORREF, 31> saved{};
  for (int i = 0; i < 31; ++i) indices[std::size_t(i)] = i, saved[std::size_t(i)] = GetSysColor(i);
  testsupport::demo::ApplyDarkSystemColors();
  struct Pair {
    const char* what;
    int ink, back;
    double least;  // WCAG: text 4.5, disabled text and control edges 3
  };
  const Pair pairs[] = {
      {"window text", COLOR_WINDOWTEXT, COLOR_WINDOW, 4.5},
      {"button and header text", COLOR_BTNTEXT, COLOR_BTNFACE, 4.5},
      {"menu text", COLOR_MENUTEXT, COLOR_MENU, 4.5},
      {"caption", COLOR_CAPTIONTEXT, COLOR_ACTIVECAPTION, 4.5},
      {"inactive caption", COLOR_INACTIVECAPTIONTEXT, COLOR_INACTIVECAPTION, 4.5},
      {"selection", COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT, 4.5},
      {"menu selection", COLOR_HIGHLIGHTTEXT, COLOR_MENUHILIGHT, 4.5},
      {"hint", COLOR_INFOTEXT, COLOR_INFOBK, 4.5},
      {"hot header text", COLOR_HOTLIGHT, COLOR_BTNFACE, 4.5},
      {"disabled text on a face", COLOR_GRAYTEXT, COLOR_BTNFACE, 3},
      {"disabled text in a list", COLOR_GRAYTEXT, COLOR_WINDOW, 3},
      {"scroll arrow", COLOR_BTNTEXT, COLOR_BTNFACE, 3},
      {"thumb outline on the groove", COLOR_3DDKSHADOW, COLOR_SCROLLBAR, 3},
      {"thumb light edge on the groove", COLOR_3DLIGHT, COLOR_SCROLLBAR, 3},
      {"raised outline on a face", COLOR_3DDKSHADOW, COLOR_BTNFACE, 3},
      {"bevel highlight on a face", COLOR_BTNHIGHLIGHT, COLOR_BTNFACE, 3},
      {"tree box edge", COLOR_GRAYTEXT, COLOR_WINDOW, 3},
      {"tree box sign", COLOR_WINDOWTEXT, COLOR_WINDOW, 3},
      {"window frame on the desktop", COLOR_WINDOWFRAME, COLOR_BACKGROUND, 3},
  };
  for (const Pair& p : pairs) {
    EXPECT_GE(testsupport::ContrastRatio(Rgb(GetSysColor(p.ink)), Rgb(GetSysColor(p.back))), p.least) << p.what;
  }
  SetSysColors(31, indices.data(), saved.data());
}

}  // namespace
