// A face of any size drawn from a skin's button record: the up/down without its skin size and the
// edit and combo buttons draw their buttons with it.
#pragma once

#include "vcl/Canvas.h"
#include "vcl/Types.h"

class TspDataSkinButtonControl;
class TspSkinData;

namespace SkinBoxCtrls {

// Composes `record`'s face at R's size and draws it at R's top-left corner: the down face when
// `active` and `down`, the active face when `active`, else the normal one (an empty active face
// falls back to the normal one, an empty down face to the active one). Draws nothing without a
// picture.
void DrawResizeButton(TspSkinData& skin, const TspDataSkinButtonControl& record, TCanvas* canvas, const TRect& R,
                      bool active, bool down);
// The button record of the edits' stretched faces: "editbutton", else "resizebutton", or null
// (also for a record of another class).
const TspDataSkinButtonControl* EditButtonRecord(TspSkinData* skin);

}  // namespace SkinBoxCtrls
