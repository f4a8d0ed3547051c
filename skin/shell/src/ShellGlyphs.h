// The folder and drive glyphs of the file and drive lists, loaded from the resources.
#pragma once

#include <memory>

#include "vcl/Bitmap.h"
#include "vcl/SysUtils.h"

namespace SkinShell {

// The named bitmap resource with its bottom-left pixel's colour showing through; none when it
// does not load.
inline std::unique_ptr<TBitmap> LoadGlyph(const char* name) {
  auto bitmap = std::make_unique<TBitmap>();
  try {
    bitmap->LoadFromResourceName(nullptr, name);
    bitmap->SetTransparent(true);
  } catch (const Exception&) {
    bitmap.reset();
  }
  return bitmap;
}

}  // namespace SkinShell
