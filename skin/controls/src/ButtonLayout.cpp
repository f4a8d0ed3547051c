// Placing and drawing a glyph and a caption in a button's rectangle.
#include "skin/controls/ButtonLayout.h"

#include <functional>

#include "skin/draw/Glyphs.h"
#include "vcl/ImgList.h"
#include "win32/Text.h"

namespace SkinControls {

namespace {

// Places a glyph and a caption inside a button's rectangle and draws them. AlongAxis works on the
// one axis the two share, and CalcButtonLayout adds the centring on the other. Both public draw
// functions reduce their picture source to a width, a height and a callback, then meet in
// DrawGlyphAndText, which measures, places, shifts and paints. TspButtonGlyph keeps the settings
// and passes them to those functions, with GlyphNum choosing the picture from a strip.
struct TspAxisPlaces {
  int glyph = 0, text = 0;
};

// Glyph and text along the layout's axis between `lo` and `hi`: glyph first (left or top) or last.
TspAxisPlaces AlongAxis(int lo, int hi, int glyph, int text, int spacing, int margin, bool glyphFirst) {
  // A margin of -1 centres the pair as one block. From 0 to 100 with glyph 16, text 40 and spacing
  // 4, half is 30, so a leading glyph starts at 20 and the text at 40. An odd total loses a pixel
  // to the division, and that pixel comes out of the gap.
  if (margin == -1) {
    const int centre = lo + (hi - lo) / 2;
    const int half = (text + glyph + spacing) / 2;
    return glyphFirst ? TspAxisPlaces{centre - half, centre + half - text}
                      : TspAxisPlaces{centre + half - glyph, centre - half};
  }
  // Otherwise the margin is counted from the edge the glyph sits at. From 0 to 100 with margin 4,
  // glyph 16, text 40 and spacing 4, a leading glyph gives 4 and 24, a trailing one gives 80 and
  // 36.
  if (glyphFirst) return {lo + margin, lo + margin + glyph + spacing};
  const int at = hi - glyph - margin;
  return {at, at - spacing - text};
}

}  // namespace

// The results are listed text point first, then glyph point. On the axis the pair doesn't share,
// each is centred by itself and the margin plays no part.
TspButtonPlaces CalcButtonLayout(TspButtonLayout layout, const TRect& R, int gw, int gh, int tw, int th, int spacing,
                                 int margin) {
  const int cx = R.left + (R.right - R.left) / 2;
  const int cy = R.top + (R.bottom - R.top) / 2;
  const bool glyphFirst = layout == blGlyphLeft || layout == blGlyphTop;
  if (layout == blGlyphLeft || layout == blGlyphRight) {
    const TspAxisPlaces x = AlongAxis(R.left, R.right, gw, tw, spacing, margin, glyphFirst);
    return {x.text, cy - th / 2, x.glyph, cy - gh / 2};
  }
  const TspAxisPlaces y = AlongAxis(R.top, R.bottom, gh, th, spacing, margin, glyphFirst);
  return {cx - tw / 2, y.text, cx - gw / 2, y.glyph};
}

namespace {

// The shared body: `drawGlyph` draws the glyph at a point; `barWidth` is the glyph's width.
void DrawGlyphAndText(TCanvas* canvas, const TRect& R, int margin, int spacing, TspButtonLayout layout,
                      const std::string& caption, int gw, int gh, bool clearBrushAlways, bool down, bool drawColorBar,
                      TColor colorBar, const std::function<void(int, int)>& drawGlyph) {
  int tw = 0, th = 0;
  const UINT textFlags = DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_EXPANDTABS;
  if (!caption.empty()) {
    RECT measure{0, 0, R.right - R.left, R.bottom - R.top};
    // A glyph at the side narrows the width the caption may wrap in, so this must happen before
    // DT_CALCRECT replaces the rectangle with the measured one.
    if (layout == blGlyphLeft || layout == blGlyphRight) {
      measure.right -= gw;
    } else {
      measure.bottom -= gh;
    }
    DrawText(canvas->Handle(), caption.c_str(), int(caption.size()), &measure,
             DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK);
    tw = measure.right - measure.left;
    th = measure.bottom - measure.top;
  }
  // The clear brush keeps the caption from painting a background over the face. The strip path
  // leaves the brush alone when there is no caption.
  if (clearBrushAlways || !caption.empty()) canvas->Brush()->SetStyle(bsClear);
  TspButtonPlaces p = CalcButtonLayout(layout, R, gw, gh, tw, th, spacing, margin);
  // A pressed button moves its content one pixel right and down. The text rectangle and colour bar
  // are derived from these points afterwards, so they move too.
  if (down) {
    ++p.TextX;
    ++p.TextY;
    ++p.GlyphX;
    ++p.GlyphY;
  }
  // The two extra pixels give the measured text some slack when it is wrapped again for drawing.
  RECT textRect{p.TextX, p.TextY, p.TextX + tw + 2, p.TextY + th};
  if (!caption.empty()) DrawText(canvas->Handle(), caption.c_str(), int(caption.size()), &textRect, textFlags);
  // This test also guards the callback, whose image list or bitmap may be null when the size is
  // zero.
  const bool hasGlyph = gw > 0 && gh > 0;
  if (hasGlyph) drawGlyph(p.GlyphX, p.GlyphY);
  if (!drawColorBar) return;
  canvas->Pen()->SetColor(colorBar);
  auto hline = [canvas](int x1, int x2, int y) {
    canvas->MoveTo(x1, y);
    canvas->LineTo(x2, y);
  };
  if (hasGlyph) {
    // For a glyph at y 10 with height 16 the lines fall on 24, 25 and 26: its last two rows and
    // the one below.
    for (int d = -2; d <= 0; ++d) hline(p.GlyphX, p.GlyphX + gw, p.GlyphY + gh + d);
  } else if (!caption.empty()) {
    for (int d = -1; d <= 1; ++d) hline(textRect.left, textRect.right, textRect.bottom + d);
  } else {
    // With neither glyph nor caption to underline, the colour fills the rectangle inset by two
    // pixels.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(colorBar);
    canvas->FillRect(Rect(R.left + 2, R.top + 2, R.right - 2, R.bottom - 2));
  }
}

}  // namespace

void DrawImageAndText(TCanvas* canvas, const TRect& R, int margin, int spacing, TspButtonLayout layout,
                      const std::string& caption, int imageIndex, TCustomImageList* images, bool down, bool enabled,
                      bool drawColorBar, TColor colorBar) {
  // A missing list or an index out of range becomes a zero size, which leaves the caption to be
  // drawn alone.
  const bool hasImage = images && imageIndex >= 0 && imageIndex < images->Count();
  const int gw = hasImage ? images->Width() : 0;
  const int gh = hasImage ? images->Height() : 0;
  DrawGlyphAndText(canvas, R, margin, spacing, layout, caption, gw, gh, true, down, drawColorBar, colorBar,
                   [&](int x, int y) { images->Draw(canvas, x, y, imageIndex, enabled); });
}

void DrawStripGlyphAndText(TCanvas* canvas, const TRect& R, int margin, int spacing, TspButtonLayout layout,
                           const std::string& caption, TBitmap* glyph, int numGlyphs, int glyphNum, bool down,
                           bool drawColorBar, TColor colorBar) {
  // numGlyphs is checked here because it divides the strip's width below; the pictures lie side by
  // side with equal widths.
  const bool hasGlyph = glyph && !glyph->Empty() && numGlyphs > 0;
  const int gw = hasGlyph ? glyph->Width() / numGlyphs : 0;
  const int gh = hasGlyph ? glyph->Height() : 0;
  DrawGlyphAndText(canvas, R, margin, spacing, layout, caption, gw, gh, false, down, drawColorBar, colorBar,
                   [&](int x, int y) { SPUtils::DrawGlyph(canvas, x, y, glyph, numGlyphs, glyphNum); });
}

// Picture numbers start at 1 and the first matching test wins. Each test also requires the strip
// to hold that picture, so hovering over an enabled button with three pictures still gives 1.
int GlyphNum(int numGlyphs, bool enabled, bool down, bool mouseIn) {
  if (down && mouseIn && numGlyphs > 2) return 3;
  if (mouseIn && !down && numGlyphs > 3) return 4;
  if (!enabled && numGlyphs > 1) return 2;
  return 1;
}

bool TspButtonGlyph::SetGlyph(const TBitmap* value) {
  glyph_->Assign(value);
  return true;
}

bool TspButtonGlyph::SetNumGlyphs(int value) {
  // Clamped to 1 through 4, the pictures GlyphNum can name: 0 becomes 1 and 7 becomes 4.
  numGlyphs_ = value < 1 ? 1 : (value > 4 ? 4 : value);
  return true;
}

bool TspButtonGlyph::SetMargin(int value) {
  // -1 is accepted because it asks AlongAxis for centring; anything lower is ignored. The result
  // tells the caller whether the value changed.
  if (value < -1 || value == margin_) return false;
  margin_ = value;
  return true;
}

bool TspButtonGlyph::SetSpacing(int value) {
  if (value == spacing_) return false;
  spacing_ = value;
  return true;
}

bool TspButtonGlyph::SetLayout(TspButtonLayout value) {
  if (value == layout_) return false;
  layout_ = value;
  return true;
}

void TspButtonGlyph::DrawListed(TCanvas* canvas, const TRect& R, const std::string& caption, int imageIndex,
                                TCustomImageList* images, bool pressed, bool enabled, bool drawColorBar,
                                TColor colorBar) const {
  DrawImageAndText(canvas, R, margin_, spacing_, layout_, caption, imageIndex, images, pressed, enabled, drawColorBar,
                   colorBar);
}

void TspButtonGlyph::DrawStrip(TCanvas* canvas, const TRect& R, const std::string& caption, bool enabled,
                               bool glyphDown, bool mouseIn, bool pressed, bool drawColorBar, TColor colorBar) const {
  // The two pressed flags differ in effect: glyphDown takes part in choosing the picture, while
  // pressed shifts the content.
  DrawStripGlyphAndText(canvas, R, margin_, spacing_, layout_, caption, glyph_.get(), numGlyphs_,
                        GlyphNum(numGlyphs_, enabled, glyphDown, mouseIn), pressed, drawColorBar, colorBar);
}

}  // namespace SkinControls
