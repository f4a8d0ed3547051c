// Top-down 24-bit sections.
#include "RgbSection.h"

namespace SPUtils::detail {

// Measures bitmaps, makes 24-bit sections and converts a bitmap's pixels into them. The section's
// header is kept by the caller and passed again for reading, so both steps agree on size and row
// order.
SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !GetObject(bitmap, sizeof(info), &info)) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

HBITMAP CreateRgbSection(int width, int height, BITMAPINFO& info, std::uint8_t*& bits) {
  BITMAPINFOHEADER& header = info.bmiHeader;
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  // A negative height puts the top row first in memory.
  header.biHeight = -height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  bits = nullptr;
  if (width <= 0 || height <= 0) return nullptr;
  void* pixels = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (!section) return nullptr;
  bits = static_cast<std::uint8_t*>(pixels);
  return section;
}

void ReadRgbBits(HBITMAP bitmap, const BITMAPINFO& info, std::uint8_t* bits) {
  // Any device context converts; a memory one works without a screen.
  HDC dc = CreateCompatibleDC(nullptr);
  // GetDIBits may write to the header it is given, so it gets a copy.
  BITMAPINFO request = info;
  // The negated height is the positive row count.
  GetDIBits(dc, bitmap, 0, UINT(-info.bmiHeader.biHeight), bits, &request, DIB_RGB_COLORS);
  DeleteDC(dc);
}

}  // namespace SPUtils::detail
