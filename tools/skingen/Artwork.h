// The program's own pictures beyond the skins (splash, banner, format icons, trim markers, list
// background, shell icons, the message boxes' icons, the file dialogs' tool bar glyphs), written into a res/ tree for the resource table.
#pragma once

#include <string>

namespace skingen {

// Writes the pictures below `resFolder` (ending with "/"): bitmaps/, png/ and icons/.
void WriteArtwork(const std::string& resFolder);

}  // namespace skingen
