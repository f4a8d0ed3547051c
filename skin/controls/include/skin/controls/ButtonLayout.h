// The glyph-and-caption layout of buttons, button labels and header sections: where glyph and
// text go in a rectangle, and drawing them from an image list or a glyph strip, with an optional
// colour bar.
#pragma once

#include <string>

#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/ImgList.h"

enum TspButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

namespace SkinControls {

struct TspButtonPlaces {
  int TextX = 0, TextY = 0, GlyphX = 0, GlyphY = 0;
  bool operator==(const TspButtonPlaces&) const = default;
};

// Margin -1 centres glyph, spacing and text together as one group.
TspButtonPlaces CalcButtonLayout(TspButtonLayout layout, const TRect& R, int glyphWidth, int glyphHeight,
                                 int textWidth, int textHeight, int spacing, int margin);

void DrawImageAndText(TCanvas* canvas, const TRect& R, int margin, int spacing, TspButtonLayout layout,
                      const std::string& caption, int imageIndex, TCustomImageList* images, bool down, bool enabled,
                      bool drawColorBar, TColor colorBar);

// `glyphNum` counts from 1 in a strip of `numGlyphs` equal glyphs.
void DrawStripGlyphAndText(TCanvas* canvas, const TRect& R, int margin, int spacing, TspButtonLayout layout,
                           const std::string& caption, TBitmap* glyph, int numGlyphs, int glyphNum, bool down,
                           bool drawColorBar, TColor colorBar);

}  // namespace SkinControls
