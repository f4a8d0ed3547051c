// Button faces of any size drawn from a skin's button record, for controls whose size the record
// does not fix (the edits' buttons, the up/down, the menu buttons' tool-button faces).
#pragma once

#include "skin/data/Forward.h"
#include "skin/draw/Forward.h"
#include "vcl/Forward.h"
#include "vcl/Types.h"

class TspDataSkinButtonControl;

namespace SkinControls {

// Composes `source` of `picture` (a face of `skinRect`'s size) into B at w x h: the frame's right
// and bottom parts move with the size; a frame without extent stretches the source whole.
void ComposeResizedFace(TBitmap* B, TBitmap* picture, const TRect& source, const TRect& skinRect,
                        const TspNinePartFrame& frame, const TspNinePartStretch& stretch, int w, int h);
// Builds `record`'s face at R's size and draws it over R: the down face when `active` and `down`,
// the active face when `active`, else the normal one (an empty active face falls back to the normal
// one, an empty down face to the active one). Draws nothing without a picture.
void DrawResizeButton(TspSkinData& skin, const TspDataSkinButtonControl& record, TCanvas* canvas, const TRect& R,
                      bool active, bool down);

}  // namespace SkinControls
