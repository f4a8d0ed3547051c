// Header sections painted from a skinned button record or in the built-in flat look: shared by the
// skinned list view's header and the skinned header control.
#pragma once

#include <string>

#include "vcl/Alignment.h"
#include "vcl/Bitmap.h"
#include "vcl/Types.h"

class TCustomImageList;
class TspDataSkinButtonControl;
class TspSkinData;

namespace SkinControls {

// The button record a header paints from, read again before every paint. Without a skin, with a
// record of another class or one whose picture index names no picture, `record` is null and the
// header paints its built-in look.
struct HeaderSkin {
  const TspDataSkinButtonControl* record = nullptr;
  TBitmap* picture = nullptr;
  // The record's active and down rectangles with empty ones falling back to `skinrect`.
  TRect activeRect{};
  TRect downRect{};
  bool Skinned() const { return record != nullptr; }
};

// Looks `name` up in `skin` (-1 in `index` when it is not there).
HeaderSkin ReadHeaderSkin(const TspSkinData* skin, const std::string& name, int* index = nullptr);

enum class HeaderFace { Normal, Hot, Pressed };

// Fills `face` (already sized) with a section's background, and gives the caption colour.
TColor DrawHeaderFace(TBitmap* face, const HeaderSkin& skin, HeaderFace state);
// The part of a header right of its last section, at `rect` on `canvas`: an open-ended skinned
// section or a flat button face.
void DrawHeaderRemainder(TCanvas* canvas, const HeaderSkin& skin, const TRect& rect);
// A caption in `area` (the face narrowed by the caller), shortened with "..." to fit; with an image
// of `images` the alignment applies only while the caption is whole.
void DrawHeaderCaption(TCanvas* canvas, const TRect& area, std::string caption, TAlignment alignment,
                       TCustomImageList* images, int imageIndex);

}  // namespace SkinControls
