// What several Ex control files share: rounding as the drawing code expects and the text flags of
// the three alignments.
#pragma once

#include <cmath>

#include "win32/Text.h"

namespace ExControls {

// Round to nearest, ties to even (the default floating-point rounding mode).
inline int RoundEven(double value) { return int(std::nearbyint(value)); }

// DrawText's flags for taLeftJustify, taRightJustify and taCenter.
inline constexpr UINT kAlignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};

}  // namespace ExControls
