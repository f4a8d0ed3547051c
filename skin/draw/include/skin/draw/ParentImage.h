// What a transparent control shows through: its parent's background and the windowless siblings
// beneath it, painted into a canvas at the control's place.
#pragma once

#include "vcl/Canvas.h"
#include "vcl/Forward.h"

namespace SPUtils {

// A parent that paints its own background when asked (the skinned tab control). The device
// context's origin is already the parent's (0, 0).
class TspParentBackgroundPainter {
 public:
  virtual ~TspParentBackgroundPainter() = default;
  virtual void PaintBG(HDC DC) = 0;
};

// Paints into `Dest`, at its (0, 0), what lies under `Control`: the parent's background (an MDI
// form's client window, a background painter's PaintBG, or the parent's erase and, unless it is a
// form, its own face), then the visible windowless siblings below the control that overlap it,
// each with its paint-copy flag set. The parent's flag is set throughout; every flag is cleared
// and the device context restored also when a painter throws.
void GetParentImage(TControl* Control, TCanvas* Dest);
// The same for the rectangle `R` of the control: `Dest`'s (0, 0) is R's top-left.
void GetParentImageRect(TControl* Control, const TRect& R, TCanvas* Dest);

}  // namespace SPUtils
