// The classic system colour table, its stock brushes, ColorToRGB, how colours compare, and MulDiv.
#include "win32/SysColors.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "GdiInternal.h"
#include "win32/Gdi.h"

namespace platform::gdi {
namespace {

// The "Windows Standard" classic scheme, indices 0..30; 25 is unused and black. The selection
// colours are the program's one selection blue, so that the dialogs built on the plain views select
// as its skinned lists do; white text on it reads at 6.9:1 and the inverted dots of a focus frame
// at 3.4:1.
constexpr std::array<COLORREF, 31> kDefaultSystemColors = {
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
    RGB(28, 82, 196),    // COLOR_HIGHLIGHT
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
    RGB(28, 82, 196),    // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};

constexpr std::size_t kSystemColorCount = kDefaultSystemColors.size();

// The table as SetSysColors left it; painters read it on every call, so a change shows at the next paint.
std::array<std::atomic<COLORREF>, kSystemColorCount>& SystemColors() {
  struct Table {
    Table() {
      for (std::size_t i = 0; i < kSystemColorCount; ++i) colors[i].store(kDefaultSystemColors[i]);
    }
    std::array<std::atomic<COLORREF>, kSystemColorCount> colors;
  };
  static Table table;
  return table.colors;
}

bool ValidIndex(int index) { return index >= 0 && index < int(kSystemColorCount); }

std::shared_ptr<BrushObject> SolidBrush(COLORREF color) { return std::make_shared<BrushObject>(BS_SOLID, color, 0); }

// Made on first use; SetSysColors puts a brush of the new colour behind the same handles.
const std::array<HBRUSH, kSystemColorCount>& SystemBrushes() {
  static const std::array<HBRUSH, kSystemColorCount> brushes = [] {
    std::array<HBRUSH, kSystemColorCount> made{};
    for (std::size_t i = 0; i < kSystemColorCount; ++i)
      made[i] = static_cast<HBRUSH>(RegisterGdiObject(SolidBrush(SystemColors()[i].load()), true));
    return made;
  }();
  return brushes;
}

}  // namespace

bool StoreSystemColors(int count, const int* elements, const COLORREF* values) {
  if (count < 0 || (count > 0 && (!elements || !values))) return false;
  for (int i = 0; i < count; ++i) {
    if (!ValidIndex(elements[i])) {
      kGdiLog.printf("SetSysColors: no system colour %d; the table is unchanged", elements[i]);
      return false;
    }
  }
  // One writer at a time, so that a brush always ends up the colour its table entry says.
  static std::mutex writer;
  std::lock_guard lock(writer);
  const auto& brushes = SystemBrushes();
  for (int i = 0; i < count; ++i) {
    const auto index = std::size_t(elements[i]);
    const COLORREF color = values[i] & 0xFFFFFF;
    SystemColors()[index].store(color);
    ReplaceGdiObject(brushes[index], SolidBrush(color));
  }
  return true;
}

std::shared_ptr<BrushObject> BrushFrom(HBRUSH hbrush, const char* caller) {
  const auto value = reinterpret_cast<std::uintptr_t>(hbrush);
  // (HBRUSH)(COLOR_xxx + 1) names the system colour's brush.
  if (value >= 1 && value <= kSystemColorCount)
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
  return SystemColors()[std::size_t(index)].load();
}

HBRUSH GetSysColorBrush(int index) {
  if (!ValidIndex(index)) {
    kGdiLog.printf("GetSysColorBrush: no system colour %d", index);
    return nullptr;
  }
  return SystemBrushes()[std::size_t(index)];
}

COLORREF ColorToRGB(TColor color) {
  if (color < 0) return GetSysColor(color & 0xFF);
  return COLORREF(color);
}

bool IsDarkColor(TColor color) {
  const COLORREF rgb = ColorToRGB(color);
  // The weights of perceived brightness: green counts most, blue least.
  const int brightness = (299 * GetRValue(rgb) + 587 * GetGValue(rgb) + 114 * GetBValue(rgb)) / 1000;
  return brightness < 128;
}

double ContrastRatio(TColor a, TColor b) {
  const auto luminance = [](TColor color) {
    const COLORREF rgb = ColorToRGB(color);
    const auto linear = [](BYTE channel) {
      const double c = channel / 255.0;
      return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(GetRValue(rgb)) + 0.7152 * linear(GetGValue(rgb)) + 0.0722 * linear(GetBValue(rgb));
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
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
