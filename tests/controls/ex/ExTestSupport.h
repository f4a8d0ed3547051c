// Shared pieces of the Ex control tests: bitmaps to paint on and maps of their pixels by colour.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "vcl/Bitmap.h"
#include "win32/ScopedSaveDC.h"
#include "win32/SysColors.h"

namespace extest {

// One letter per colour; pixels of no listed colour read '?'.
using Legend = std::vector<std::pair<char, TColor>>;

inline void Fill(TBitmap& bitmap, int width, int height, TColor color) {
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(width, height);
  bitmap.Canvas()->Brush()->SetColor(color);
  bitmap.Canvas()->Brush()->SetStyle(bsSolid);
  bitmap.Canvas()->FillRect(TRect{0, 0, width, height});
}

// Rows of letters, one line per row. Colours that resolve alike read as the first such letter.
inline std::string Map(TBitmap& bitmap, const Legend& legend, TRect area = {}) {
  if (area.right == 0) area = TRect{0, 0, bitmap.Width(), bitmap.Height()};
  std::string map;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const TColor pixel = bitmap.Canvas()->Pixels(x, y);
      char letter = '?';
      for (const auto& [key, color] : legend) {
        if (TColor(ColorToRGB(color)) == pixel) {
          letter = key;
          break;
        }
      }
      map += letter;
    }
    map += '\n';
  }
  return map;
}

// The expected rows written with the legend's letters, normalised like Map.
inline std::string Expect(const std::vector<std::string>& rows, const Legend& legend) {
  std::string map;
  for (const std::string& row : rows) {
    for (char c : row) {
      char letter = c;
      for (const auto& [key, color] : legend) {
        if (key == c) {
          for (const auto& [first, other] : legend) {
            if (ColorToRGB(other) == ColorToRGB(color)) {
              letter = first;
              break;
            }
          }
          break;
        }
      }
      map += letter;
    }
    map += '\n';
  }
  return map;
}

inline int Count(TBitmap& bitmap, TColor color, TRect area = {}) {
  if (area.right == 0) area = TRect{0, 0, bitmap.Width(), bitmap.Height()};
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) count += bitmap.Canvas()->Pixels(x, y) == TColor(ColorToRGB(color));
  }
  return count;
}

}  // namespace extest
