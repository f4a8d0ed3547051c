// The wave label: the waved text mask filled with the text colour over the parent's image.
#include "skin/controls/WaveLabel.h"

#include <algorithm>

#include "skin/controls/ShadowLabel.h"
#include "skin/draw/EffectBmp.h"
#include "vcl/ControlMessages.h"

TspSkinWaveLabel::TspSkinWaveLabel(TComponent* owner) : TspGraphicSkinControl(owner) {
  // The label paints its whole rectangle, parent's image included, so nothing needs to be drawn
  // beneath it first.
  IncludeControlStyle(csOpaque);
  SetSkinDataName("stdlabel");
  SetBounds(Left(), Top(), 200, 40);
  Font()->SetName("Arial");
  Font()->SetSize(16);
  Font()->SetStyle({fsBold});
}

void TspSkinWaveLabel::SetXDiv(int value) {
  xDiv_ = value;
  Repaint();
}

void TspSkinWaveLabel::SetYDiv(int value) {
  yDiv_ = value;
  Repaint();
}

void TspSkinWaveLabel::SetRatioVal(int value) {
  ratioVal_ = value;
  Repaint();
}

void TspSkinWaveLabel::SetAntialiasing(bool value) {
  antialiasing_ = value;
  Repaint();
}

void TspSkinWaveLabel::SetAlignment(TAlignment value) {
  alignment_ = value;
  Repaint();
}

void TspSkinWaveLabel::Dispatch(TMessage& message) {
  TspGraphicSkinControl::Dispatch(message);
  if (message.Msg == CM_TEXTCHANGED) Repaint();
  // The face comes from the parent beneath: a move shows another part of it.
  if (message.Msg == WM_MOVE && !AlphaBlend()) Invalidate();
}

// The caption is written into a mask, the mask is waved, and its shape is then filled with the
// text colour over the parent's image. The window sees only the finished picture.
void TspSkinWaveLabel::Paint() {
  if (Width() <= 0 || Height() <= 0) return;
  const int w = Width(), h = Height();
  TBitmap mask, ground;
  SkinControls::StartOverParentPaint(this, mask, ground);
  TCanvas* m = mask.Canvas();
  const std::string text = Caption();
  // An empty caption has no height of its own; an "A" stands in for it.
  const int tw = m->TextWidth(text), th = m->TextHeight(text.empty() ? std::string("A") : text);
  int x = alignment_ == taLeftJustify ? 10 : alignment_ == taRightJustify ? w - tw - 10 : w / 2 - tw / 2;
  const int y = std::max(h / 2 - th / 2, 0);
  // A caption too wide for the label starts at the left edge: right-aligned, 260 pixels of text in
  // 200 would otherwise begin at -70.
  x = std::max(x, 0);
  m->TextOut(x, y, text);
  // Loads the skin record before the next line asks it for the text colour.
  GetSkinData();
  const TColor color = SkinControls::StdLabelTextColor(skinData_, SkinRecordIndex, UseSkinColor, Font()->Color());
  {
    // These work on the bitmaps' handles, so the inner block ends them before mask and ground go.
    TspEffectBmp waved(mask.Handle());
    TspEffectBmp face(ground.Handle());
    // Nothing divides by a period of 0: the caption then stays straight.
    if (xDiv_ != 0 && yDiv_ != 0) waved.Wave(xDiv_, yDiv_, ratioVal_);
    // Without AlphaBlend the text is filled at full strength; a value of 51 would give 0.2.
    face.MaskFillColor(&waved, color, AlphaBlend() ? AlphaBlendValue() / 255.0 : 1.0);
    // Smoothing reads the same waved mask, and runs on the text already filled in.
    if (antialiasing_) face.MaskAntialiasing(&waved, 1);
    face.Draw(Canvas()->Handle(), 0, 0);
  }
}
