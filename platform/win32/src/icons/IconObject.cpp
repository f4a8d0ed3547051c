// Icon objects in the handle table, choosing an image of a file by size, and resampling.
#include "IconObject.h"

#include <algorithm>
#include <cstdlib>

namespace platform::icons {

// Looks up and registers icon handles, and produces images of a requested size. IconFrom and
// RegisterIcon go through the GDI handle table, and a handle that does not resolve to an icon is
// logged under the caller's name. PickImage ranks the images of a file and passes the winner to
// ScaleImage, which returns it unchanged or resampled.
std::shared_ptr<IconObject> IconFrom(HICON icon, const char* caller) {
  auto object = gdi::LookupGdiObjectAs<IconObject>(icon, kIconObjectType);
  if (!object) gdi::kGdiLog.printf("%s: %p is not an icon or cursor", caller, static_cast<void*>(icon));
  return object;
}

HICON RegisterIcon(std::shared_ptr<IconObject> icon) { return static_cast<HICON>(gdi::RegisterGdiObject(std::move(icon))); }

pictures::IconImage ScaleImage(const pictures::IconImage& image, int width, int height) {
  if (width == image.width && height == image.height) return image;
  pictures::IconImage scaled;
  scaled.width = width;
  scaled.height = height;
  scaled.hasAlpha = image.hasAlpha;
  scaled.sourceBitsPerPixel = image.sourceBitsPerPixel;
  // The hot spot moves with the pixels: 10 of 32 becomes 15 of 48. The divisor is at least 1, so
  // an image without width does not divide by zero.
  scaled.hotSpot = POINT{LONG(image.hotSpot.x * width / std::max(1, image.width)),
                         LONG(image.hotSpot.y * height / std::max(1, image.height))};
  scaled.color.resize(std::size_t(width) * std::size_t(height));
  scaled.mask.resize(scaled.color.size());
  for (int y = 0; y < height; ++y) {
    // The source rows behind this output row, at least one even when growing: from 16 to 32 rows,
    // row 5 reads row 2 only.
    const int y0 = y * image.height / height, y1 = std::max(y0 + 1, (y + 1) * image.height / height);
    for (int x = 0; x < width; ++x) {
      const int x0 = x * image.width / width, x1 = std::max(x0 + 1, (x + 1) * image.width / width);
      // Colours are averaged weighted by alpha, so transparent pixels do not darken the edges.
      std::uint64_t sum[4] = {0, 0, 0, 0}, weight = 0;
      int masked = 0, count = 0;
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const std::size_t at = std::size_t(sy) * std::size_t(image.width) + std::size_t(sx);
          const std::uint32_t p = image.color[at];
          const unsigned a = image.hasAlpha ? (p >> 24) : 255;
          for (int c = 0; c < 3; ++c) sum[c] += std::uint64_t((p >> (8 * c)) & 0xFF) * a;
          sum[3] += p >> 24;
          weight += a;
          masked += image.mask[at];
          ++count;
        }
      }
      const std::size_t out = std::size_t(y) * std::size_t(width) + std::size_t(x);
      std::uint32_t value = std::uint32_t(sum[3] / std::uint64_t(count)) << 24;
      // Zero weight means that the whole box is transparent; the colour stays 0 and the division
      // is skipped.
      if (weight)
        for (int c = 0; c < 3; ++c) value |= std::uint32_t(sum[c] / weight) << (8 * c);
      scaled.color[out] = value;
      // A tie counts as opaque: 2 masked pixels of 4 give 0, 3 give 1.
      scaled.mask[out] = masked * 2 > count ? 1 : 0;
    }
  }
  return scaled;
}

pictures::IconImage PickImage(const pictures::IconFile& file, int width, int height) {
  if (file.images.empty()) return {};
  if (width <= 0 || height <= 0) return file.images.front();
  const pictures::IconImage* best = nullptr;
  auto score = [&](const pictures::IconImage& image) {
    // Exact sizes first, then larger ones (shrinking looks better), closest first; deeper colour wins ties.
    const int dx = image.width - width, dy = image.height - height;
    const long long distance = (long long)std::abs(dx) + std::abs(dy);
    // Rank 1 needs both sides large enough, so for 32 x 32 a 48 x 48 image beats a 16 x 16 one at
    // the same distance.
    const int rank = (dx == 0 && dy == 0) ? 0 : (dx >= 0 && dy >= 0) ? 1 : 2;
    return std::make_tuple(rank, distance, -image.sourceBitsPerPixel);
  };
  // Only a strictly lower score replaces the best, so the first of equal images wins.
  for (const auto& image : file.images)
    if (!best || score(image) < score(*best)) best = &image;
  return ScaleImage(*best, width, height);
}

}  // namespace platform::icons
