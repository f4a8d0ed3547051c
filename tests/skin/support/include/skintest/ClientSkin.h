// The client-mode test skin: a 785 x 521 face with caption buttons, a caption, command buttons
// and named areas, shaped like the main window's skin.
#pragma once

#include <cstdint>

#include "skintest/SkinBuilder.h"

namespace skintest {

// Colours of the face and of the images in the active picture.
inline constexpr std::uint32_t kFace = 0x304050;
inline constexpr std::uint32_t kFaceButton = 0x506070;   // the buttons' normal images on the face
inline constexpr std::uint32_t kButtonActive = 0x20C020;
inline constexpr std::uint32_t kButtonDown = 0xC02020;
inline constexpr std::uint32_t kButtonDisabled = 0x808080;
inline constexpr std::uint32_t kStdNormal = 0x0000C0, kStdActive = 0x00C0C0, kStdDown = 0xC000C0;

// Objects in order: "Close" and "Minimize" standard buttons (images in the active picture), the
// caption "Caption" along the top, the buttons "Add Files" at (20, 40, 100, 64) and "Go" at
// (110, 40, 190, 64), both with active, down and disabled images in active picture 0. Areas
// "FileList" (20, 80, 500, 400), "Preview" (520, 80, 765, 300) and "Progress" (20, 420, 765, 440).
// Fixed-size: the corner points are left out, so the face never stretches.
SkinBuilder ClientSkin();

}  // namespace skintest
