// Pictures, masks, skins and readers for drawing tests.
#include "skintest/DrawSupport.h"
#include "vcl/Strings.h"

#include <algorithm>

namespace skintest {

namespace {

// Makes and reads back small 24-bit pictures for drawing tests. The makers start from a blank
// bitmap and write its rows byte by byte, while the readers go through the canvas or the region
// data. Coordinate pictures work as a pair of functions: one codes a position into a colour, the
// other recovers it, so a test can tell which source pixel landed where.
std::unique_ptr<TBitmap> Blank24(int width, int height) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(width, height);
  return bitmap;
}

// TColor 0x00BBGGRR into the three bytes of a 24-bit row (blue, green, red).
void Put(std::uint8_t* p, TColor color) {
  p[0] = std::uint8_t(color >> 16);
  p[1] = std::uint8_t(color >> 8);
  p[2] = std::uint8_t(color);
}

}  // namespace

std::unique_ptr<TBitmap> SolidBitmap(int width, int height, TColor color) {
  auto bitmap = Blank24(width, height);
  for (int y = 0; y < height; ++y) {
    // Each row is fetched through ScanLine, so row padding and the storage order of rows don't
    // matter here.
    auto* row = static_cast<std::uint8_t*>(bitmap->ScanLine(y));
    for (int x = 0; x < width; ++x) Put(row + 3 * x, color);
  }
  return bitmap;
}

TColor CoordinateColor(int x, int y) {
  // For (300, 520) the high parts are 1 and 2, so blue is 18, with red 44 and green 8.
  const int blue = ((x >> 8) & 0xF) * 16 + ((y >> 8) & 0xF);
  return TColor((x & 0xFF) | ((y & 0xFF) << 8) | (blue << 16));
}

TPoint CoordinateOf(TColor color) {
  const int red = int(color & 0xFF), green = int((color >> 8) & 0xFF), blue = int((color >> 16) & 0xFF);
  // Blue 18 splits into 1 and 2, giving 44 + 256 = 300 and 8 + 512 = 520.
  return TPoint{red + (blue >> 4) * 256, green + (blue & 0xF) * 256};
}

std::unique_ptr<TBitmap> CoordinateBitmap(int width, int height) {
  auto bitmap = Blank24(width, height);
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<std::uint8_t*>(bitmap->ScanLine(y));
    for (int x = 0; x < width; ++x) Put(row + 3 * x, CoordinateColor(x, y));
  }
  return bitmap;
}

std::unique_ptr<TBitmap> MaskFromPattern(const std::vector<std::string>& rows, char inside) {
  const int height = int(rows.size());
  int width = 0;
  // The longest row sets the width; shorter rows stay white on their right.
  for (const std::string& row : rows) width = std::max(width, int(row.size()));
  auto bitmap = SolidBitmap(width, height, TColor(0xFFFFFF));
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<std::uint8_t*>(bitmap->ScanLine(y));
    for (int x = 0; x < int(rows[std::size_t(y)].size()); ++x)
      if (rows[std::size_t(y)][std::size_t(x)] == inside) Put(row + 3 * x, TColor(0));
  }
  return bitmap;
}

TColor PixelOf(TBitmap& bitmap, int x, int y) { return bitmap.Canvas()->Pixels(x, y); }

std::string InkMap(TBitmap& bitmap, TColor ink) {
  std::string map;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) map += PixelOf(bitmap, x, y) == ink ? '#' : '.';
    map += '\n';
  }
  return map;
}

std::vector<RECT> RegionRects(HRGN region) {
  std::vector<RECT> rects;
  if (!region) return rects;
  // A call without a buffer returns the byte count needed, header included; 0 means failure.
  const DWORD size = GetRegionData(region, 0, nullptr);
  if (size < sizeof(RGNDATAHEADER)) return rects;
  std::vector<std::uint8_t> bytes(size);
  auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
  if (GetRegionData(region, size, data) != size) return rects;
  const auto* first = reinterpret_cast<const RECT*>(bytes.data() + sizeof(RGNDATAHEADER));
  rects.assign(first, first + data->rdh.nCount);
  return rects;
}

MemorySkin::MemorySkin() : skin_(std::make_unique<TspSkinData>(nullptr)) { skin_->Empty = false; }

int MemorySkin::AddPicture(std::unique_ptr<TBitmap> picture, const std::string& name) {
  skin_->ActivePictures.push_back(std::move(picture));
  // The name list may be absent; when present it grows in step with the pictures.
  if (skin_->ActivePictureNames) skin_->ActivePictureNames->Add(name);
  return int(skin_->ActivePictures.size()) - 1;
}

}  // namespace skintest
