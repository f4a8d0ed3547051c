// Vector glyphs, the 3D frame line and glyphs cut from strips.
#include "skin/draw/Glyphs.h"

#include "skin/data/Geometry.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"
#include "vcl/Bitmap.h"
#include "win32/SysColors.h"

namespace SPUtils {

namespace {

// Draws small window, button and menu glyphs from one-pixel lines and rectangles in a single
// colour, and also a two-colour frame line and glyphs cut from a strip bitmap. The vector routines
// set the pen, and for rectangles the brush, then draw at fixed offsets from a corner or from a
// rectangle's centre. They leave the canvas with the changed pen, brush and pen position, so a
// caller that needs the old ones has to restore them. The remaining helpers recolour a glyph
// bitmap in place and find a button record's font colour.
void Line(TCanvas* c, int x1, int y1, int x2, int y2) {
  c->MoveTo(x1, y1);
  c->LineTo(x2, y2);
}

// A row from x1 to x2 inclusive (lines exclude their end point).
void Row(TCanvas* c, int y, int x1, int x2) { Line(c, x1, y, x2 + 1, y); }
// The end is inclusive as in Row, so y1 == y2 still draws one pixel where a bare line would draw
// none.
void Column(TCanvas* c, int x, int y1, int y2) { Line(c, x, y1, x, y2 + 1); }

void PenOnly(TCanvas* c, TColor color) {
  c->Pen()->SetColor(color);
  c->Pen()->SetWidth(1);
}

void PenAndBrush(TCanvas* c, TColor color) {
  PenOnly(c, color);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(color);
}

// With a clear brush Rectangle draws only its outline, and what lies inside it stays.
void PenNoBrush(TCanvas* c, TColor color) {
  PenOnly(c, color);
  c->Brush()->SetStyle(bsClear);
}

// Halves round down: a width of 10 or 11 both give left + 5.
int CenterX(const TRect& r) { return r.left + RectWidth(r) / 2; }
int CenterY(const TRect& r) { return r.top + RectHeight(r) / 2; }

}  // namespace

void DrawTrackArrowImage(TCanvas* Cnvs, const TRect& R, TColor Color) {
  PenOnly(Cnvs, Color);
  const int cx = CenterX(R), cy = CenterY(R);
  Row(Cnvs, cy, cx - 2, cx + 2);
  Row(Cnvs, cy + 1, cx - 1, cx + 1);
  Row(Cnvs, cy + 2, cx, cx);
}

// The tip is the single-pixel line and the base is 7 pixels: 1 points left, 2 right, 3 up and 4
// down. Other codes draw nothing.
void DrawArrowImage(TCanvas* Cnvs, const TRect& R, TColor Color, int Code) {
  PenOnly(Cnvs, Color);
  const int cx = CenterX(R), cy = CenterY(R);
  switch (Code) {
    case 1:
      for (int i = 0; i <= 3; ++i) Column(Cnvs, cx - 2 + i, cy - i, cy + i);
      break;
    case 2:
      for (int n = 3; n >= 0; --n) Column(Cnvs, cx + 2 - n, cy - n, cy + n);
      break;
    case 3:
      for (int i = 0; i <= 3; ++i) Row(Cnvs, cy - 2 + i, cx - i, cx + i);
      break;
    case 4:
      for (int n = 3; n >= 0; --n) Row(Cnvs, cy + 2 - n, cx - n, cx + n);
      break;
    default:
      break;
  }
}

void DrawRadioImage(TCanvas* Cnvs, int X, int Y, TColor Color) {
  PenAndBrush(Cnvs, Color);
  Cnvs->Rectangle(X, Y, X + 5, Y + 5);
}

void DrawCheckImage(TCanvas* Cnvs, int X, int Y, TColor Color) {
  PenOnly(Cnvs, Color);
  // Three copies of the tick, each a pixel higher, make the stroke three pixels thick.
  for (int i = 0; i <= 2; ++i) {
    Cnvs->MoveTo(X, Y + 5 - i);
    Cnvs->LineTo(X + 2, Y + 7 - i);
    Cnvs->LineTo(X + 7, Y + 2 - i);
  }
}

void Frm3D(TCanvas* Canvas, const TRect& Rect, TColor TopColor, TColor BottomColor) {
  Canvas->Pen()->SetWidth(1);
  const int left = Rect.left, top = Rect.top, right = Rect.right - 1, bottom = Rect.bottom - 1;
  Canvas->Pen()->SetColor(TopColor);
  Canvas->MoveTo(left, bottom);
  Canvas->LineTo(left, top);
  Canvas->LineTo(right, top);
  Canvas->Pen()->SetColor(BottomColor);
  // The top line stopped short of the right column, so the top-right pixel takes BottomColor. The
  // last line ends at left - 1 so that the bottom-left pixel is covered too.
  Canvas->LineTo(right, bottom);
  Canvas->LineTo(left - 1, bottom);
}

void DrawCloseImage(TCanvas* C, int X, int Y, TColor Color) {
  PenOnly(C, Color);
  Line(C, X + 1, Y + 1, X + 9, Y + 9);
  Line(C, X + 9, Y + 1, X + 1, Y + 9);
  // Repeats both diagonals one pixel aside, which makes the strokes two pixels wide. The cross
  // covers columns X + 1 to X + 9, so its middle is X + 5.
  Line(C, X + 2, Y + 1, X + 10, Y + 9);
  Line(C, X + 8, Y + 1, X, Y + 9);
}

void DrawRCloseImage(TCanvas* C, const TRect& R, TColor Color) {
  DrawCloseImage(C, CenterX(R) - 5, CenterY(R) - 5, Color);
}

void DrawSysMenuImage(TCanvas* C, int X, int Y, TColor Color) {
  PenNoBrush(C, Color);
  C->Rectangle(X + 1, Y + 3, X + 9, Y + 6);
}

void DrawMinimizeImage(TCanvas* C, int X, int Y, TColor Color) {
  PenOnly(C, Color);
  Line(C, X + 1, Y + 8, X + 9, Y + 8);
  Line(C, X + 1, Y + 9, X + 9, Y + 9);
}

void DrawMaximizeImage(TCanvas* C, int X, int Y, TColor Color) {
  PenNoBrush(C, Color);
  C->Rectangle(X, Y, X + 11, Y + 10);
  C->Rectangle(X, Y, X + 11, Y + 2);
}

void DrawRestoreImage(TCanvas* C, int X, int Y, TColor Color) {
  PenNoBrush(C, Color);
  C->Rectangle(X + 2, Y, X + 10, Y + 6);
  C->Rectangle(X + 2, Y, X + 10, Y + 2);
  // The front window's two-row title covers the back window's bottom edge at Y + 5, so nothing has
  // to be erased between them.
  C->Rectangle(X, Y + 4, X + 7, Y + 10);
  C->Rectangle(X, Y + 4, X + 7, Y + 6);
}

void DrawRollUpImage(TCanvas* C, int X, int Y, TColor Color) {
  PenOnly(C, Color);
  // Line leaves out its end point, so the rows are 0, 2, 4, 6 and 8 pixels wide.
  for (int i = 0; i <= 4; ++i) Line(C, X + 5 - i, Y + 2 + i, X + 5 + i, Y + 2 + i);
}

void DrawRestoreRollUpImage(TCanvas* C, int X, int Y, TColor Color) {
  PenOnly(C, Color);
  for (int i = 0; i <= 4; ++i) Line(C, X + 5 - i, Y + 6 - i, X + 5 + i, Y + 6 - i);
}

void DrawMTImage(TCanvas* C, int X, int Y, TColor Color) {
  PenAndBrush(C, Color);
  C->Rectangle(X + 2, Y + 2, X + 7, Y + 7);
}

void DrawGlyph(TCanvas* Cnvs, int X, int Y, TBitmap* FGlyph, int NumGlyphs, int GlyphNum) {
  if (!FGlyph || FGlyph->Empty() || NumGlyphs <= 0) return;
  const int gw = FGlyph->Width() / NumGlyphs, gh = FGlyph->Height();
  if (gw <= 0) return;
  TBitmap glyph(gw, gh);
  // GlyphNum counts from 1: in a strip 64 wide with 4 glyphs, number 2 is columns 16 to 32.
  glyph.Canvas()->CopyRect(::Rect(0, 0, gw, gh), FGlyph->Canvas(),
                           ::Rect((GlyphNum - 1) * gw, 0, GlyphNum * gw, gh));
  glyph.SetTransparent(true);
  Cnvs->Draw(X, Y, &glyph);
}

void InkGlyph(TBitmap* Glyph, TColor Ink) {
  const TColor ink = TColor(ColorToRGB(Ink));
  // Compared after system colours are resolved; black ink would change nothing.
  if (!Glyph || ink == clBlack) return;
  TCanvas* c = Glyph->Canvas();
  for (int y = 0; y < Glyph->Height(); ++y)
    for (int x = 0; x < Glyph->Width(); ++x)
      if (c->Pixels(x, y) == clBlack) c->SetPixels(x, y, ink);
}

// Black is the answer for no skin, no such record or a record of another kind, and InkGlyph treats
// black as nothing to do.
TColor ButtonInk(const TspSkinData* Skin, const char* Record) {
  if (!Skin) return clBlack;
  const int index = Skin->GetControlIndex(Record);
  if (index == -1) return clBlack;
  const auto* button = dynamic_cast<const TspDataSkinButtonControl*>(Skin->ControlRecords[std::size_t(index)].get());
  return button ? button->fontcolor : clBlack;
}

}  // namespace SPUtils
