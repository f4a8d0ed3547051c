// The classic system colour table, its stock brushes, ColorToRGB and MulDiv.
#include "win32/SysColors.h"

#include <array>
#include <cstdlib>
#include <mutex>

#include "GdiInternal.h"
#include "win32/Gdi.h"

namespace platform::gdi {
namespace {

// The "Windows Standard" classic scheme, indices 0..30; 25 is unused and black. The selection
// colours are the program's one selection blue, so that the dialogs built on the plain views select
// as its skinned lists do; white text on it reads at 6:1.
constexpr std::array<COLORREF, 31> kSystemColors = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(31, 95, 198),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(0, 0, 0),        // unused
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(31, 95, 198),    // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};

bool ValidIndex(int index) { return index >= 0 && index < int(kSystemColors.size()); }

}  // namespace

std::shared_ptr<BrushObject> BrushFrom(HBRUSH hbrush, const char* caller) {
  const auto value = reinterpret_cast<std::uintptr_t>(hbrush);
  // (HBRUSH)(COLOR_xxx + 1) names the system colour's brush.
  if (value >= 1 && value <= kSystemColors.size())
    return LookupGdiObjectAs<BrushObject>(GetSysColorBrush(int(value) - 1), OBJ_BRUSH);
  auto brush = LookupGdiObjectAs<BrushObject>(hbrush, OBJ_BRUSH);
  if (!brush) kGdiLog.printf("%s: %p is not a brush", caller, static_cast<void*>(hbrush));
  return brush;
}

}  // namespace platform::gdi

using namespace platform::gdi;

DWORD GetSysColor(int index) {
  if (!ValidIndex(index)) {
    kGdiLog.printf("GetSysColor: no system colour %d", index);
    return 0;
  }
  return kSystemColors[std::size_t(index)];
}

HBRUSH GetSysColorBrush(int index) {
  if (!ValidIndex(index)) {
    kGdiLog.printf("GetSysColorBrush: no system colour %d", index);
    return nullptr;
  }
  static std::array<HBRUSH, kSystemColors.size()> brushes{};
  static std::once_flag once;
  std::call_once(once, [] {
    for (std::size_t i = 0; i < kSystemColors.size(); ++i)
      brushes[i] = static_cast<HBRUSH>(
          RegisterGdiObject(std::make_shared<BrushObject>(BS_SOLID, kSystemColors[i], 0), true));
  });
  return brushes[std::size_t(index)];
}

COLORREF ColorToRGB(TColor color) {
  if (color < 0) return GetSysColor(color & 0xFF);
  return COLORREF(color);
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long product = (long long)a * b;
  const bool negative = (product < 0) != (c < 0);
  const unsigned long long magnitude = (unsigned long long)std::llabs(product);
  const unsigned long long divisor = (unsigned long long)std::llabs((long long)c);
  const unsigned long long quotient = (magnitude + divisor / 2) / divisor;
  if (quotient > (negative ? 2147483648ull : 2147483647ull)) return -1;
  return negative ? int(-(long long)quotient) : int(quotient);
}
