// TJPEGImage: a JPEG picture decoded through the picture codecs, drawn and assigned to bitmaps.
#pragma once

#include <memory>

#include "vcl/Graphic.h"
#include "win32/Pictures.h"

class TBitmap;

class TJPEGImage : public TGraphic {
 public:
  TJPEGImage();
  ~TJPEGImage() override;

  // From another JPEG image, or from a bitmap (its pixels, for drawing; saving stays unsupported).
  void Assign(const TPersistent* source) override;

  bool Empty() const override { return picture_.width == 0 || picture_.height == 0; }
  int Width() const override { return picture_.width; }
  int Height() const override { return picture_.height; }
  // The size of a JPEG image is fixed by its data: EInvalidGraphicOperation.
  void SetWidth(int width) override;
  void SetHeight(int height) override;

  // Decodes the JPEG data from the stream's position to its end. EInvalidGraphic for data that
  // cannot be decoded, the image unchanged.
  void LoadFromStream(TStream& stream) override;
  // There is no JPEG writer: EInvalidGraphicOperation.
  void SaveToStream(TStream& stream) override;

  // The decoded picture.
  const platform::pictures::Picture& Picture() const { return picture_; }

 protected:
  void Draw(TCanvas* canvas, const TRect& rect) override;
  // Into a bitmap: 24 bits of the image's size.
  void AssignTo(TPersistent* dest) const override;

 private:
  TBitmap* Bitmap();
  platform::pictures::Picture picture_;
  std::unique_ptr<TBitmap> bitmap_;  // the decoded pixels for drawing, made on first draw
};
