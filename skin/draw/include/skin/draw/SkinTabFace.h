// Tab faces cut from a skin's tab record: a three-piece image of a tab's width, stretched to the
// tab's height and flipped for tabs below their page, as the page controls and the MDI tabs bar
// draw them; and the skin's active picture a record names.
#pragma once

#include "skin/data/Forward.h"
#include "vcl/Forward.h"
#include "vcl/Types.h"

namespace SPUtils {

// The loaded active picture `index` of the skin, or none when the index names no loaded picture.
TBitmap* SkinActivePicture(const TspSkinData* skin, int index);

// Turns `B` upside down in place.
void FlipBitmapVert(TBitmap* B);

// Makes `B` a W x H tab face from the piece `R` of `SB`: `LO` and `RO` columns copied to the ends,
// the middle stretched or tiled, the piece's height stretched to H when they differ (H of 0 or
// less keeps the piece's height), turned upside down with `Flip`. An empty piece or width leaves
// `B` empty.
void CreateTabFace(TBitmap* B, TBitmap* SB, const TRect& R, int LO, int RO, int W, int H, bool Stretch, bool Flip);

}  // namespace SPUtils
