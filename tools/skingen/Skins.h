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

}  // namespace skingen
