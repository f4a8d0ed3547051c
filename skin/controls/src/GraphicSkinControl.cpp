// The windowless skinned bases: lookup, off-screen paint, repaint on parent changes and moves,
// the size the face allows.
#include "skin/controls/GraphicSkinControl.h"

#include "skin/controls/SkinPaint.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "vcl/ControlMessages.h"

// Keeps a windowless control sized and painted either from a skin record or, while SkinRecordIndex
// is -1, from the default width, height and plain button-face fill. GetSkinData loads the record's
// geometry into Face, CalcSize corrects a wanted size to what that geometry permits and works out
// the stretched points, and the image methods compose from those points. Loading therefore has to
// come before CalcSize, and CalcSize before a skin image is made. SetBounds and ChangeSkinData
// both follow that order.
TspGraphicSkinCustomControl::TspGraphicSkinCustomControl(TComponent* owner)
    : TspGraphicSkinControl(owner), defaultFont_(std::make_unique<TFont>()) {
  defaultFont_->SetName("Arial");
  defaultFont_->SetStyle({});
  defaultFont_->SetHeight(14);
  // Set after the three font settings above, so that they do not call DefaultFontChange during
  // construction.
  defaultFont_->OnChange = [this](TObject*) {
    DefaultFontChange();
    if (SkinRecordIndex == -1) Repaint();
  };
}

void TspGraphicSkinCustomControl::SetDefaultFont(const TFont* value) {
  defaultFont_->Assign(value);
  DefaultFontChange();
}

void TspGraphicSkinCustomControl::SetDefaultWidth(int value) {
  defaultWidth_ = value;
  if (SkinRecordIndex == -1 && value > 0) SetWidth(value);
}

void TspGraphicSkinCustomControl::SetDefaultHeight(int value) {
  defaultHeight_ = value;
  if (SkinRecordIndex == -1 && value > 0) SetHeight(value);
}

void TspGraphicSkinCustomControl::GetSkinData() {
  TspGraphicSkinControl::GetSkinData();
  if (SkinRecordIndex != -1) Face.Load(*skinData_, SkinRecordIndex, false, SkinCursorIndex);
}

void TspGraphicSkinCustomControl::CalcSize(int& W, int& H) { Face.CalcSize(SkinRecordIndex != -1, W, H); }

void TspGraphicSkinCustomControl::SetBounds(int left, int top, int width, int height) {
  GetSkinData();
  const bool changed = SkinRecordIndex != -1 && (width != Width() || height != Height());
  if (changed) {
    CalcSize(width, height);
    if (Face.SkinResizeMode == 0) Face.NewClientPartRect = Face.ClientPartRect;
  }
  // CalcSize may have replaced the height, so the top is worked out only now, from the final one.
  top = SkinControls::CentredTop(Parent(), top, height);
  TspGraphicSkinControl::SetBounds(left, top, width, height);
  if (changed) Repaint();
}

void TspGraphicSkinCustomControl::ChangeSkinData() {
  GetSkinData();
  ApplySkinCursor();
  const int oldW = Width(), oldH = Height();
  if (SkinRecordIndex == -1) {
    if (defaultWidth_ > 0) SetWidth(defaultWidth_);
    if (defaultHeight_ > 0) SetHeight(defaultHeight_);
  } else {
    int w = Width(), h = Height();
    CalcSize(w, h);
    if (w != Width()) SetWidth(w);
    if (h != Height()) SetHeight(h);
  }
  // With a record, a size change already repaints in SetBounds. Without one SetBounds never
  // repaints, so it is done here whatever the size did.
  if (SkinRecordIndex == -1 || (Width() == oldW && Height() == oldH)) Repaint();
}

void TspGraphicSkinCustomControl::CreateControlDefaultImage(TBitmap* B) {
  B->Canvas()->Brush()->SetColor(clBtnFace);
  B->Canvas()->FillRect(Rect(0, 0, B->Width(), B->Height()));
}

void TspGraphicSkinCustomControl::CreateControlSkinImage(TBitmap* B) {
  // A record may load without a usable picture; the plain fill then stands in for it.
  if (!Face.SkinPicture) {
    CreateControlDefaultImage(B);
    return;
  }
  CreateSkinControlImage(B, Face.SkinPicture, Face.SkinPictureRect);
}

void TspGraphicSkinCustomControl::CreateSkinControlImage(TBitmap* B, TBitmap* picture, const TRect& R) {
  Face.Compose(B, picture, R, Width(), Height(), true);
}
