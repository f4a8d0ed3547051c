// The built-in look of controls without a skin record: small vector glyphs in one colour, the
// three-dimensional frame line, and single glyphs cut from a skin's glyph strip. Each routine
// leaves the pen colour (and where it sets them, the brush colour or the cleared brush) on the canvas.
#pragma once

#include "vcl/Canvas.h"
#include "skin/data/Forward.h"
#include "vcl/Forward.h"

namespace SPUtils {

// Glyphs in a rectangle are centred on (left + width div 2, top + height div 2).
void DrawTrackArrowImage(TCanvas* Cnvs, const TRect& R, TColor Color);
// Direction 1 left, 2 right, 3 up, 4 down; any other draws nothing.
void DrawArrowImage(TCanvas* Cnvs, const TRect& R, TColor Color, int Code);
// A filled 5 x 5 square from (X, Y).
void DrawRadioImage(TCanvas* Cnvs, int X, int Y, TColor Color);
void DrawCheckImage(TCanvas* Cnvs, int X, int Y, TColor Color);
void Frm3D(TCanvas* Canvas, const TRect& Rect, TColor TopColor, TColor BottomColor);
void DrawCloseImage(TCanvas* C, int X, int Y, TColor Color);
void DrawRCloseImage(TCanvas* C, const TRect& R, TColor Color);
void DrawSysMenuImage(TCanvas* C, int X, int Y, TColor Color);
void DrawMinimizeImage(TCanvas* C, int X, int Y, TColor Color);
void DrawMaximizeImage(TCanvas* C, int X, int Y, TColor Color);
void DrawRestoreImage(TCanvas* C, int X, int Y, TColor Color);
void DrawRollUpImage(TCanvas* C, int X, int Y, TColor Color);
void DrawRestoreRollUpImage(TCanvas* C, int X, int Y, TColor Color);
void DrawMTImage(TCanvas* C, int X, int Y, TColor Color);

// Glyph number `GlyphNum` (from 1) of a strip of `GlyphCount` equal glyphs side by side, drawn at
// (X, Y) without the colour of its bottom-left pixel. An empty strip draws nothing.
void DrawGlyph(TCanvas* Cnvs, int X, int Y, TBitmap* FGlyph, int NumGlyphs, int GlyphNum);

// A one-colour glyph drawn in black (the arrows of the built-in pictures) takes `Ink` instead, so
// that it stays legible on a skin's dark button face.
void InkGlyph(TBitmap* Glyph, TColor Ink);
// The ink of the skin's button record `Record` (its font colour); black without one.
TColor ButtonInk(const TspSkinData* Skin, const char* Record);

}  // namespace SPUtils
