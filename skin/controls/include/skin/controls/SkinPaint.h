// What both families of skinned bases share: painting a face off-screen, blended over the
// parent's image when asked, and the skin cursor slot of a record.
#pragma once

#include <cstdint>
#include <functional>

#include "vcl/Bitmap.h"
#include "vcl/Controls.h"

class TspSkinData;

namespace SkinControls {

// Composes a Width x Height face with `fill` and draws it on `canvas` at (0, 0); with `alphaBlend`
// the face is mixed with what lies under `control` (255 face only, 0 parent only).
void PaintOffscreen(TControl* control, TCanvas* canvas, const std::function<void(TBitmap*)>& fill, bool alphaBlend,
                    std::uint8_t alphaBlendValue);
// crDefault for -1, else the screen cursor the skin registered for `cursorIndex`.
TCursor SkinCursor(const TspSkinData* skin, int cursorIndex);
// The record index of `name` in a loaded skin, -1 without one.
int LookupRecord(const TspSkinData* skin, const std::string& name);

}  // namespace SkinControls
