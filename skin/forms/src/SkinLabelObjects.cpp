// Labels and bitmap-font labels: text placement, hover looks and glyph cells.
#include "skin/forms/SkinLabelObjects.h"

#include "skin/data/Geometry.h"
#include "skin/draw/EffectBmp.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/Bitmap.h"
#include "vcl/Strings.h"

using SPUtils::IsNullRect;
using SPUtils::RectHeight;
using SPUtils::RectWidth;

// ---- Label ----

TspSkinLabelObject::TspSkinLabelObject(TspSkinnedForm* form, const TspDataSkinLabel* record)
    : TspActiveSkinObject(form, record), FShownText(LabelRecord().textvalue) {}

// An active picture piece or a different active colour is enough to make hovering visible.
// MouseEnter and MouseLeave ask this first, so a label that looks the same either way is not
// redrawn.
bool TspSkinLabelObject::HoverShows() const {
  return !IsNullRect(activeskinrect) || LabelRecord().activefontcolor != LabelRecord().fontcolor;
}

// Builds one complete look, background and text, in an off-screen bitmap the size of ObjectRect.
// Draw uses it for the single look it shows or for the two ends of a morph.
void TspSkinLabelObject::Compose(TBitmap& image, bool activeBackground, TColor color) {
  const TspDataSkinLabel& rec = LabelRecord();
  const int w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
  image.SetSize(w, h);
  TCanvas* c = image.Canvas();
  const TRect all{0, 0, w, h};
  // The normal background can also come from the active picture: skinrectinapicture decides which
  // of the two bitmaps skinrect refers to.
  TBitmap* picture = activeBackground ? FActiveBitmap : (skinrectinapicture ? FActiveBitmap : formPicture_);
  const TRect& source = activeBackground ? activeskinrect : skinrect;
  if (picture && !picture->Empty() && !IsNullRect(source)) c->CopyRect(all, picture->Canvas(), source);
  // A clear brush keeps the text output from filling over the background copied above.
  c->Brush()->SetStyle(bsClear);
  TFont* font = c->Font();
  font->SetName(rec.fontName);
  font->SetStyle(rec.fontstyle);
  font->SetHeight(rec.fontheight);
  font->SetColor(color);
  const int tw = c->TextWidth(FShownText), th = c->TextHeight(FShownText);
  // With a label 100 wide and a text 40 wide, right alignment gives x = 60 and centring gives 50 -
  // 20 = 30. A centred text wider than the label gets a negative x and is clipped on both sides.
  const int x = rec.alignment == taRightJustify ? all.right - tw
                : rec.alignment == taCenter     ? all.left + w / 2 - tw / 2
                                            : all.left;
  const int y = all.top + h / 2 - th / 2;
  c->TextRect(all, x, y, FShownText);
}

void TspSkinLabelObject::Draw(TCanvas* canvas, bool) {
  const TColor fontcolor = LabelRecord().fontcolor, activefontcolor = LabelRecord().activefontcolor;
  const int w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
  if (w <= 0 || h <= 0) return;
  const bool hasActiveImage = FActiveBitmap && !FActiveBitmap->Empty() && !IsNullRect(activeskinrect);
  TBitmap image;
  // A morph is under way while the factor has not reached its end: 1.0 for an active label, 0.0
  // for an inactive one. At the end value the plain look below is drawn instead.
  const bool morphRunning = EnableMorphing() && ((FIsActive && FMorphFactor != 1.0) || (!FIsActive && FMorphFactor != 0.0));
  if (morphRunning) {
    Compose(image, false, fontcolor);
    TBitmap target;
    // Without an active image both ends share the normal background, so only the text colour
    // blends.
    Compose(target, hasActiveImage, activefontcolor);
    TspEffectBmp from(image.Handle()), to(target.Handle());
    SPUtils::ApplyMorph(&from, &to, FMorphFactor, morphkind);
    from.Draw(canvas->Handle(), ObjectRect.left, ObjectRect.top);
    return;
  }
  // A hovered label whose hover changes nothing still shows its text in the normal look.
  if (FIsActive && hasActiveImage)
    Compose(image, true, activefontcolor);
  else if (FIsActive && activefontcolor != fontcolor)
    Compose(image, false, activefontcolor);
  else
    Compose(image, false, fontcolor);
  canvas->Draw(ObjectRect.left, ObjectRect.top, &image);
}

void TspSkinLabelObject::MouseEnter() {
  // The flags change before the redraw because Draw picks the look from FIsActive. The form's
  // event follows even when nothing was redrawn.
  FMouseInside = FIsActive = true;
  if (HoverShows()) Redraw();
  skinForm_->MouseEnterEvent(IDName);
}

void TspSkinLabelObject::MouseLeave() {
  FMouseInside = FIsActive = false;
  if (HoverShows()) Redraw();
  skinForm_->MouseLeaveEvent(IDName);
}

void TspSkinLabelObject::SetTextValue(const std::string& text, bool redraw) {
  FShownText = text;
  if (redraw) skinForm_->DrawSkinObject(this);
}

// ---- Bitmap label ----

TspSkinBitLabelObject::TspSkinBitLabelObject(TspSkinnedForm* form, const TspDataSkinBitLabel* record)
    : TspActiveSkinObject(form, record), FShownText(BitLabelRecord().textvalue) {}

void TspSkinBitLabelObject::SetTextValue(const std::string& text, bool redraw) {
  FShownText = text;
  if (redraw) skinForm_->DrawSkinObject(this);
}

void TspSkinBitLabelObject::Draw(TCanvas* canvas, bool) {
  const TspDataSkinBitLabel& rec = BitLabelRecord();
  const TStringList* symbols = rec.symbols.get();
  const int symbolwidth = rec.symbolwidth, symbolheight = rec.symbolheight;
  const int w = RectWidth(skinrect), h = RectHeight(skinrect);
  if (w <= 0 || h <= 0) return;
  TBitmap image(w, h);
  TCanvas* c = image.Canvas();
  if (formPicture_ && !formPicture_->Empty()) c->CopyRect(TRect{0, 0, w, h}, formPicture_->Canvas(), skinrect);
  // Glyph cells are cut from the active picture; without one only the background shows.
  const bool glyphs = FActiveBitmap && !FActiveBitmap->Empty() && symbols && symbolwidth > 0 && symbolheight > 0;
  for (size_t i = 0; glyphs && i < FShownText.size(); ++i) {
    // A character found in no symbol line keeps row at -1: nothing is drawn for it, but it still
    // takes up its cell.
    int row = -1, column = -1;
    for (int line = 0; line < symbols->Count() && row < 0; ++line) {
      const size_t at = symbols->Strings(line).find(FShownText[i]);
      if (at != std::string::npos) row = line, column = int(at);
    }
    const int left = int(i) * symbolwidth;
    if (left >= w) break;
    const bool cut = left + symbolwidth > w;
    if (row >= 0) {
      // The last cell may be only partly visible: in a width of 60 with cells of 8, the eighth
      // starts at 56 and is cut to 4 pixels.
      const int cw = cut ? w - left : symbolwidth;
      // The place of the character in symbols is its cell in the picture. With activeskinrect.left
      // 10 and cells 8 wide, column 2 starts at sx = 26.
      const int sx = activeskinrect.left + column * symbolwidth, sy = activeskinrect.top + row * symbolheight;
      c->CopyRect(TRect{left, 0, left + cw, symbolheight}, FActiveBitmap->Canvas(),
                  TRect{sx, sy, sx + cw, sy + symbolheight});
      if (cut) break;
    }
  }
  if (rec.transparent) {
    image.SetTransparent(true);
    image.SetTransparentColor(rec.transparentcolor);
    TBitmap under(w, h);
    TBitmap* main = skin_ ? skin_->PictureBitmap.get() : nullptr;
    // The transparent colour lets the main skin picture at the same rectangle show through, so the
    // label still reaches the canvas as one finished block.
    if (main && !main->Empty()) under.Canvas()->CopyRect(TRect{0, 0, w, h}, main->Canvas(), skinrect);
    under.Canvas()->Draw(0, 0, &image);
    canvas->Draw(ObjectRect.left, ObjectRect.top, &under);
    return;
  }
  canvas->Draw(ObjectRect.left, ObjectRect.top, &image);
}
