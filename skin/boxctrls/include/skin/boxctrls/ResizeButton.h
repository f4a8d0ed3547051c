// A face of any size drawn from a skin's button record: the up/down without its skin size and the
// edit and combo buttons draw their buttons with it.
#pragma once

#include "skin/controls/ResizeButtonFace.h"
#include "vcl/Canvas.h"
#include "vcl/Types.h"

class TspDataSkinButtonControl;
class TspSkinData;

namespace SkinBoxCtrls {

// Faces of any size live with the skinned controls, which the menu buttons share.
using SkinControls::DrawResizeButton;
// The button record of the edits' stretched faces: "editbutton", else "resizebutton", or null
// (also for a record of another class).
const TspDataSkinButtonControl* EditButtonRecord(TspSkinData* skin);

}  // namespace SkinBoxCtrls
