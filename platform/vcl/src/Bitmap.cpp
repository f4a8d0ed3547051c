// TBitmap and its canvas: GDI bitmaps with a memory device context, BMP streams, transparency.
#include "vcl/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "win32/Gdi.h"
#include "win32/Icons.h"
#include "win32/Resources.h"
#include "win32/ScopedSaveDC.h"
#include "win32/TextTrace.h"

namespace {

// Narrows a requested format to those the bitmap keeps; whatever else is asked for is stored in 24
// bits, so the row arithmetic below needs only two pixel sizes.
TPixelFormat StoredFormat(TPixelFormat format) {
  switch (format) {
    case pfDevice:
    case pf1bit:
    case pf24bit:
    case pf32bit:
      return format;
    default:
      return pf24bit;
  }
}

// pfDevice counts as 4 bytes too, since MakeHandle gives it a 32-bit section. One-bit bitmaps do
// not use this value.
int BytesPerPixel(TPixelFormat format) { return format == pf24bit ? 3 : 4; }

// Rows of a device-independent bitmap are padded to a multiple of 4 bytes. A width of 5 in 24 bits
// needs 15 bytes: 15 + 3 = 18, rounded down to 16.
std::size_t Stride(int width, TPixelFormat format) {
  return (std::size_t(width) * std::size_t(BytesPerPixel(format)) + 3) & ~std::size_t(3);
}

// A memory device context holding one bitmap for the length of a scope.
class ScopedBitmapDC {
 public:
  // GDI lets a bitmap be selected into only one device context at a time, so the bitmap must be
  // out of the canvas first; TBitmap::Handle sees to that.
  explicit ScopedBitmapDC(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr)), old_(SelectObject(dc_, bitmap)) {}
  ~ScopedBitmapDC() {
    // The bitmap leaves the context before the context goes, so the caller can delete it or select
    // it elsewhere after the scope.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  ScopedBitmapDC(const ScopedBitmapDC&) = delete;
  ScopedBitmapDC& operator=(const ScopedBitmapDC&) = delete;
  HDC dc() const { return dc_; }

 private:
  // Declared before old_ because members are initialised in this order, and old_ is obtained by
  // selecting into dc_.
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace

// Canvas.

TBitmapCanvas::~TBitmapCanvas() { FreeContext(); }

// Reached from RequiredState when the canvas has no valid handle. The context is kept between
// calls, and the bitmap is selected only if it was taken out or replaced. An empty bitmap still
// gets a context, with no bitmap of ours in it.
void TBitmapCanvas::CreateHandle() {
  if (!dc_) dc_ = CreateCompatibleDC(nullptr);
  if (!bitmapSelected_ && bitmap_->handle_) {
    HGDIOBJ previous = SelectObject(dc_, bitmap_->handle_);
    // Only the first selection yields the context's own bitmap to keep for later; it must go back
    // in before ours can be deleted.
    if (!oldBitmap_) oldBitmap_ = previous;
    bitmapSelected_ = true;
  }
  SetHandle(dc_);
}

// Frees the bitmap for use elsewhere but keeps the context with its font, pen and brush, so
// resuming drawing costs one selection.
void TBitmapCanvas::DeselectBitmap() {
  if (!dc_) return;
  if (bitmapSelected_) SelectObject(dc_, oldBitmap_);
  bitmapSelected_ = false;
  // The next drawing call goes through CreateHandle, which selects the bitmap (perhaps a new one).
  InvalidateHandle();
}

void TBitmapCanvas::FreeContext() {
  if (!dc_) return;
  // Makes the base class take its tools out while the context still exists, and leaves its
  // destructor nothing to deselect.
  SetHandle(nullptr);
  if (oldBitmap_) SelectObject(dc_, oldBitmap_);
  DeleteDC(dc_);
  dc_ = nullptr;
  oldBitmap_ = nullptr;
  bitmapSelected_ = false;
}

// Bitmap.

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

TBitmap::~TBitmap() {
  // The canvas goes first: its context may hold the bitmap, and GDI does not delete a bitmap that
  // is still selected.
  canvas_.reset();
  DeleteMask();
  if (handle_) DeleteObject(handle_);
}

// Returns null for an empty size, which is not an error, and raises when GDI refuses. The new
// bitmap starts out white. `bits` receives the pixel memory of a section and stays null for
// one-bit bitmaps.
HBITMAP TBitmap::MakeHandle(int width, int height, TPixelFormat format, void** bits) {
  *bits = nullptr;
  if (width <= 0 || height <= 0) return nullptr;
  HBITMAP made = nullptr;
  if (format == pf1bit) {
    // CreateBitmap expects rows padded to 16 bits: a width of 17 gives (17 + 15) / 16 = 2 words,
    // or 4 bytes.
    const std::size_t stride = (std::size_t(width) + 15) / 16 * 2;
    std::vector<std::uint8_t> ones(stride * std::size_t(height), 0xFF);
    made = CreateBitmap(width, height, 1, 1, ones.data());
  } else {
    // Bottom-up rows, as device-independent bitmaps keep them; white written once, not over zeros.
    made = platform::CreateWhiteDibSection(width, height, int(BytesPerPixel(format) * 8), bits);
  }
  if (!made) throw EOutOfResources("Out of system resources");
  return made;
}

void TBitmap::DeselectFromCanvas() {
  if (canvas_) canvas_->DeselectBitmap();
}

void TBitmap::FreeContext() {
  if (canvas_) canvas_->FreeContext();
}

void TBitmap::DeleteMask() {
  if (mask_) DeleteObject(mask_);
  mask_ = nullptr;
}

// Replaces the GDI bitmap with one of the given size and format, carrying over the picture's top
// left part when `copy` is set. It fires no change event; the callers do.
void TBitmap::Rebuild(int width, int height, TPixelFormat format, bool copy) {
  void* bits = nullptr;
  // Made before the old bitmap is touched, so a refusal leaves this object as it was.
  HBITMAP made = MakeHandle(width, height, format, &bits);
  DeselectFromCanvas();
  if (copy && made && handle_) {
    // Only equal width and format give both bitmaps the same row length; otherwise the blit below
    // converts.
    if (bits && bits_ && format == pixelFormat_ && width == width_) {
      // Same rows: the shared bottom rows move as they are, alpha included.
      const std::size_t stride = Stride(width, format);
      // Counts y from the top of the picture. Growing from 4 rows to 6, y = 0 goes from memory row
      // 3 to memory row 5, so the picture stays at the top and the added rows stay white.
      const int rows = std::min(height, height_);
      for (int y = 0; y < rows; ++y)
        std::memcpy(static_cast<std::uint8_t*>(bits) + std::size_t(height - 1 - y) * stride,
                    static_cast<std::uint8_t*>(bits_) + std::size_t(height_ - 1 - y) * stride, stride);
    } else {
      ScopedBitmapDC from(handle_), to(made);
      BitBlt(to.dc(), 0, 0, std::min(width, width_), std::min(height, height_), from.dc(), 0, 0, SRCCOPY);
    }
  }
  if (handle_) DeleteObject(handle_);
  DeleteMask();
  handle_ = made;
  bits_ = bits;
  // A size of zero in one direction keeps the other, so that setting the width and then the
  // height of an empty bitmap gives a bitmap of both.
  width_ = width;
  height_ = height;
  pixelFormat_ = format;
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Negative sizes have become 0 by now. An unchanged size keeps the pixels and fires no event.
  if (width == width_ && height == height_) return;
  Rebuild(width, height, pixelFormat_, true);
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  format = StoredFormat(format);
  if (format == pixelFormat_) return;
  // With no pixels to convert, the format is only noted for the next SetSize.
  if (Empty()) {
    pixelFormat_ = format;
  } else {
    Rebuild(width_, height_, format, true);
  }
  Changed();
}

TCanvas* TBitmap::Canvas() {
  if (!canvas_) {
    canvas_ = std::make_unique<TBitmapCanvas>(this);
    // Drawing on the canvas counts as a change of the bitmap, so it also drops the mask.
    canvas_->OnChange = [this](TObject*) { Changed(); };
  }
  return canvas_.get();
}

HBITMAP TBitmap::Handle() {
  // The caller may want to select the handle into a context of its own; the canvas selects it
  // again at its next drawing call.
  DeselectFromCanvas();
  return handle_;
}

// Takes ownership of the handle: the bitmap deletes it when it is replaced or destroyed.
void TBitmap::SetHandle(HBITMAP bitmap) {
  if (bitmap == handle_) return;
  DeselectFromCanvas();
  BITMAP info;
  DIBSECTION section;
  // Checked before the old bitmap is deleted, so a bad handle leaves the present picture in place.
  if (bitmap && GetObject(bitmap, sizeof info, &info) == 0) throw EInvalidGraphic("Invalid bitmap handle");
  if (handle_) DeleteObject(handle_);
  DeleteMask();
  handle_ = bitmap;
  bits_ = nullptr;
  width_ = height_ = 0;
  if (bitmap) {
    width_ = info.bmWidth;
    height_ = info.bmHeight;
    // GetObject fills the larger record only for a section; for other bitmaps it returns a smaller
    // size.
    const bool dib = GetObject(bitmap, sizeof section, &section) == int(sizeof section);
    if (info.bmBitsPixel == 1) {
      pixelFormat_ = pf1bit;
    } else if (dib && section.dsBmih.biHeight > 0) {
      // Bottom-up sections: ScanLine addresses their rows.
      pixelFormat_ = info.bmBitsPixel == 24 ? pf24bit : pf32bit;
      bits_ = info.bmBits;
    } else {
      pixelFormat_ = pfDevice;
    }
    if (pixelFormat_ == pfDevice && dib) {
      // A top-down section: copy it into a bitmap of our own layout.
      Rebuild(width_, height_, info.bmBitsPixel == 24 ? pf24bit : pf32bit, true);
    }
  }
  Changed();
}

// Hands the GDI bitmap to the caller, who must delete it. It is first taken out of the canvas's
// context, and this object is left empty with its pixel format kept.
HBITMAP TBitmap::ReleaseHandle() {
  FreeContext();
  HBITMAP released = handle_;
  handle_ = nullptr;
  bits_ = nullptr;
  width_ = height_ = 0;
  DeleteMask();
  Changed();
  return released;
}

// Row 0 is the top row, which lies last in memory: at 5 by 4 in 24 bits it starts at 3 * 16 = 48.
// Bitmaps without direct pixel memory, such as one-bit ones, raise. The pointer lasts until the
// bitmap is rebuilt, and writing through it fires no change event.
void* TBitmap::ScanLine(int row) {
  if (row < 0 || row >= height_ || !bits_) throw EInvalidGraphicOperation("Scan line index out of range");
  return static_cast<std::uint8_t*>(bits_) + std::size_t(height_ - 1 - row) * Stride(width_, pixelFormat_);
}

void TBitmap::SetTransparentMode(TTransparentMode mode) {
  if (mode == transparentMode_) return;
  transparentMode_ = mode;
  if (mode == tmAuto) transparentColor_ = clDefault;
  Changed();
}

TColor TBitmap::TransparentColor() {
  // A fixed colour wins; otherwise the bottom left pixel decides, and empty or one-bit bitmaps
  // count as white.
  if (transparentMode_ == tmFixed) return TColor(ColorToRGB(transparentColor_));
  if (Empty() || Monochrome()) return clWhite;
  if (bits_) {
    // The bottom row comes first in memory.
    const auto* p = static_cast<const std::uint8_t*>(bits_);
    // Pixels are stored blue, green, red: the bytes 10, 20, 30 give RGB(30, 20, 10).
    return TColor(RGB(p[2], p[1], p[0]));
  }
  ScopedBitmapDC dc(Handle());
  return TColor(GetPixel(dc.dc(), 0, height_ - 1));
}

void TBitmap::SetTransparentColor(TColor color) {
  // clDefault is not a colour here but a return to the automatic choice.
  if (color == clDefault) {
    SetTransparentMode(tmAuto);
    return;
  }
  transparentColor_ = color;
  transparentMode_ = tmFixed;
  DeleteMask();
  Changed();
}

// Builds the mask anew on each call. The bitmap owns the result, and the next call or change
// deletes it, so callers must not keep or delete it.
HBITMAP TBitmap::MaskHandle() {
  DeleteMask();
  if (Empty()) return nullptr;
  void* unused = nullptr;
  mask_ = MakeHandle(width_, height_, pf1bit, &unused);
  // Worked out before the contexts below open, because TransparentColor may need to select the
  // bitmap into a context of its own.
  const COLORREF key = ColorToRGB(TransparentColor());
  ScopedBitmapDC from(Handle()), to(mask_);
  // Colour to monochrome: the source's background colour turns white, everything else black.
  SetBkColor(from.dc(), key);
  BitBlt(to.dc(), 0, 0, width_, height_, from.dc(), 0, 0, SRCCOPY);
  return mask_;
}

// Turns the bitmap itself into a one-bit mask: pixels of the given colour become white, the others
// black. The colour picture is lost.
void TBitmap::Mask(TColor transparentColor) {
  if (Empty()) return;
  void* unused = nullptr;
  HBITMAP mask = MakeHandle(width_, height_, pf1bit, &unused);
  {
    // The inner scope ends both selections before the old bitmap is deleted and the mask is taken
    // over.
    ScopedBitmapDC from(Handle()), to(mask);
    SetBkColor(from.dc(), ColorToRGB(transparentColor));
    BitBlt(to.dc(), 0, 0, width_, height_, from.dc(), 0, 0, SRCCOPY);
  }
  DeleteObject(handle_);
  DeleteMask();
  handle_ = mask;
  bits_ = nullptr;
  pixelFormat_ = pf1bit;
  Changed();
}

void TBitmap::Draw(TCanvas* canvas, const TRect& rect) {
  if (Empty()) return;
  // Asking the canvas for its handle selects the bitmap into its context, creating the canvas if
  // there is none.
  HDC source = Canvas()->Handle();
  HDC target = canvas->Handle();
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // This path passes on no raster operation, so the target's CopyMode matters only for opaque
  // drawing.
  if (Transparent()) {
    TransparentBlt(target, rect.left, rect.top, width, height, source, 0, 0, width_, height_,
                   ColorToRGB(TransparentColor()));
    return;
  }
  // The target canvas still counts its font and brush as selected, so the colours and stretch mode
  // set below must not outlast this call.
  platform::ScopedSaveDC saved(target);
  if (Monochrome()) {
    // Monochrome bitmaps draw black and white whatever colours the target holds.
    SetTextColor(target, RGB(0, 0, 0));
    SetBkColor(target, RGB(255, 255, 255));
  } else if (width != width_ || height != height_) {
    // Shrinking a colour picture drops pixels rather than ANDing them in, which would darken it.
    SetStretchBltMode(target, COLORONCOLOR);
  }
  StretchBlt(target, rect.left, rect.top, width, height, source, 0, 0, width_, height_, canvas->CopyMode());
}

void TBitmap::Changed() {
  // The mask is derived from the pixels, so it goes before listeners hear of the change.
  DeleteMask();
  TGraphic::Changed();
}

// Pictures, streams and assignment.

void TBitmap::AdoptPicture(const platform::pictures::Picture& picture) {
  // One-bit storage can show only black and white, so a one-bit picture with, say, a red palette
  // entry is kept in 24 bits. The & 0xFFFFFF leaves the top byte out of the comparison.
  const bool blackAndWhite = picture.sourceBitsPerPixel == 1 && picture.palette.size() == 2 &&
                             ((picture.palette[0] & 0xFFFFFF) == 0 || (picture.palette[0] & 0xFFFFFF) == 0xFFFFFF) &&
                             ((picture.palette[1] & 0xFFFFFF) == 0 || (picture.palette[1] & 0xFFFFFF) == 0xFFFFFF);
  // Alpha is tested first, since only 32 bits can hold it.
  const TPixelFormat format = picture.sourceBitsPerPixel == 32 || picture.hasAlpha ? pf32bit
                              : blackAndWhite                                     ? pf1bit
                                                                                  : pf24bit;
  void* bits = nullptr;
  HBITMAP made = nullptr;
  if (format == pf1bit) {
    made = MakeHandle(picture.width, picture.height, format, &bits);
    if (made) {
      HBITMAP colour = platform::CreateBitmapFromPicture(picture);
      {
        ScopedBitmapDC from(colour), to(made);
        // A fresh context has a white background colour, so white pixels become 1 and the others
        // 0.
        BitBlt(to.dc(), 0, 0, picture.width, picture.height, from.dc(), 0, 0, SRCCOPY);
      }
      DeleteObject(colour);
    }
  } else if (picture.width > 0 && picture.height > 0) {
    // The picture's pixels are the bitmap's first and only fill.
    made = platform::CreateDibSectionFromPicture(picture, int(BytesPerPixel(format) * 8), &bits);
    if (!made) throw EOutOfResources("Out of system resources");
  }
  // The new bitmap exists by now; a failure above leaves the old picture untouched.
  FreeContext();
  if (handle_) DeleteObject(handle_);
  DeleteMask();
  handle_ = made;
  bits_ = bits;
  width_ = made ? picture.width : 0;
  height_ = made ? picture.height : 0;
  pixelFormat_ = format;
}

platform::pictures::Picture TBitmap::ToPicture() {
  if (Empty()) return {};
  if (auto picture = platform::PictureFromBitmap(Handle())) return std::move(*picture);
  return {};
}

void TBitmap::LoadFromPicture(const platform::pictures::Picture& picture) {
  AdoptPicture(picture);
  Changed();
}

void TBitmap::LoadFromStream(TStream& stream) {
  // Kept so that an oversized or undecodable picture can put the stream back where it was.
  const std::int64_t start = stream.Position();
  const std::int64_t remaining = std::max<std::int64_t>(stream.Size() - start, 0);
  if (remaining == 0) {
    // What SaveToStream writes for an empty bitmap.
    if (!Empty()) Rebuild(0, 0, pixelFormat_, false);
    Changed();
    return;
  }
  // Only the image's own bytes, as its file header counts them: a stream of many pictures is
  // read once, not once more per picture. A header that is not a BMP's, or that claims more than
  // remains, is read whole so that the decoder says what is wrong.
  constexpr std::int64_t kFileHeaderSize = 14;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(remaining, kFileHeaderSize)));
  stream.ReadBuffer(bytes.data(), std::int64_t(bytes.size()));
  std::int64_t length = remaining;
  if (bytes.size() == kFileHeaderSize && bytes[0] == 'B' && bytes[1] == 'M') {
    // The size is stored low byte first: 0x36, 0x10, 0, 0 gives 54 + 4096 = 4150. The 64-bit
    // shifts keep a high top byte from turning it negative.
    const std::int64_t fileSize = std::int64_t(bytes[2]) | std::int64_t(bytes[3]) << 8 | std::int64_t(bytes[4]) << 16 |
                                  std::int64_t(bytes[5]) << 24;
    if (fileSize >= kFileHeaderSize && fileSize <= remaining) length = fileSize;
  }
  // Limits a picture to 1 GiB before the buffer is enlarged to the claimed length.
  if (std::uint64_t(length) > (std::uint64_t(1) << 30)) {
    stream.SetPosition(start);
    throw EInvalidGraphic("Bitmap image is not valid");
  }
  const std::size_t have = bytes.size();
  bytes.resize(static_cast<std::size_t>(length));
  stream.ReadBuffer(bytes.data() + have, length - std::int64_t(have));
  std::size_t position = 0;
  platform::pictures::PictureResult result = platform::pictures::DecodeBmpAt(bytes, position, "bitmap");
  if (!result) {
    stream.SetPosition(start);
    throw EInvalidGraphic("Bitmap image is not valid: " + result.error);
  }
  // Leaves the stream just behind the bytes the decoder used, so that whatever follows can be read
  // next.
  stream.SetPosition(start + std::int64_t(position));
  AdoptPicture(*result.picture);
  Changed();
}

void TBitmap::SaveToStream(TStream& stream) {
  // An empty bitmap writes nothing at all, so it reads back as empty only where the stream ends
  // there.
  if (Empty()) return;
  const platform::pictures::Picture picture = ToPicture();
  // Device bitmaps are saved in 24 bits.
  const int bitsPerPixel = pixelFormat_ == pf1bit ? 1 : pixelFormat_ == pf32bit ? 32 : 24;
  std::string error;
  auto bytes = platform::pictures::EncodeBmp(picture, bitsPerPixel, &error);
  if (!bytes) throw EInvalidGraphicOperation("Cannot save the bitmap: " + error);
  stream.WriteBuffer(bytes->data(), std::int64_t(bytes->size()));
}

void TBitmap::LoadFromResourceName(HINSTANCE, const std::string& name) {
  platform::pictures::PictureResult result = platform::resources::LoadResourceBitmap(name);
  if (!result) throw EResNotFound("Resource " + name + " not found");
  AdoptPicture(*result.picture);
  Changed();
}

void TBitmap::LoadFromResourceID(HINSTANCE, int id) {
  // Resources are found by name only; a number raises without a search.
  throw EResNotFound("Resource " + std::to_string(id) + " not found");
}

void TBitmap::Assign(const TPersistent* source) {
  if (!source) {
    Rebuild(0, 0, pixelFormat_, false);
    Changed();
    return;
  }
  if (auto other = dynamic_cast<const TBitmap*>(source)) {
    if (other == this) return;
    // Reading from the source may create its canvas and select its bitmap, which its const type
    // would forbid.
    auto* from = const_cast<TBitmap*>(other);
    void* bits = nullptr;
    HBITMAP made = MakeHandle(from->width_, from->height_, from->pixelFormat_, &bits);
    // While text is traced the copy goes through the blit, which takes the traced text along.
    if (made && bits && from->bits_ && !platform::gdi::trace::On()) {
      // Both sides have the same size, format and row order, so one block is enough: 5 by 4 in 24
      // bits is 16 * 4 = 64 bytes.
      std::memcpy(bits, from->bits_, Stride(from->width_, from->pixelFormat_) * std::size_t(from->height_));
    } else if (made) {
      ScopedBitmapDC to(made);
      // Reads through the source's own canvas, whose context may already hold the bitmap; a second
      // context could not select it.
      BitBlt(to.dc(), 0, 0, from->width_, from->height_, from->Canvas()->Handle(), 0, 0, SRCCOPY);
    }
    // The copy is complete here, so a refusal by GDI has left the target's old picture alone.
    FreeContext();
    if (handle_) DeleteObject(handle_);
    DeleteMask();
    handle_ = made;
    bits_ = bits;
    width_ = from->width_;
    height_ = from->height_;
    pixelFormat_ = from->pixelFormat_;
    transparentMode_ = from->transparentMode_;
    transparentColor_ = from->transparentColor_;
    // Setting Transparent fires the change event itself when it differs.
    if (Transparent() != from->Transparent()) {
      SetTransparent(from->Transparent());
    } else {
      Changed();
    }
    return;
  }
  TGraphic::Assign(source);
}
