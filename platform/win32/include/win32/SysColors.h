// The classic system colour table behind GetSysColor, GetSysColorBrush and ColorToRGB.
#pragma once

#include <cstdint>

#include "win32/Types.h"

inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
inline constexpr int COLOR_HOTLIGHT = 26;
inline constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
inline constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
inline constexpr int COLOR_MENUHILIGHT = 29;
inline constexpr int COLOR_MENUBAR = 30;
inline constexpr int COLOR_DESKTOP = COLOR_BACKGROUND;
inline constexpr int COLOR_3DFACE = COLOR_BTNFACE;
inline constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
inline constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
inline constexpr int COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT;
inline constexpr int COLOR_BTNHILIGHT = COLOR_BTNHIGHLIGHT;

// The class library's colour: 0x00BBGGRR, or 0x80000000 | index for a system colour.
using TColor = std::int32_t;

// 0 (and one log line) for an index outside the table.
DWORD GetSysColor(int index);
// Sets the colours of the given indices (for this process): false, and nothing changed, when any
// index is outside the table. The system colour brushes take the new colours behind the same
// handles; every top-level window gets WM_SYSCOLORCHANGE and is repainted, frames and children too.
BOOL SetSysColors(int count, const int* elements, const COLORREF* values);
// A stock brush of the system colour; DeleteObject leaves it alone. Null for a bad index.
HBRUSH GetSysColorBrush(int index);
// A system colour resolved through GetSysColor; any other value is returned as it is.
COLORREF ColorToRGB(TColor color);
// True for a colour (a system colour resolved) darker than the middle grey: the classic look's
// dithers and embossed marks are made for light faces and only look dirty on dark ones.
bool IsDarkColor(TColor color);
// WCAG 2's contrast ratio of two colours (system colours resolved): 1 for the same, 21 for black on white.
double ContrastRatio(TColor a, TColor b);
