// TJPEGImage: decoding from streams and drawing through a bitmap of the decoded pixels.
#include "vcl/Jpeg.h"

#include <algorithm>
#include <vector>

#include "vcl/Bitmap.h"

// Turns the rest of a stream into a decoded picture and hands it out as pixels, either by drawing
// or by copying to and from bitmaps. The picture is the master copy. The bitmap is a cache built
// from it on first need, so code that replaces the picture also drops the cache and then reports
// the change.
TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::SetWidth(int) { throw EInvalidGraphicOperation("Cannot change the size of a JPEG image"); }
void TJPEGImage::SetHeight(int) { throw EInvalidGraphicOperation("Cannot change the size of a JPEG image"); }

void TJPEGImage::LoadFromStream(TStream& stream) {
  const std::int64_t start = stream.Position();
  const std::int64_t remaining = std::max<std::int64_t>(stream.Size() - start, 0);
  if (std::uint64_t(remaining) > (std::uint64_t(1) << 30)) throw EInvalidGraphic("JPEG image is not valid");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(remaining));
  stream.ReadBuffer(bytes.data(), remaining);
  // Decoding goes into a separate result, so a failure leaves the current picture and its cached
  // bitmap as they were and puts the stream back at its start.
  platform::pictures::PictureResult result = platform::pictures::DecodeJpeg(bytes, "JPEG image");
  if (!result) {
    stream.SetPosition(start);
    throw EInvalidGraphic("JPEG image is not valid: " + result.error);
  }
  picture_ = std::move(*result.picture);
  bitmap_.reset();
  Changed();
}

void TJPEGImage::SaveToStream(TStream&) { throw EInvalidGraphicOperation("Saving JPEG images is not supported"); }

// Returns null while the image is empty. The pointer belongs to this object and dies at the next
// load or assignment, so callers must not keep it.
TBitmap* TJPEGImage::Bitmap() {
  if (!bitmap_ && !Empty()) {
    bitmap_ = std::make_unique<TBitmap>();
    platform::pictures::Picture opaque = picture_;
    opaque.hasAlpha = false;
    opaque.sourceBitsPerPixel = 24;
    bitmap_->LoadFromPicture(opaque);
  }
  return bitmap_.get();
}

void TJPEGImage::Draw(TCanvas* canvas, const TRect& rect) {
  if (TBitmap* bitmap = Bitmap()) canvas->StretchDraw(rect, bitmap);
}

void TJPEGImage::Assign(const TPersistent* source) {
  if (auto jpeg = dynamic_cast<const TJPEGImage*>(source)) {
    if (jpeg == this) return;
    picture_ = jpeg->picture_;
    bitmap_.reset();
    Changed();
    return;
  }
  if (auto bitmap = dynamic_cast<const TBitmap*>(source)) {
    picture_ = const_cast<TBitmap*>(bitmap)->ToPicture();
    // Sets the top byte of each pixel, the alpha, to full: 0x00102030 becomes 0xFF102030.
    for (auto& p : picture_.pixels) p |= 0xFF000000;
    picture_.hasAlpha = false;
    picture_.sourceBitsPerPixel = 24;
    bitmap_.reset();
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

void TJPEGImage::AssignTo(TPersistent* dest) const {
  if (auto bitmap = dynamic_cast<TBitmap*>(dest)) {
    if (Empty()) {
      bitmap->Assign(nullptr);
      return;
    }
    platform::pictures::Picture opaque = picture_;
    opaque.hasAlpha = false;
    opaque.sourceBitsPerPixel = 24;
    bitmap->LoadFromPicture(opaque);
    return;
  }
  TGraphic::AssignTo(dest);
}
