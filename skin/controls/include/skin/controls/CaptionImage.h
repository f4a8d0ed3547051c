// The picture before a panel's caption: a glyph strip of one or two glyphs (the second shows a
// disabled panel) or, while there is no glyph, an image of a list; and the spacing after it.
#pragma once

#include <memory>

#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/ImgList.h"

namespace SkinControls {

class TspCaptionImage {
 public:
  TspCaptionImage() : glyph_(std::make_unique<TBitmap>()) {}

  TCustomImageList* ImageList() const { return imageList_; }
  int ImageIndex() const { return imageIndex_; }
  TBitmap* Glyph() const { return glyph_.get(); }
  int NumGlyphs() const { return numGlyphs_; }
  int Spacing() const { return spacing_; }
  void SetImageList(TCustomImageList* value) { imageList_ = value; }
  // Each of these answers whether the caption is to be repainted.
  bool SetImageIndex(int value);
  bool SetGlyph(TBitmap* value);
  // Kept within 1..2.
  bool SetNumGlyphs(int value);
  bool SetSpacing(int value);
  // The list, when it is the component that goes, is forgotten.
  void Removed(const TComponent* component);

  // The size of what is drawn: the glyph, else the list's image while the index is within the
  // list, else nothing (0).
  int Width() const;
  int Height() const;
  // Draws it with its top left at (x, y).
  void Draw(TCanvas* canvas, int x, int y, bool enabled) const;

 private:
  bool ListImage() const { return imageList_ && imageIndex_ >= 0 && imageIndex_ < imageList_->Count(); }

  TCustomImageList* imageList_ = nullptr;
  int imageIndex_ = -1;
  std::unique_ptr<TBitmap> glyph_;
  int numGlyphs_ = 1;
  int spacing_ = 2;
};

// The caption image properties of a panel (`Panel`) over the TspCaptionImage it holds; a change
// that shows repaints the panel.
template <class Panel>
class TspCaptionImageProperties {
 public:
  TCustomImageList* CaptionImageList() const { return captionImage_.ImageList(); }
  // Stored only: the next paint draws from it.
  void SetCaptionImageList(TCustomImageList* value) {
    captionImage_.SetImageList(value);
    if (value) value->FreeNotification(static_cast<Panel*>(this));
  }
  int CaptionImageIndex() const { return captionImage_.ImageIndex(); }
  void SetCaptionImageIndex(int value) { RepaintIf(captionImage_.SetImageIndex(value)); }
  TBitmap* Glyph() const { return captionImage_.Glyph(); }
  void SetGlyph(TBitmap* value) { RepaintIf(captionImage_.SetGlyph(value)); }
  int NumGlyphs() const { return captionImage_.NumGlyphs(); }
  void SetNumGlyphs(int value) { RepaintIf(captionImage_.SetNumGlyphs(value)); }
  int Spacing() const { return captionImage_.Spacing(); }
  void SetSpacing(int value) { RepaintIf(captionImage_.SetSpacing(value)); }

 protected:
  TspCaptionImage captionImage_;

 private:
  void RepaintIf(bool changed) {
    if (changed) static_cast<Panel*>(this)->Repaint();
  }
};

}  // namespace SkinControls
