// Pictures as device bitmaps and back, and bitmap resources by name.
#include "../gdi/GdiInternal.h"
#include "win32/Icons.h"
#include "win32/Resources.h"

namespace platform {

HBITMAP CreateBitmapFromPicture(const pictures::Picture& picture) {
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
    const std::uint32_t* row = surface.LoadRow(y, 0, surface.width(), scratch.data());
    for (int x = 0; x < surface.width(); ++x) {
      picture.at(x, y) = row[x];
      const unsigned alpha = row[x] >> 24;
      anyClear = anyClear || alpha != 255;
      anySet = anySet || alpha != 0;
    }
  }
  // Drawing leaves alpha at 0: alpha that is all 0 or all 255 says nothing about transparency.
  picture.hasAlpha = surface.isBgra32() && anyClear && anySet;
  if (!picture.hasAlpha)
    for (auto& p : picture.pixels) p |= 0xFF000000u;
  return picture;
}

}  // namespace platform

HBITMAP LoadBitmap(HINSTANCE instance, const char* name) {
  if (!name || IS_INTRESOURCE(name)) {
    platform::gdi::kGdiLog("LoadBitmap: bitmaps are found by name only");
    return nullptr;
  }
  auto picture = platform::resources::LoadResourceBitmap(name);
  if (!picture) return nullptr;
  return platform::CreateBitmapFromPicture(*picture.picture);
}
