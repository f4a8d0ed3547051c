// The vector glyphs of the skin buttons and icons, drawn into any box at any size.
#pragma once

#include "Raster.h"

namespace skingen {

enum class Glyph {
  None, AddFile, AddFolder, Remove, Clear, Up, Down, Settings, Profile, Options, Menu, Browse, Play, Pause, Stop,
  StartMark, EndMark, Device, Jump, Minimize, Close, Film, Check, Dot, ArrowDown, ArrowUp, ArrowLeft, ArrowRight,
  Folder, File, Drive, Home, Computer, Back, FolderUp, ListStyle, Information, Warning, Error, Question
};

// `c` is the glyph's ink; for the message glyphs (Information to Question) the colour of their disc
// or triangle, which carries a white or dark mark.
void DrawGlyph(Raster& r, Glyph glyph, const Box& box, const Rgba& c);

}  // namespace skingen
