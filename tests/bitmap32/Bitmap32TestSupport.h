// Shared pieces of the 32-bit bitmap tests: the library started once for the whole run, and
// bitmaps described as rows of colours.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bitmap32/Bitmap32.h"

namespace bmp32test {

using Bmp32::TBitmap32;
using Bmp32::TColor32;

// The bitmap's pixels, rows from the top.
inline std::vector<std::vector<TColor32>> Pixels(const TBitmap32& bitmap) {
  std::vector<std::vector<TColor32>> rows;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const TColor32* row = bitmap.ScanLine(y);
    rows.emplace_back(row, row + bitmap.Width());
  }
  return rows;
}

// Fills the bitmap with the rows given (all of one length).
inline void SetPixels(TBitmap32& bitmap, const std::vector<std::vector<TColor32>>& rows) {
  bitmap.SetSize(rows.empty() ? 0 : int(rows[0].size()), int(rows.size()));
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.SetPixel(x, y, rows[std::size_t(y)][std::size_t(x)]);
  }
}

// One character per pixel: '#' where the pixel equals `ink`, '.' elsewhere.
inline std::string Map(const TBitmap32& bitmap, TColor32 ink) {
  std::string map;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) map += bitmap.GetPixel(x, y) == ink ? '#' : '.';
    map += '\n';
  }
  return map;
}

// Counts OnChange and OnResize of a bitmap. Declared after its bitmap, it goes first: it takes its
// handlers back, as the bitmap's own end still resizes it.
struct EventCounter {
  explicit EventCounter(TBitmap32& bitmap) : bitmap_(bitmap) {
    bitmap.OnChange = [this](TObject*) { ++changes; };
    bitmap.OnResize = [this](TObject*) { ++resizes; };
  }
  ~EventCounter() {
    bitmap_.OnChange = nullptr;
    bitmap_.OnResize = nullptr;
  }
  EventCounter(const EventCounter&) = delete;
  EventCounter& operator=(const EventCounter&) = delete;
  int changes = 0;
  int resizes = 0;

 private:
  TBitmap32& bitmap_;
};

}  // namespace bmp32test
