// The program's two skins, made from one layout table: the main window's face (client mode) and
// the dialogs' frame (frame mode), each built as a skin model in memory and written with its pictures.
#pragma once

#include <memory>
#include <string>

#include "skin/data/SkinData.h"

namespace skingen {

std::unique_ptr<TspSkinData> BuildMainSkin();
std::unique_ptr<TspSkinData> BuildDialogSkin();

// Writes `iniName` and every picture the skin names into `folder` (ending with "/").
void WriteSkin(TspSkinData& skin, const std::string& folder, const std::string& iniName);

// The text painted into the pictures of the skin written as `iniName`, one line each, for a check
// that reads the finished windows: `iniName`, the picture's file name, the box (left top width
// height), the colour asked (RRGGBB), the size in pixels, bold and disabled (1 or 0), the coverage
// (two hex digits a pixel, row by row) and the text, separated by single spaces.
std::string PaintedTextLines(const TspSkinData& skin, const std::string& iniName);

}  // namespace skingen
