// Shared pieces of the text, picture and icon tests: the pinned font, a memory canvas with direct
// pixel access, and logical fonts by face and height.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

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

// A top-down 32-bit DIB section selected into a memory DC, filled with one colour.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint32_t*>(bits);
    previous_ = SelectObject(dc_, bitmap_);
    Fill(fill);
  }
  ~Canvas() {
    SelectObject(dc_, previous_);
    if (font_) {
      SelectObject(dc_, GetStockObject(SYSTEM_FONT));
      DeleteObject(font_);
    }
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void Fill(COLORREF color) {
    const std::uint32_t value = ToPixel(color);
    for (int i = 0; i < width_ * height_; ++i) bits_[i] = value;
  }
  // The pixel as a colour, alpha dropped.
  COLORREF At(int x, int y) const {
    const std::uint32_t p = bits_[y * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  std::uint32_t Raw(int x, int y) const { return bits_[y * width_ + x]; }
  void SetRaw(int x, int y, std::uint32_t value) { bits_[y * width_ + x] = value; }

  // Selects a new font made from `font`; the canvas deletes it.
  void UseFont(const LOGFONT& font) {
    HFONT made = CreateFontIndirect(&font);
    SelectObject(dc_, made);
    if (font_) DeleteObject(font_);
    font_ = made;
  }

  // The smallest rectangle holding every pixel that differs from `background`; empty when none.
  RECT Ink(COLORREF background = RGB(255, 255, 255)) const {
    RECT box{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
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
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if ((x < inside.left || x >= inside.right || y < inside.top || y >= inside.bottom) && At(x, y) != background)
          return true;
    return false;
  }

  static std::uint32_t ToPixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  HFONT font_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

}  // namespace texttest
