// The object behind icon and cursor handles, kept in the GDI handle table under a type of its own.
#pragma once

#include <memory>

#include "../gdi/GdiInternal.h"
#include "win32/Icons.h"

namespace platform::icons {

// Not a GDI object type: GetObjectType answers it, SelectObject refuses it.
inline constexpr UINT kIconObjectType = 0x4943;

class IconObject : public gdi::GdiObject {
 public:
  IconObject(std::shared_ptr<const pictures::IconImage> image, bool cursor, bool shared,
             std::shared_ptr<const pictures::IconFile> source)
      : GdiObject(kIconObjectType), image(std::move(image)), cursor(cursor), shared(shared), source(std::move(source)) {}

  const std::shared_ptr<const pictures::IconImage> image;
  const bool cursor;
  const bool shared;  // loaded by LoadIcon or LoadCursor: never destroyed
  // Every size of the file or resource it came from, for copies at other sizes; may be null.
  const std::shared_ptr<const pictures::IconFile> source;
};

std::shared_ptr<IconObject> IconFrom(HICON icon, const char* caller);
HICON RegisterIcon(std::shared_ptr<IconObject> icon);

// The image of `file` closest to width x height (exact first, then the next larger, then the largest
// smaller), resampled to exactly that size when needed. 0 x 0 takes the first image as it is.
pictures::IconImage PickImage(const pictures::IconFile& file, int width, int height);
// Area average when shrinking, nearest pixel when growing; the mask follows the majority.
pictures::IconImage ScaleImage(const pictures::IconImage& image, int width, int height);

}  // namespace platform::icons
