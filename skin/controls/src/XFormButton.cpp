// The form-style button: picture mode's size, region and face.
#include "skin/controls/XFormButton.h"

#include "skin/controls/ButtonLayout.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/SkinData.h"
#include "skin/draw/SkinRegion.h"
#include "win32/Gdi.h"

// Shows a button as a picture of its own, with an optional mask for its outline, while no skin
// record applies and a picture is set; otherwise the work goes to TspSkinButton. PictureMode
// decides this afresh on every call, so size, region and face follow a change of skin. maskRegion_
// remembers that the window carries the mask's outline, so that it is taken off again when the
// mode or the mask goes. ChangeSkinData settles the size first, then the region, then repaints.
TspSkinXFormButton::TspSkinXFormButton(TComponent* owner)
    : TspSkinButton(owner),
      defImage_(std::make_unique<TBitmap>()),
      defActiveImage_(std::make_unique<TBitmap>()),
      defDownImage_(std::make_unique<TBitmap>()),
      defMask_(std::make_unique<TBitmap>()) {
  SetCanFocused(false);
}

TspSkinXFormButton::~TspSkinXFormButton() = default;

bool TspSkinXFormButton::PictureMode() {
  GetSkinData();
  return SkinRecordIndex == -1 && !defImage_->Empty();
}

void TspSkinXFormButton::SetDefImage(TBitmap* value) {
  defImage_->Assign(value);
  // Clearing the picture leaves the default size of the previous one in place.
  if (defImage_->Empty()) return;
  SetDefaultHeight(defImage_->Height());
  SetDefaultWidth(defImage_->Width());
}

void TspSkinXFormButton::SetDefMask(TBitmap* value) {
  defMask_->Assign(value);
  if (!defImage_->Empty()) SetControlRegion();
}

// With an 80 by 24 picture, a request for 100 by 30 is applied first and then set back to 80 by
// 24. The second call names the base class, so it does not recurse.
void TspSkinXFormButton::SetBounds(int left, int top, int width, int height) {
  TspSkinButton::SetBounds(left, top, width, height);
  // Picture mode keeps the picture's size whatever is asked.
  if (PictureMode() && (Width() != defImage_->Width() || Height() != defImage_->Height()))
    TspSkinButton::SetBounds(Left(), Top(), defImage_->Width(), defImage_->Height());
}

void TspSkinXFormButton::ChangeSkinData() {
  if (!PictureMode()) {
    TspSkinButton::ChangeSkinData();
    return;
  }
  SetBounds(Left(), Top(), defImage_->Width(), defImage_->Height());
  SetControlRegion();
  Repaint();
}

void TspSkinXFormButton::SetControlRegion() {
  if (!PictureMode()) {
    // Leaving picture mode: the mask's outline goes before the record's own applies.
    if (maskRegion_ && HandleAllocated()) SetWindowRgn(Handle(), nullptr, TRUE);
    maskRegion_ = false;
    TspSkinButton::SetControlRegion();
    return;
  }
  if (!HandleAllocated()) return;
  if (defMask_->Empty()) {
    if (maskRegion_) SetWindowRgn(Handle(), nullptr, TRUE);
    maskRegion_ = false;
    return;
  }
  // Starts null, so if no region is built the call below removes the old outline and the flag goes
  // false.
  HRGN region = nullptr;
  SPUtils::CreateSkinSimplyRegion(region, defMask_.get());
  // The window owns the region it is given.
  SetWindowRgn(Handle(), region, TRUE);
  maskRegion_ = region != nullptr;
}

void TspSkinXFormButton::Loaded() {
  TspSkinButton::Loaded();
  // SetDefMask skips the region while there is no picture, so a mask that was set before its
  // picture gets its outline here.
  if (PictureMode() && !defMask_->Empty()) SetControlRegion();
}

void TspSkinXFormButton::CreateControlDefaultImage(TBitmap* B) {
  if (PictureMode()) {
    DrawDefaultButton(B->Canvas());
    return;
  }
  TspSkinButton::CreateControlDefaultImage(B);
}

void TspSkinXFormButton::DrawDefaultButton(TCanvas* C) {
  SkinControls::SetCaptionFont(C->Font(), false, false, {}, 0, {}, DefaultFont(), skinData_);
  const bool pressed = PressedLook();
  const bool lit = HotLook() || IsFocused();
  TBitmap* picture = defImage_.get();
  // Without a down picture, a pressed button that is also lit shows the active picture, yet its
  // caption still takes DefDownFontColor.
  if (pressed && !defDownImage_->Empty()) {
    picture = defDownImage_.get();
  } else if (lit && !defActiveImage_->Empty()) {
    picture = defActiveImage_.get();
  }
  C->Draw(0, 0, picture);
  C->Font()->SetColor(pressed ? DefDownFontColor : lit ? DefActiveFontColor : DefaultFont()->Color());
  // A clear brush keeps the caption's background from painting over the picture.
  C->Brush()->SetStyle(bsClear);
  SkinControls::DrawStripGlyphAndText(C, Rect(0, 0, Width(), Height()), Margin(), Spacing(), Layout(), Caption(),
                                      Glyph(), NumGlyphs(),
                                      SkinControls::GlyphNum(NumGlyphs(), Enabled(), Down(), HotLook()), pressed,
                                      false, clBlack);
}
