// Shared pieces of the text, picture and icon tests: the pinned font, a memory canvas with direct
// pixel access, and logical fonts by face and height.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "GdiTestSupport.h"
#include "win32/Font.h"
#include "win32/Gdi.h"
#include "win32/Text.h"

namespace texttest {

// Liberation Sans Regular (fonts-liberation): 2048 units per em, Windows ascent 1854 and descent 434.
inline constexpr const char* kPinnedFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// Every test that measures text pins the font.
class PinnedFont : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::SetFontOverride(kPinnedFont)) << "fonts-liberation is missing"; }
  void TearDown() override { platform::SetFontOverride(""); }
};

inline LOGFONT Logical(const char* face, int height, int weight = FW_NORMAL, int escapement = 0) {
  LOGFONT font;
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfEscapement = escapement;
  font.lfOrientation = escapement;
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

inline bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// The GDI tests' canvas (a top-down 32-bit DIB section in a memory DC) with colours as COLORREF, a
// font of its own and ink boxes.
class Canvas : public gditest::Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) : gditest::Canvas(width, height, ToPixel(fill)) {}
  ~Canvas() {
    if (font_) {
      SelectObject(dc(), GetStockObject(SYSTEM_FONT));
      DeleteObject(font_);
    }
  }

  void Fill(COLORREF color) { gditest::Canvas::Fill(ToPixel(color)); }
  // The pixel as a colour, alpha dropped.
  COLORREF At(int x, int y) const {
    const std::uint32_t p = at(x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }

  // Selects a new font made from `font`; the canvas deletes it.
  void UseFont(const LOGFONT& font) {
    HFONT made = CreateFontIndirect(&font);
    SelectObject(dc(), made);
    if (font_) DeleteObject(font_);
    font_ = made;
  }

  // The smallest rectangle holding every pixel that differs from `background`; empty when none.
  RECT Ink(COLORREF background = RGB(255, 255, 255)) const {
    RECT box{width(), height(), 0, 0};
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x)
        if (At(x, y) != background) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    if (box.right == 0) return RECT{};
    return box;
  }
  bool InkOutside(const RECT& inside, COLORREF background = RGB(255, 255, 255)) const {
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x)
        if ((x < inside.left || x >= inside.right || y < inside.top || y >= inside.bottom) && At(x, y) != background)
          return true;
    return false;
  }

  static std::uint32_t ToPixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

 private:
  HFONT font_ = nullptr;
};

}  // namespace texttest
