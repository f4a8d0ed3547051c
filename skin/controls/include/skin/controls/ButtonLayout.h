// Glyph and caption placement, shared by buttons, button labels and header sections: the layout
// inside a rectangle, and the drawing of both from an image list or a glyph strip, colour bar
// optional.
#pragma once

#include <memory>
#include <string>

#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/Forward.h"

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

// 1 normal, 2 disabled, 3 pressed, 4 hot, as far as the strip has them.
int GlyphNum(int numGlyphs, bool enabled, bool down, bool mouseIn);

// A push or speed button's glyph strip and the place of glyph and caption in its face.
class TspButtonGlyph {
 public:
  TspButtonGlyph() : glyph_(std::make_unique<TBitmap>()) {}

  TBitmap* Glyph() const { return glyph_.get(); }
  int NumGlyphs() const { return numGlyphs_; }
  int Margin() const { return margin_; }
  int Spacing() const { return spacing_; }
  TspButtonLayout Layout() const { return layout_; }
  // Each setter answers whether the face is to be repainted.
  bool SetGlyph(const TBitmap* value);
  // Kept within 1..4.
  bool SetNumGlyphs(int value);
  // A margin below -1 is refused.
  bool SetMargin(int value);
  bool SetSpacing(int value);
  bool SetLayout(TspButtonLayout value);

  // The caption and image `imageIndex` of `images`.
  void DrawListed(TCanvas* canvas, const TRect& R, const std::string& caption, int imageIndex, TCustomImageList* images,
                  bool pressed, bool enabled, bool drawColorBar, TColor colorBar) const;
  // The caption and the strip's glyph for the state (GlyphNum).
  void DrawStrip(TCanvas* canvas, const TRect& R, const std::string& caption, bool enabled, bool glyphDown,
                 bool mouseIn, bool pressed, bool drawColorBar, TColor colorBar) const;

 private:
  std::unique_ptr<TBitmap> glyph_;
  int numGlyphs_ = 1;
  int margin_ = -1;
  int spacing_ = 1;
  TspButtonLayout layout_ = blGlyphLeft;
};

// The glyph properties of a push or speed button or a button label (`Button`) over the
// TspButtonGlyph it holds; a change repaints the control.
template <class Button>
class TspButtonGlyphProperties {
 public:
  TBitmap* Glyph() const { return glyph_.Glyph(); }
  void SetGlyph(const TBitmap* value) { RepaintIf(glyph_.SetGlyph(value)); }
  int NumGlyphs() const { return glyph_.NumGlyphs(); }
  void SetNumGlyphs(int value) { RepaintIf(glyph_.SetNumGlyphs(value)); }
  int Margin() const { return glyph_.Margin(); }
  void SetMargin(int value) { RepaintIf(glyph_.SetMargin(value)); }
  int Spacing() const { return glyph_.Spacing(); }
  void SetSpacing(int value) { RepaintIf(glyph_.SetSpacing(value)); }
  TspButtonLayout Layout() const { return glyph_.Layout(); }
  void SetLayout(TspButtonLayout value) { RepaintIf(glyph_.SetLayout(value)); }

 protected:
  TspButtonGlyph glyph_;

 private:
  void RepaintIf(bool changed) {
    if (changed) static_cast<Button*>(this)->Repaint();
  }
};

}  // namespace SkinControls
