// Pictures as device bitmaps and back, and bitmap resources by name.
#include <algorithm>
#include <cstring>

#include "../gdi/GdiInternal.h"
#include "win32/Icons.h"
#include "win32/Resources.h"

namespace platform {

// Returns null when the size is invalid or no surface can be made. The pixels are copied row by
// row, so the picture may be destroyed afterwards.
HBITMAP CreateBitmapFromPicture(const pictures::Picture& picture) {
  // The pixel count must match exactly, because the loop below takes a pointer to the start of
  // each row and hands over `width` pixels from there.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height)) {
    gdi::kGdiLog("CreateBitmapFromPicture: the picture has no valid size");
    return nullptr;
  }
  auto surface = gdi::Surface::Create(picture.width, picture.height, gdi::PixelFormat::Bgra32);
  if (!surface) return nullptr;
  for (int y = 0; y < picture.height; ++y)
    surface->StoreRow(y, 0, picture.width, &picture.pixels[std::size_t(y) * std::size_t(picture.width)]);
  return static_cast<HBITMAP>(gdi::RegisterGdiObject(std::make_shared<gdi::BitmapObject>(std::move(surface), false)));
}

namespace {

// A bottom-up DIB section whose every row `fillRow` writes whole, padding included.
template <class FillRow>
HBITMAP CreateWrittenDibSection(int width, int height, int bitsPerPixel, void** bits, const char* caller,
                                FillRow&& fillRow) {
  *bits = nullptr;
  // With only 24 and 32 let through, bitsPerPixel / 8 below is exactly 3 or 4. On this path *bits
  // is already null, so a caller never keeps a stale pointer.
  if (width <= 0 || height <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) {
    gdi::kGdiLog.printf("%s: unsupported %d x %d bitmap of %d bits", caller, width, height, bitsPerPixel);
    return nullptr;
  }
  const auto format = bitsPerPixel == 32 ? gdi::PixelFormat::Bgra32 : gdi::PixelFormat::Bgr24;
  // The surface starts unfilled, so what fillRow leaves unwritten within the used bytes would stay
  // undefined. Padding is cleared after each call: a 24-bit row of width 5 uses 15 bytes, leaving
  // 1 to clear in a stride of 16.
  auto surface = gdi::Surface::CreateUnfilled(width, height, format, gdi::RowOrder::BottomUp, 4);
  if (!surface) return nullptr;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = surface->row(y);
    const std::size_t used = std::size_t(width) * std::size_t(bitsPerPixel / 8);
    fillRow(y, row);
    std::memset(row + used, 0, surface->stride() - used);
  }
  *bits = surface->bits();
  // *bits is taken before this line because the move gives the surface away. The pointer refers to
  // memory of the surface that the registered bitmap now holds, so it must not be used after the
  // bitmap is gone.
  return static_cast<HBITMAP>(gdi::RegisterGdiObject(std::make_shared<gdi::BitmapObject>(std::move(surface), true)));
}

}  // namespace

HBITMAP CreateDibSectionFromPicture(const pictures::Picture& picture, int bitsPerPixel, void** bits) {
  // Negative sizes are clamped to 0 before the conversion; otherwise -1 x -1 would wrap to a
  // product of 1 and match a one-pixel picture. An empty 0 x 0 picture passes this test and is
  // refused in CreateWrittenDibSection.
  if (picture.pixels.size() != std::size_t(std::max(picture.width, 0)) * std::size_t(std::max(picture.height, 0))) {
    *bits = nullptr;
    gdi::kGdiLog("CreateDibSectionFromPicture: the picture has no valid size");
    return nullptr;
  }
  return CreateWrittenDibSection(
      picture.width, picture.height, bitsPerPixel, bits, "CreateDibSectionFromPicture",
      [&](int y, std::uint8_t* row) {
        const std::uint32_t* from = &picture.pixels[std::size_t(y) * std::size_t(picture.width)];
        // At 32 bits the pixels are copied as they are, alpha included. At 24 bits alpha is
        // dropped and the bytes go out as blue, green, red: 0xFF112233 becomes 33 22 11.
        if (bitsPerPixel == 32) {
          std::memcpy(row, from, std::size_t(picture.width) * 4);
          return;
        }
        for (int x = 0; x < picture.width; ++x) {
          row[3 * x] = std::uint8_t(from[x]);
          row[3 * x + 1] = std::uint8_t(from[x] >> 8);
          row[3 * x + 2] = std::uint8_t(from[x] >> 16);
        }
      });
}

HBITMAP CreateWhiteDibSection(int width, int height, int bitsPerPixel, void** bits) {
  return CreateWrittenDibSection(width, height, bitsPerPixel, bits, "CreateWhiteDibSection",
                                 [&](int, std::uint8_t* row) {
                                   if (bitsPerPixel == 24) {
                                     std::memset(row, 0xFF, std::size_t(width) * 3);
                                   } else {
                                     // White with alpha 0, the value drawing also leaves, so
                                     // PictureFromBitmap reads an untouched white section as
                                     // opaque and not as transparent.
                                     std::fill_n(reinterpret_cast<std::uint32_t*>(row), width, 0x00FFFFFFu);
                                   }
                                 });
}

// Copies the bitmap into a picture and decides from the pixels themselves whether their alpha
// means anything. A handle that is not a bitmap gives nullopt.
std::optional<pictures::Picture> PictureFromBitmap(HBITMAP bitmap) {
  auto object = gdi::LookupGdiObjectAs<gdi::BitmapObject>(bitmap, OBJ_BITMAP);
  if (!object) {
    gdi::kGdiLog.printf("PictureFromBitmap: %p is not a bitmap", static_cast<void*>(bitmap));
    return std::nullopt;
  }
  const gdi::Surface& surface = *object->surface;
  pictures::Picture picture = pictures::Picture::Filled(surface.width(), surface.height(), 0);
  picture.sourceBitsPerPixel = surface.bitsPerPixel();
  std::vector<std::uint32_t> scratch(std::size_t(surface.width()));
  bool anyClear = false, anySet = false;
  for (int y = 0; y < surface.height(); ++y) {
    // The pixels are read through the returned pointer, not from scratch, which is just working
    // space offered to LoadRow.
    const std::uint32_t* row = surface.LoadRow(y, 0, surface.width(), scratch.data());
    for (int x = 0; x < surface.width(); ++x) {
      picture.at(x, y) = row[x];
      // Alphas 0 and 255 mixed set both flags, and so does a uniform 128, so both count as real
      // alpha. All 0 sets only anyClear, and all 255 sets neither.
      const unsigned alpha = row[x] >> 24;
      anyClear = anyClear || alpha != 255;
      anySet = anySet || alpha != 0;
    }
  }
  // Drawing leaves alpha at 0: alpha that is all 0 or all 255 says nothing about transparency.
  picture.hasAlpha = surface.isBgra32() && anyClear && anySet;
  // Alpha that was judged meaningless is made opaque; otherwise a bitmap drawn with alpha 0 would
  // come out as invisible pixels.
  if (!picture.hasAlpha)
    for (auto& p : picture.pixels) p |= 0xFF000000u;
  return picture;
}

}  // namespace platform

HBITMAP LoadBitmap(HINSTANCE instance, const char* name) {
  // An integer resource id is a small number in place of a pointer, so it has to be refused before
  // the name is read as a string.
  if (!name || IS_INTRESOURCE(name)) {
    platform::gdi::kGdiLog("LoadBitmap: bitmaps are found by name only");
    return nullptr;
  }
  auto picture = platform::resources::LoadResourceBitmap(name);
  if (!picture) return nullptr;
  return platform::CreateBitmapFromPicture(*picture.picture);
}
