// TPngImage: PNG decoding through the picture codecs, the header's colour type and transparency
// read from the chunks, per-pixel access and alpha drawing.
#include "vcl/PngImage.h"

#include <algorithm>
#include <cstring>

#include "vcl/Bitmap.h"
#include "win32/Gdi.h"
#include "win32/Icons.h"
#include "win32/Surface.h"

namespace {

using platform::pictures::Bytes;

// What the decoder does not report: where the file ends, the palette and the transparency chunk.
struct PngChunks {
  // Offset just past the IEND chunk, set only when the scan succeeds.
  std::size_t end = 0;
  int bitDepth = 8;
  int colorType = -1;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  // The raw body of the tRNS chunk; its meaning depends on the colour type: one alpha byte per
  // palette entry, or 16-bit samples of one grey or RGB colour.
  std::vector<std::uint8_t> transparency;
  bool hasTransparency = false;
};

// PNG stores its integers with the high byte first. Each byte is widened before the shift, so the
// top one does not reach the sign bit of an int.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// False when the chunks run past the data before IEND.
bool ScanChunks(Bytes data, PngChunks& chunks) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (data.size() < 8 || std::memcmp(data.data(), kSignature, 8) != 0) return false;
  std::size_t at = 8;
  // A chunk takes at least 12 bytes: four each for length, type and checksum. at never passes the
  // end, so the unsigned subtraction cannot wrap.
  while (data.size() - at >= 12) {
    const std::uint32_t length = BigEndian32(&data[at]);
    // Comparing with what is left, rather than adding to at, avoids overflow for a huge length and
    // keeps every read of the body below inside the data.
    if (length > data.size() - at - 12) return false;
    const std::uint8_t* type = &data[at + 4];
    const std::uint8_t* body = &data[at + 8];
    // The body starts with width and height, four bytes each, so the bit depth is byte 8 and the
    // colour type byte 9.
    if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
      chunks.bitDepth = body[8];
      chunks.colorType = body[9];
    } else if (std::memcmp(type, "PLTE", 4) == 0) {
      // An incomplete last entry is dropped: a length of 7 gives two entries, from bytes 0 to 2
      // and 3 to 5.
      for (std::uint32_t i = 0; i + 2 < length; i += 3)
        chunks.palette.push_back((std::uint32_t(body[i]) << 16) | (std::uint32_t(body[i + 1]) << 8) | body[i + 2]);
    } else if (std::memcmp(type, "tRNS", 4) == 0) {
      chunks.transparency.assign(body, body + length);
      chunks.hasTransparency = true;
    }
    // Moves past the body and the 12 bytes around it; the checksum is not examined here. An IEND
    // with no body thus ends 12 bytes after its start.
    at += 12 + std::size_t(length);
    if (std::memcmp(type, "IEND", 4) == 0) {
      chunks.end = at;
      return true;
    }
  }
  return false;
}

// A grey or colour sample of the transparency chunk at the header's depth, as eight bits.
std::uint8_t Sample8(const std::uint8_t* p, int bitDepth) {
  // Samples in the transparency chunk take two bytes at every depth. At depth 16 the high byte is
  // kept, so 0x1234 becomes 0x12; at depth 8 the low byte is the value.
  const unsigned value = (unsigned(p[0]) << 8) | p[1];
  if (bitDepth == 16) return std::uint8_t(value >> 8);
  if (bitDepth >= 8) return std::uint8_t(value);
  // Lower depths are stretched to the full range: at depth 4 top is 15, so 5 becomes 5 * 255 / 15
  // = 85. Larger values are held at top so the result fits a byte.
  const unsigned top = (1u << bitDepth) - 1;
  return std::uint8_t(std::min(value, top) * 255 / top);
}

// Adding 127 rounds to nearest: channel 200 at alpha 128 gives (25600 + 127) / 255 = 100. With
// both at 255 the result is still 255.
std::uint8_t Premultiply(std::uint32_t channel, std::uint32_t alpha) {
  return std::uint8_t((channel * alpha + 127) / 255);
}

}  // namespace

TPngImage::TPngImage() = default;

void TPngImage::SetWidth(int) { throw EInvalidGraphicOperation("Cannot change the size of a PNG image"); }
void TPngImage::SetHeight(int) { throw EInvalidGraphicOperation("Cannot change the size of a PNG image"); }

// alpha_ can be filled without an alpha colour type: LoadFromStream does so for palette images
// whose transparency a single key colour cannot express.
TPngTransparencyMode TPngImage::TransparencyMode() const {
  if (HasAlphaChannel() || !alpha_.empty()) return ptmPartial;
  return bitTransparency_ ? ptmBit : ptmNone;
}

TColor TPngImage::TransparentColor() const { return bitTransparency_ ? transparentColor_ : clNone; }

void TPngImage::SetTransparentColor(TColor color) {
  // Per-pixel alpha takes precedence over a key colour, so the call does nothing while alpha
  // values are present.
  if (HasAlphaChannel() || !alpha_.empty()) return;
  bitTransparency_ = color != clNone;
  // The colour is resolved to plain RGB because ToPicture compares it with stored pixel values;
  // clNone turns the transparency off.
  transparentColor_ = bitTransparency_ ? TColor(ColorToRGB(color)) : clNone;
  Changed();
}

void TPngImage::CreateBlank(int colorType, int bitDepth, int width, int height) {
  const bool knownType = colorType == COLOR_GRAYSCALE || colorType == COLOR_RGB || colorType == COLOR_PALETTE ||
                         colorType == COLOR_GRAYSCALEALPHA || colorType == COLOR_RGBALPHA;
  // The sides are checked before the product, which is computed in 64 bits so that it cannot
  // overflow.
  if (!knownType || width <= 0 || height <= 0 || width > platform::pictures::kMaxSide ||
      height > platform::pictures::kMaxSide ||
      std::uint64_t(width) * std::uint64_t(height) > platform::pictures::kMaxPixels)
    throw EInvalidGraphicOperation("Invalid PNG image size or colour type");
  header_ = TPngHeader{width, height, bitDepth, colorType};
  colors_.assign(std::size_t(width) * std::size_t(height), 0);
  alpha_.clear();
  // A new image with an alpha channel starts fully transparent, the others have no alpha_ at all.
  // The colours are zero, which is black.
  if (HasAlphaChannel()) alpha_.assign(colors_.size(), 0);
  bitTransparency_ = false;
  transparentColor_ = clNone;
  Changed();
}

void TPngImage::CreateAlpha() {
  if (HasAlphaChannel() || Empty()) return;
  // A palette's partial transparency becomes the channel; otherwise everything is opaque.
  if (alpha_.empty()) alpha_.assign(colors_.size(), 255);
  // Grey stays grey; the other types, palettes included, become RGB with alpha. colors_ holds
  // resolved colours, so no pixel needs converting.
  header_.ColorType = header_.ColorType == COLOR_GRAYSCALE ? COLOR_GRAYSCALEALPHA : COLOR_RGBALPHA;
  // PNG allows alpha colour types only at depths 8 and 16, so lower depths are raised.
  header_.BitDepth = std::max(header_.BitDepth, 8);
  bitTransparency_ = false;
  transparentColor_ = clNone;
  Changed();
}

// Only the alpha and the key colour go; pixels that were transparent show their stored colour
// afterwards. A palette image keeps its colour type.
void TPngImage::RemoveTransparency() {
  if (header_.ColorType == COLOR_GRAYSCALEALPHA) header_.ColorType = COLOR_GRAYSCALE;
  if (header_.ColorType == COLOR_RGBALPHA) header_.ColorType = COLOR_RGB;
  alpha_.clear();
  bitTransparency_ = false;
  transparentColor_ = clNone;
  Changed();
}

// Returns a pointer into alpha_, valid until the image is reloaded, resized or assigned. Null also
// for a palette image with partial transparency until CreateAlpha has made its alpha a channel.
std::uint8_t* TPngImage::AlphaScanline(int y) {
  if (!HasAlphaChannel() || y < 0 || y >= header_.Height) return nullptr;
  return &alpha_[Index(0, y)];
}

TColor TPngImage::Pixels(int x, int y) const {
  if (x < 0 || y < 0 || x >= header_.Width || y >= header_.Height) return clNone;
  return TColor(platform::gdi::ColorrefFromPixel(colors_[Index(x, y)]));
}

void TPngImage::SetPixels(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= header_.Width || y >= header_.Height) return;
  colors_[Index(x, y)] = platform::gdi::PixelFromColorref(ColorToRGB(color));
}

// Joins colours and transparency into one 0xAARRGGBB value per pixel, the form that saving,
// drawing and conversion to a bitmap share. Alpha values win over the key colour, and without
// either a pixel is opaque.
platform::pictures::Picture TPngImage::ToPicture() const {
  platform::pictures::Picture picture;
  picture.width = header_.Width;
  picture.height = header_.Height;
  picture.pixels.resize(colors_.size());
  // Brought to the pixel layout of colors_ once, so that the loop can compare whole values.
  const std::uint32_t key = platform::gdi::PixelFromColorref(COLORREF(transparentColor_));
  for (std::size_t i = 0; i < colors_.size(); ++i) {
    std::uint32_t alpha = 255;
    if (!alpha_.empty()) {
      alpha = alpha_[i];
    } else if (bitTransparency_ && colors_[i] == key) {
      alpha = 0;
    }
    picture.pixels[i] = (alpha << 24) | colors_[i];
  }
  picture.hasAlpha = TransparencyMode() != ptmNone;
  picture.sourceBitsPerPixel = picture.hasAlpha ? 32 : 24;
  return picture;
}

void TPngImage::LoadFromStream(TStream& stream) {
  const std::int64_t start = stream.Position();
  const std::int64_t remaining = std::max<std::int64_t>(stream.Size() - start, 0);
  // Refuses more than 1 GiB before the buffer is allocated. The limit applies to everything left
  // in the stream, not just to the image.
  if (std::uint64_t(remaining) > (std::uint64_t(1) << 30)) throw EInvalidGraphic("PNG image is not valid");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(remaining));
  stream.ReadBuffer(bytes.data(), remaining);
  PngChunks chunks;
  const bool complete = ScanChunks(bytes, chunks);
  // The stream may hold more data after the image, so the decoder gets the bytes up to IEND. When
  // the scan finds no end it gets everything that is left and decides itself.
  const std::size_t end = complete ? chunks.end : bytes.size();
  platform::pictures::PictureResult result =
      platform::pictures::DecodePng(Bytes(bytes.data(), end), "PNG image");
  if (!result) {
    // After a decoding error the stream is back where the caller had it.
    stream.SetPosition(start);
    throw EInvalidGraphic("PNG image is not valid: " + result.error);
  }
  // Leaves the stream at the byte after the image: a start of 100 and an end of 500 give 600,
  // although all remaining bytes were read.
  stream.SetPosition(start + std::int64_t(end));

  const platform::pictures::Picture& picture = *result.picture;
  header_ = TPngHeader{picture.width, picture.height, chunks.bitDepth, picture.pngColorType};
  colors_.resize(picture.pixels.size());
  alpha_.clear();
  bitTransparency_ = false;
  transparentColor_ = clNone;
  // The top byte is cleared because ToPicture puts the alpha there with an OR and compares the
  // rest with the key colour.
  for (std::size_t i = 0; i < colors_.size(); ++i) colors_[i] = picture.pixels[i] & 0x00FFFFFF;
  if (HasAlphaChannel()) {
    alpha_.resize(colors_.size());
    for (std::size_t i = 0; i < colors_.size(); ++i) alpha_[i] = std::uint8_t(picture.pixels[i] >> 24);
  } else if (chunks.hasTransparency) {
    std::uint32_t key = 0;
    bool bit = false;
    const auto& t = chunks.transparency;
    if (header_.ColorType == COLOR_GRAYSCALE && t.size() >= 2) {
      const std::uint32_t g = Sample8(t.data(), header_.BitDepth);
      key = (g << 16) | (g << 8) | g;
      bit = true;
    } else if (header_.ColorType == COLOR_RGB && t.size() >= 6) {
      key = (std::uint32_t(Sample8(&t[0], header_.BitDepth)) << 16) |
            (std::uint32_t(Sample8(&t[2], header_.BitDepth)) << 8) | Sample8(&t[4], header_.BitDepth);
      bit = true;
    } else if (header_.ColorType == COLOR_PALETTE) {
      // Bit transparency when exactly one entry is transparent and none is partly so.
      int clear = -1, clearCount = 0;
      bool partial = false;
      // The chunk may list fewer entries than the palette; the PNG standard makes the others
      // opaque, so they need no check.
      for (std::size_t i = 0; i < t.size() && i < chunks.palette.size(); ++i) {
        if (t[i] == 0) {
          clear = int(i);
          ++clearCount;
        } else if (t[i] != 255) {
          partial = true;
        }
      }
      // Alphas {0, 255} give a key colour; {0, 128} and {0, 0} need an alpha per pixel; {255, 255}
      // leaves the image opaque.
      if (!partial && clearCount == 1) {
        key = chunks.palette[std::size_t(clear)];
        bit = true;
      } else if (partial || clearCount > 1) {
        alpha_.resize(colors_.size());
        // The decoder has already looked up each pixel's alpha, so the palette indices are not
        // needed here.
        for (std::size_t i = 0; i < colors_.size(); ++i) alpha_[i] = std::uint8_t(picture.pixels[i] >> 24);
      }
    }
    if (bit) {
      bitTransparency_ = true;
      // Kept as a TColor for callers; ToPicture converts it back before comparing.
      transparentColor_ = TColor(platform::gdi::ColorrefFromPixel(key));
      // The decoder may clear the colour of transparent pixels; they are the key colour.
      for (std::size_t i = 0; i < colors_.size(); ++i)
        if ((picture.pixels[i] >> 24) == 0) colors_[i] = key;
    }
  }
  Changed();
}

void TPngImage::SaveToStream(TStream& stream) {
  if (Empty()) throw EInvalidGraphicOperation("Cannot save an empty PNG image");
  std::string error;
  // ToPicture has merged the transparency into the pixels, so the encoder sees the same picture as
  // Draw, whatever the colour type in the header.
  auto bytes = platform::pictures::EncodePng(ToPicture(), &error);
  if (!bytes) throw EInvalidGraphicOperation("Cannot save the PNG image: " + error);
  stream.WriteBuffer(bytes->data(), std::int64_t(bytes->size()));
}

// The result is an opaque 8-bit RGB image: the alpha byte of the bitmap's pixels is dropped and
// earlier transparency is reset.
void TPngImage::AssignBitmap(TBitmap* bitmap) {
  const platform::pictures::Picture picture = bitmap->ToPicture();
  header_ = TPngHeader{picture.width, picture.height, 8, COLOR_RGB};
  colors_.resize(picture.pixels.size());
  for (std::size_t i = 0; i < colors_.size(); ++i) colors_[i] = picture.pixels[i] & 0x00FFFFFF;
  alpha_.clear();
  bitTransparency_ = false;
  transparentColor_ = clNone;
  Changed();
}

void TPngImage::Assign(const TPersistent* source) {
  // dynamic_cast of a null source gives null, so a null passes both casts and reaches the branch
  // that empties the image.
  if (auto png = dynamic_cast<const TPngImage*>(source)) {
    if (png == this) return;
    header_ = png->header_;
    colors_ = png->colors_;
    alpha_ = png->alpha_;
    bitTransparency_ = png->bitTransparency_;
    transparentColor_ = png->transparentColor_;
    Changed();
    return;
  }
  if (auto bitmap = dynamic_cast<const TBitmap*>(source)) {
    // The cast is needed because AssignBitmap takes a non-const bitmap.
    AssignBitmap(const_cast<TBitmap*>(bitmap));
    return;
  }
  if (!source) {
    header_ = TPngHeader{};
    colors_.clear();
    alpha_.clear();
    bitTransparency_ = false;
    transparentColor_ = clNone;
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

void TPngImage::AssignTo(TPersistent* dest) const {
  if (auto bitmap = dynamic_cast<TBitmap*>(dest)) {
    if (Empty()) {
      bitmap->Assign(nullptr);
      return;
    }
    platform::pictures::Picture picture = ToPicture();
    if (bitTransparency_ && alpha_.empty()) {
      // Bit transparency becomes the bitmap's own colour key.
      picture.hasAlpha = false;
      // ToPicture gave the key pixels alpha 0; they are made opaque again because the bitmap gets
      // its transparency from the key colour set below.
      for (auto& p : picture.pixels) p |= 0xFF000000;
      picture.sourceBitsPerPixel = 24;
      bitmap->LoadFromPicture(picture);
      bitmap->SetTransparentColor(transparentColor_);
      bitmap->SetTransparent(true);
      return;
    }
    bitmap->LoadFromPicture(picture);
    return;
  }
  TGraphic::AssignTo(dest);
}

void TPngImage::Draw(TCanvas* canvas, const TRect& rect) {
  if (Empty()) return;
  const int width = header_.Width, height = header_.Height;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height makes the rows run from top to bottom, the order of the picture's pixels. At
  // 32 bits a row has no padding, so the loop below can fill the section with one running index.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section) return;
  const platform::pictures::Picture picture = ToPicture();
  auto* out = static_cast<std::uint32_t*>(bits);
  const bool blend = picture.hasAlpha;
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const std::uint32_t p = picture.pixels[i], a = p >> 24;
    // AlphaBlend with AC_SRC_ALPHA expects colours already multiplied by their alpha; StretchBlt
    // takes them as they are. Half-transparent white, 0x80FFFFFF, becomes 0x80808080.
    out[i] = blend ? (a << 24) | (std::uint32_t(Premultiply((p >> 16) & 0xFF, a)) << 16) |
                         (std::uint32_t(Premultiply((p >> 8) & 0xFF, a)) << 8) | Premultiply(p & 0xFF, a)
                   : p;
  }
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(source, section);
  HDC target = canvas->Handle();
  if (blend) {
    BLENDFUNCTION function;
    function.AlphaFormat = AC_SRC_ALPHA;
    AlphaBlend(target, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source, 0, 0, width,
               height, function);
  } else {
    StretchBlt(target, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source, 0, 0, width,
               height, SRCCOPY);
  }
  // The section must be deselected before it is deleted: GDI does not delete a bitmap that is
  // still selected into a device context.
  SelectObject(source, previous);
  DeleteDC(source);
  DeleteObject(section);
}
