// TPngImage: a PNG picture with its header's colour type, bit transparency or an alpha channel,
// per-pixel access and drawing blended by alpha.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/Colors.h"
#include "vcl/Graphic.h"
#include "win32/Pictures.h"

class TBitmap;

// Colour types of the PNG header.
inline constexpr int COLOR_GRAYSCALE = 0;
inline constexpr int COLOR_RGB = 2;
inline constexpr int COLOR_PALETTE = 3;
inline constexpr int COLOR_GRAYSCALEALPHA = 4;
inline constexpr int COLOR_RGBALPHA = 6;

// ptmBit: one colour is fully transparent; ptmPartial: an alpha value per pixel.
enum TPngTransparencyMode { ptmNone, ptmBit, ptmPartial };

struct TPngHeader {
  int Width = 0;
  int Height = 0;
  int BitDepth = 8;
  int ColorType = COLOR_RGB;
};

class TPngImage : public TGraphic {
 public:
  TPngImage();

  // From another PNG image (a copy), or from a bitmap: an 8-bit colour image of its size and pixels.
  void Assign(const TPersistent* source) override;
  // An empty image of the colour type, depth and size; alpha types start fully transparent,
  // the others black.
  void CreateBlank(int colorType, int bitDepth, int width, int height);

  bool Empty() const override { return header_.Width == 0 || header_.Height == 0; }
  int Width() const override { return header_.Width; }
  int Height() const override { return header_.Height; }
  // The size of a PNG image is fixed by its pixels: EInvalidGraphicOperation.
  void SetWidth(int width) override;
  void SetHeight(int height) override;
  bool Transparent() const override { return TransparencyMode() != ptmNone; }

  const TPngHeader& Header() const { return header_; }
  TPngTransparencyMode TransparencyMode() const;
  // The fully transparent colour of bit transparency (0x00BBGGRR); clNone without one.
  TColor TransparentColor() const;
  // Gives a colour image without alpha bit transparency by that colour; clNone removes it.
  void SetTransparentColor(TColor color);

  // Adds a fully opaque alpha channel to an image without one (grey becomes grey with alpha, the
  // others colour with alpha); bit transparency is dropped.
  void CreateAlpha();
  // Removes the alpha channel (grey with alpha becomes grey, colour with alpha colour).
  void RemoveTransparency();
  // The alpha values of row y, one byte per pixel and writable; null for an image without an
  // alpha channel or a row outside it.
  std::uint8_t* AlphaScanline(int y);

  // The colour of a pixel (0x00BBGGRR), clNone outside the image; setting outside does nothing.
  TColor Pixels(int x, int y) const;
  void SetPixels(int x, int y, TColor color);

  // The PNG file starting at the stream's position; the stream is left after its last chunk.
  // EInvalidGraphic for data that is not a readable PNG, the image unchanged.
  void LoadFromStream(TStream& stream) override;
  // Colour with alpha when the image has an alpha channel or bit transparency, else colour.
  void SaveToStream(TStream& stream) override;

  // The pixels as a picture (alpha 255 where the image is opaque) for bitmaps and tests.
  platform::pictures::Picture ToPicture() const;

  // Blends the image by its alpha (or leaves the transparent colour out) into `rect`, scaled.
  void Draw(TCanvas* canvas, const TRect& rect) override;

 protected:
  // Into a bitmap: 32 bits keeping alpha when the image has any transparency, else 24 bits.
  void AssignTo(TPersistent* dest) const override;

 private:
  void AssignBitmap(TBitmap* bitmap);
  bool HasAlphaChannel() const {
    return header_.ColorType == COLOR_GRAYSCALEALPHA || header_.ColorType == COLOR_RGBALPHA;
  }
  std::size_t Index(int x, int y) const { return std::size_t(y) * std::size_t(header_.Width) + std::size_t(x); }

  TPngHeader header_;
  std::vector<std::uint32_t> colors_;  // 0x00RRGGBB, rows from the top
  std::vector<std::uint8_t> alpha_;    // alpha channel, or a palette's per-entry transparency
  bool bitTransparency_ = false;
  TColor transparentColor_ = clNone;
};
