// What drawing tests need besides a skin on disk: pictures made in memory (one colour, or coded
// so that each pixel tells its own x and y), masks from a text pattern, a skin data object filled
// without files, and readers of pixels and region rectangles.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skin/data/SkinData.h"
#include "vcl/Bitmap.h"
#include "win32/Gdi.h"

namespace skintest {

// A 24-bit bitmap of one colour (0x00BBGGRR, as TColor).
std::unique_ptr<TBitmap> SolidBitmap(int width, int height, TColor color);

// A 24-bit bitmap whose pixel (x, y) has the colour CoordinateColor(x, y): x and y up to 4095.
std::unique_ptr<TBitmap> CoordinateBitmap(int width, int height);
// red = x mod 256, green = y mod 256, blue = (x div 256) * 16 + y div 256.
TColor CoordinateColor(int x, int y);
// The (x, y) a coordinate colour encodes.
TPoint CoordinateOf(TColor color);

// A mask from rows of text: `inside` characters are black, any other white.
std::unique_ptr<TBitmap> MaskFromPattern(const std::vector<std::string>& rows, char inside = '#');

// The colour of a bitmap's pixel.
TColor PixelOf(TBitmap& bitmap, int x, int y);
// One character per pixel, rows ended by '\n': '#' for `ink`, '.' for anything else.
std::string InkMap(TBitmap& bitmap, TColor ink);

// The region's rectangles in the order the platform stores them.
std::vector<RECT> RegionRects(HRGN region);

// A skin data object built in memory: not empty, no files.
class MemorySkin {
 public:
  MemorySkin();
  TspSkinData& Skin() { return *skin_; }

  // Appends an active picture and returns its index.
  int AddPicture(std::unique_ptr<TBitmap> picture, const std::string& name = "");
  // Appends a control record of class T named `name` and returns it for filling.
  template <class T>
  T* AddControl(const std::string& name) {
    auto record = std::make_unique<T>(name);
    T* raw = record.get();
    skin_->ControlRecords.push_back(std::move(record));
    return raw;
  }

 private:
  std::unique_ptr<TspSkinData> skin_;
};

}  // namespace skintest
