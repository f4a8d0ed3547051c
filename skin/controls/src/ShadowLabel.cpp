// The shadow label: measuring, the shadow cast on the parent's image, and the accelerator.
#include "skin/controls/ShadowLabel.h"

#include "skin/controls/LabelText.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"
#include "skin/draw/EffectBmp.h"
#include "skin/draw/ParentImage.h"
#include "vcl/ControlMessages.h"
#include "win32/Gdi.h"
#include "win32/Text.h"

// csOpaque holds because Paint covers the whole label with an image that already contains the
// parent's picture.
TspSkinShadowLabel::TspSkinShadowLabel(TComponent* owner) : TspGraphicSkinControl(owner) {
  IncludeControlStyle(csOpaque);
  IncludeControlStyle(csReplicatable);
  SetSkinDataName("stdlabel");
  SetBounds(Left(), Top(), 65, 17);
  Font()->SetName("Arial");
  Font()->SetHeight(16);
  Font()->SetStyle({fsBold});
}

// AdjustBounds returns at once when auto-size is off, so switching it off keeps the current size.
void TspSkinShadowLabel::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  AdjustBounds();
}

void TspSkinShadowLabel::SetLayout(TTextLayout value) {
  if (value == layout_) return;
  layout_ = value;
  Invalidate();
}

void TspSkinShadowLabel::SetAlignment(TAlignment value) {
  if (value == alignment_) return;
  alignment_ = value;
  Invalidate();
}

void TspSkinShadowLabel::SetShowAccelChar(bool value) {
  if (value == showAccelChar_) return;
  showAccelChar_ = value;
  Invalidate();
}

void TspSkinShadowLabel::SetWordWrap(bool value) {
  if (value == wordWrap_) return;
  wordWrap_ = value;
  AdjustBounds();
  // Needed besides AdjustBounds, which does nothing without auto-size although the lines still
  // break differently.
  Invalidate();
}

// The free notification makes the linked control report its destruction, and Notification then
// clears the pointer. The old control is released first, unless the same one is set again.
void TspSkinShadowLabel::SetFocusControl(TWinControl* value) {
  if (focusControl_ && focusControl_ != value) focusControl_->RemoveFreeNotification(this);
  focusControl_ = value;
  if (value) value->FreeNotification(this);
}

void TspSkinShadowLabel::Notification(TComponent* component, TOperation operation) {
  TspGraphicSkinControl::Notification(component, operation);
  if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

void TspSkinShadowLabel::Loaded() {
  TspGraphicSkinControl::Loaded();
  AdjustBounds();
}

void TspSkinShadowLabel::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_DIALOGCHAR:
      // The accelerator counts while the label is enabled, shows accelerators and has a linked
      // control able to take the focus. Otherwise the character goes on to the base; Result 1
      // marks it as used.
      if (focusControl_ && Enabled() && showAccelChar_ && IsAccel(WORD(message.WParam), GetLabelText()) &&
          focusControl_->CanFocus()) {
        focusControl_->SetFocus();
        message.Result = 1;
        return;
      }
      break;
    case CM_TEXTCHANGED:
      TspGraphicSkinControl::Dispatch(message);
      // New text may measure the same as the old, in which case the resize alone would not bring a
      // repaint.
      Invalidate();
      AdjustBounds();
      return;
    case CM_FONTCHANGED:
      TspGraphicSkinControl::Dispatch(message);
      AdjustBounds();
      return;
    case WM_MOVE:
      // The face comes from the parent beneath: a move shows another part of it.
      TspGraphicSkinControl::Dispatch(message);
      if (!AlphaBlend()) Invalidate();
      return;
    default:
      break;
  }
  TspGraphicSkinControl::Dispatch(message);
}

void TspSkinShadowLabel::DoDrawText(TCanvas* canvas, TRect& rect, UINT flags) {
  std::string text = GetLabelText();
  // An empty text, or a lone "&" taken as an accelerator prefix, has nothing to measure. The added
  // space gives it the height of one line. This applies to measuring, not to drawing.
  if ((flags & DT_CALCRECT) && (text.empty() || (showAccelChar_ && text == "&"))) text += " ";
  UINT format = flags;
  if (!showAccelChar_) format |= DT_NOPREFIX;
  format = DrawTextBiDiModeFlags(format);
  HDC dc = canvas->Handle();
  // DrawText works on the raw device context, so the font's colour is set there directly.
  SetTextColor(dc, ColorToRGB(canvas->Font()->Color()));
  DrawText(dc, text.c_str(), int(text.size()), &rect, format);
}

UINT TspSkinShadowLabel::TextFlags() const { return SkinControls::LabelTextFlags(alignment_, wordWrap_); }

TRect TspSkinShadowLabel::TextRect(TCanvas* canvas) {
  TRect text = ClientRect();
  // The 3 pixels kept free at the right and bottom hold the shadow, which Paint draws up to 2
  // pixels away. AdjustBounds adds the same 3, so the two values must change together.
  text.right -= 3;
  text.bottom -= 3;
  if (layout_ != tlTop) {
    TRect measured = ClientRect();
    DoDrawText(canvas, measured, TextFlags() | DT_CALCRECT);
    // The shadow's 2 pixels below the text stay inside too.
    const int shift = SkinControls::LabelLayoutShift(layout_, Height(), measured.bottom) - 2;
    // Both edges move by the same amount, so the rectangle keeps its height. A layout shift of 10,
    // for example, moves it down by 8.
    text.top += shift;
    text.bottom += shift;
  }
  return text;
}

// The fallback is returned if skin colours are off, if there is no usable skin or record, or if
// the record is of another class.
TColor SkinControls::StdLabelTextColor(TspSkinData* skin, int recordIndex, bool useSkinColor, TColor fallback) {
  if (!useSkinColor || !skin || skin->Empty || recordIndex < 0) return fallback;
  auto* r = dynamic_cast<TspDataSkinStdLabelControl*>(skin->ControlRecords[size_t(recordIndex)].get());
  return r ? r->fontcolor : fallback;
}

// Prepares two bitmaps of the label's size: a white mask with a black font for the shadow's shape,
// and the parent's image as the ground to draw on.
void SkinControls::StartOverParentPaint(TControl* label, TBitmap& mask, TBitmap& ground) {
  const int w = label->Width(), h = label->Height();
  mask.SetSize(w, h);
  TCanvas* m = mask.Canvas();
  m->Brush()->SetColor(clWhite);
  m->FillRect(Rect(0, 0, w, h));
  m->Font()->Assign(label->Font());
  m->Font()->SetColor(clBlack);
  // Set after the fill, which needs a solid brush. With a clear one, the second shadow pass does
  // not wipe out the first with its background.
  m->Brush()->SetStyle(bsClear);
  ground.SetSize(w, h);
  SPUtils::GetParentImage(label, ground.Canvas());
}

void TspSkinShadowLabel::Paint() {
  if (Width() < 1 || Height() < 1) return;
  TBitmap mask, ground;
  SkinControls::StartOverParentPaint(this, mask, ground);
  TCanvas* m = mask.Canvas();
  const TRect text = TextRect(m);
  // Two passes, 1 and 2 pixels down and to the right, merge into one thicker shadow shape in the
  // mask.
  for (int offset : {1, 2}) {
    TRect shifted{text.left + offset, text.top + offset, text.right + offset, text.bottom + offset};
    DoDrawText(m, shifted, TextFlags());
  }
  {
    // The mask decides where the ground is darkened; the result is then drawn back into the
    // ground. This has to be finished before the text goes on top, or the text would be shaded as
    // well.
    TspEffectBmp shadowMask(mask.Handle());
    TspEffectBmp face(ground.Handle());
    face.MaskFillColor(&shadowMask, clBlack, 0.3);
    face.MaskAntialiasing(&shadowMask, 1);
    face.Draw(ground.Canvas()->Handle(), 0, 0);
  }
  TCanvas* g = ground.Canvas();
  g->Font()->Assign(Font());
  GetSkinData();
  g->Font()->SetColor(SkinControls::StdLabelTextColor(skinData_, SkinRecordIndex, UseSkinColor, Font()->Color()));
  g->Brush()->SetStyle(bsClear);
  // DoDrawText takes the rectangle by reference and DrawText may change it, so it works on a copy.
  TRect plain = text;
  DoDrawText(g, plain, TextFlags());
  Canvas()->Draw(0, 0, &ground);
}

void TspSkinShadowLabel::AdjustBounds() {
  // While the form is loading, text and font may still change; Loaded measures again afterwards.
  if (ComponentState().Contains(csLoading) || !autoSize_) return;
  TRect r = ClientRect();
  // Measured on a memory canvas: the label may have no parent window yet.
  TBitmap measure;
  measure.SetSize(1, 1);
  measure.Canvas()->Font()->Assign(Font());
  // With word wrap, the present client width is the line width and the height grows. Without it,
  // the rectangle takes the width of the text.
  DoDrawText(measure.Canvas(), r, DT_EXPANDTABS | DT_CALCRECT | (wordWrap_ ? DT_WORDBREAK : 0));
  SkinControls::AutoSizeLabel(this, alignment_, r, 3);
}
