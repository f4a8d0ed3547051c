// The program skin's dark colours for the demos whose controls have no skin of their own.
#pragma once

#include <string>

#include "win32/SysColors.h"

namespace testsupport::demo {

// The program skin's colours, as the demos give them to controls that take a colour.
inline constexpr TColor kPanel = TColor(RGB(0x24, 0x29, 0x33));      // forms, panels, button faces
inline constexpr TColor kClient = TColor(RGB(0x1C, 0x20, 0x28));     // lists, trees, memos, views
inline constexpr TColor kBand = TColor(RGB(0x2A, 0x30, 0x3B));       // bands and group panels
inline constexpr TColor kEdge = TColor(RGB(0x4A, 0x52, 0x60));       // frames and grooves
inline constexpr TColor kHandle = TColor(RGB(0x6A, 0x74, 0x84));     // thumbs and handles
inline constexpr TColor kInk = TColor(RGB(0xD8, 0xDD, 0xE6));        // text
inline constexpr TColor kAccent = TColor(RGB(0x3D, 0x8B, 0xFD));     // hot frames, accents
inline constexpr TColor kAccentInk = TColor(RGB(0x5A, 0xA2, 0xFF));  // text in the accent: links, hot labels
inline constexpr TColor kSelection = TColor(RGB(0x1C, 0x52, 0xC4));  // selected items, under white text
inline constexpr TColor kCheckEdge = TColor(RGB(0x8A, 0x93, 0xA3));  // check box and tree box edges

// The program's dialog skin installed beside the running demo (Skin/Tarnwick/Skin.ini).
std::string DialogSkinFile();

// Sets the system colour table that the program sets while it runs, made from the dialog skin's
// colours (SkinData::SkinSystemColors), so that the classic parts that the platform paints from it
// (captions and frames, scroll bars, headers, tree boxes, bevels) look as in the program. Without
// the skin file it says so and leaves the table. Call before the first window is made.
void ApplyDarkSystemColors();

}  // namespace testsupport::demo
