// Memory device contexts over DIB sections, coordinate-coded pictures and pixel maps for the GDI tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "win32/Gdi.h"

namespace gditest {

// A memory DC with a 32-bit top-down DIB section selected; everything is released at the end.
class Canvas {
 public:
  Canvas(int width, int height, std::uint32_t fill = 0xFF000000) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint32_t*>(bits);
    previous_ = SelectObject(dc_, bitmap_);
    Fill(fill);
  }
  ~Canvas() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }
  std::uint32_t& at(int x, int y) { return bits_[y * width_ + x]; }
  std::uint32_t at(int x, int y) const { return bits_[y * width_ + x]; }
  std::uint32_t rgb(int x, int y) const { return at(x, y) & 0x00FFFFFF; }

  void Fill(std::uint32_t value) {
    for (int i = 0; i < width_ * height_; ++i) bits_[i] = value;
  }
  // Pixel (x, y) holds red x, green y, blue 0x80, alpha 0xFF.
  void CoordinateCode() {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) at(x, y) = Coded(x, y);
  }
  static std::uint32_t Coded(int x, int y) { return 0xFF000080u | (std::uint32_t(x) << 16) | (std::uint32_t(y) << 8); }

  // One character per pixel: '#' where `isSet` holds, '.' elsewhere; rows separated by '\n'.
  template <typename Pred>
  std::string Map(Pred isSet) const {
    std::string out;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) out += isSet(at(x, y)) ? '#' : '.';
      out += '\n';
    }
    return out;
  }
  // One character per pixel from a legend of RGB values; '?' for a colour not in the legend.
  std::string Picture(std::initializer_list<std::pair<std::uint32_t, char>> legend) const {
    return Map2([&](std::uint32_t v) {
      for (const auto& [value, c] : legend)
        if ((v & 0x00FFFFFF) == value) return c;
      return '?';
    });
  }
  template <typename ToChar>
  std::string Map2(ToChar toChar) const {
    std::string out;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) out += toChar(at(x, y));
      out += '\n';
    }
    return out;
  }
  std::string MapOf(std::uint32_t rgbValue) const {
    return Map([rgbValue](std::uint32_t v) { return (v & 0x00FFFFFF) == rgbValue; });
  }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

// Joins picture rows given one per argument.
inline std::string Rows(std::initializer_list<const char*> rows) {
  std::string out;
  for (const char* row : rows) {
    out += row;
    out += '\n';
  }
  return out;
}

// A pen or brush selected for a scope, deleted afterwards.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), previous_(SelectObject(dc, object)) {}
  ~Selected() {
    SelectObject(dc_, previous_);
    DeleteObject(object_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ object_;
  HGDIOBJ previous_;
};

}  // namespace gditest
