// What the windowless text labels (the text label and the shadow label) share in placing their
// text: the drawing flags, the shift of the vertical layout and the bounds of auto-sizing.
#pragma once

#include "vcl/Controls.h"

namespace SkinControls {

// Tabs expanded, words wrapped when asked, aligned left, centred or right.
UINT LabelTextFlags(TAlignment alignment, bool wordWrap);
// How far text `textHeight` high moves down in a label `height` high: none at the top, the
// difference at the bottom, half of it in the centre.
int LabelLayoutShift(TTextLayout layout, int height, int textHeight);
// Sizes `label` to text measured `measured` (from 0, 0) and `extra` pixels more each way; a label
// justified right (left, when right-to-left reading mirrors it) keeps its right edge.
void AutoSizeLabel(TControl* label, TAlignment alignment, const TRect& measured, int extra);

}  // namespace SkinControls
