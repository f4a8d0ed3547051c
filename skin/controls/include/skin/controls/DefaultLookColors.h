// The colours of the built-in look's hot and pressed faces, shared by every skinned control drawn
// without a skin record.
#pragma once

#include "vcl/Colors.h"
#include "win32/Types.h"

namespace SkinControls {

// Fill of a face under the pointer (and of a gauge's progress).
inline constexpr TColor kDefaultHotFill = TColor(RGB(182, 189, 210));
// Fill of a face pressed under the pointer.
inline constexpr TColor kDefaultPressedFill = TColor(RGB(133, 147, 181));

}  // namespace SkinControls
