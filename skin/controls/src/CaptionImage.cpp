// The caption picture of the panels: its setters, size and drawing.
#include "skin/controls/CaptionImage.h"

#include <algorithm>

#include "skin/draw/Glyphs.h"

namespace SkinControls {

bool TspCaptionImage::SetImageIndex(int value) {
  if (value == imageIndex_) return false;
  imageIndex_ = value;
  return true;
}

bool TspCaptionImage::SetGlyph(TBitmap* value) {
  glyph_->Assign(value);
  return true;
}

// The count stays at 1 or 2, which keeps the division in Width valid: 0 is stored as 1 and 5 as 2.
bool TspCaptionImage::SetNumGlyphs(int value) {
  numGlyphs_ = std::clamp(value, 1, 2);
  return true;
}

bool TspCaptionImage::SetSpacing(int value) {
  spacing_ = value;
  return true;
}

void TspCaptionImage::Removed(const TComponent* component) {
  if (component && component == imageList_) imageList_ = nullptr;
}

int TspCaptionImage::Width() const {
  // A loaded glyph wins over the image list. Its pictures lie side by side, so a bitmap 32 wide
  // with two of them gives 16.
  if (!glyph_->Empty()) return glyph_->Width() / numGlyphs_;
  return ListImage() ? imageList_->Width() : 0;
}

int TspCaptionImage::Height() const {
  if (!glyph_->Empty()) return glyph_->Height();
  return ListImage() ? imageList_->Height() : 0;
}

void TspCaptionImage::Draw(TCanvas* canvas, int x, int y, bool enabled) const {
  if (!glyph_->Empty()) {
    // Picture 2 is taken when the control is disabled and the bitmap holds two; a single picture
    // serves both states.
    SPUtils::DrawGlyph(canvas, x, y, glyph_.get(), numGlyphs_, !enabled && numGlyphs_ == 2 ? 2 : 1);
  } else if (ListImage()) {
    imageList_->Draw(canvas, x, y, imageIndex_, enabled);
  }
}

}  // namespace SkinControls
