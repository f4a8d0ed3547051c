// Shared pieces of the painting tests: pixel maps of bitmaps and the pinned font.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vcl/Graphics.h"
#include "win32/Fonts.h"

namespace gfxtest {

// Liberation Sans Regular (fonts-liberation), so that text measures the same everywhere.
inline constexpr const char* kPinnedFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

class PinnedFont : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::SetFontOverride(kPinnedFont)) << "fonts-liberation is missing"; }
  void TearDown() override { platform::SetFontOverride(""); }
};

// A bitmap of the size filled with `color`.
inline void Fill(TBitmap& bitmap, int width, int height, TColor color, TPixelFormat format = pf24bit) {
  bitmap.SetPixelFormat(format);
  bitmap.SetSize(width, height);
  bitmap.Canvas()->Brush()->SetColor(color);
  bitmap.Canvas()->FillRect(Rect(0, 0, width, height));
}

// One character per pixel, rows separated by '\n': the character `legend` gives for its colour.
inline std::string Map(TCanvas* canvas, int width, int height, const std::function<char(TColor)>& legend) {
  std::string map;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) map += legend(canvas->Pixels(x, y));
    map += '\n';
  }
  return map;
}

// '#' for `ink`, '.' for anything else.
inline std::string Map(TCanvas* canvas, int width, int height, TColor ink) {
  return Map(canvas, width, height, [ink](TColor c) { return c == ink ? '#' : '.'; });
}

}  // namespace gfxtest
