// The classic system colour table that a dark skin's colours make, and a scope that sets it and
// puts back what it replaced: the one table of the program and of the demos.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "win32/SysColors.h"

class TspSkinColors;
class TspSkinData;

namespace SkinData {

// Pairs of COLOR_ index and colour.
using SystemColorTable = std::vector<std::pair<int, COLORREF>>;

// The table for a skin of these colours: faces, fields, text and selection are the skin's; the grey
// text, the bevels and the outlines are blends of its text into its face that read on face and
// field alike (disabled text and outlines 3:1, the light bevel and an inactive caption's text
// 4.5:1), so that the classic parts still drawn by the platform (scroll bars of plain windows,
// bevels, tree boxes, plain dialogs and their captions) stand in the skin's colours. Empty for a
// light face, which the classic table already suits.
SystemColorTable SkinSystemColors(const TspSkinColors& colors);
// The table of a loaded skin's [SKINCOLORS]; empty for an empty skin.
SystemColorTable SkinSystemColors(const TspSkinData& skin);
// The table of the [SKINCOLORS] section of the skin INI file `iniFile`, without loading the rest of
// the skin; empty when the file does not exist.
SystemColorTable SkinFileSystemColors(const std::string& iniFile);

// Sets `colors` (in the whole process); gives what they replaced.
SystemColorTable SetSystemColors(const SystemColorTable& colors);

// Sets classic colours for its lifetime; the ones they replaced come back when it ends, whatever
// way its owner ends.
class SystemColorsScope {
 public:
  explicit SystemColorsScope(const SystemColorTable& colors);
  ~SystemColorsScope();
  SystemColorsScope(const SystemColorsScope&) = delete;
  SystemColorsScope& operator=(const SystemColorsScope&) = delete;

 private:
  SystemColorTable previous_;
};

}  // namespace SkinData
